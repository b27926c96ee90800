// Writes to a record file: its storage transactions, records inserted, rewritten and removed, the
// auto-increment values and positions reserved, and the marks of commits logged over several files.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "recman/key_encoding.h"
#include "recman/record_file.h"
#include "recman/record_file_sql.h"
#include "recman/sync_setting.h"
#include "recman/transaction_log.h"

namespace recman {
namespace {

// Where the log's index header holds the log's last valid frame (a native 32-bit word), and the
// length SQLite's automatic checkpoint lets the log grow to before it folds it into the file.
constexpr size_t kLogHeaderFrames = 16;
constexpr uint32_t kLogFramesAtCheckpoint = 1000;

}  // namespace

int16_t RecordFile::Begin(KeyCursor* goesOn) {
  // A file of format 4 is written only once an open for writing upgraded it.
  if (!writable_ || format_ == 4) return kStatusAccessDenied;
  // Live walks hold a read snapshot; a write must start from the newest data.
  for (KeyCursor* c : cursors_)
    if (c != goesOn) c->Stop();
  ReleaseSnapshot();
  FollowSyncSetting();
  // A kept snapshot (or the walk's that goes on) that is still the newest becomes the write
  // transaction, so SQLite's read lock on the shared index is not let go and taken again; SQLite
  // refuses it at once (busy) when another process committed since or is writing, and the write
  // begins afresh then.
  int rc = kept_ || goesOn ? Run(begin_->get()) : SQLITE_BUSY;
  if (rc != SQLITE_OK && goesOn) goesOn->Stop();
  if (rc == SQLITE_OK && goesOn && kept_)
    ++keptNumber_;  // kept on with the walk (KeepOwnCommit), it no longer vouches for what it did
  else
    EndKeptSnapshot();
  if (rc != SQLITE_OK) rc = Run(begin_->get());
  if (rc != SQLITE_OK) return StorageStatus(rc);
  return 0;
}

int16_t RecordFile::Commit() {
  if (int16_t st = FlushMeta()) {
    Rollback();
    return st;
  }
  int rc = Run(commit_->get());
  if (rc != SQLITE_OK) {
    Rollback();
    return StorageStatus(rc);
  }
  ++generation_;
  countKnown_ = false;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion_);
  return 0;
}

void RecordFile::Rollback() {
  metaDirty_ = false;
  metaHigh_ = 0;
  if (!sqlite3_get_autocommit(db_)) Run(rollback_->get());
  ++generation_;
}

int16_t RecordFile::FillAutoIncrement(std::string& record) {
  for (size_t k = 0; k < spec_.keys.size(); ++k) {
    const int i = spec_.keys[k].AutoIncrementSegment();
    if (i < 0) continue;
    const Segment& g = spec_.keys[k].segments[static_cast<size_t>(i)];
    auto* p = reinterpret_cast<uint8_t*>(record.data()) + g.position - 1;
    int64_t value = static_cast<int64_t>(ReadUnsigned(p, g.length));
    if (g.length < 8 && (value >> (8 * g.length - 1)) & 1) value -= int64_t(1) << (8 * g.length);  // sign
    if (value == 0) {
      sqlite3_stmt* s = readAutoInc_->get();
      ResetGuard rg{s};
      sqlite3_bind_int(s, 1, static_cast<int>(k));
      sqlite3_bind_int(s, 2, i);
      if (sqlite3_step(s) != SQLITE_ROW) return kStatusIoError;
      value = sqlite3_column_int64(s, 0) + 1;
      const int64_t limit = g.length == 8 ? INT64_MAX : (int64_t(1) << (8 * g.length - 1)) - 1;
      if (value > limit) return 55;  // auto-increment exhausted
      for (int b = 0; b < g.length; ++b) p[b] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * b));
    }
  }
  return 0;
}

int16_t RecordFile::InsertEntries(const uint8_t* record, uint32_t position, const std::string& primary,
                                  DuplicateInfo& dup) {
  sqlite3_stmt* s = insertEntry_->get();
  std::string& e = scratch_;
  for (size_t k = 1; k < spec_.keys.size(); ++k) {
    if (!spec_.keys[k].Indexes(record)) continue;
    StoredEntryOf(static_cast<int>(k), record, position, e);
    ResetGuard g{s};
    sqlite3_bind_blob(s, 1, e.data(), static_cast<int>(e.size()), SQLITE_STATIC);
    sqlite3_bind_blob(s, 2, primary.data(), static_cast<int>(primary.size()), SQLITE_STATIC);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
      if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
        sqlite3_reset(s);
        sqlite3_stmt* h = entryHolder_->get();
        ResetGuard hg{h};
        sqlite3_bind_blob(h, 1, e.data(), static_cast<int>(e.size()), SQLITE_STATIC);
        dup.key = static_cast<int32_t>(k);
        dup.position = sqlite3_step(h) == SQLITE_ROW ? static_cast<uint32_t>(sqlite3_column_int64(h, 0)) : 0;
        return kStatusDuplicateKey;
      }
      return StorageStatus(rc);
    }
  }
  return 0;
}

// Stores a record's row under `primary`. 5 when another record holds the primary entry (key 0's
// duplicate); a position already stored is damage (2).
int16_t StoreRow(sqlite3_stmt* s, const std::string& primary, uint32_t position, const std::string& record,
                 bool keyed) {
  ResetGuard g{s};
  sqlite3_bind_blob(s, 1, primary.data(), static_cast<int>(primary.size()), SQLITE_STATIC);
  sqlite3_bind_int64(s, 2, position);
  sqlite3_bind_blob(s, 3, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
  const int rc = Run(s);
  if (rc == SQLITE_OK) return 0;
  if (rc == SQLITE_CONSTRAINT_PRIMARYKEY && keyed) return kStatusDuplicateKey;
  return StorageStatus(rc) == kStatusDuplicateKey ? int16_t(kStatusIoError) : StorageStatus(rc);
}

int16_t RecordFile::RaiseAutoIncrement(const uint8_t* record) {
  for (size_t k = 0; k < spec_.keys.size(); ++k) {
    const int i = spec_.keys[k].AutoIncrementSegment();
    if (i < 0) continue;
    const Segment& g = spec_.keys[k].segments[static_cast<size_t>(i)];
    int64_t value = static_cast<int64_t>(ReadUnsigned(record + g.position - 1, g.length));
    if (g.length < 8 && (value >> (8 * g.length - 1)) & 1) continue;  // negative values raise nothing
    sqlite3_stmt* s = writeAutoInc_->get();
    ResetGuard wg{s};
    sqlite3_bind_int(s, 1, static_cast<int>(k));
    sqlite3_bind_int(s, 2, i);
    sqlite3_bind_int64(s, 3, value);
    if (int rc = Run(s)) return StorageStatus(rc);
  }
  return 0;
}

// The position mark is the only thing of the description row a write changes, and only when a
// block of positions or a reservation is taken: at the commit, once. The file keeps no record
// count (it is counted), so an insert from the block, a rewrite and a delete leave the row as it
// is: writing it would put a page into the commit's log that tells a reader nothing.
void RecordFile::RaisePositionMark(uint32_t high) {
  metaDirty_ = true;
  if (high > metaHigh_) metaHigh_ = high;
}

int16_t RecordFile::FlushMeta() {
  if (!metaDirty_) return 0;
  sqlite3_stmt* s = updateMeta_->get();
  ResetGuard g{s};
  sqlite3_bind_int64(s, 1, metaHigh_);
  metaDirty_ = false;
  metaHigh_ = 0;
  if (int rc = Run(s)) return StorageStatus(rc);
  return 0;
}

int16_t RecordFile::InsertAt(uint32_t position, const std::string& record, DuplicateInfo& dup) {
  if (int16_t st = CheckLength(record.size())) return st;
  const auto* rec = reinterpret_cast<const uint8_t*>(record.data());
  std::string primary;
  PrimaryEntryOf(rec, position, primary);
  if (int16_t st = StoreRow(insertRecord_->get(), primary, position, record, Keyed(primary))) {
    if (st == kStatusDuplicateKey) {
      dup.key = 0;
      dup.position = 0;
      PrimaryHolder(primary, dup.position);
    }
    return st;
  }
  if (int16_t st = InsertEntries(rec, position, primary, dup)) return st;
  return RaiseAutoIncrement(rec);
}

bool RecordFile::SameEntries(uint32_t position, const std::string& stored, const std::string& record) const {
  const auto* oldRec = reinterpret_cast<const uint8_t*>(stored.data());
  const auto* newRec = reinterpret_cast<const uint8_t*>(record.data());
  for (size_t k = 0; k < spec_.keys.size(); ++k) {
    const bool had = spec_.keys[k].Indexes(oldRec);
    if (had != spec_.keys[k].Indexes(newRec)) return false;
    if (had && EntryOf(static_cast<int>(k), oldRec, position) != EntryOf(static_cast<int>(k), newRec, position))
      return false;
  }
  return true;
}

int16_t RecordFile::RewriteInPlace(uint32_t position, const std::string& expected, const std::string& record) {
  if (int16_t st = CheckLength(record.size())) return st;
  std::string primary;
  PrimaryEntryOf(reinterpret_cast<const uint8_t*>(expected.data()), position, primary);
  bool written = false;
  if (int16_t st = RewriteRow(primary, position, expected, record, written)) return st;
  // No row matched: the record is stored otherwise than it was read, or no more.
  if (!written) {
    std::string stored, storedPrimary;
    const int16_t st = ReadStored(position, stored, storedPrimary);
    return st == 0 ? int16_t(kStatusConflict) : st;
  }
  return RaiseAutoIncrement(reinterpret_cast<const uint8_t*>(record.data()));
}

int16_t RecordFile::RewriteRow(std::string_view primary, uint32_t position, std::string_view expected,
                               std::string_view record, bool& written) {
  sqlite3_stmt* s = rewriteRecord_->get();
  ResetGuard g{s};
  // An empty blob is bound as one: a null pointer would bind NULL, which no row holds.
  auto bind = [s](int i, std::string_view b) {
    if (b.empty())
      sqlite3_bind_zeroblob(s, i, 0);
    else
      sqlite3_bind_blob(s, i, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
  };
  bind(1, primary);
  sqlite3_bind_int64(s, 2, position);
  bind(3, record);
  bind(4, expected);
  if (int rc = Run(s)) return StorageStatus(rc);
  written = sqlite3_changes(db_) > 0;
  return 0;
}

void RecordFile::PlanDetach(uint32_t position, const std::string& record, Detached& d) const {
  const auto* oldRec = reinterpret_cast<const uint8_t*>(d.stored.data());
  const auto* newRec = reinterpret_cast<const uint8_t*>(record.data());
  PrimaryEntryOf(newRec, position, d.newPrimary);
  // A changed key 0 moves the record's row; the other keys' entries then lead to its new place.
  d.moved = d.newPrimary != d.primary;
  d.rewritten.assign(spec_.keys.size(), false);
  for (size_t k = 1; k < spec_.keys.size(); ++k) {
    // A null key's entry comes and goes as the value turns null or not.
    const bool had = spec_.keys[k].Indexes(oldRec);
    const bool has = spec_.keys[k].Indexes(newRec);
    if (had == has && (!has || (!d.moved && EntryOf(static_cast<int>(k), oldRec, position) ==
                                                EntryOf(static_cast<int>(k), newRec, position))))
      continue;
    d.rewritten[k] = true;
  }
}

int16_t RecordFile::DetachStored(uint32_t position, const std::string& record, Detached& d) {
  if (int16_t st = CheckLength(record.size())) return st;
  PlanDetach(position, record, d);
  if (d.moved) {
    sqlite3_stmt* s = deleteRecord_->get();
    ResetGuard g{s};
    sqlite3_bind_blob(s, 1, d.primary.data(), static_cast<int>(d.primary.size()), SQLITE_STATIC);
    if (int rc = Run(s)) return StorageStatus(rc);
  }
  const auto* oldRec = reinterpret_cast<const uint8_t*>(d.stored.data());
  for (size_t k = 1; k < spec_.keys.size(); ++k) {
    if (!d.rewritten[k] || !spec_.keys[k].Indexes(oldRec)) continue;
    StoredEntryOf(static_cast<int>(k), oldRec, position, scratch_);
    sqlite3_stmt* s = deleteEntry_->get();
    ResetGuard g{s};
    sqlite3_bind_blob(s, 1, scratch_.data(), static_cast<int>(scratch_.size()), SQLITE_STATIC);
    if (int rc = Run(s)) return StorageStatus(rc);
  }
  return 0;
}

int16_t RecordFile::Attach(uint32_t position, const std::string& record, const Detached& d, DuplicateInfo& dup) {
  const auto* newRec = reinterpret_cast<const uint8_t*>(record.data());
  if (d.moved) {
    if (int16_t st = StoreRow(insertRecord_->get(), d.newPrimary, position, record, Keyed(d.newPrimary))) {
      if (st == kStatusDuplicateKey) {
        dup.key = 0;
        dup.position = 0;
        PrimaryHolder(d.newPrimary, dup.position);
      }
      return st;
    }
  }
  for (size_t k = 1; k < spec_.keys.size(); ++k) {
    if (!d.rewritten[k] || !spec_.keys[k].Indexes(newRec)) continue;
    StoredEntryOf(static_cast<int>(k), newRec, position, scratch_);
    sqlite3_stmt* in = insertEntry_->get();
    ResetGuard ig{in};
    sqlite3_bind_blob(in, 1, scratch_.data(), static_cast<int>(scratch_.size()), SQLITE_STATIC);
    sqlite3_bind_blob(in, 2, d.newPrimary.data(), static_cast<int>(d.newPrimary.size()), SQLITE_STATIC);
    int rc = sqlite3_step(in);
    if (rc != SQLITE_DONE) {
      if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
        sqlite3_reset(in);
        dup.key = static_cast<int32_t>(k);
        uint32_t holder = 0;
        EntryHolder(static_cast<int>(k), EntryOf(static_cast<int>(k), newRec, position), holder);
        dup.position = holder;
        return kStatusDuplicateKey;
      }
      return StorageStatus(rc);
    }
  }
  if (int16_t st = RaiseAutoIncrement(newRec)) return st;
  if (!d.moved) {
    sqlite3_stmt* s = updateRecord_->get();
    ResetGuard g{s};
    sqlite3_bind_blob(s, 1, d.primary.data(), static_cast<int>(d.primary.size()), SQLITE_STATIC);
    sqlite3_bind_blob(s, 2, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
    if (int rc = Run(s)) return StorageStatus(rc);
  }
  return 0;
}

int16_t RecordFile::RemoveAt(uint32_t position) {
  std::string stored, primary;
  if (int16_t st = ReadStored(position, stored, primary)) return st;
  return RemoveStored(position, stored, primary);
}

int16_t RecordFile::RemoveEntries(uint32_t position, const std::string& stored) {
  for (size_t k = 1; k < spec_.keys.size(); ++k) {
    if (!spec_.keys[k].Indexes(reinterpret_cast<const uint8_t*>(stored.data()))) continue;
    StoredEntryOf(static_cast<int>(k), reinterpret_cast<const uint8_t*>(stored.data()), position, scratch_);
    sqlite3_stmt* s = deleteEntry_->get();
    ResetGuard g{s};
    sqlite3_bind_blob(s, 1, scratch_.data(), static_cast<int>(scratch_.size()), SQLITE_STATIC);
    if (int rc = Run(s)) return StorageStatus(rc);
  }
  return 0;
}

int16_t RecordFile::RemoveStored(uint32_t position, const std::string& stored, const std::string& primary) {
  if (int16_t st = RemoveEntries(position, stored)) return st;
  {
    sqlite3_stmt* s = deleteRecord_->get();
    ResetGuard g{s};
    sqlite3_bind_blob(s, 1, primary.data(), static_cast<int>(primary.size()), SQLITE_STATIC);
    if (int rc = Run(s)) return StorageStatus(rc);
  }
  return 0;
}

int16_t RecordFile::RemoveUnchanged(uint32_t position, const std::string& expected) {
  std::string primary;
  PrimaryEntryOf(reinterpret_cast<const uint8_t*>(expected.data()), position, primary);
  {
    sqlite3_stmt* s = removeRecord_->get();
    ResetGuard g{s};
    sqlite3_bind_blob(s, 1, primary.data(), static_cast<int>(primary.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, position);
    sqlite3_bind_blob(s, 3, expected.data(), static_cast<int>(expected.size()), SQLITE_STATIC);
    if (int rc = Run(s)) return StorageStatus(rc);
  }
  if (sqlite3_changes(db_) == 0) {
    // No row matched: the record is stored otherwise than it was read, or no more (or, in a
    // damaged file, under another entry than its bytes give: removed as stored then).
    std::string stored, storedPrimary;
    if (int16_t st = ReadStored(position, stored, storedPrimary)) return st;
    if (stored != expected) return kStatusConflict;
    return RemoveStored(position, stored, storedPrimary);
  }
  // The row held `expected`: its entries on the other keys are the ones `expected` gives.
  return RemoveEntries(position, expected);
}

int16_t RecordFile::EntryHolder(int key, std::string_view entry, uint32_t& position) {
  std::string stored;
  StoredEntry(key, entry, stored);
  if (held_ && AboveHighestHeld(key, stored)) return kStatusKeyNotFound;
  if (key == 0) return PrimaryHolder(stored, position);
  sqlite3_stmt* h = entryHolder_->get();
  ResetGuard hg{h};
  sqlite3_bind_blob(h, 1, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
  int rc = sqlite3_step(h);
  if (rc == SQLITE_ROW) {
    position = static_cast<uint32_t>(sqlite3_column_int64(h, 0));
    return 0;
  }
  return rc == SQLITE_DONE ? int16_t(kStatusKeyNotFound) : StorageStatus(rc);
}

bool RecordFile::AboveHighestHeld(int key, const std::string& stored) {
  if (key < 0 || static_cast<size_t>(key) >= spec_.keys.size()) return false;
  if (highestHeld_.size() != spec_.keys.size()) highestHeld_.assign(spec_.keys.size(), {});
  HighestHeld& h = highestHeld_[static_cast<size_t>(key)];
  if (h.hold != holds_) {
    if (h.looked != holds_) {
      h.looked = holds_;
      return false;
    }
    // Key 0's entries are the records' own (a record outside key 0 lies above them, under x'FF').
    std::unique_ptr<Statement>& s = key == 0 ? highestRecord_ : highestEntry_;
    if (!s)
      s = std::make_unique<Statement>(db_, key == 0 ? "SELECT entry FROM records WHERE entry >= ?1 AND entry < ?2 "
                                                      "ORDER BY entry DESC LIMIT 1"
                                                    : "SELECT entry FROM key_entries WHERE entry >= ?1 AND entry < ?2 "
                                                      "ORDER BY entry DESC LIMIT 1");
    if (!*s) {
      s.reset();
      return false;
    }
    ResetGuard g{s->get()};
    const char bounds[2] = {static_cast<char>(key), static_cast<char>(key + 1)};
    sqlite3_bind_blob(s->get(), 1, bounds, 1, SQLITE_STATIC);
    sqlite3_bind_blob(s->get(), 2, bounds + 1, 1, SQLITE_STATIC);
    const int rc = sqlite3_step(s->get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return false;
    h.any = rc == SQLITE_ROW;
    if (h.any)
      h.entry.assign(static_cast<const char*>(sqlite3_column_blob(s->get(), 0)),
                     static_cast<size_t>(sqlite3_column_bytes(s->get(), 0)));
    h.hold = holds_;
  }
  return !h.any || stored > h.entry;
}

int16_t RecordFile::ReserveAutoIncrement(int key, int segment, int length, int64_t floor, int64_t count,
                                         int64_t& first, int64_t& end) {
  if (int16_t st = Begin()) return st;
  int64_t high = 0;
  {
    sqlite3_stmt* s = readAutoInc_->get();
    ResetGuard rg{s};
    sqlite3_bind_int(s, 1, key);
    sqlite3_bind_int(s, 2, segment);
    if (sqlite3_step(s) != SQLITE_ROW) {
      sqlite3_reset(s);
      Rollback();
      return kStatusIoError;
    }
    high = sqlite3_column_int64(s, 0);
  }
  const int64_t value = std::max(high, floor) + 1;
  const int64_t limit = length >= 8 ? INT64_MAX : (int64_t(1) << (8 * length - 1)) - 1;
  if (value > limit) {
    Rollback();
    return 55;  // auto-increment exhausted
  }
  const int64_t last = value + std::min(std::max<int64_t>(count, 1) - 1, limit - value);
  {
    sqlite3_stmt* s = writeAutoInc_->get();
    ResetGuard wg{s};
    sqlite3_bind_int(s, 1, key);
    sqlite3_bind_int(s, 2, segment);
    sqlite3_bind_int64(s, 3, last);
    if (int rc = Run(s)) {
      Rollback();
      return StorageStatus(rc);
    }
  }
  if (int16_t st = Commit()) return st;
  first = value;
  end = last + 1;
  return 0;
}

int16_t RecordFile::ReturnAutoIncrement(int key, int segment, int64_t first, int64_t end) {
  if (first >= end) return 0;
  // The mark equals end - 1 only while nothing was reserved or given above the values since.
  sqlite3_stmt* s = returnAutoInc_->get();
  ResetGuard g{s};
  sqlite3_bind_int(s, 1, key);
  sqlite3_bind_int(s, 2, segment);
  sqlite3_bind_int64(s, 3, first - 1);
  sqlite3_bind_int64(s, 4, end - 1);
  if (int rc = Run(s)) return StorageStatus(rc);
  return 0;
}

int16_t RecordFile::TakePositions(uint32_t count, uint32_t& first, uint32_t& end, uint32_t& newEnd) {
  newEnd = 0;
  if (blockEnd_ - blockNext_ >= count) {
    first = blockNext_;
    end = first + count;
    return 0;
  }
  int64_t high;
  {
    sqlite3_stmt* s = readMeta_->get();
    ResetGuard g{s};
    if (sqlite3_step(s) != SQLITE_ROW) return kStatusIoError;
    high = sqlite3_column_int64(s, 1);
  }
  if (high < 0 || high >= kMaxPosition) return kStatusFileFull;
  if (high + count > kMaxPosition) count = static_cast<uint32_t>(kMaxPosition - high);  // the last few
  first = static_cast<uint32_t>(high) + 1;
  end = first + count;
  // A new block when the taking fits in one: the mark rises past the whole block.
  if (count <= kPositionBlock) newEnd = first + static_cast<uint32_t>(std::min<int64_t>(kPositionBlock, kMaxPosition - high));
  RaisePositionMark((newEnd != 0 ? newEnd : end) - 1);
  return 0;
}

int16_t RecordFile::ReservePositions(uint32_t count, uint32_t& first, uint32_t& end) {
  // What the block holds, up to `count`, without a commit: the transaction reserves again when it
  // has handed them out.
  count = std::max<uint32_t>(count, 1);
  uint32_t newEnd = 0;
  if (blockNext_ < blockEnd_) {
    if (int16_t st = TakePositions(std::min(count, blockEnd_ - blockNext_), first, end, newEnd)) return st;
    blockNext_ = end;
    return 0;
  }
  if (int16_t st = Begin()) return st;
  if (int16_t st = TakePositions(count, first, end, newEnd)) {
    Rollback();
    return st;
  }
  if (int16_t st = Commit()) return st;
  // The block is this process's only once the mark that keeps it is stored.
  if (newEnd != 0) {
    blockNext_ = end;
    blockEnd_ = newEnd;
  }
  return 0;
}

int16_t RecordFile::ReturnPositions(uint32_t first, uint32_t end) {
  if (first >= end || first == 0) return 0;
  // Positions of the block go back to it when nothing was taken from it after them; the file's
  // mark stays above the block (it belongs to this process until it closes).
  if (end <= blockEnd_ && first < blockEnd_) {
    if (end == blockNext_) blockNext_ = first;
    return 0;
  }
  // The mark equals end - 1 only while nothing was reserved or inserted after [first, end): any
  // later taker starts above it and leaves it higher.
  sqlite3_stmt* s = returnPositions_->get();
  ResetGuard g{s};
  sqlite3_bind_int64(s, 1, static_cast<int64_t>(first) - 1);
  sqlite3_bind_int64(s, 2, static_cast<int64_t>(end) - 1);
  if (int rc = Run(s)) return StorageStatus(rc);
  return 0;
}

int16_t RecordFile::BeginWrite() { return Begin(); }
int16_t RecordFile::CommitWrite() { return Commit(); }
void RecordFile::RollbackWrite() { Rollback(); }

int16_t RecordFile::SyncCommitted() {
  if (!RecordManagerSyncs() || db_ == nullptr) return 0;
  // The connection's write-ahead log (or, for a private file, its journal in memory, whose sync
  // does nothing); null before the first write.
  sqlite3_file* log = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || log == nullptr ||
      log->pMethods == nullptr)
    return 0;
  return log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK ? 0 : kStatusIoError;
}
int16_t RecordFile::SyncStored() {
  if (!RecordManagerSyncs()) return 0;
  for (const std::string& path : {path_, path_ + "-wal"}) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT && path != path_) continue;  // no log: every commit is in the database
      return kStatusIoError;
    }
    const bool ok = SyncToDisk(fd, SyncKind::kData);
    ::close(fd);
    if (!ok) return kStatusIoError;
  }
  return 0;
}
bool RecordFile::WriteOpen() const { return db_ != nullptr && !sqlite3_get_autocommit(db_); }

void RecordFile::FollowSyncSetting() {
  const bool syncs = RecordManagerSyncs();
  if (!writable_ || syncs == syncs_) return;
  // The level an opened file always runs at (Open sets it too); only the setting turns it off.
  if (Exec(db_, SyncPragma(false)) == SQLITE_OK) syncs_ = syncs;
}

int16_t RecordFile::MarkApplied(const std::string& id) {
  // The marks are kept by id alone, in one b-tree (no row number, no index by time), so a mark
  // writes one page, at the b-tree's right-hand edge since ids begin with their time; a week of
  // them is kept, pruned by a range of the id. (The list earlier builds kept, applied_transactions,
  // wrote three pages a mark: its row, its id's index and its time's index.) The list is made and
  // pruned at the first mark after the file is opened and then at every 1,024th: doing it at
  // every logged commit parsed the statements and searched the list each time.
  auto prepare = [this]() -> int {
    const std::string weekAgo = TransactionLog::IdBefore(604800);
    int rc = Exec(db_, ("CREATE TABLE IF NOT EXISTS logged_commits(id TEXT PRIMARY KEY) WITHOUT ROWID;"
                        "DELETE FROM logged_commits WHERE id < '" + weekAgo + "';").c_str());
    if (rc != SQLITE_OK) return rc;
    // An earlier build's list, where there is one, empties in a week (none: nothing to do).
    Exec(db_, "DELETE FROM applied_transactions WHERE applied_at < strftime('%s','now') - 604800");
    marksUntilPrune_ = 1024;
    markApplied_ = std::make_unique<Statement>(db_, "INSERT OR IGNORE INTO logged_commits(id) VALUES (?1)");
    return *markApplied_ ? SQLITE_OK : SQLITE_ERROR;
  };
  auto insert = [&]() -> int {
    sqlite3_bind_text(markApplied_->get(), 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
    return Run(markApplied_->get());
  };
  int rc = SQLITE_OK;
  if (!markApplied_ || --marksUntilPrune_ <= 0) rc = prepare();
  if (rc == SQLITE_OK && (rc = insert()) != SQLITE_OK) {
    // A rolled-back commit can have taken the list's creation with it: made again, once.
    if ((rc = prepare()) == SQLITE_OK) rc = insert();
  }
  if (rc != SQLITE_OK) {
    markApplied_.reset();
    return StorageStatus(rc);
  }
  return 0;
}

bool RecordFile::IsApplied(const std::string& id) {
  // Files marked by earlier builds keep their marks in applied_transactions (a week of them).
  for (const char* sql : {"SELECT 1 FROM logged_commits WHERE id = ?1", "SELECT 1 FROM applied_transactions WHERE id = ?1"}) {
    Statement s(db_, sql);
    if (!s) continue;  // no such list: nothing was marked there
    sqlite3_bind_text(s.get(), 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
    if (sqlite3_step(s.get()) == SQLITE_ROW) return true;
  }
  return false;
}

int16_t RecordFile::Insert(std::string& record, uint32_t& position, DuplicateInfo& dup) {
  if (int16_t st = CheckLength(record.size())) return st;
  if (int16_t st = Begin()) return st;
  auto fail = [this](int16_t st) {
    Rollback();
    return st;
  };
  // The position comes from this process's block; the insert that finds it used up stores a new
  // block's mark in its own commit, and a failed insert leaves the block as it was.
  uint32_t next, end, newEnd;
  if (int16_t st = TakePositions(1, next, end, newEnd)) return fail(st);
  if (int16_t st = FillAutoIncrement(record)) return fail(st);
  if (int16_t st = InsertAt(next, record, dup)) return fail(st);
  if (int16_t st = Commit()) return st;
  blockNext_ = end;
  if (newEnd != 0) blockEnd_ = newEnd;
  position = next;
  return 0;
}

int16_t RecordFile::CheckModifiable(const uint8_t* oldRec, const uint8_t* newRec, uint32_t position) const {
  for (size_t k = 0; k < spec_.keys.size(); ++k) {
    if (spec_.keys[k].Modifiable()) continue;
    if (EntryOf(static_cast<int>(k), oldRec, position) != EntryOf(static_cast<int>(k), newRec, position))
      return kStatusModifiableKeyError;
  }
  return 0;
}

int16_t RecordFile::Update(uint32_t position, const std::string& expected, std::string& record, DuplicateInfo& dup) {
  if (int16_t st = CheckLength(record.size())) return st;
  if (int16_t st = Begin()) return st;
  auto fail = [this](int16_t st) {
    Rollback();
    return st;
  };
  // A record whose key entries all stay is compared and rewritten by one statement.
  if (SameEntries(position, expected, record)) {
    if (int16_t st = RewriteInPlace(position, expected, record)) return fail(st);
    return Commit();
  }
  // One read gives the stored record both for the comparison and for its detach.
  Detached d;
  if (int16_t st = ReadStored(position, d.stored, d.primary)) return fail(st);
  if (d.stored != expected) return fail(kStatusConflict);
  if (int16_t st = CheckModifiable(reinterpret_cast<const uint8_t*>(d.stored.data()),
                                   reinterpret_cast<const uint8_t*>(record.data()), position))
    return fail(st);
  if (int16_t st = DetachStored(position, record, d)) return fail(st);
  if (int16_t st = Attach(position, record, d, dup)) return fail(st);
  return Commit();
}

int16_t RecordFile::Delete(uint32_t position, const std::string& expected) {
  if (int16_t st = Begin()) return st;
  auto fail = [this](int16_t st) {
    Rollback();
    return st;
  };
  if (int16_t st = RemoveUnchanged(position, expected)) return fail(st);
  return Commit();
}

int16_t RecordFile::Delete(uint32_t position, const std::string& expected, KeyCursor& walk) {
  // A private file has no shared index to tell another's commit by (nobody else writes it).
  if (private_ || !walk.StandsOn(position)) return Delete(position, expected);
  // A walk that goes on keeps its read snapshot, and with it the log's pages from where it began:
  // no checkpoint folds them into the file, nor does a new log begin, while it lasts. So it goes
  // on only while the log is shorter than a checkpoint leaves it; past that the write begins
  // without it, as any write does, and the checkpoint after its commit folds the whole log.
  std::array<unsigned char, 48> now;
  uint32_t frames = 0;
  if (!LogHeader(now)) return Delete(position, expected);
  std::memcpy(&frames, now.data() + kLogHeaderFrames, sizeof frames);
  if (frames >= kLogFramesAtCheckpoint) return Delete(position, expected);
  if (int16_t st = Begin(&walk)) return st;
  // Under the write's lock nobody else commits: the header now is the one of the walk's snapshot.
  std::array<unsigned char, 48> before;
  if (walk.live_ >= 0 && !LogHeader(before)) walk.Stop();
  if (int16_t st = RemoveUnchanged(position, expected)) {
    walk.Stop();
    EndKeptSnapshot();
    Rollback();
    return st;
  }
  if (walk.live_ < 0) {
    EndKeptSnapshot();
    return Commit();
  }
  if (int16_t st = Commit()) {
    walk.Stop();
    EndKeptSnapshot();
    return st;
  }
  // SQLite keeps the walk's statement on its row across its connection's own write: its next
  // step comes to the row after the one deleted, in the data the commit left.
  if (KeepOwnCommit(before))
    walk.GoOnAfterOwnWrite();
  else
    walk.Stop();
  return 0;
}

}  // namespace recman
