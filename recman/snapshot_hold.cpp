// A read snapshot of a record file held between calls: SQLite keeps a connection's read
// transaction open while one of its statements has stepped and is not reset.
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <cstring>

#include "recman/record_file.h"

namespace recman {
namespace {

// The size of one region of the log's shared index, as SQLite maps it.
constexpr int kWalIndexRegion = 32768;
// Where the header's "initialised" byte lies in it.
constexpr size_t kWalHeaderInitialised = 12;
// Where its change counter (a native 32-bit word) and the log's salts (two words) lie.
constexpr size_t kWalHeaderChange = 8;
constexpr size_t kWalHeaderSalts = 32;

// The index header of the file's write-ahead log as every process using the file shares it (the
// first 48 bytes of the shared index: the log's change counter, last valid frame, salts and
// checksums). Every commit changes it; a checkpoint does not. False when it cannot be read, or a
// writer is changing it this moment (its two copies differ). `file` is the connection's main
// file, found here the first time.
bool SharedLogHeader(sqlite3* db, sqlite3_file*& file, std::array<unsigned char, 48>& out) {
  if (file == nullptr &&
      (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr)) {
    file = nullptr;
    return false;
  }
  if (file->pMethods == nullptr || file->pMethods->iVersion < 2 || file->pMethods->xShmMap == nullptr)
    return false;
  void volatile* region = nullptr;
  if (file->pMethods->xShmMap(file, 0, kWalIndexRegion, 0, &region) != SQLITE_OK || region == nullptr)
    return false;
  // A writer writes the second copy, then the first: read in the other order, equal copies are
  // one whole header. The region is page-aligned: both copies are read a word at a time.
  constexpr size_t kWords = 48 / sizeof(uint64_t);
  const volatile uint64_t* p = static_cast<const volatile uint64_t*>(region);
  uint64_t first[kWords], second[kWords];
  for (size_t i = 0; i < kWords; ++i) first[i] = p[i];
  std::atomic_thread_fence(std::memory_order_acquire);
  for (size_t i = 0; i < kWords; ++i) second[i] = p[kWords + i];
  std::memcpy(out.data(), first, out.size());
  return std::memcmp(first, second, sizeof first) == 0 && out[kWalHeaderInitialised] != 0;
}

}  // namespace

void RecordFile::HoldSnapshot() {
  // Inside a storage write the connection reads its own newest data anyway.
  if (held_ || WriteOpen()) return;
  // Begun as a kept snapshot, the hold is told stale at a later call as every walk is.
  KeepSnapshot();
  if (!hold_) hold_ = std::make_unique<Statement>(db_, "SELECT 1 FROM file_spec WHERE id = 1");
  if (!*hold_) {
    hold_.reset();
    return;
  }
  if (sqlite3_step(hold_->get()) != SQLITE_ROW) {
    sqlite3_reset(hold_->get());
    return;
  }
  held_ = true;
  ++holds_;
  ++liveCursors_;
}

void RecordFile::ReleaseSnapshot() {
  if (!held_) return;
  sqlite3_reset(hold_->get());
  held_ = false;
  --liveCursors_;
}

void RecordFile::KeepSnapshot() {
  // Only where a read transaction begins: a live walk's snapshot may be older than the log shows.
  // A private file has no shared index to tell a commit by; nobody else commits to it either,
  // and its reads take no shared-memory locks to save.
  if (kept_ || liveCursors_ > 0 || !writable_ || private_ || WriteOpen()) return;
  std::array<unsigned char, 48> before, after;
  if (!SharedLogHeader(db_, logIndexFile_, before)) return;
  if (!keep_) {
    keep_ = std::make_unique<Statement>(db_, "SELECT spec_version FROM file_spec WHERE id = 1");
    if (!*keep_) {
      keep_.reset();
      return;
    }
  }
  if (sqlite3_step(keep_->get()) != SQLITE_ROW) {
    sqlite3_reset(keep_->get());
    return;
  }
  // The snapshot is the header SQLite found as the step began: it is known only when no commit
  // came between the two looks.
  if (!SharedLogHeader(db_, logIndexFile_, after) || after != before) {
    sqlite3_reset(keep_->get());
    return;
  }
  kept_ = true;
  keptSpecCurrent_ = sqlite3_column_int64(keep_->get(), 0) == specVersion_;
  keptHeader_ = after;
  ++liveCursors_;
}

bool RecordFile::LogHeader(std::array<unsigned char, 48>& out) { return SharedLogHeader(db_, logIndexFile_, out); }

bool RecordFile::KeepOwnCommit(const std::array<unsigned char, 48>& before) {
  std::array<unsigned char, 48> after;
  if (private_ || liveCursors_ == 0 || !LogHeader(after)) {
    EndKeptSnapshot();
    return false;
  }
  // Every commit moves the header's change counter by one, and so does a log begun anew (which
  // also changes its salts). One move in the same log: this commit alone came after `before`, and
  // the header now is the one this connection wrote, its own snapshot's. A commit of another
  // process after it would have moved the counter again.
  uint32_t changeBefore = 0, changeAfter = 0;
  std::memcpy(&changeBefore, before.data() + kWalHeaderChange, sizeof changeBefore);
  std::memcpy(&changeAfter, after.data() + kWalHeaderChange, sizeof changeAfter);
  if (changeAfter != changeBefore + 1 ||
      std::memcmp(before.data() + kWalHeaderSalts, after.data() + kWalHeaderSalts, 8) != 0) {
    EndKeptSnapshot();
    return false;
  }
  // A snapshot kept before the write went on through it (Begin), its statement on the row of the
  // file's description, which a delete leaves as it describes.
  if (kept_) {
    keptHeader_ = after;
    return true;
  }
  if (!keep_) {
    keep_ = std::make_unique<Statement>(db_, "SELECT spec_version FROM file_spec WHERE id = 1");
    if (!*keep_) {
      keep_.reset();
      return false;
    }
  }
  // Read in the snapshot the walk keeps open: the connection's.
  if (sqlite3_step(keep_->get()) != SQLITE_ROW) {
    sqlite3_reset(keep_->get());
    return false;
  }
  kept_ = true;
  keptSpecCurrent_ = sqlite3_column_int64(keep_->get(), 0) == specVersion_;
  keptHeader_ = after;
  ++liveCursors_;
  return true;
}

void RecordFile::EndStaleSnapshot() {
  if (!kept_) return;
  std::array<unsigned char, 48> now;
  if (SharedLogHeader(db_, logIndexFile_, now) && now == keptHeader_) return;
  // Every walk and hold begun while the snapshot was kept reads in it too: they end with it, and
  // a walk goes on from its row in the newest data at its next step.
  StopCursors();
}

void RecordFile::EndKeptSnapshot() {
  if (!kept_) return;
  sqlite3_reset(keep_->get());
  kept_ = false;
  ++keptNumber_;
  --liveCursors_;
}

}  // namespace recman
