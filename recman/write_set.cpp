// A transaction's write set: ordered maps while small, a private SQLite database past the bound.
#include "recman/write_set.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <iterator>

#include "recman/key_encoding.h"
#include "recman/operations.h"

namespace recman {
namespace {

// A few MB: large enough that everyday transactions never leave memory.
std::atomic<size_t> gBound{4u << 20};

// What a map node costs besides its key and value.
constexpr size_t kNodeBytes = 64;

// The private database, on a connection of its own ("set." below stands for its name): a
// temporary file that SQLite removes with it, also when the process is killed; its transaction
// stays open until End, so that its pages stay in its cache until the cache is full. For End it
// is copied page by page into a database attached to the record file's connection, where the set
// statements read it. Each record keeps its primary entry (the key its row is stored under in the
// file, none when deleted); a stored record the transaction rewrites keeps the image and primary
// entry it had (reads) and the entries it held of the other keys whose entries the set keeps
// (dropped; a worked-out key's are worked out from the image read), so that End works out every
// change from these tables alone. A live record's primary entry is its key-0 entry (the key's
// number byte first), so key 0's entries are read from the records by their index on it rather
// than kept twice: each insert then writes one statement where it wrote two.
const char* const kPrivateSetup =
    "PRAGMA set.cache_size=-16384; PRAGMA set.journal_mode=OFF; PRAGMA set.synchronous=OFF; PRAGMA temp_store=FILE;"
    "CREATE TABLE set.records(position INTEGER PRIMARY KEY, image BLOB, created INTEGER NOT NULL, primary_entry BLOB);"
    "CREATE INDEX set.records_entry ON records(primary_entry);"
    "CREATE TABLE set.reads(position INTEGER PRIMARY KEY, image BLOB NOT NULL, primary_entry BLOB NOT NULL);"
    // Entries of the keys after key 0 with their key number as a leading byte: one key is one
    // range, in key order.
    "CREATE TABLE set.entries(entry BLOB PRIMARY KEY, position INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE set.dropped(entry BLOB PRIMARY KEY, position INTEGER NOT NULL, primary_entry BLOB NOT NULL) "
    "WITHOUT ROWID;";

// The copy on the file's connection: read once by End's statements, in key or position order.
const char* const kPublishedSetup = "PRAGMA set.cache_size=-2048; PRAGMA set.journal_mode=OFF; PRAGMA set.synchronous=OFF;";

// End's set statements, in their order: every stored record read must be as read still; the new
// images of rows that stay in their place are written (each only over the image read, which
// checks those records as it writes them); the stored entries of the other keys that change and
// the rows of records deleted or moved to another primary entry go out; then the rows of records
// made or moved and the new entries of the other keys go in. An entry or row that stays as it was
// is left alone.
// The records read that the rewrite below does not check: deleted, moved, or written back as read.
const char* const kSetConflictSql =
    "SELECT 1 FROM set.reads d LEFT JOIN set.records n ON n.position = d.position "
    "LEFT JOIN main.records r ON r.entry = d.primary_entry "
    "WHERE (n.primary_entry IS NOT d.primary_entry OR n.image IS d.image) "
    "AND (r.position IS NOT d.position OR r.data IS NOT d.image) LIMIT 1";
// The rows that stay in their place with a new image, each to be written over its image read
// (by the file's own rewrite statement, a record at a time: SQLite runs an UPDATE ... FROM of the
// set by sorting the join's rows into a temporary b-tree and seeking each row again); one not
// written is no longer as read.
const char* const kSetRewritesSql =
    "SELECT d.primary_entry, d.position, d.image, r.image FROM set.reads d JOIN set.records r "
    "ON r.position = d.position WHERE d.primary_entry = r.primary_entry AND r.image IS NOT d.image";
// The entries of one key, ?1 its number byte and ?2 the next one's: kept in the set's entries, or
// (a key with duplicates, which no write checks) worked out from the images by recman_set_entry.
const char* const kSetTakeEntriesSql =
    "DELETE FROM main.key_entries WHERE entry IN (SELECT o.entry FROM set.dropped o "
    "WHERE o.entry >= ?1 AND o.entry < ?2 AND NOT EXISTS "
    "(SELECT 1 FROM set.entries n JOIN set.records r ON r.position = n.position "
    "WHERE n.entry = o.entry AND n.position = o.position AND r.primary_entry = o.primary_entry))";
// A worked-out key's stored entries are worked out from the images read, as its new ones from the
// final images: a write notes none of them.
const char* const kSetTakeWorkedEntriesSql =
    "DELETE FROM main.key_entries WHERE entry IN (SELECT o.e FROM (SELECT recman_set_entry(?3, d.image, d.position) "
    "AS e, d.position AS q, d.primary_entry AS p FROM set.reads d) o JOIN set.records r ON r.position = o.q "
    "WHERE o.e IS NOT NULL AND (r.primary_entry IS NOT o.p OR recman_set_entry(?3, r.image, r.position) IS NOT o.e))";
const char* const kSetTakeRowsSql =
    "DELETE FROM main.records WHERE entry IN (SELECT d.primary_entry FROM set.reads d "
    "JOIN set.records r ON r.position = d.position WHERE r.primary_entry IS NOT d.primary_entry)";
// Rows on key 0 in key order (by the records' index on their primary entry), then rows outside
// key 0 (a null key 0, or a file without keys: their primary entries begin with a byte above every
// key number).
const char* const kSetPutKeyedRowsSql =
    "INSERT INTO main.records(entry, position, data) SELECT r.primary_entry, r.position, r.image "
    "FROM set.records r LEFT JOIN set.reads d ON d.position = r.position "
    "WHERE r.primary_entry >= x'00' AND r.primary_entry < x'01' AND d.primary_entry IS NOT r.primary_entry "
    "ORDER BY r.primary_entry";
const char* const kSetPutUnkeyedRowsSql =
    "INSERT INTO main.records(entry, position, data) SELECT r.primary_entry, r.position, r.image "
    "FROM set.records r LEFT JOIN set.reads d ON d.position = r.position "
    "WHERE r.image IS NOT NULL AND r.primary_entry >= x'FF' AND d.primary_entry IS NOT r.primary_entry";
const char* const kSetPutEntriesSql =
    "INSERT INTO main.key_entries(entry, record) SELECT n.entry, r.primary_entry "
    "FROM set.entries n JOIN set.records r ON r.position = n.position WHERE n.entry >= ?1 AND n.entry < ?2 "
    "AND NOT EXISTS (SELECT 1 FROM set.dropped o WHERE o.entry = n.entry AND o.position = n.position "
    "AND o.primary_entry = r.primary_entry)";
// Sorted first, so that the entries go into the key's b-tree in its order. (SQLite flattens the
// inner select and works each entry out twice; kept apart by an OFFSET, it cost more.)
const char* const kSetPutWorkedEntriesSql =
    "INSERT INTO main.key_entries(entry, record) SELECT e, p FROM (SELECT recman_set_entry(?3, image, position) AS e, "
    "primary_entry AS p, position AS q FROM set.records WHERE image IS NOT NULL) WHERE e IS NOT NULL "
    "AND NOT EXISTS (SELECT 1 FROM set.reads d WHERE d.position = q AND d.primary_entry = p "
    "AND recman_set_entry(?3, d.image, d.position) IS e) ORDER BY e";
// The same for a key that is no null key, where every image has an entry: without the test for
// none, which SQLite would work out apart from the entry sorted, each entry is worked out once.
const char* const kSetPutEveryWorkedEntrySql =
    "INSERT INTO main.key_entries(entry, record) SELECT e, p FROM (SELECT recman_set_entry(?3, image, position) AS e, "
    "primary_entry AS p, position AS q FROM set.records WHERE image IS NOT NULL) WHERE NOT EXISTS "
    "(SELECT 1 FROM set.reads d WHERE d.position = q AND d.primary_entry = p "
    "AND recman_set_entry(?3, d.image, d.position) IS e) ORDER BY e";
// A key's entries written into the set when a read along the key first needs them, and the
// stored entries of the records read (End takes out those that change).
const char* const kSetWorkDroppedSql =
    "INSERT OR IGNORE INTO set.dropped(entry, position, primary_entry) SELECT e, q, p FROM (SELECT "
    "recman_set_entry(?3, image, position) AS e, position AS q, primary_entry AS p FROM set.reads) WHERE e IS NOT NULL";
const char* const kSetWorkEntriesSql =
    "INSERT OR REPLACE INTO set.entries(entry, position) SELECT e, q FROM (SELECT recman_set_entry(?3, image, position) "
    "AS e, position AS q FROM set.records WHERE image IS NOT NULL) WHERE e IS NOT NULL ORDER BY e";

// recman_set_entry(key, image, position): the record's stored entry on the key (the key number
// byte first), NULL when the key leaves the record out. The connection's record file is the
// function's own data.
void SetEntryFunction(sqlite3_context* context, int, sqlite3_value** values) {
  const auto* file = static_cast<const RecordFile*>(sqlite3_user_data(context));
  const FileSpec& spec = file->Spec();
  const int key = sqlite3_value_int(values[0]);
  const auto* image = static_cast<const uint8_t*>(sqlite3_value_blob(values[1]));
  if (key < 0 || static_cast<size_t>(key) >= spec.keys.size() || image == nullptr ||
      sqlite3_value_bytes(values[1]) < static_cast<int>(spec.recordLength) ||
      !spec.keys[static_cast<size_t>(key)].Indexes(image)) {
    sqlite3_result_null(context);
    return;
  }
  thread_local std::string entry;
  file->StoredEntryOf(key, image, static_cast<uint32_t>(sqlite3_value_int64(values[2])), entry);
  sqlite3_result_blob(context, entry.data(), static_cast<int>(entry.size()), SQLITE_TRANSIENT);
}

// The records a set in its private database adds with one statement: a statement's own work (its
// cursors opened and closed, its end) was as much as its row's.
constexpr size_t kAddBatch = 64;

std::string AddManySql() {
  std::string sql = "INSERT INTO set.records(position, image, created, primary_entry) VALUES ";
  for (size_t i = 0; i < kAddBatch; ++i) sql += i == 0 ? "(?,?,?,?)" : ",(?,?,?,?)";
  return sql;
}

// Names of attached sets, unique in the process (a file's connection may carry several sets).
std::atomic<uint64_t> gWriteSetNames{0};

// `sql` with every "set." naming the attached database `schema`.
std::string InWriteSetSchema(const char* sql, const std::string& schema) {
  std::string out(sql);
  for (size_t at = 0; (at = out.find("set.", at)) != std::string::npos; at += schema.size() + 1)
    out.replace(at, 4, schema + ".");
  return out;
}

// An empty blob is bound as one, never as the NULL of a deleted record's image.
void BindBlob(sqlite3_stmt* s, int index, std::string_view b) {
  if (b.empty())
    sqlite3_bind_zeroblob(s, index, 0);
  else
    sqlite3_bind_blob(s, index, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
}

void AssignColumn(sqlite3_stmt* s, int i, std::string& out) {
  const void* p = sqlite3_column_blob(s, i);
  const int n = sqlite3_column_bytes(s, i);
  if (p == nullptr || n <= 0)
    out.clear();
  else
    out.assign(static_cast<const char*>(p), static_cast<size_t>(n));
}

// Resets a statement however the scope is left.
struct Reset {
  sqlite3_stmt* s;
  ~Reset() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

int16_t Done(sqlite3_stmt* s) {
  const int rc = sqlite3_step(s);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? int16_t(0) : StorageStatus(rc);
}

// ?1 and ?2 the one-byte bounds of key `key`'s entries, ?3 its number, where a statement has them.
void BindKeyRange(sqlite3_stmt* s, int key) {
  const char bounds[2] = {static_cast<char>(key), static_cast<char>(key + 1)};
  sqlite3_bind_blob(s, 1, bounds, 1, SQLITE_TRANSIENT);
  sqlite3_bind_blob(s, 2, bounds + 1, 1, SQLITE_TRANSIENT);
  if (sqlite3_bind_parameter_count(s) >= 3) sqlite3_bind_int(s, 3, key);
}

void KeyedEntry(int key, std::string_view entry, std::string& out) {
  out.clear();
  out.push_back(static_cast<char>(key));
  out.append(entry);
}

}  // namespace

void SetWriteSetBound(size_t bytes) { gBound.store(bytes); }
size_t WriteSetBound() { return gBound.load(); }

struct WriteSet::Private {
  RecordFile* file = nullptr;
  sqlite3* db = nullptr;    // the set's own connection, its transaction open until End
  sqlite3* host = nullptr;  // the file's connection, once the set is copied there for End
  std::string schema;       // the copy's name there
  struct Statements {
    std::unique_ptr<Statement> has, find, add, put, read, drop, holder, erase, entry, forward, backward, all, images;
    std::unique_ptr<Statement> seek[4];
    std::unique_ptr<Statement> primaryHolder, addMany;
    std::unique_ptr<Statement> primarySeek[4];
  };
  std::unique_ptr<Statements> st = std::make_unique<Statements>();
  std::string scratch, bound;

  // The statements go first, then the copy (a database that a statement still uses cannot be
  // detached: should a snapshot kept on the file still hold it, the file's snapshots end first),
  // then the connection.
  ~Private() {
    st.reset();
    if (host) {
      const std::string detach = "DETACH " + schema;
      if (sqlite3_exec(host, detach.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        file->StopCursors();
        sqlite3_exec(host, detach.c_str(), nullptr, nullptr, nullptr);
      }
    }
    sqlite3_close_v2(db);
  }

  // Copies the set, page by page, into a database attached to the file's connection, where End's
  // set statements read it. Done once, before End's storage transaction begins.
  int16_t Publish() {
    if (host) return 0;
    if (int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr)) return StorageStatus(rc);
    // A snapshot the file keeps would keep the copy's database in a read transaction too, where
    // no copy may be written; End's storage transaction ends it anyway.
    file->StopCursors();
    schema = "recman_set" + std::to_string(++gWriteSetNames);
    const std::string attach = "ATTACH '' AS " + schema;
    if (int rc = sqlite3_exec(file->Db(), attach.c_str(), nullptr, nullptr, nullptr)) return StorageStatus(rc);
    host = file->Db();
    const std::string setup = InWriteSetSchema(kPublishedSetup, schema);
    if (int rc = sqlite3_exec(host, setup.c_str(), nullptr, nullptr, nullptr)) return StorageStatus(rc);
    // Made again for each set, with the same file: while statements of the connection are
    // active SQLite keeps the one made before (and says so), which is as good.
    sqlite3_create_function_v2(host, "recman_set_entry", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                               file, &SetEntryFunction, nullptr, nullptr, nullptr);
    sqlite3_backup* copy = sqlite3_backup_init(host, schema.c_str(), db, "main");
    if (copy == nullptr) return StorageStatus(sqlite3_errcode(host));
    sqlite3_backup_step(copy, -1);
    const int rc = sqlite3_backup_finish(copy);
    return rc == SQLITE_OK ? int16_t(0) : StorageStatus(rc);
  }

  int16_t Open(RecordFile& f) {
    file = &f;
    if (int rc = sqlite3_open_v2("", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)) return StorageStatus(rc);
    // Never committed until End: the pages stay in the cache until it is full.
    const std::string setup = InWriteSetSchema(kPrivateSetup, "main") + "BEGIN;";
    if (int rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr)) return StorageStatus(rc);
    sqlite3_create_function_v2(db, "recman_set_entry", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                               &f, &SetEntryFunction, nullptr, nullptr, nullptr);
    auto p = [this](std::unique_ptr<Statement>& s, const char* sql) {
      s = std::make_unique<Statement>(db, InWriteSetSchema(sql, "main").c_str());
      return static_cast<bool>(*s);
    };
    Statements& t = *st;
    const bool ok =
        p(t.has, "SELECT 1 FROM set.records WHERE position = ?1") &&
        p(t.find, "SELECT image FROM set.records WHERE position = ?1") &&
        p(t.add, "INSERT INTO set.records(position, image, created, primary_entry) VALUES (?1, ?2, ?3, ?4)") &&
        p(t.put, "UPDATE set.records SET image = ?2, primary_entry = ?4 WHERE position = ?1") &&
        p(t.read, "INSERT OR IGNORE INTO set.reads(position, image, primary_entry) VALUES (?1, ?2, ?3)") &&
        p(t.drop, "INSERT OR IGNORE INTO set.dropped(entry, position, primary_entry) VALUES (?1, ?2, ?3)") &&
        p(t.holder, "SELECT position FROM set.entries WHERE entry = ?1") &&
        p(t.erase, "DELETE FROM set.entries WHERE entry = ?1") &&
        p(t.entry, "INSERT OR REPLACE INTO set.entries(entry, position) VALUES (?1, ?2)") &&
        p(t.forward, "SELECT position, image FROM set.records WHERE position > ?1 AND image IS NOT NULL "
                     "ORDER BY position LIMIT 1") &&
        p(t.backward, "SELECT position, image FROM set.records WHERE position < ?1 AND image IS NOT NULL "
                      "ORDER BY position DESC LIMIT 1") &&
        // ?1 the entry sought from, ?2 the key's own byte, ?3 the next key's byte.
        p(t.seek[0], "SELECT entry, position FROM set.entries WHERE entry >= ?1 AND entry < ?3 ORDER BY entry LIMIT 1") &&
        p(t.seek[1], "SELECT entry, position FROM set.entries WHERE entry > ?1 AND entry < ?3 ORDER BY entry LIMIT 1") &&
        p(t.seek[2], "SELECT entry, position FROM set.entries WHERE entry <= ?1 AND entry >= ?2 "
                     "ORDER BY entry DESC LIMIT 1") &&
        p(t.seek[3], "SELECT entry, position FROM set.entries WHERE entry < ?1 AND entry >= ?2 "
                     "ORDER BY entry DESC LIMIT 1") &&
        p(t.addMany, AddManySql().c_str()) &&
        p(t.primaryHolder, "SELECT position FROM set.records WHERE primary_entry = ?1") &&
        p(t.primarySeek[0], "SELECT primary_entry, position FROM set.records WHERE primary_entry >= ?1 "
                            "AND primary_entry < ?3 ORDER BY primary_entry LIMIT 1") &&
        p(t.primarySeek[1], "SELECT primary_entry, position FROM set.records WHERE primary_entry > ?1 "
                            "AND primary_entry < ?3 ORDER BY primary_entry LIMIT 1") &&
        p(t.primarySeek[2], "SELECT primary_entry, position FROM set.records WHERE primary_entry <= ?1 "
                            "AND primary_entry >= ?2 ORDER BY primary_entry DESC LIMIT 1") &&
        p(t.primarySeek[3], "SELECT primary_entry, position FROM set.records WHERE primary_entry < ?1 "
                            "AND primary_entry >= ?2 ORDER BY primary_entry DESC LIMIT 1") &&
        p(t.all, "SELECT r.position, r.image, r.created, d.image FROM set.records r "
                 "LEFT JOIN set.reads d ON d.position = r.position ORDER BY r.position") &&
        p(t.images, "SELECT image FROM set.records WHERE image IS NOT NULL");
    return ok ? int16_t(0) : StorageStatus(sqlite3_errcode(db));
  }
};

WriteSet::WriteSet() = default;
WriteSet::~WriteSet() = default;

int16_t WriteSet::Grew(size_t bytes) {
  if (db_) return 0;
  bytes_ += bytes + kNodeBytes;
  // A set that cannot move (no room for the temporary file) stays in memory, whole and right.
  if (bytes_ > gBound.load() && !spillFailed_ && Spill() != 0) spillFailed_ = true;
  return 0;
}

void WriteSet::PrimaryOf(uint32_t position, const std::string& image, const std::string* keyZero,
                         std::string& out) const {
  // The stored form of key 0's entry is its number byte and the entry: worked out once a record.
  if (keyZero != nullptr)
    KeyedEntry(0, *keyZero, out);
  else
    file_->PrimaryEntryOf(reinterpret_cast<const uint8_t*>(image.data()), position, out);
}

int16_t WriteSet::Spill() {
  if (file_ == nullptr) return kStatusIoError;
  auto p = std::make_unique<Private>();
  if (int16_t st = p->Open(*file_)) return st;
  std::swap(db_, p);
  // Moved whole or not at all: a failure leaves the maps as they are, and the set in memory.
  auto fail = [&](int16_t st) {
    std::swap(db_, p);
    pendingCount_ = 0;
    return st;
  };
  // The records go in by the same runs of kAddBatch a statement as later adds (a statement a
  // record cost twice as much), the last short run waiting with the next adds; a failure leaves
  // none waiting.
  for (auto& [position, image] : records_) {
    if (pending_.size() <= pendingCount_) pending_.resize(pendingCount_ + 1);
    Pending& a = pending_[pendingCount_++];
    a.position = position;
    a.created = std::binary_search(createdList_.begin(), createdList_.end(), position);
    a.live = image.has_value();
    if (image) {
      a.image.assign(*image);
      PrimaryOf(position, *image, nullptr, a.primary);
    }
    if (pendingCount_ == kAddBatch)
      if (int16_t st = WritePending()) return fail(st);
  }
  // A key with duplicates needs its entries only when a read walks along it, and End works them
  // out from the images in the key's order: kept in the set, they would cost a b-tree insert in
  // key order (scattered, for most keys) with every write. The same holds for the entries the
  // records read had on it.
  const FileSpec& spec = file_->Spec();
  worked_.assign(spec.keys.size(), false);
  for (size_t k = 1; k < spec.keys.size(); ++k) worked_[k] = spec.keys[k].Duplicates();
  for (auto& [position, image] : read_)
    if (int16_t st = NoteSpilledRead(position, image, true)) return fail(st);
  // Key 0's entries are the records' primary entries, moved with them above.
  for (size_t k = 1; k < entries_.size(); ++k)
    for (auto& [entry, position] : entries_[k]) {
      if (Worked(static_cast<int>(k))) continue;
      KeyedEntry(static_cast<int>(k), entry, db_->scratch);
      sqlite3_stmt* s = db_->st->entry->get();
      Reset r{s};
      BindBlob(s, 1, db_->scratch);
      sqlite3_bind_int64(s, 2, position);
      if (int16_t st = Done(s)) return fail(st);
    }
  records_.clear();
  createdList_ = {};
  read_.clear();
  rekeyed_ = {};
  entries_ = {};
  bytes_ = 0;
  return 0;
}

// The stored image of a record and the entries of the other keys it holds in the file.
int16_t WriteSet::NoteSpilledRead(uint32_t position, const std::string& image, bool spilling) {
  std::string& primary = db_->bound;
  PrimaryOf(position, image, nullptr, primary);
  {
    sqlite3_stmt* s = db_->st->read->get();
    Reset r{s};
    sqlite3_bind_int64(s, 1, position);
    BindBlob(s, 2, image);
    BindBlob(s, 3, primary);
    if (int16_t st = Done(s)) return st;
    if (sqlite3_changes(db_->db) == 0) return 0;  // noted before
  }
  if (!spilling) ++reads_;
  const auto* record = reinterpret_cast<const uint8_t*>(image.data());
  const FileSpec& spec = file_->Spec();
  for (size_t k = 1; k < spec.keys.size(); ++k) {
    if (Worked(static_cast<int>(k)) || !spec.keys[k].Indexes(record)) continue;
    file_->StoredEntryOf(static_cast<int>(k), record, position, db_->scratch);
    sqlite3_stmt* s = db_->st->drop->get();
    Reset r{s};
    BindBlob(s, 1, db_->scratch);
    sqlite3_bind_int64(s, 2, position);
    BindBlob(s, 3, primary);
    if (int16_t st = Done(s)) return st;
  }
  return 0;
}

bool WriteSet::Has(uint32_t position) {
  if (!db_) return records_.count(position) != 0;
  if (Outside(position) || AddPending() != 0) return false;
  sqlite3_stmt* s = db_->st->has->get();
  Reset r{s};
  sqlite3_bind_int64(s, 1, position);
  return Row(s);
}

WriteSet::Own WriteSet::Find(uint32_t position, std::string& image) {
  if (!db_) {
    auto it = records_.find(position);
    if (it == records_.end()) return Own::kNone;
    if (!it->second) return Own::kDeleted;
    image = *it->second;
    return Own::kImage;
  }
  if (Outside(position) || AddPending() != 0) return Own::kNone;
  sqlite3_stmt* s = db_->st->find->get();
  Reset r{s};
  sqlite3_bind_int64(s, 1, position);
  if (!Row(s)) return Own::kNone;
  if (sqlite3_column_type(s, 0) == SQLITE_NULL) return Own::kDeleted;
  AssignColumn(s, 0, image);
  return Own::kImage;
}

const std::string& WriteSet::ImageAt(uint32_t position) {
  if (!db_) return *records_.at(position);
  Find(position, image_);
  return image_;
}

int16_t WriteSet::Put(uint32_t position, const std::optional<std::string>& image, First first,
                      const std::string* keyZero) {
  if (first != First::kNo) ++count_;
  lowPosition_ = std::min(lowPosition_, position);
  highPosition_ = std::max(highPosition_, position);
  if (first == First::kCreated) ++created_;
  if (!db_) {
    records_[position] = image;
    size_t bytes = image ? image->size() : 0;
    if (first == First::kCreated) {
      // Reserved blocks climb, so this is an append (kept sorted should a block ever come lower).
      if (createdList_.empty() || createdList_.back() < position)
        createdList_.push_back(position);
      else
        createdList_.insert(std::lower_bound(createdList_.begin(), createdList_.end(), position), position);
      bytes += sizeof(uint32_t);
    }
    return first == First::kNo ? int16_t(0) : Grew(bytes);
  }
  if (first != First::kNo) {
    // Added in batches; every read of the records writes the batch first.
    if (pending_.size() <= pendingCount_) pending_.resize(pendingCount_ + 1);
    Pending& a = pending_[pendingCount_++];
    a.position = position;
    a.created = first == First::kCreated;
    a.live = image.has_value();
    if (image) {
      a.image.assign(*image);
      PrimaryOf(position, *image, keyZero, a.primary);
    }
    return pendingCount_ == kAddBatch ? AddPending() : int16_t(0);
  }
  if (int16_t st = AddPending()) return st;
  sqlite3_stmt* s = db_->st->put->get();
  Reset r{s};
  sqlite3_bind_int64(s, 1, position);
  if (image) {
    BindBlob(s, 2, *image);
    PrimaryOf(position, *image, keyZero, db_->bound);
    BindBlob(s, 4, db_->bound);
  }
  return Failed(Done(s));
}

int16_t WriteSet::AddPending() { return pendingCount_ == 0 ? int16_t(0) : Failed(WritePending()); }

int16_t WriteSet::WritePending() {
  if (pendingCount_ == 0) return 0;
  const size_t count = pendingCount_;
  pendingCount_ = 0;
  auto bind = [](sqlite3_stmt* s, int at, const Pending& a) {
    sqlite3_bind_int64(s, at, a.position);
    if (a.live) {
      BindBlob(s, at + 1, a.image);
      BindBlob(s, at + 3, a.primary);
    } else {
      sqlite3_bind_null(s, at + 1);
      sqlite3_bind_null(s, at + 3);
    }
    sqlite3_bind_int(s, at + 2, a.created ? 1 : 0);
  };
  if (count == kAddBatch) {
    sqlite3_stmt* s = db_->st->addMany->get();
    Reset r{s};
    for (size_t i = 0; i < count; ++i) bind(s, static_cast<int>(4 * i + 1), pending_[i]);
    return Done(s);
  }
  for (size_t i = 0; i < count; ++i) {
    sqlite3_stmt* s = db_->st->add->get();
    Reset r{s};
    bind(s, 1, pending_[i]);
    if (int16_t st = Done(s)) return st;
  }
  return 0;
}

int16_t WriteSet::NoteRead(uint32_t position, const std::string& image) {
  if (!db_) {
    if (!read_.emplace(position, image).second) return 0;
    ++reads_;
    return Grew(image.size());
  }
  return Failed(NoteSpilledRead(position, image, false));
}

void WriteSet::RecordEntriesChanged(uint32_t position) {
  // A set in its private database is written by set statements, which compare every entry.
  if (db_) return;
  if (rekeyed_.insert(position).second) Grew(sizeof(uint32_t));
}

void WriteSet::EntriesChanged(int key) {
  if (keyChanged_.size() <= static_cast<size_t>(key)) keyChanged_.resize(static_cast<size_t>(key) + 1);
  keyChanged_[static_cast<size_t>(key)] = true;
}

bool WriteSet::EntryHolder(int key, const std::string& entry, uint32_t& position) {
  if (!db_) {
    if (entries_.size() <= static_cast<size_t>(key)) return false;
    auto& own = entries_[static_cast<size_t>(key)];
    auto it = own.find(entry);
    if (it == own.end()) return false;
    position = it->second;
    return true;
  }
  // A set whose entries of the key all lie below this one holds no record with it: a bulk insert
  // in key order never looks.
  if (NoEntryAbove(key, Seek::kEqual, entry) || AddPending() != 0) return false;
  KeyedEntry(key, entry, db_->scratch);
  sqlite3_stmt* s = (key == 0 ? db_->st->primaryHolder : db_->st->holder)->get();
  Reset r{s};
  BindBlob(s, 1, db_->scratch);
  if (!Row(s)) return false;
  position = static_cast<uint32_t>(sqlite3_column_int64(s, 0));
  return true;
}

int16_t WriteSet::EraseEntry(int key, const std::string& entry) {
  if (!db_) {
    if (entries_.size() <= static_cast<size_t>(key)) return 0;
    entries_[static_cast<size_t>(key)].erase(entry);
    return 0;
  }
  // Key 0's entry goes with the record's primary entry, which Put writes.
  if (key == 0 || Worked(key)) return 0;
  KeyedEntry(key, entry, db_->scratch);
  sqlite3_stmt* s = db_->st->erase->get();
  Reset r{s};
  BindBlob(s, 1, db_->scratch);
  return Failed(Done(s));
}

int16_t WriteSet::PutEntry(int key, std::string entry, uint32_t position) {
  // Entries taken out later leave the bound above them, which is still a bound.
  if (entryBounds_.size() <= static_cast<size_t>(key)) entryBounds_.resize(static_cast<size_t>(key) + 1);
  if (EntryBound& b = entryBounds_[static_cast<size_t>(key)]; entry > b.high) b.high = entry;
  if (!db_) {
    if (entries_.size() <= static_cast<size_t>(key)) entries_.resize(static_cast<size_t>(key) + 1);
    const size_t bytes = entry.size();
    auto [it, added] = entries_[static_cast<size_t>(key)].insert_or_assign(std::move(entry), position);
    return added ? Grew(bytes) : int16_t(0);
  }
  if (key == 0 || Worked(key)) return 0;
  KeyedEntry(key, entry, db_->scratch);
  sqlite3_stmt* s = db_->st->entry->get();
  Reset r{s};
  BindBlob(s, 1, db_->scratch);
  sqlite3_bind_int64(s, 2, position);
  return Failed(Done(s));
}

bool WriteSet::SeekEntry(int key, Seek seek, std::string_view from, std::string& entry, uint32_t& position) {
  if (!db_) {
    if (entries_.size() <= static_cast<size_t>(key)) return false;
    auto& m = entries_[static_cast<size_t>(key)];
    const std::string f(from);
    auto it = m.end();
    switch (seek) {
      case Seek::kEqual:
      case Seek::kGreaterOrEqual:
        it = m.lower_bound(f);
        break;
      case Seek::kGreater:
        it = m.upper_bound(f);
        break;
      case Seek::kLessOrEqual:
        it = m.upper_bound(f);
        it = it == m.begin() ? m.end() : std::prev(it);
        break;
      case Seek::kLess:
        it = m.lower_bound(f);
        it = it == m.begin() ? m.end() : std::prev(it);
        break;
    }
    if (it == m.end()) return false;
    entry = it->first;
    position = it->second;
    return true;
  }
  if (Worked(key) && (AddPending() != 0 || Failed(WorkEntries(key)) != 0)) return false;
  // Told before the records waiting are written: a walk along key 0 past the records it updates
  // finds none of its own ahead at each step, and leaves them waiting.
  if (NoEntryAbove(key, seek, from) || AddPending() != 0) return false;
  int i = 0;
  switch (seek) {
    case Seek::kEqual:
    case Seek::kGreaterOrEqual:
      i = 0;
      break;
    case Seek::kGreater:
      i = 1;
      break;
    case Seek::kLessOrEqual:
      i = 2;
      break;
    case Seek::kLess:
      i = 3;
      break;
  }
  KeyedEntry(key, from, db_->scratch);
  db_->bound.assign(1, static_cast<char>(key));
  db_->bound.push_back(static_cast<char>(key + 1));
  sqlite3_stmt* s = (key == 0 ? db_->st->primarySeek[i] : db_->st->seek[i])->get();
  Reset r{s};
  BindBlob(s, 1, db_->scratch);
  BindBlob(s, 2, std::string_view(db_->bound).substr(0, 1));
  BindBlob(s, 3, std::string_view(db_->bound).substr(1, 1));
  if (!Row(s)) return false;
  const void* p = sqlite3_column_blob(s, 0);
  const int n = sqlite3_column_bytes(s, 0);
  entry.assign(static_cast<const char*>(p) + 1, static_cast<size_t>(n - 1));
  position = static_cast<uint32_t>(sqlite3_column_int64(s, 1));
  return true;
}

// True when the set holds no entry of `key` at or after `from` in a forward seek's direction.
bool WriteSet::NoEntryAbove(int key, Seek seek, std::string_view from) const {
  if (seek != Seek::kGreater && seek != Seek::kGreaterOrEqual && seek != Seek::kEqual) return false;
  if (static_cast<size_t>(key) >= entryBounds_.size()) return false;
  const EntryBound& b = entryBounds_[static_cast<size_t>(key)];
  if (!b.known) return false;
  return seek == Seek::kGreater ? from >= b.high : from > b.high;
}

bool WriteSet::Neighbour(uint32_t from, bool forward, uint32_t& position, std::string& image) {
  if (!db_) {
    if (forward) {
      for (auto it = records_.upper_bound(from); it != records_.end(); ++it)
        if (it->second) {
          position = it->first;
          image = *it->second;
          return true;
        }
    } else {
      for (auto it = records_.lower_bound(from); it != records_.begin();) {
        --it;
        if (it->second) {
          position = it->first;
          image = *it->second;
          return true;
        }
      }
    }
    return false;
  }
  if (AddPending() != 0) return false;
  sqlite3_stmt* s = (forward ? db_->st->forward : db_->st->backward)->get();
  Reset r{s};
  sqlite3_bind_int64(s, 1, from);
  if (!Row(s)) return false;
  position = static_cast<uint32_t>(sqlite3_column_int64(s, 0));
  AssignColumn(s, 1, image);
  return true;
}

int16_t WriteSet::ForEach(const std::function<int16_t(const Write&)>& visit) {
  if (!db_) {
    for (auto& [position, image] : records_) {
      auto read = read_.find(position);
      const Write w{position, image ? &*image : nullptr,
                  std::binary_search(createdList_.begin(), createdList_.end(), position),
                    read == read_.end() ? nullptr : &read->second, rekeyed_.count(position) == 0};
      if (int16_t st = visit(w)) return st;
    }
    return 0;
  }
  if (int16_t st = AddPending()) return st;
  sqlite3_stmt* s = db_->st->all->get();
  Reset r{s};
  std::string image, read;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const bool hasImage = sqlite3_column_type(s, 1) != SQLITE_NULL;
    const bool hasRead = sqlite3_column_type(s, 3) != SQLITE_NULL;
    if (hasImage) AssignColumn(s, 1, image);
    if (hasRead) AssignColumn(s, 3, read);
    const Write w{static_cast<uint32_t>(sqlite3_column_int64(s, 0)), hasImage ? &image : nullptr,
                  sqlite3_column_int(s, 2) != 0, hasRead ? &read : nullptr, false};
    if (int16_t st = visit(w)) return st;
  }
  return rc == SQLITE_DONE ? int16_t(0) : Failed(StorageStatus(rc));
}

bool WriteSet::Row(sqlite3_stmt* s) {
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Failed(StorageStatus(rc));
  return rc == SQLITE_ROW;
}

int16_t WriteSet::Failed(int16_t status) {
  if (status != 0 && failure_ == 0) failure_ = status;
  return status;
}

bool WriteSet::Worked(int key) const { return db_ && static_cast<size_t>(key) < worked_.size() && worked_[static_cast<size_t>(key)]; }

int16_t WriteSet::WorkEntries(int key) {
  for (const char* sql : {kSetWorkDroppedSql, kSetWorkEntriesSql}) {
    Statement s(db_->db, InWriteSetSchema(sql, "main").c_str());
    if (!s) return StorageStatus(sqlite3_errcode(db_->db));
    BindKeyRange(s.get(), key);
    if (int16_t st = Done(s.get())) return st;
  }
  worked_[static_cast<size_t>(key)] = false;  // kept in the set from now on
  if (entryBounds_.size() <= static_cast<size_t>(key)) entryBounds_.resize(static_cast<size_t>(key) + 1);
  entryBounds_[static_cast<size_t>(key)].known = false;  // worked out, not put one by one
  return 0;
}

int16_t WriteSet::Publish() {
  if (!db_) return 0;
  if (int16_t st = AddPending()) return st;
  if (failure_) return failure_;
  return Failed(db_->Publish());
}

int16_t WriteSet::ApplySpilled() {
  if (!db_) return kStatusIoError;
  if (failure_) return failure_;
  Private& d = *db_;
  if (d.host == nullptr) return kStatusIoError;  // Publish first
  const int keys = static_cast<int>(file_->Spec().keys.size());
  // Runs one statement; `key` >= 0 binds that key's range and number.
  auto run = [&d](const char* sql, int key, int16_t constraint) -> int16_t {
    Statement s(d.host, InWriteSetSchema(sql, d.schema).c_str());
    if (!s) return StorageStatus(sqlite3_errcode(d.host));
    if (key >= 0) BindKeyRange(s.get(), key);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    }
    if (rc == SQLITE_DONE) return 0;
    return (rc & 0xFF) == SQLITE_CONSTRAINT ? constraint : StorageStatus(rc);
  };
  // A set of inserts alone has no stored record to compare, take out or rewrite.
  const bool rewrites = reads_ != 0;
  // Rows come, go or move only with an insert, a delete or a changed key 0 (each notes every
  // key changed): without one every record written stays in its row, which the rewrite writes.
  const bool rowsMove = KeyChanged(0);
  if (rewrites) {
    Statement s(d.host, InWriteSetSchema(kSetConflictSql, d.schema).c_str());
    if (!s) return StorageStatus(sqlite3_errcode(d.host));
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) return kStatusConflict;
    if (rc != SQLITE_DONE) return StorageStatus(rc);
    // The rows that stay are rewritten first: nothing below reads their data, and a record found
    // changed here still answers 80 before anything else could answer.
    Statement rows(d.host, InWriteSetSchema(kSetRewritesSql, d.schema).c_str());
    if (!rows) return StorageStatus(sqlite3_errcode(d.host));
    auto blob = [&rows](int i) {
      const void* p = sqlite3_column_blob(rows.get(), i);
      const int n = sqlite3_column_bytes(rows.get(), i);
      return p == nullptr ? std::string_view() : std::string_view(static_cast<const char*>(p), static_cast<size_t>(n));
    };
    int step;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
      bool written = false;
      if (int16_t st = file_->RewriteRow(blob(0), static_cast<uint32_t>(sqlite3_column_int64(rows.get(), 1)), blob(2),
                                         blob(3), written))
        return st;
      if (!written) return kStatusConflict;
    }
    if (step != SQLITE_DONE) return StorageStatus(step);
    for (int k = 1; k < keys; ++k)
      if (KeyChanged(k))
        if (int16_t st = run(Worked(k) ? kSetTakeWorkedEntriesSql : kSetTakeEntriesSql, k, kStatusIoError)) return st;
    if (rowsMove)
      if (int16_t st = run(kSetTakeRowsSql, -1, kStatusIoError)) return st;
  }
  if (rowsMove && !file_->Spec().keys.empty())
    if (int16_t st = run(kSetPutKeyedRowsSql, -1, kStatusDuplicateKey)) return st;
  // A record outside key 0 is stored under its position, which no other record has: a clash
  // there is damage.
  if (rowsMove && !file_->EveryRecordOnKey0())
    if (int16_t st = run(kSetPutUnkeyedRowsSql, -1, kStatusIoError)) return st;
  // A key no write changed keeps every stored entry as it is: each record the set rewrites has
  // the entry it was read with (End found it stored so), and nothing was inserted or deleted.
  for (int k = 1; k < keys; ++k) {
    if (!KeyChanged(k)) continue;
    const char* put = !Worked(k)                                                        ? kSetPutEntriesSql
                      : file_->Spec().keys[static_cast<size_t>(k)].IndexesEveryRecord() ? kSetPutEveryWorkedEntrySql
                                                                                        : kSetPutWorkedEntriesSql;
    if (int16_t st = run(put, k, kStatusDuplicateKey)) return st;
  }
  return RaiseAutoIncrements();
}

// The auto-increment marks rise to the highest value any written record holds (negative ones
// raise nothing), as each record's own write would raise them.
int16_t WriteSet::RaiseAutoIncrements() {
  const FileSpec& spec = file_->Spec();
  struct Highest {
    const Segment* segment;
    int64_t value = -1;
    std::string image;
  };
  std::vector<Highest> highest;
  for (const KeyDef& k : spec.keys)
    if (int i = k.AutoIncrementSegment(); i >= 0) highest.push_back({&k.segments[static_cast<size_t>(i)], -1, {}});
  if (highest.empty()) return 0;
  sqlite3_stmt* s = db_->st->images->get();
  Reset r{s};
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
    const size_t n = static_cast<size_t>(sqlite3_column_bytes(s, 0));
    for (Highest& h : highest) {
      const Segment& g = *h.segment;
      if (p == nullptr || n < static_cast<size_t>(g.position - 1 + g.length)) continue;
      const int64_t value = static_cast<int64_t>(ReadUnsigned(p + g.position - 1, g.length));
      if (g.length < 8 && (value >> (8 * g.length - 1)) & 1) continue;  // negative
      if (value > h.value) {
        h.value = value;
        h.image.assign(reinterpret_cast<const char*>(p), n);
      }
    }
  }
  if (rc != SQLITE_DONE) return StorageStatus(rc);
  // The record holding a segment's highest value raises that mark; the other marks it raises
  // are no higher than their own records raise them.
  for (const Highest& h : highest)
    if (h.value >= 0)
      if (int16_t st = file_->RaiseAutoIncrementOf(reinterpret_cast<const uint8_t*>(h.image.data()))) return st;
  return 0;
}

}  // namespace recman
