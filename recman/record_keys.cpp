// A record file's keys added and dropped (its records stored anew when key 0 changes), and its owner.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "recman/record_file.h"
#include "recman/record_file_sql.h"

namespace recman {

namespace {

// A new records table for RebuildRecords, renamed into place when filled.
const char* const kRebuiltRecords =
    "CREATE TABLE records_rebuilt(entry BLOB NOT NULL PRIMARY KEY, position INTEGER NOT NULL, "
    "data BLOB NOT NULL) WITHOUT ROWID";

}  // namespace

// Adds the key and its entries for the records already stored, all in one storage transaction. The
// new key takes the next free number: with keys 0 and 1 present it becomes key 2. spec_ is changed
// before any entry is made, because StoredEntryOf and PrimaryEntryOf encode from it, so each
// failure after Begin has to put the saved copy back.
int16_t RecordFile::AddKey(const KeyDef& key, const std::vector<Acs>& added) {
  if (int16_t st = Begin()) return st;
  const FileSpec saved = spec_;
  auto fail = [this, &saved](int16_t st) {
    Rollback();
    spec_ = saved;
    return st;
  };
  const int k = static_cast<int>(spec_.keys.size());
  spec_.keys.push_back(key);
  if (!added.empty()) {
    // Appended behind the sequences already there, which keep their places in the stored blob.
    spec_.acs.insert(spec_.acs.end(), added.begin(), added.end());
    const std::string sequences = JoinedSequences(spec_.acs);
    Statement s(db_, "UPDATE file_spec SET alternate_sequence = ?1 WHERE id = 1");
    sqlite3_bind_blob(s.get(), 1, sequences.data(), static_cast<int>(sequences.size()), SQLITE_STATIC);
    if (int rc = Run(s.get())) return fail(StorageStatus(rc));
  }
  {
    Statement s(db_, kInsertSegmentSql);
    for (size_t i = 0; i < key.segments.size(); ++i)
      if (int rc = InsertSegment(s.get(), k, static_cast<int>(i), key.segments[i])) return fail(StorageStatus(rc));
  }
  if (k == 0) {
    // The file's first key: the records move from their positions to their key-0 order.
    if (int16_t st = RebuildRecords()) return fail(st);
  } else {
    // Each new entry is stored with the record's primary entry from `records`, the value by which
    // RowAt joins an entry back to its record.
    Statement all(db_, "SELECT entry, position, data FROM records");
    sqlite3_stmt* in = insertEntry_->get();
    int rc;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
      const auto* e = static_cast<const char*>(sqlite3_column_blob(all.get(), 0));
      const int eBytes = sqlite3_column_bytes(all.get(), 0);
      const uint32_t pos = static_cast<uint32_t>(sqlite3_column_int64(all.get(), 1));
      const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(all.get(), 2));
      // The length is checked before the key is encoded, since the encoding reads the record's
      // bytes at the key's segment positions.
      if (e == nullptr || p == nullptr || CheckLength(static_cast<size_t>(sqlite3_column_bytes(all.get(), 2))) != 0)
        return fail(kStatusIoError);
      // A null key leaves such a record out, so it may end up with fewer entries than there are
      // records.
      if (!key.Indexes(p)) continue;
      StoredEntryOf(k, p, pos, scratch_);
      // Clears the bindings at the end of each pass, before scratch_ is refilled and before the
      // next step of `all` invalidates `e`; both are bound without a copy.
      ResetGuard g{in};
      sqlite3_bind_blob(in, 1, scratch_.data(), static_cast<int>(scratch_.size()), SQLITE_STATIC);
      sqlite3_bind_blob(in, 2, e, eBytes, SQLITE_STATIC);
      int r2 = sqlite3_step(in);
      if (r2 != SQLITE_DONE) return fail(StorageStatus(r2));
    }
    if (rc != SQLITE_DONE) return fail(StorageStatus(rc));
  }
  // Raised in the same transaction as the key, so the stored version and the stored keys change
  // together; specVersion_ follows only after the commit.
  if (int rc = Exec(db_, "UPDATE file_spec SET spec_version = spec_version + 1 WHERE id = 1"))
    return fail(StorageStatus(rc));
  if (int16_t st = Commit()) {
    spec_ = saved;
    return st;
  }
  ++specVersion_;
  return 0;
}

// Drops a key and moves each later one down a number, in the entries, the segment rows and spec_.
// Key 0 needs a rebuild because its entries are the primary entries of the records themselves; any
// other key only has rows in key_entries.
int16_t RecordFile::DropKey(int key) {
  if (key < 0 || static_cast<size_t>(key) >= spec_.keys.size()) return kStatusInvalidKeyNumber;
  if (int16_t st = Begin()) return st;
  const FileSpec saved = spec_;
  auto fail = [this, &saved](int16_t st) {
    Rollback();
    spec_ = saved;
    return st;
  };
  if (key == 0) {
    // The records move to the order of the key that becomes key 0 (or to their positions when
    // no key is left), and every entry is made afresh.
    spec_.keys.erase(spec_.keys.begin());
    if (int16_t st = RebuildRecords()) return fail(st);
  } else {
    {
      // The range is every entry that starts with the key's number byte: for key 1, from 01 up to
      // but not including 02.
      Statement s(db_, "DELETE FROM key_entries WHERE entry >= ?1 AND entry < ?2");
      if (!s) return fail(kStatusIoError);
      BindKeyByte(s.get(), 1, key);
      BindKeyByte(s.get(), 2, key + 1);
      if (int rc = Run(s.get())) return fail(StorageStatus(rc));
    }
    // Each later key moves down one number, in ascending order, into the range just emptied.
    // (|| joins the bytes as text; the cast gives them back as the blob they were.)
    Statement s(db_,
                "UPDATE key_entries SET entry = CAST(?3 || substr(entry, 2) AS BLOB) "
                "WHERE entry >= ?1 AND entry < ?2");
    if (!s) return fail(kStatusIoError);
    // With keys 0 to 3 and key 1 dropped, the entries of key 2 move to 1, then those of key 3 to
    // 2. In descending order key 3's entries would land among key 2's and be moved again with
    // them.
    for (int j = key + 1; j < static_cast<int>(spec_.keys.size()); ++j) {
      BindKeyByte(s.get(), 1, j);
      BindKeyByte(s.get(), 2, j + 1);
      BindKeyByte(s.get(), 3, j - 1);
      if (int rc = Run(s.get())) return fail(StorageStatus(rc));
    }
  }
  // For key 1 dropped, a segment row of key 3 goes to -3 and then to 3 - 1 = 2.
  const char* steps[] = {
      "DELETE FROM key_segments WHERE key_number = ?1",
      // Renumber through negative numbers so that no row meets a not yet moved one.
      "UPDATE key_segments SET key_number = -key_number WHERE key_number > ?1",
      "UPDATE key_segments SET key_number = -key_number - 1 WHERE key_number < 0",
      "UPDATE file_spec SET spec_version = spec_version + 1 WHERE id = 1",
  };
  for (const char* sql : steps) {
    Statement s(db_, sql);
    if (!s) return fail(kStatusIoError);
    if (sqlite3_bind_parameter_count(s.get()) > 0) sqlite3_bind_int(s.get(), 1, key);
    if (int rc = Run(s.get())) return fail(StorageStatus(rc));
  }
  if (int16_t st = Commit()) {
    spec_ = saved;
    return st;
  }
  // Starting from the saved copy serves both branches: key 0 was already erased from spec_ above,
  // while a later key is still in it.
  spec_ = saved;
  spec_.keys.erase(spec_.keys.begin() + key);
  ++specVersion_;
  return 0;
}

// Stores every record anew under the primary entry that spec_ now gives it, then makes the entries
// of the other keys. The caller must have changed spec_ and opened the transaction; a failure is
// only answered here, and the caller rolls back.
int16_t RecordFile::RebuildRecords() {
  // Streamed from the old table into a new one, so that memory stays flat for any file size.
  if (int rc = Exec(db_, kRebuiltRecords)) return StorageStatus(rc);
  {
    // The block ends these statements before the DROP TABLE below, which SQLite refuses while a
    // read of the table is still open.
    Statement all(db_, "SELECT position, data FROM records");
    Statement in(db_, "INSERT INTO records_rebuilt(entry, position, data) VALUES (?1, ?2, ?3)");
    if (!all || !in) return kStatusIoError;
    std::string primary, record;
    int rc;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
      const uint32_t pos = static_cast<uint32_t>(sqlite3_column_int64(all.get(), 0));
      const auto* p = static_cast<const char*>(sqlite3_column_blob(all.get(), 1));
      const size_t n = static_cast<size_t>(sqlite3_column_bytes(all.get(), 1));
      if (p == nullptr || CheckLength(n) != 0) return kStatusIoError;
      record.assign(p, n);
      PrimaryEntryOf(reinterpret_cast<const uint8_t*>(record.data()), pos, primary);
      // Two records with the same value in a key 0 without duplicates meet here, and the status 5
      // ends the rebuild.
      if (int16_t st = StoreRow(in.get(), primary, pos, record, Keyed(primary))) return st;
    }
    if (rc != SQLITE_DONE) return StorageStatus(rc);
  }
  // The old key entries go too, as they name their records by primary entries that may no longer
  // exist.
  if (int rc = Exec(db_,
                    "DROP TABLE records; ALTER TABLE records_rebuilt RENAME TO records;"
                    "CREATE UNIQUE INDEX records_position ON records(position); DELETE FROM key_entries;"))
    return StorageStatus(rc);
  // A second pass, over the renamed table, so that the entries are made with the new primary
  // entries.
  Statement all(db_, "SELECT entry, position, data FROM records");
  if (!all) return kStatusIoError;
  DuplicateInfo dup;
  int rc;
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    const auto* e = static_cast<const char*>(sqlite3_column_blob(all.get(), 0));
    const std::string primary(e ? e : "", static_cast<size_t>(sqlite3_column_bytes(all.get(), 0)));
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(all.get(), 2));
    if (p == nullptr) return kStatusIoError;
    if (int16_t st = InsertEntries(p, static_cast<uint32_t>(sqlite3_column_int64(all.get(), 1)), primary, dup))
      return st;
  }
  return rc == SQLITE_DONE ? int16_t(0) : StorageStatus(rc);
}

int16_t RecordFile::SetOwner(const std::string& name, int mode) {
  // An empty ownerName_ stands for no owner; one already set is not replaced, and the refusal
  // comes before a transaction is opened.
  if (!ownerName_.empty()) return kStatusOwnerAlreadySet;
  if (int16_t st = Begin()) return st;
  Statement s(db_, "UPDATE file_spec SET owner_name = ?1, owner_mode = ?2 WHERE id = 1");
  sqlite3_bind_blob(s.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  sqlite3_bind_int(s.get(), 2, mode);
  if (int rc = Run(s.get())) {
    Rollback();
    return StorageStatus(rc);
  }
  if (int16_t st = Commit()) return st;
  // Set only after the commit, so a failed call leaves the owner in memory as it was.
  ownerName_ = name;
  ownerMode_ = mode;
  return 0;
}

}  // namespace recman
