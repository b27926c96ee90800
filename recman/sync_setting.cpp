// The sync setting and the sync helper of the record manager.
#include "recman/sync_setting.h"

#include <unistd.h>

#include <atomic>

namespace recman {
namespace {

std::atomic<bool> gSyncs{true};

}  // namespace

void SetRecordManagerSyncs(bool enabled) { gSyncs.store(enabled); }

bool RecordManagerSyncs() { return gSyncs.load(); }

bool SyncToDisk(int fd, SyncKind kind) {
  if (!RecordManagerSyncs()) return true;
  return (kind == SyncKind::kData ? ::fdatasync(fd) : ::fsync(fd)) == 0;
}

const char* SyncPragma(bool full) {
  if (!RecordManagerSyncs()) return "PRAGMA synchronous=OFF";
  return full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
}

}  // namespace recman
