// Record-file layouts against each other, as SQL alone: the records and workloads of bench_recman,
// each run as the statements the record manager would need on that layout (seek by entry blob,
// the row compared as it is rewritten or deleted, the count kept in the description row), with
// no record-manager code around them. So each figure is a lower bound of the record manager's
// work on that layout; its own work (the call, locks, the write set) comes on top.
// The layouts:
// - L4: records keyed by their key-0 entry (WITHOUT ROWID) with the position column and an index
//   by position; key_entries(entry, record) leading to the key-0 entry; the description row
//   written by every commit that changes the count or the highest position;
// - L4b: L4 without the count, as L5b below (what dropping the count alone gives);
// - L5a: records(position INTEGER PRIMARY KEY, data); key_entries(entry, position) for every key,
//   key 0 too; the description row as L4;
// - L5b: as L5a without the count: the description row is written only by a transaction's
//   reservation of positions, and the next position is max(stored, reserved) + 1;
// - L5c: records(position INTEGER PRIMARY KEY, entry0, data) with an index on (entry0, data) that
//   holds each key-0 read, key 1's entries leading to the position; the description row as L4.
//   Key 0 is unique by a look-up before each insert (the index cannot hold a unique prefix).
// - plain: bench_recman's plain side (the id as row id, an index on the name).
// Get Equal reads in a snapshot held over the calls, as the record manager's reads do while
// nothing commits. Begin, Insert, End is also run without the reservation's own commit, to show
// what that commit costs on each layout.
// Each side of each workload is marked "<side>|<workload>" for bench/callgrind-ratios. A commit's
// pages are counted after the workloads (the log's frames a commit, checkpoints held off).
// Usage: bench_record_layouts [records] [folder]; bench_record_layouts --count FOLDER RECORDS
// counts the records of an L5b file of that many (what the record count costs without the row).
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/common/record_bench.h"

namespace {

using namespace zvbench;

enum class Layout { k4, k4b, k5a, k5b, k5c };
constexpr std::array<Layout, 5> kLayouts = {Layout::k4, Layout::k4b, Layout::k5a, Layout::k5b, Layout::k5c};

const char* NameOf(Layout l) {
  switch (l) {
    case Layout::k4:
      return "L4";
    case Layout::k4b:
      return "L4b";
    case Layout::k5a:
      return "L5a";
    case Layout::k5b:
      return "L5b";
    case Layout::k5c:
      return "L5c";
  }
  return "?";
}

// Positions given by a transaction's reservation grow with its inserts up to this many.
constexpr uint32_t kMaxReservation = 4096;

// The description row of every layout (the record manager's file_spec).
const char* const kDescriptionSchema = R"sql(
CREATE TABLE file_spec(
  id INTEGER PRIMARY KEY CHECK (id = 1),
  record_length INTEGER NOT NULL,
  page_size INTEGER NOT NULL,
  file_flags INTEGER NOT NULL,
  allocation INTEGER NOT NULL,
  alternate_sequence BLOB,
  owner_name BLOB,
  owner_mode INTEGER NOT NULL DEFAULT 0,
  record_count INTEGER NOT NULL DEFAULT 0,
  position_high INTEGER NOT NULL DEFAULT 0,
  change_counter INTEGER NOT NULL DEFAULT 0,
  spec_version INTEGER NOT NULL DEFAULT 0);
INSERT INTO file_spec(id, record_length, page_size, file_flags, allocation, alternate_sequence)
  VALUES (1, 100, 4096, 0, 0, zeroblob(265));
)sql";

const char* SchemaOf(Layout l) {
  switch (l) {
    case Layout::k4:
    case Layout::k4b:
      return "CREATE TABLE records(entry BLOB NOT NULL PRIMARY KEY, position INTEGER NOT NULL, "
             "data BLOB NOT NULL) WITHOUT ROWID;"
             "CREATE UNIQUE INDEX records_position ON records(position);"
             "CREATE TABLE key_entries(entry BLOB NOT NULL PRIMARY KEY, record BLOB NOT NULL) WITHOUT ROWID;";
    case Layout::k5a:
    case Layout::k5b:
      return "CREATE TABLE records(position INTEGER PRIMARY KEY, data BLOB NOT NULL);"
             "CREATE TABLE key_entries(entry BLOB NOT NULL PRIMARY KEY, position INTEGER NOT NULL) WITHOUT ROWID;";
    case Layout::k5c:
      return "CREATE TABLE records(position INTEGER PRIMARY KEY, entry0 BLOB, data BLOB NOT NULL);"
             "CREATE INDEX records_entry0 ON records(entry0, data);"
             "CREATE TABLE key_entries(entry BLOB NOT NULL PRIMARY KEY, position INTEGER NOT NULL) WITHOUT ROWID;";
  }
  return "";
}

// The statements of one layout. ?1 is a key-0 entry, ?2 a position, ?3 a record, ?4 the record
// as it was read (where a statement compares it).
struct LayoutSql {
  const char* probe0;      // the holder of a key-0 entry
  const char* insertRow;   // ?1 ?2 ?3
  const char* insertEntry; // ?1 entry, ?2 the key-0 entry (L4) or the position
  const char* deleteRow;   // ?1 ?2 ?3: the row, only as it was read
  const char* rewrite;     // ?1 ?2 ?3 ?4: the row, only as it was read
  const char* getEqual0;   // ?1
  const char* walk0From;   // ?1 the entry to start at, ?2 the byte above key 0's entries
  const char* walk0After;  // the same, past ?1
  const char* walk1From;   // ?1 the entry to start at
};

LayoutSql SqlOf(Layout l) {
  if (l == Layout::k4 || l == Layout::k4b)
    return {"SELECT position FROM records WHERE entry = ?1",
            "INSERT INTO records(entry, position, data) VALUES (?1, ?2, ?3)",
            "INSERT INTO key_entries(entry, record) VALUES (?1, ?2)",
            "DELETE FROM records WHERE entry = ?1 AND +position = ?2 AND data = ?3",
            "UPDATE records SET data = ?3 WHERE entry = ?1 AND +position = ?2 AND data = ?4",
            "SELECT position, data FROM records WHERE entry = ?1",
            // Every record of the benchmark has a key-0 entry: no far bound (as the record manager).
            "SELECT position, data FROM records WHERE entry >= ?1 ORDER BY entry",
            "SELECT position, data FROM records WHERE entry > ?1 ORDER BY entry",
            "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r ON r.entry = e.record "
            "WHERE e.entry >= ?1 ORDER BY e.entry"};
  const char* const walk1 =
      "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r ON r.position = e.position "
      "WHERE e.entry >= ?1 ORDER BY e.entry";
  if (l == Layout::k5c)
    return {"SELECT position FROM records WHERE entry0 = ?1",
            "INSERT INTO records(position, entry0, data) VALUES (?2, ?1, ?3)",
            "INSERT INTO key_entries(entry, position) VALUES (?1, ?2)",
            "DELETE FROM records WHERE position = ?2 AND data = ?3",
            "UPDATE records SET data = ?3 WHERE position = ?2 AND data = ?4",
            "SELECT position, data FROM records WHERE entry0 = ?1",
            "SELECT position, data FROM records WHERE entry0 >= ?1 ORDER BY entry0",
            "SELECT position, data FROM records WHERE entry0 > ?1 ORDER BY entry0",
            walk1};
  // Key 0's entries lie in key_entries below key 1's: its walk needs the far bound.
  return {"SELECT position FROM key_entries WHERE entry = ?1",
          "INSERT INTO records(position, data) VALUES (?2, ?3)",
          "INSERT INTO key_entries(entry, position) VALUES (?1, ?2)",
          "DELETE FROM records WHERE position = ?2 AND data = ?3",
          "UPDATE records SET data = ?3 WHERE position = ?2 AND data = ?4",
          "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r ON r.position = e.position "
          "WHERE e.entry = ?1",
          "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r ON r.position = e.position "
          "WHERE e.entry >= ?1 AND e.entry < ?2 ORDER BY e.entry",
          "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r ON r.position = e.position "
          "WHERE e.entry > ?1 AND e.entry < ?2 ORDER BY e.entry",
          walk1};
}

// A stored entry: the key's number as a byte, then the key's bytes in order.
// Key 0: the id, big-endian with its sign bit turned.
void Key0Entry(const uint8_t* r, std::string& out) {
  uint32_t id;
  std::memcpy(&id, r, 4);
  id ^= 0x80000000u;
  out.assign(1, '\0');
  for (int b = 3; b >= 0; --b) out.push_back(static_cast<char>(id >> (8 * b)));
}

void Key0Entry(int32_t id, std::string& out) {
  uint8_t r[4];
  std::memcpy(r, &id, 4);
  Key0Entry(r, out);
}

// Key 1: the name's weights up to its end, zeros after, then the position (a duplicate key).
void Key1Entry(const uint8_t* r, uint32_t position, std::string& out) {
  out.assign(1, '\1');
  uint8_t w[kNameLength];
  NameWeights(r, w);
  const void* end = std::memchr(r + kNameOffset, 0, kNameLength);
  const size_t n = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - (r + kNameOffset)) : kNameLength;
  for (size_t i = 0; i < kNameLength; ++i) out.push_back(i < n ? static_cast<char>(w[i]) : '\0');
  for (int b = 3; b >= 0; --b) out.push_back(static_cast<char>(position >> (8 * b)));
}

const uint8_t kKeyByte[2] = {0, 1};

class Stmt {
 public:
  Stmt() = default;
  Stmt(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK)
      std::fprintf(stderr, "prepare failed: %s\n  %s\n", sqlite3_errmsg(db), sql);
  }
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt& operator=(Stmt&& o) noexcept {
    std::swap(s_, o.s_);
    return *this;
  }
  sqlite3_stmt* get() const { return s_; }
  void Blob(int i, const void* p, size_t n) const { sqlite3_bind_blob(s_, i, p, static_cast<int>(n), SQLITE_STATIC); }
  void Blob(int i, const std::string& b) const { Blob(i, b.data(), b.size()); }
  // Steps to the end; true when it ran without error.
  bool Run() const {
    int rc;
    while ((rc = sqlite3_step(s_)) == SQLITE_ROW) {
    }
    sqlite3_reset(s_);
    return rc == SQLITE_DONE;
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

// A record file of one layout, written and read by the statements its record manager would run.
class LayoutFile {
 public:
  explicit LayoutFile(Layout l) : layout_(l), sql_(SqlOf(l)) {}
  ~LayoutFile() { Close(); }
  LayoutFile(const LayoutFile&) = delete;
  LayoutFile& operator=(const LayoutFile&) = delete;

  void Open(const std::string& path, bool create) {
    if (create) {
      for (const char* tail : {"", "-wal", "-shm"}) std::filesystem::remove(path + tail);
    }
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string sql = kConnectionPragmas;
    if (create) sql += std::string("BEGIN;") + kDescriptionSchema + SchemaOf(layout_) + "COMMIT;";
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) std::fprintf(stderr, "%s\n", error);
    sqlite3_free(error);
    begin_ = Stmt(db_, "BEGIN IMMEDIATE");
    commit_ = Stmt(db_, "COMMIT");
    readMeta_ = Stmt(db_, "SELECT record_count, position_high, spec_version FROM file_spec WHERE id = 1");
    updateMeta_ = Stmt(db_, "UPDATE file_spec SET record_count = record_count + ?1, position_high = "
                            "max(position_high, ?2), change_counter = change_counter + 1 WHERE id = 1");
    highest_ = Stmt(db_, "SELECT max(position) FROM records");
    probe0_ = Stmt(db_, sql_.probe0);
    insertRow_ = Stmt(db_, sql_.insertRow);
    insertEntry_ = Stmt(db_, sql_.insertEntry);
    deleteRow_ = Stmt(db_, sql_.deleteRow);
    deleteEntry_ = Stmt(db_, "DELETE FROM key_entries WHERE entry = ?1");
    rewrite_ = Stmt(db_, sql_.rewrite);
    getEqual0_ = Stmt(db_, sql_.getEqual0);
    walk0From_ = Stmt(db_, sql_.walk0From);
    walk0After_ = Stmt(db_, sql_.walk0After);
    walk1From_ = Stmt(db_, sql_.walk1From);
    count_ = Stmt(db_, "SELECT count(*) FROM records");
  }

  void Close() {
    for (Stmt* s : {&begin_, &commit_, &readMeta_, &updateMeta_, &highest_, &probe0_, &insertRow_, &insertEntry_,
                    &deleteRow_, &deleteEntry_, &rewrite_, &getEqual0_, &walk0From_, &walk0After_, &walk1From_,
                    &count_})
      *s = Stmt();
    sqlite3_close(db_);
    db_ = nullptr;
  }

  sqlite3* Db() const { return db_; }
  bool KeepsCount() const { return layout_ != Layout::k4b && layout_ != Layout::k5b; }

  // An insert as its own commit: the next position read, the row and its entries, the count.
  bool InsertOwnCommit(const uint8_t* r) {
    if (!begin_.Run()) return false;
    const uint32_t position = NextPosition();
    bool ok = position != 0 && InsertRow(r, position);
    if (ok && KeepsCount()) ok = WriteMeta(1, position);
    return Commit(ok);
  }

  // Begin, Insert, End: the insert reserves its position by a commit of its own and looks key 0
  // up in the file; End writes the row, its entries and the count in a second commit. Without
  // the reservation End takes the next position as an insert of its own commit does.
  bool InsertInTransaction(const uint8_t* r, bool reserve) {
    uint32_t position = 0, end = 0;
    if (reserve && !Reserve(1, position, end)) return false;
    Key0Entry(r, entry0_);
    if (Probe0(entry0_) != 0) return false;
    if (!begin_.Run()) return false;
    if (!reserve) position = NextPosition();
    bool ok = position != 0 && InsertRow(r, position);
    if (ok && KeepsCount()) ok = WriteMeta(1, position);
    return Commit(ok);
  }

  // n inserts in one transaction: each reserves positions in growing blocks and looks key 0 up
  // in the file as it is inserted; End writes every row and its entries and the count once.
  bool BulkInsert(uint32_t n) {
    uint32_t next = 0, end = 0;
    uint8_t r[kRecordLength];
    std::vector<uint32_t> positions(n);
    for (uint32_t i = 0; i < n; ++i) {
      if (next == end && !Reserve(std::clamp<uint32_t>(i, 1, kMaxReservation), next, end)) return false;
      MakeRecord(i, r);
      Key0Entry(r, entry0_);
      if (Probe0(entry0_) != 0) return false;
      positions[i] = next++;
    }
    if (!begin_.Run()) return false;
    bool ok = true;
    for (uint32_t i = 0; ok && i < n; ++i) {
      MakeRecord(i, r);
      ok = InsertRow(r, positions[i]);
    }
    if (ok && KeepsCount()) ok = WriteMeta(n, positions.empty() ? 0 : positions.back());
    return Commit(ok);
  }

  // A read snapshot held over calls, as the record manager keeps one while nothing commits.
  void HoldSnapshot() { sqlite3_step(readMeta_.get()); }
  void ReleaseSnapshot() { sqlite3_reset(readMeta_.get()); }

  // Get Equal on key 0: answers the record's byte 30 (0 when none).
  uint8_t GetEqual0(int32_t id, uint8_t* buffer) {
    Key0Entry(id, entry0_);
    getEqual0_.Blob(1, entry0_);
    uint8_t b = 0;
    if (sqlite3_step(getEqual0_.get()) == SQLITE_ROW) {
      std::memcpy(buffer, sqlite3_column_blob(getEqual0_.get(), 1), static_cast<size_t>(sqlite3_column_bytes(getEqual0_.get(), 1)));
      b = buffer[30];
    }
    sqlite3_reset(getEqual0_.get());
    return b;
  }

  // A whole walk of key 0 or 1 by one statement stepped: answers the rows seen.
  uint64_t Walk(int key, uint8_t* buffer) {
    const Stmt& s = key == 0 ? walk0From_ : walk1From_;
    s.Blob(1, &kKeyByte[key], 1);
    if (key == 0) s.Blob(2, &kKeyByte[1], 1);
    uint64_t rows = 0;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
      std::memcpy(buffer, sqlite3_column_blob(s.get(), 1), static_cast<size_t>(sqlite3_column_bytes(s.get(), 1)));
      ++rows;
    }
    sqlite3_reset(s.get());
    return rows;
  }

  // m records read along key 0 and rewritten in one transaction, each compared with its image
  // read as it is rewritten (End's statement): answers the records rewritten.
  uint32_t UpdateInOneTransaction(uint32_t m) {
    struct Read {
      uint32_t position;
      std::string data;
    };
    std::vector<Read> reads;
    reads.reserve(m);
    walk0From_.Blob(1, &kKeyByte[0], 1);
    walk0From_.Blob(2, &kKeyByte[1], 1);
    while (reads.size() < m && sqlite3_step(walk0From_.get()) == SQLITE_ROW) {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(walk0From_.get(), 1));
      reads.push_back({static_cast<uint32_t>(sqlite3_column_int64(walk0From_.get(), 0)),
                       std::string(p, static_cast<size_t>(sqlite3_column_bytes(walk0From_.get(), 1)))});
    }
    sqlite3_reset(walk0From_.get());
    if (!begin_.Run()) return 0;
    uint32_t written = 0;
    std::string image;
    for (const Read& r : reads) {
      image = r.data;
      image[60] ^= 1;
      Key0Entry(reinterpret_cast<const uint8_t*>(r.data.data()), entry0_);
      rewrite_.Blob(1, entry0_);
      sqlite3_bind_int64(rewrite_.get(), 2, r.position);
      rewrite_.Blob(3, image);
      rewrite_.Blob(4, r.data);
      if (!rewrite_.Run()) break;
      written += sqlite3_changes(db_) > 0 ? 1 : 0;
    }
    return Commit(true) ? written : 0;
  }

  // m deletes, each its own commit, walking key 0: the walk's statement ends before the delete's
  // commit and seeks past the deleted record's entry after it. Answers the records deleted.
  uint32_t DeleteWalking(uint32_t m) {
    const Stmt* walk = &walk0From_;
    walk->Blob(1, &kKeyByte[0], 1);
    walk->Blob(2, &kKeyByte[1], 1);
    uint32_t deleted = 0;
    std::string data;
    while (deleted < m && sqlite3_step(walk->get()) == SQLITE_ROW) {
      const uint32_t position = static_cast<uint32_t>(sqlite3_column_int64(walk->get(), 0));
      data.assign(static_cast<const char*>(sqlite3_column_blob(walk->get(), 1)),
                  static_cast<size_t>(sqlite3_column_bytes(walk->get(), 1)));
      sqlite3_reset(walk->get());
      if (!DeleteOwnCommit(position, data)) break;
      ++deleted;
      walk = &walk0After_;
      Key0Entry(reinterpret_cast<const uint8_t*>(data.data()), seek_);
      walk->Blob(1, seek_);
      walk->Blob(2, &kKeyByte[1], 1);
    }
    sqlite3_reset(walk->get());
    return deleted;
  }

  // The record count as Stat finds it: the description row's, or counted without it.
  int64_t RecordCount() {
    const Stmt& s = KeepsCount() ? readMeta_ : count_;
    int64_t n = sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : -1;
    sqlite3_reset(s.get());
    return n;
  }
  int64_t CountRows() {
    int64_t n = sqlite3_step(count_.get()) == SQLITE_ROW ? sqlite3_column_int64(count_.get(), 0) : -1;
    sqlite3_reset(count_.get());
    return n;
  }

 private:
  bool Commit(bool ok) {
    if (ok && commit_.Run()) return true;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }

  // The highest position given (stored or reserved), plus one.
  uint32_t NextPosition() {
    sqlite3_int64 high = 0;
    if (sqlite3_step(readMeta_.get()) == SQLITE_ROW) high = sqlite3_column_int64(readMeta_.get(), 1);
    sqlite3_reset(readMeta_.get());
    if (!KeepsCount()) {
      if (sqlite3_step(highest_.get()) == SQLITE_ROW) high = std::max(high, sqlite3_column_int64(highest_.get(), 0));
      sqlite3_reset(highest_.get());
    }
    return static_cast<uint32_t>(high + 1);
  }

  bool WriteMeta(int64_t delta, uint32_t high) {
    sqlite3_bind_int64(updateMeta_.get(), 1, delta);
    sqlite3_bind_int64(updateMeta_.get(), 2, high);
    return updateMeta_.Run();
  }

  // Positions [first, end) reserved by a commit of their own.
  bool Reserve(uint32_t count, uint32_t& first, uint32_t& end) {
    if (!begin_.Run()) return false;
    first = NextPosition();
    end = first + count;
    return Commit(WriteMeta(0, end - 1));
  }

  // The position holding a key-0 entry, 0 when none.
  uint32_t Probe0(const std::string& entry) {
    probe0_.Blob(1, entry);
    uint32_t holder = 0;
    if (sqlite3_step(probe0_.get()) == SQLITE_ROW) holder = static_cast<uint32_t>(sqlite3_column_int64(probe0_.get(), 0));
    sqlite3_reset(probe0_.get());
    return holder;
  }

  bool InsertEntry(const std::string& entry, uint32_t position, const std::string& primary) {
    insertEntry_.Blob(1, entry);
    if (layout_ == Layout::k4 || layout_ == Layout::k4b)
      insertEntry_.Blob(2, primary);
    else
      sqlite3_bind_int64(insertEntry_.get(), 2, position);
    return insertEntry_.Run();
  }

  bool InsertRow(const uint8_t* r, uint32_t position) {
    Key0Entry(r, entry0_);
    // Unique key 0 where no b-tree keeps it so: looked up first.
    if (layout_ == Layout::k5c && Probe0(entry0_) != 0) return false;
    insertRow_.Blob(1, entry0_);
    sqlite3_bind_int64(insertRow_.get(), 2, position);
    insertRow_.Blob(3, r, kRecordLength);
    if (!insertRow_.Run()) return false;
    if ((layout_ == Layout::k5a || layout_ == Layout::k5b) && !InsertEntry(entry0_, position, entry0_)) return false;
    Key1Entry(r, position, entry1_);
    return InsertEntry(entry1_, position, entry0_);
  }

  bool DeleteEntry(const std::string& entry) {
    deleteEntry_.Blob(1, entry);
    return deleteEntry_.Run();
  }

  bool DeleteOwnCommit(uint32_t position, const std::string& data) {
    if (!begin_.Run()) return false;
    const auto* r = reinterpret_cast<const uint8_t*>(data.data());
    Key0Entry(r, entry0_);
    deleteRow_.Blob(1, entry0_);
    sqlite3_bind_int64(deleteRow_.get(), 2, position);
    deleteRow_.Blob(3, data);
    bool ok = deleteRow_.Run() && sqlite3_changes(db_) == 1;
    Key1Entry(r, position, entry1_);
    if (ok) ok = DeleteEntry(entry1_);
    if (ok && (layout_ == Layout::k5a || layout_ == Layout::k5b)) ok = DeleteEntry(entry0_);
    if (ok && KeepsCount()) ok = WriteMeta(-1, 0);
    return Commit(ok);
  }

  Layout layout_;
  LayoutSql sql_;
  sqlite3* db_ = nullptr;
  Stmt begin_, commit_, readMeta_, updateMeta_, highest_, probe0_, insertRow_, insertEntry_, deleteRow_, deleteEntry_,
      rewrite_, getEqual0_, walk0From_, walk0After_, walk1From_, count_;
  std::string entry0_, entry1_, seek_;
};

// The plain side: bench_recman's schema and statements.
class PlainFile {
 public:
  ~PlainFile() { Close(); }
  void Open(const std::string& path, bool create) {
    if (create) {
      for (const char* tail : {"", "-wal", "-shm"}) std::filesystem::remove(path + tail);
    }
    sqlite3_open(path.c_str(), &db_);
    std::string sql = kConnectionPragmas;
    if (create) sql += kPlainSchema;
    sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    insert_ = Stmt(db_, "INSERT INTO t(id, name, amount, data) VALUES (?, ?, ?, ?)");
    getEqual_ = Stmt(db_, "SELECT data FROM t WHERE id = ?");
    walk0_ = Stmt(db_, "SELECT data FROM t ORDER BY id");
    walk1_ = Stmt(db_, "SELECT data FROM t ORDER BY name");
    updateWalk_ = Stmt(db_, "SELECT id, data FROM t ORDER BY id");
    update_ = Stmt(db_, "UPDATE t SET data = ?2 WHERE id = ?1");
    delete_ = Stmt(db_, "DELETE FROM t WHERE id = ?");
    count_ = Stmt(db_, "SELECT count(*) FROM t");
  }
  void Close() {
    for (Stmt* s : {&insert_, &getEqual_, &walk0_, &walk1_, &updateWalk_, &update_, &delete_, &count_}) *s = Stmt();
    sqlite3_close(db_);
    db_ = nullptr;
  }
  sqlite3* Db() const { return db_; }
  void Exec(const char* sql) const { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  void Insert(const uint8_t* r) const { PlainInsert(insert_.get(), r); }
  uint8_t GetEqual(int32_t id, uint8_t* buffer) const {
    sqlite3_bind_int(getEqual_.get(), 1, id);
    uint8_t b = 0;
    if (sqlite3_step(getEqual_.get()) == SQLITE_ROW) {
      std::memcpy(buffer, sqlite3_column_blob(getEqual_.get(), 0), static_cast<size_t>(sqlite3_column_bytes(getEqual_.get(), 0)));
      b = buffer[30];
    }
    sqlite3_reset(getEqual_.get());
    return b;
  }
  uint64_t Walk(int key, uint8_t* buffer) const {
    const Stmt& s = key == 0 ? walk0_ : walk1_;
    uint64_t rows = 0;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
      std::memcpy(buffer, sqlite3_column_blob(s.get(), 0), static_cast<size_t>(sqlite3_column_bytes(s.get(), 0)));
      ++rows;
    }
    sqlite3_reset(s.get());
    return rows;
  }
  // bench_recman's plain update: a walk that rewrites each row it reads, in one transaction.
  uint32_t UpdateInOneTransaction(uint32_t m) const {
    uint8_t record[kRecordLength];
    uint32_t written = 0;
    Exec("BEGIN");
    for (uint32_t i = 0; i < m && sqlite3_step(updateWalk_.get()) == SQLITE_ROW; ++i) {
      std::memcpy(record, sqlite3_column_blob(updateWalk_.get(), 1), kRecordLength);
      record[60] ^= 1;
      sqlite3_bind_int(update_.get(), 1, sqlite3_column_int(updateWalk_.get(), 0));
      update_.Blob(2, record, kRecordLength);
      if (update_.Run()) ++written;
    }
    sqlite3_reset(updateWalk_.get());
    Exec("COMMIT");
    return written;
  }
  // bench_recman's plain delete: by id, each its own commit.
  uint32_t Delete(uint32_t from, uint32_t m) const {
    uint32_t deleted = 0;
    for (uint32_t id = from; id < from + m; ++id) {
      sqlite3_bind_int(delete_.get(), 1, static_cast<int>(id));
      if (delete_.Run()) deleted += sqlite3_changes(db_) > 0 ? 1 : 0;
    }
    return deleted;
  }
  int64_t CountRows() const {
    int64_t n = sqlite3_step(count_.get()) == SQLITE_ROW ? sqlite3_column_int64(count_.get(), 0) : -1;
    sqlite3_reset(count_.get());
    return n;
  }

 private:
  sqlite3* db_ = nullptr;
  Stmt insert_, getEqual_, walk0_, walk1_, updateWalk_, update_, delete_, count_;
};

// One side of one workload, measured and printed.
void Measure(const std::string& workload, const std::string& side, const std::function<uint64_t()>& work) {
  const Mark m = Start(workload);
  const uint64_t check = work();
  const Figures f = Since(m, workload, side + "|" + workload);
  std::printf("  %-44s %-5s %8.3f s  cpu %8.3f s", workload.c_str(), side.c_str(), f.Wall, f.Cpu);
  if (f.Instructions >= 0) std::printf("  instructions %9.1f M", f.Instructions / 1e6);
  std::printf("  (check %llu)\n", static_cast<unsigned long long>(check));
  std::fflush(stdout);
}

// The log's frames after each commit (a hook that replaces the checkpoints: none runs meanwhile).
int CountFrames(void* frames, sqlite3*, const char*, int n) {
  *static_cast<int*>(frames) = n;
  return SQLITE_OK;
}

// The pages a commit writes, counted as the log's frames over `commits` commits after a first.
template <typename Work>
double PagesPerCommit(sqlite3* db, uint32_t commits, Work&& commitOnce) {
  int frames = 0;
  sqlite3_wal_hook(db, &CountFrames, &frames);
  commitOnce(0u);  // after a checkpoint the log starts over at this commit
  const int first = frames;
  for (uint32_t i = 1; i <= commits; ++i) commitOnce(i);
  sqlite3_wal_autocheckpoint(db, 1000);
  return static_cast<double>(frames - first) / commits;
}

void CountPages(const std::string& folder, uint32_t n) {
  const uint32_t commits = 1000;
  std::printf("pages a commit (log frames, %u commits each):\n", commits);
  uint8_t r[kRecordLength];
  for (Layout l : kLayouts) {
    const std::string base = folder + "/" + NameOf(l);
    double insert, inTransaction, erase;
    {
      LayoutFile f(l);
      f.Open(base + "-pages.db", true);
      insert = PagesPerCommit(f.Db(), commits, [&](uint32_t i) {
        MakeRecord(i, r);
        f.InsertOwnCommit(r);
      });
    }
    {
      LayoutFile f(l);
      f.Open(base + "-pages.db", true);
      inTransaction = PagesPerCommit(f.Db(), commits, [&](uint32_t i) {
        MakeRecord(i, r);
        f.InsertInTransaction(r, true);
      });
    }
    {
      LayoutFile f(l);
      f.Open(base + ".db", false);
      erase = PagesPerCommit(f.Db(), commits, [&](uint32_t) { f.DeleteWalking(1); });
    }
    std::printf("  %-5s insert per call %.2f, Begin/Insert/End %.2f (two commits), delete per call %.2f\n", NameOf(l),
                insert, inTransaction, erase);
  }
  PlainFile p;
  p.Open(folder + "/plain-pages.db", true);
  const double insert = PagesPerCommit(p.Db(), commits, [&](uint32_t i) {
    MakeRecord(i, r);
    p.Insert(r);
  });
  const double inTransaction = PagesPerCommit(p.Db(), commits, [&](uint32_t i) {
    MakeRecord(i + commits + 1, r);
    p.Exec("BEGIN");
    p.Insert(r);
    p.Exec("COMMIT");
  });
  p.Close();
  p.Open(folder + "/plain.db", false);
  const uint32_t from = n / 10 + 1;  // past the ones the delete workload took
  const double erase = PagesPerCommit(p.Db(), commits, [&](uint32_t i) { p.Delete(from + i, 1); });
  std::printf("  %-5s insert per call %.2f, Begin/Insert/End %.2f, delete per call %.2f\n", "plain", insert,
              inTransaction, erase);
}

void RunAll(const std::string& folder, uint32_t n) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  uint8_t buffer[8192];
  auto path = [&](Layout l, const char* tail) { return folder + "/" + NameOf(l) + tail + ".db"; };
  std::vector<std::unique_ptr<LayoutFile>> files;
  for (Layout l : kLayouts) files.push_back(std::make_unique<LayoutFile>(l));
  PlainFile plain;

  std::string w = "bulk insert, one transaction";
  for (size_t i = 0; i < kLayouts.size(); ++i) {
    files[i]->Open(path(kLayouts[i], ""), true);
    Measure(w, NameOf(kLayouts[i]), [&] { return files[i]->BulkInsert(n) ? n : 0; });
  }
  plain.Open(folder + "/plain.db", true);
  Measure(w, "plain", [&] {
    uint8_t r[kRecordLength];
    plain.Exec("BEGIN");
    for (uint32_t i = 0; i < n; ++i) {
      MakeRecord(i, r);
      plain.Insert(r);
    }
    plain.Exec("COMMIT");
    return n;
  });

  // Reads, on connections opened afresh (no page of the bulk insert in their caches).
  for (auto& f : files) f->Close();
  plain.Close();
  for (size_t i = 0; i < kLayouts.size(); ++i) files[i]->Open(path(kLayouts[i], ""), false);
  plain.Open(folder + "/plain.db", false);
  std::vector<int32_t> ids(n);
  std::mt19937 rng(1);
  for (auto& id : ids) id = static_cast<int32_t>(rng() % n) + 1;
  w = "get equal at random, key 0";
  for (size_t i = 0; i < kLayouts.size(); ++i)
    Measure(w, NameOf(kLayouts[i]), [&] {
      uint64_t sum = 0;
      files[i]->HoldSnapshot();
      for (int32_t id : ids) sum += files[i]->GetEqual0(id, buffer);
      files[i]->ReleaseSnapshot();
      return sum;
    });
  Measure(w, "plain", [&] {
    uint64_t sum = 0;
    for (int32_t id : ids) sum += plain.GetEqual(id, buffer);
    return sum;
  });
  for (int key : {0, 1}) {
    w = key == 0 ? "get first + next, whole file, key 0" : "get first + next, whole file, key 1";
    for (size_t i = 0; i < kLayouts.size(); ++i) Measure(w, NameOf(kLayouts[i]), [&] { return files[i]->Walk(key, buffer); });
    Measure(w, "plain", [&] { return plain.Walk(key, buffer); });
  }
  w = "record count (Stat)";
  for (size_t i = 0; i < kLayouts.size(); ++i)
    Measure(w, NameOf(kLayouts[i]), [&] { return static_cast<uint64_t>(files[i]->RecordCount()); });
  Measure(w, "plain", [&] { return static_cast<uint64_t>(plain.CountRows()); });

  const uint32_t updates = std::min<uint32_t>(n, std::max<uint32_t>(1000, n / 10));
  w = "updates walking key 0, one transaction (n/10)";
  for (size_t i = 0; i < kLayouts.size(); ++i) Measure(w, NameOf(kLayouts[i]), [&] { return files[i]->UpdateInOneTransaction(updates); });
  Measure(w, "plain", [&] { return plain.UpdateInOneTransaction(updates); });

  const uint32_t deletes = std::max<uint32_t>(1, n / 10);
  w = "delete, one per call, in key order (n/10)";
  for (size_t i = 0; i < kLayouts.size(); ++i) Measure(w, NameOf(kLayouts[i]), [&] { return files[i]->DeleteWalking(deletes); });
  Measure(w, "plain", [&] { return plain.Delete(1, deletes); });
  for (auto& f : files) f->Close();
  plain.Close();

  const uint32_t inserts = std::max<uint32_t>(1, n / 20);
  for (int kind : {0, 1, 2}) {
    const bool transactions = kind > 0;
    w = kind == 0   ? "insert, one per call (n/20)"
        : kind == 1 ? "insert as Begin, Insert, End (n/20)"
                    : "insert as Begin, Insert, End, no reservation (n/20)";
    const char* tail = kind == 0 ? "-s" : kind == 1 ? "-t" : "-u";
    for (size_t i = 0; i < kLayouts.size(); ++i) {
      files[i]->Open(path(kLayouts[i], tail), true);
      Measure(w, NameOf(kLayouts[i]), [&] {
        uint8_t r[kRecordLength];
        uint64_t done = 0;
        for (uint32_t k = 0; k < inserts; ++k) {
          MakeRecord(k, r);
          done += transactions ? files[i]->InsertInTransaction(r, kind == 1) : files[i]->InsertOwnCommit(r);
        }
        return done;
      });
      files[i]->Close();
    }
    plain.Open(folder + "/plain" + tail + ".db", true);
    Measure(w, "plain", [&] {
      uint8_t r[kRecordLength];
      for (uint32_t k = 0; k < inserts; ++k) {
        MakeRecord(k, r);
        if (transactions) plain.Exec("BEGIN");
        plain.Insert(r);
        if (transactions) plain.Exec("COMMIT");
      }
      return inserts;
    });
    plain.Close();
  }
  CountPages(folder, n);
}

// The record count of an L5b file of n records, counted: what Stat costs without the count kept.
int RunCount(const std::string& folder, uint32_t n) {
  std::filesystem::create_directories(folder);
  LayoutFile f(Layout::k5b);
  f.Open(folder + "/count.db", true);
  f.BulkInsert(n);
  f.Close();
  f.Open(folder + "/count.db", false);
  const std::string w = "record count at " + std::to_string(n);
  Measure(w + ", first (cold cache)", "L5b", [&] { return static_cast<uint64_t>(f.CountRows()); });
  Measure(w + ", again", "L5b", [&] { return static_cast<uint64_t>(f.CountRows()); });
  f.Close();
  std::filesystem::remove_all(folder);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("load average at start: %s\n", LoadAverage().c_str());
  if (argc == 4 && std::string(argv[1]) == "--count") {
    const int rc = RunCount(argv[2], static_cast<uint32_t>(std::stoul(argv[3])));
    std::printf("load average at end: %s\n", LoadAverage().c_str());
    return rc;
  }
  const uint32_t n = argc > 1 ? static_cast<uint32_t>(std::stoul(argv[1])) : 200000;
  const std::string folder =
      argc > 2 ? argv[2] : (std::filesystem::temp_directory_path() / "bench_record_layouts").string();
  std::printf("records %u of %u bytes, keys: unique integer, duplicated %u-byte name under the collating sequence\n",
              n, kRecordLength, kNameLength);
  RunAll(folder, n);
  std::printf("load average at end: %s\n", LoadAverage().c_str());
  std::filesystem::remove_all(folder);
  return 0;
}
