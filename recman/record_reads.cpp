// Reads of a record file: a record by position or by its neighbour, counts, and the entries of its
// keys.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "recman/key_encoding.h"
#include "recman/record_file.h"
#include "recman/record_file_sql.h"

namespace recman {

std::string RecordFile::EntryOf(int key, const uint8_t* record, uint32_t position) const {
  const KeyDef& k = spec_.keys[static_cast<size_t>(key)];
  std::string e;
  e.reserve(k.Length() + 4);
  EncodeRecordKey(k, record, spec_.acs, e);
  if (k.Duplicates()) AppendPosition(e, position);
  return e;
}

void RecordFile::StoredEntryOf(int key, const uint8_t* record, uint32_t position, std::string& out) const {
  const KeyDef& k = spec_.keys[static_cast<size_t>(key)];
  out.clear();
  out.push_back(static_cast<char>(key));
  EncodeRecordKey(k, record, spec_.acs, out);
  if (k.Duplicates()) AppendPosition(out, position);
}

void RecordFile::PrimaryEntryOf(const uint8_t* record, uint32_t position, std::string& out) const {
  if (!spec_.keys.empty() && spec_.keys[0].Indexes(record)) return StoredEntryOf(0, record, position, out);
  out.assign(1, kUnkeyedByte);  // key numbers stay below 255
  AppendPosition(out, position);
}

namespace {

// Whether a key may leave records out of its entries (a null key, flagged on any segment).
bool LeavesNullsOut(const KeyDef& key) {
  for (const Segment& g : key.segments)
    if (g.flags & (kKeyNullAll | kKeyNullAny)) return true;
  return false;
}

}  // namespace

bool RecordFile::EveryRecordOnKey0() const { return !spec_.keys.empty() && !LeavesNullsOut(spec_.keys[0]); }

int16_t RecordFile::Damaged(uint32_t position, size_t length) {
  // A row without a position (a key entry whose record is gone) is damage too, but no record.
  if (position != 0) damaged_ = {position, static_cast<uint32_t>(std::min<size_t>(length, UINT32_MAX))};
  return kStatusIoError;
}

int16_t RecordFile::Read(uint32_t position, std::string& record) {
  if (position == 0 || position > kMaxPosition) return kStatusInvalidRecordAddress;
  KeepSnapshot();
  return ReadRow(position, record, nullptr);
}

int16_t RecordFile::ReadStored(uint32_t position, std::string& record, std::string& primary) {
  return ReadRow(position, record, &primary);
}

int16_t RecordFile::ReadRow(uint32_t position, std::string& record, std::string* primary) {
  if (position == 0 || position > kMaxPosition) return kStatusInvalidRecordAddress;
  sqlite3_stmt* s = readRecord_->get();
  ResetGuard g{s};
  sqlite3_bind_int64(s, 1, position);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return kStatusInvalidRecordAddress;
  if (rc != SQLITE_ROW) return StorageStatus(rc);
  const auto* p = static_cast<const char*>(sqlite3_column_blob(s, 0));
  const size_t n = static_cast<size_t>(sqlite3_column_bytes(s, 0));
  if (CheckLength(n) != 0 || p == nullptr) return Damaged(position, p == nullptr ? 0 : n);
  record.assign(p, n);
  if (primary == nullptr) return 0;
  const auto* e = static_cast<const char*>(sqlite3_column_blob(s, 1));
  if (e == nullptr) return kStatusIoError;
  primary->assign(e, static_cast<size_t>(sqlite3_column_bytes(s, 1)));
  return 0;
}

int16_t RecordFile::PrimaryHolder(const std::string& primary, uint32_t& position) {
  sqlite3_stmt* h = primaryHolder_->get();
  ResetGuard hg{h};
  sqlite3_bind_blob(h, 1, primary.data(), static_cast<int>(primary.size()), SQLITE_STATIC);
  int rc = sqlite3_step(h);
  if (rc == SQLITE_ROW) {
    position = static_cast<uint32_t>(sqlite3_column_int64(h, 0));
    return 0;
  }
  return rc == SQLITE_DONE ? int16_t(kStatusKeyNotFound) : StorageStatus(rc);
}

int16_t RecordFile::NeighbourByPosition(uint32_t from, bool forward, uint32_t& position, std::string& record) {
  // Steps are rare beside keyed reads: prepared once per file at first use.
  std::unique_ptr<Statement>& s = forward ? stepForward_ : stepBackward_;
  if (!s) {
    s = std::make_unique<Statement>(db_, forward ? "SELECT position, data FROM records WHERE position > ?1 "
                                                   "ORDER BY position LIMIT 1"
                                                 : "SELECT position, data FROM records WHERE position < ?1 "
                                                   "ORDER BY position DESC LIMIT 1");
    if (!*s) {
      s.reset();
      return kStatusIoError;
    }
  }
  ResetGuard g{s->get()};
  sqlite3_bind_int64(s->get(), 1, from);
  int rc = sqlite3_step(s->get());
  if (rc == SQLITE_DONE) return kStatusEndOfFile;
  if (rc != SQLITE_ROW) return StorageStatus(rc);
  position = static_cast<uint32_t>(sqlite3_column_int64(s->get(), 0));
  const auto* p = static_cast<const char*>(sqlite3_column_blob(s->get(), 1));
  const size_t n = static_cast<size_t>(sqlite3_column_bytes(s->get(), 1));
  if (CheckLength(n) != 0 || p == nullptr) return Damaged(position, p == nullptr ? 0 : n);
  record.assign(p, n);
  return 0;
}

int16_t RecordFile::RecordCount(uint32_t& count) {
  // The description row is read first: it begins the read snapshot (or reads in the one open),
  // whose data version then tells whether the count kept is still the file's.
  sqlite3_stmt* s = readMeta_->get();
  ResetGuard g{s};
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW) return StorageStatus(rc) ? StorageStatus(rc) : int16_t(kStatusIoError);
  const int64_t stored = sqlite3_column_int64(s, 0);
  // A file of format 4 that could not be upgraded (read-only) keeps its count.
  if (format_ == 4 && stored >= 0) {
    count = static_cast<uint32_t>(stored);
    return 0;
  }
  const bool writing = WriteOpen();
  const unsigned version = DataVersion();
  if (!writing && countKnown_ && version == countVersion_) {
    count = countKept_;
    return 0;
  }
  sqlite3_stmt* c = countRecords_->get();
  ResetGuard cg{c};
  rc = sqlite3_step(c);
  if (rc != SQLITE_ROW) return StorageStatus(rc) ? StorageStatus(rc) : int16_t(kStatusIoError);
  count = static_cast<uint32_t>(sqlite3_column_int64(c, 0));
  // A count inside a storage transaction is of writes not committed yet: not kept.
  countKnown_ = !writing;
  countKept_ = count;
  countVersion_ = version;
  return 0;
}

int16_t RecordFile::CheckKeyEntries(uint32_t records, unsigned version) {
  const bool writing = WriteOpen();
  if (!writing && entriesAgreed_ && entriesVersion_ == version && entriesRecords_ == records) return 0;
  if (!countEntries_) {
    // Answered from the pages of the entries' b-tree, as the records' count is.
    countEntries_ = std::make_unique<Statement>(db_, "SELECT count(*) FROM key_entries");
    if (!*countEntries_) {
      countEntries_.reset();
      return kStatusIoError;
    }
  }
  auto failed = [](int rc) { return StorageStatus(rc) ? StorageStatus(rc) : int16_t(kStatusIoError); };
  int64_t entries = 0;
  {
    sqlite3_stmt* c = countEntries_->get();
    ResetGuard g{c};
    const int rc = sqlite3_step(c);
    if (rc != SQLITE_ROW) return failed(rc);
    entries = sqlite3_column_int64(c, 0);
  }
  // The keys that hold every record have as many entries as there are records; a null key's own
  // entries are counted apart, at most one a record.
  int64_t holdingEvery = 0;
  bool nullKeyOver = false;
  for (size_t k = 1; k < spec_.keys.size(); ++k) {
    if (!LeavesNullsOut(spec_.keys[k])) {
      ++holdingEvery;
      continue;
    }
    Statement s(db_, "SELECT count(*) FROM key_entries WHERE entry > ?1 AND entry < ?2");
    if (!s) return kStatusIoError;
    BindKeyByte(s.get(), 1, static_cast<int>(k));
    BindKeyByte(s.get(), 2, static_cast<int>(k) + 1);
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return failed(rc);
    const int64_t own = sqlite3_column_int64(s.get(), 0);
    nullKeyOver = nullKeyOver || own > records;
    entries -= own;
  }
  // Counted over other data than the records were (a commit came between): nothing to tell.
  if (DataVersion() != version) return 0;
  if (nullKeyOver || entries != holdingEvery * records) return kStatusIoError;
  entriesAgreed_ = !writing;
  entriesRecords_ = records;
  entriesVersion_ = version;
  return 0;
}

int16_t RecordFile::CountKeyValues(int key, uint32_t& count) {
  count = 0;
  if (key < 0 || static_cast<size_t>(key) >= spec_.keys.size()) return kStatusInvalidKeyNumber;
  if (!spec_.keys[static_cast<size_t>(key)].Duplicates()) {
    // Each entry of a unique key is a value of its own.
    Statement s(db_, key == 0 ? "SELECT count(*) FROM records WHERE entry > ?1 AND entry < ?2"
                              : "SELECT count(*) FROM key_entries WHERE entry > ?1 AND entry < ?2");
    if (!s) return kStatusIoError;
    BindKeyByte(s.get(), 1, key);
    BindKeyByte(s.get(), 2, key + 1);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return kStatusIoError;
    count = static_cast<uint32_t>(sqlite3_column_int64(s.get(), 0));
    return 0;
  }
  // Entries of a key with duplicates end in the record's 4-byte position: jump past all
  // positions of each value to the next value.
  Statement s(db_, key == 0 ? "SELECT entry FROM records WHERE entry > ?1 AND entry < ?2 ORDER BY entry LIMIT 1"
                            : "SELECT entry FROM key_entries WHERE entry > ?1 AND entry < ?2 ORDER BY entry LIMIT 1");
  if (!s) return kStatusIoError;
  std::string from(1, static_cast<char>(key));
  for (;;) {
    sqlite3_bind_blob(s.get(), 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
    BindKeyByte(s.get(), 2, key + 1);
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return StorageStatus(rc) ? StorageStatus(rc) : int16_t(kStatusIoError);
    const auto* e = static_cast<const char*>(sqlite3_column_blob(s.get(), 0));
    const size_t n = static_cast<size_t>(sqlite3_column_bytes(s.get(), 0));
    if (e == nullptr || n < 5) return kStatusIoError;
    from.assign(e, n - 4);
    from.append(4, '\xFF');
    sqlite3_reset(s.get());
    ++count;
  }
  return 0;
}

int16_t RecordFile::CountBefore(int key, std::string_view entry, uint32_t& count) {
  Statement s(db_, key == 0 ? "SELECT count(*) FROM records WHERE entry > ?1 AND entry < ?2"
                            : "SELECT count(*) FROM key_entries WHERE entry > ?1 AND entry < ?2");
  if (!s) return kStatusIoError;
  std::string stored;
  StoredEntry(key, entry, stored);
  BindKeyByte(s.get(), 1, key);
  sqlite3_bind_blob(s.get(), 2, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return StorageStatus(rc) ? StorageStatus(rc) : int16_t(kStatusIoError);
  count = static_cast<uint32_t>(sqlite3_column_int64(s.get(), 0));
  return 0;
}

int16_t RecordFile::RowAt(int key, uint32_t offset, std::string& entry, uint32_t& position, std::string& record) {
  Statement s(db_, key == 0 ? "SELECT entry, position, data FROM records "
                              "WHERE entry > ?1 AND entry < ?2 ORDER BY entry LIMIT 1 OFFSET ?3"
                            : "SELECT e.entry, r.position, r.data FROM key_entries e LEFT JOIN records r "
                              "ON r.entry = e.record WHERE e.entry > ?1 AND e.entry < ?2 ORDER BY e.entry "
                              "LIMIT 1 OFFSET ?3");
  if (!s) return kStatusIoError;
  BindKeyByte(s.get(), 1, key);
  BindKeyByte(s.get(), 2, key + 1);
  sqlite3_bind_int64(s.get(), 3, offset);
  int rc = sqlite3_step(s.get());
  if (rc == SQLITE_DONE) return kStatusEndOfFile;
  if (rc != SQLITE_ROW) return StorageStatus(rc);
  const size_t entryBytes = static_cast<size_t>(sqlite3_column_bytes(s.get(), 0));
  const auto* e = static_cast<const char*>(sqlite3_column_blob(s.get(), 0));
  if (e == nullptr || entryBytes < 1) return kStatusIoError;
  entry.assign(e + 1, entryBytes - 1);  // without the key number byte
  position = static_cast<uint32_t>(sqlite3_column_int64(s.get(), 1));
  const auto* p = static_cast<const char*>(sqlite3_column_blob(s.get(), 2));
  const size_t n = static_cast<size_t>(sqlite3_column_bytes(s.get(), 2));
  if (CheckLength(n) != 0 || p == nullptr) return Damaged(position, p == nullptr ? 0 : n);
  record.assign(p, n);
  return 0;
}

}  // namespace recman
