// The record files' SQLite file system: the system's own, with the log's frame headers written
// together with their pages.
#include "recman/wal_frames.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace recman {
namespace {

// A log file: the system's file (right after this struct) and the short write held back.
struct WalFramesFile {
  sqlite3_file base;
  sqlite3_file* real;
  sqlite3_int64 heldAt;
  int held;  // bytes held back (0: none)
  sqlite3_int64 end;  // where the log written so far ends (a new log begins again at 0)
  unsigned char heldBytes[32];
  unsigned char* joined;  // a held header and the page after it, written as one (grown as needed)
  int joinedSize;
};

// Held back: a frame header (24 bytes) or the log's own header (32 bytes) at the log's end, each
// followed at once by the write that goes on from where it ends.
constexpr int kHoldAtMost = 32;

sqlite3_vfs* gSystem = nullptr;
sqlite3_vfs gWalFrames;
sqlite3_io_methods gWalFramesMethods;

WalFramesFile* Of(sqlite3_file* f) { return reinterpret_cast<WalFramesFile*>(f); }

int WriteHeld(WalFramesFile* f) {
  if (f->held == 0) return SQLITE_OK;
  const int n = f->held;
  f->held = 0;
  return f->real->pMethods->xWrite(f->real, f->heldBytes, n, f->heldAt);
}

int WalFramesClose(sqlite3_file* p) {
  WalFramesFile* f = Of(p);
  int rc = WriteHeld(f);
  const int closed = f->real->pMethods->xClose(f->real);
  sqlite3_free(f->joined);
  f->joined = nullptr;
  return rc != SQLITE_OK ? rc : closed;
}

int WalFramesRead(sqlite3_file* p, void* out, int amount, sqlite3_int64 at) {
  WalFramesFile* f = Of(p);
  if (int rc = WriteHeld(f)) return rc;
  return f->real->pMethods->xRead(f->real, out, amount, at);
}

int WalFramesWrite(sqlite3_file* p, const void* data, int amount, sqlite3_int64 at) {
  WalFramesFile* f = Of(p);
  if (at == 0) f->end = 0;  // the log begins anew: its header
  if (at + amount > f->end) f->end = at + amount;
  if (f->held > 0 && at == f->heldAt + f->held) {
    if (f->joinedSize < f->held + amount) {
      auto* grown = static_cast<unsigned char*>(sqlite3_realloc(f->joined, f->held + amount));
      if (grown == nullptr) {
        if (int rc = WriteHeld(f)) return rc;
        return f->real->pMethods->xWrite(f->real, data, amount, at);
      }
      f->joined = grown;
      f->joinedSize = f->held + amount;
    }
    std::memcpy(f->joined, f->heldBytes, static_cast<size_t>(f->held));
    std::memcpy(f->joined + f->held, data, static_cast<size_t>(amount));
    const int n = f->held + amount;
    const sqlite3_int64 from = f->heldAt;
    f->held = 0;
    return f->real->pMethods->xWrite(f->real, f->joined, n, from);
  }
  if (int rc = WriteHeld(f)) return rc;
  // Only a write that adds to the log's end is held back: one inside it (SQLite rewriting the
  // headers of frames it wrote over) may be the last write before SQLite publishes the frames.
  if (amount <= kHoldAtMost && at + amount == f->end) {
    std::memcpy(f->heldBytes, data, static_cast<size_t>(amount));
    f->heldAt = at;
    f->held = amount;
    return SQLITE_OK;
  }
  return f->real->pMethods->xWrite(f->real, data, amount, at);
}

int WalFramesTruncate(sqlite3_file* p, sqlite3_int64 size) {
  WalFramesFile* f = Of(p);
  if (int rc = WriteHeld(f)) return rc;
  return f->real->pMethods->xTruncate(f->real, size);
}

std::atomic<uint64_t> gLogSyncs{0};

int WalFramesSync(sqlite3_file* p, int flags) {
  WalFramesFile* f = Of(p);
  if (int rc = WriteHeld(f)) return rc;
  gLogSyncs.fetch_add(1, std::memory_order_relaxed);
  return f->real->pMethods->xSync(f->real, flags);
}

int WalFramesFileSize(sqlite3_file* p, sqlite3_int64* size) {
  WalFramesFile* f = Of(p);
  if (int rc = WriteHeld(f)) return rc;
  return f->real->pMethods->xFileSize(f->real, size);
}

int WalFramesLock(sqlite3_file* p, int level) {
  WalFramesFile* f = Of(p);
  if (int rc = WriteHeld(f)) return rc;
  return f->real->pMethods->xLock(f->real, level);
}

int WalFramesUnlock(sqlite3_file* p, int level) {
  WalFramesFile* f = Of(p);
  if (int rc = WriteHeld(f)) return rc;
  return f->real->pMethods->xUnlock(f->real, level);
}

int WalFramesCheckReservedLock(sqlite3_file* p, int* out) {
  WalFramesFile* f = Of(p);
  if (int rc = WriteHeld(f)) return rc;
  return f->real->pMethods->xCheckReservedLock(f->real, out);
}

int WalFramesFileControl(sqlite3_file* p, int op, void* arg) {
  WalFramesFile* f = Of(p);
  if (int rc = WriteHeld(f)) return rc;
  return f->real->pMethods->xFileControl(f->real, op, arg);
}

int WalFramesSectorSize(sqlite3_file* p) { return Of(p)->real->pMethods->xSectorSize(Of(p)->real); }

int WalFramesDeviceCharacteristics(sqlite3_file* p) {
  return Of(p)->real->pMethods->xDeviceCharacteristics(Of(p)->real);
}

int WalFramesShmMap(sqlite3_file* p, int region, int size, int extend, void volatile** out) {
  WalFramesFile* f = Of(p);
  if (int rc = WriteHeld(f)) return rc;
  return f->real->pMethods->xShmMap(f->real, region, size, extend, out);
}

int WalFramesShmLock(sqlite3_file* p, int offset, int n, int flags) {
  WalFramesFile* f = Of(p);
  if (int rc = WriteHeld(f)) return rc;
  return f->real->pMethods->xShmLock(f->real, offset, n, flags);
}

void WalFramesShmBarrier(sqlite3_file* p) {
  WalFramesFile* f = Of(p);
  WriteHeld(f);
  f->real->pMethods->xShmBarrier(f->real);
}

int WalFramesShmUnmap(sqlite3_file* p, int deleteFlag) {
  WalFramesFile* f = Of(p);
  if (int rc = WriteHeld(f)) return rc;
  return f->real->pMethods->xShmUnmap(f->real, deleteFlag);
}

int WalFramesFetch(sqlite3_file* p, sqlite3_int64 at, int amount, void** out) {
  WalFramesFile* f = Of(p);
  if (int rc = WriteHeld(f)) return rc;
  return f->real->pMethods->xFetch(f->real, at, amount, out);
}

int WalFramesUnfetch(sqlite3_file* p, sqlite3_int64 at, void* page) {
  WalFramesFile* f = Of(p);
  if (int rc = WriteHeld(f)) return rc;
  return f->real->pMethods->xUnfetch(f->real, at, page);
}

// Every file but a log is the system's own, opened in place; a log is opened right after the
// struct that wraps it.
int WalFramesOpen(sqlite3_vfs*, const char* name, sqlite3_file* p, int flags, int* outFlags) {
  if (!(flags & SQLITE_OPEN_WAL)) return gSystem->xOpen(gSystem, name, p, flags, outFlags);
  WalFramesFile* f = Of(p);
  f->base.pMethods = nullptr;
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->held = 0;
  f->heldAt = 0;
  f->end = 0;
  f->joined = nullptr;
  f->joinedSize = 0;
  const int rc = gSystem->xOpen(gSystem, name, f->real, flags, outFlags);
  if (rc != SQLITE_OK || f->real->pMethods == nullptr) return rc;
  gWalFramesMethods.iVersion = f->real->pMethods->iVersion < 3 ? f->real->pMethods->iVersion : 3;
  f->base.pMethods = &gWalFramesMethods;
  return SQLITE_OK;
}

}  // namespace

uint64_t LogSyncsSoFar() { return gLogSyncs.load(std::memory_order_relaxed); }

const char* RecordFileSystem() {
  static const char* const name = []() -> const char* {
    // Before SQLite starts (the look-up below starts it): by default it counts the memory it holds
    // under a lock of its own at every allocation and free, a count nothing here reads. Refused
    // (and harmless) where SQLite was started already.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    gSystem = sqlite3_vfs_find(nullptr);
    if (gSystem == nullptr) return nullptr;
    gWalFramesMethods = sqlite3_io_methods{3,
                                           WalFramesClose,
                                           WalFramesRead,
                                           WalFramesWrite,
                                           WalFramesTruncate,
                                           WalFramesSync,
                                           WalFramesFileSize,
                                           WalFramesLock,
                                           WalFramesUnlock,
                                           WalFramesCheckReservedLock,
                                           WalFramesFileControl,
                                           WalFramesSectorSize,
                                           WalFramesDeviceCharacteristics,
                                           WalFramesShmMap,
                                           WalFramesShmLock,
                                           WalFramesShmBarrier,
                                           WalFramesShmUnmap,
                                           WalFramesFetch,
                                           WalFramesUnfetch};
    gWalFrames = *gSystem;
    gWalFrames.pNext = nullptr;
    gWalFrames.zName = "recman-wal-frames";
    // Room for the wrapper and the system's file after it (the wrapper's size is a multiple of 8).
    gWalFrames.szOsFile = static_cast<int>(sizeof(WalFramesFile)) + gSystem->szOsFile;
    gWalFrames.xOpen = WalFramesOpen;
    if (sqlite3_vfs_register(&gWalFrames, 0) != SQLITE_OK) return nullptr;
    return gWalFrames.zName;
  }();
  return name;
}

}  // namespace recman
