// The sync setting and the sync helper of the record manager.
#include "recman/sync_setting.h"

#include <unistd.h>

#include <atomic>

namespace recman {
namespace {

std::atomic<bool> gSyncs{true};
std::atomic<SyncProbe> gSyncProbe{nullptr};

}  // namespace

void SetRecordManagerSyncs(bool enabled) { gSyncs.store(enabled); }

bool RecordManagerSyncs() { return gSyncs.load(); }

bool SyncToDisk(int fd, SyncKind kind) {
  // Skips the probe as well, so a probe counts only syncs really asked for.
  if (!RecordManagerSyncs()) return true;
  // Loaded once, so a concurrent reset to null cannot slip between test and call.
  if (SyncProbe probe = gSyncProbe.load()) probe(fd);
  return (kind == SyncKind::kData ? ::fdatasync(fd) : ::fsync(fd)) == 0;
}

void SetSyncProbe(SyncProbe probe) { gSyncProbe.store(probe); }

const char* SyncPragma(bool full) {
  // Read at each call; a connection keeps its level until the new statement runs on it.
  if (!RecordManagerSyncs()) return "PRAGMA synchronous=OFF";
  return full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
}

}  // namespace recman
