// SQLite storage of one record file. The schema is deliberately plain so that a record file can
// be inspected with the sqlite3 shell: file_spec (one row), key_segments, records, key_entries.
// A key entry is stored with its key number as a leading byte, so that the entries of one key are
// one contiguous range of a single blob column and each b-tree comparison is one memcmp.
// The records themselves are kept in the order of key 0: a record's row is keyed by its key-0
// entry (its primary entry), so a read or walk on key 0 touches one b-tree, and the entries of the
// other keys lead to that primary entry.
#include "recman/record_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <cstdint>

#include "recman/key_encoding.h"
#include "recman/operations.h"
#include "recman/sync_setting.h"
#include "recman/transaction_log.h"
#include "recman/wal_frames.h"

namespace recman {
namespace {

// Marks a SQLite database as a record file (application_id of the database header).
constexpr int kApplicationId = 0x5A565246;
// 2: key entries keyed by one blob (key number byte + entry). 3: a segment names its collating
// sequence, and the file keeps them all back to back. 4: records keyed by their key-0 entry, the
// other keys' entries leading to it. Files of older formats are refused: installations are made
// fresh, and reading both layouts would cost every lookup a branch.
constexpr int kSchemaVersion = 4;
constexpr uint32_t kMaxPosition = 0x7FFFFFFF;
constexpr int kBusyMilliseconds = 30000;
// No memory mapping: mapped pages count as the process's memory and would grow with the file.
const char* const kReadPragmas = "PRAGMA cache_size=-8192";

const char* const kSchema = R"sql(
CREATE TABLE file_spec(
  id INTEGER PRIMARY KEY CHECK (id = 1),
  record_length INTEGER NOT NULL,
  page_size INTEGER NOT NULL,
  file_flags INTEGER NOT NULL,
  allocation INTEGER NOT NULL,
  alternate_sequence BLOB,  -- the collating sequences, 265 bytes each, numbered in order
  owner_name BLOB,
  owner_mode INTEGER NOT NULL DEFAULT 0,
  record_count INTEGER NOT NULL DEFAULT 0,
  position_high INTEGER NOT NULL DEFAULT 0,
  change_counter INTEGER NOT NULL DEFAULT 0,
  spec_version INTEGER NOT NULL DEFAULT 0);
CREATE TABLE key_segments(
  key_number INTEGER NOT NULL,
  segment INTEGER NOT NULL,
  position INTEGER NOT NULL,
  length INTEGER NOT NULL,
  flags INTEGER NOT NULL,
  key_type INTEGER NOT NULL,
  null_value INTEGER NOT NULL,
  acs_number INTEGER NOT NULL DEFAULT 0,
  autoinc_high INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (key_number, segment)) WITHOUT ROWID;
CREATE TABLE records(
  entry BLOB NOT NULL PRIMARY KEY,
  position INTEGER NOT NULL,
  data BLOB NOT NULL) WITHOUT ROWID;
CREATE UNIQUE INDEX records_position ON records(position);
CREATE TABLE key_entries(
  entry BLOB NOT NULL PRIMARY KEY,
  record BLOB NOT NULL) WITHOUT ROWID;
)sql";

// A new records table for RebuildRecords, renamed into place when filled.
const char* const kRebuiltRecords =
    "CREATE TABLE records_rebuilt(entry BLOB NOT NULL PRIMARY KEY, position INTEGER NOT NULL, "
    "data BLOB NOT NULL) WITHOUT ROWID";

// The walk statements, by direction: on key 0 the records themselves in their own order; on the
// other keys key_entries as the outer loop (a LEFT JOIN) so that SQLite steps the key's b-tree in
// order and fetches each record by its primary entry. ?1 is the stored entry to start from, ?2
// the single key-number byte that bounds the key's range on the far side.
const char* const kWalkSql[kWalkStatements] = {
    "SELECT position, data FROM records WHERE entry >= ?1 AND entry < ?2 ORDER BY entry",
    "SELECT position, data FROM records WHERE entry > ?1 AND entry < ?2 ORDER BY entry",
    // Backward on key 0 no bound is needed: no row lies below key 0's entries.
    "SELECT position, data FROM records WHERE entry <= ?1 ORDER BY entry DESC",
    "SELECT position, data FROM records WHERE entry < ?1 ORDER BY entry DESC",
    // An exact match of a unique key: a point lookup, not the start of a walk.
    "SELECT position, data FROM records WHERE entry = ?1",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry >= ?1 AND e.entry < ?2 ORDER BY e.entry",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry > ?1 AND e.entry < ?2 ORDER BY e.entry",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry <= ?1 AND e.entry > ?2 ORDER BY e.entry DESC",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry < ?1 AND e.entry > ?2 ORDER BY e.entry DESC",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry = ?1",
};

// The forward walks on key 0 of a file whose every record has a key-0 entry: its rows are all
// key 0's, so the far bound (a comparison on every row) is left out.
const char* const kOpenWalkSql[2] = {
    "SELECT position, data FROM records WHERE entry >= ?1 ORDER BY entry",
    "SELECT position, data FROM records WHERE entry > ?1 ORDER BY entry",
};

// The statement of a walk in direction `seek` on key `key`.
int WalkStatement(int key, Seek seek) { return static_cast<int>(seek) + (key == 0 ? 0 : kWalkStatements / 2); }

// The filtered walks: the plain forward and backward walks past ?1 with the filter's verdict on
// each row, given by the filter of the cursor that steps the walk. On the other keys a missing record (a damaged
// file) comes out as a row without data, which the walk answers as damage.
constexpr const char* kFilteredSql[4] = {
    "SELECT position, data FROM records WHERE entry > ?1 AND entry < ?2 "
    "AND recman_pass(position, data) ORDER BY entry",
    "SELECT position, data FROM records WHERE entry < ?1 "
    "AND recman_pass(position, data) ORDER BY entry DESC",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry > ?1 AND e.entry < ?2 AND recman_pass(r.position, r.data) "
    "ORDER BY e.entry",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry < ?1 AND e.entry > ?2 AND recman_pass(r.position, r.data) "
    "ORDER BY e.entry DESC",
};
const char* const kOpenFilteredSql =
    "SELECT position, data FROM records WHERE entry > ?1 AND recman_pass(position, data) ORDER BY entry";

int FilteredStatement(int key, Seek seek) { return (key == 0 ? 0 : 2) + (seek == Seek::kGreater ? 0 : 1); }

// The stored form of a key entry: the key number byte, then the entry.
void StoredEntry(int key, std::string_view entry, std::string& out) {
  out.clear();
  out.push_back(static_cast<char>(key));
  out.append(entry);
}

// The primary entry a record without a key-0 entry is stored under starts with this byte, above
// every key number, so such rows lie outside every key's range.
constexpr char kUnkeyedByte = '\xFF';

// Whether a primary entry is a key-0 entry, which another record may hold (a duplicate key).
bool Keyed(const std::string& primary) { return !primary.empty() && primary[0] != kUnkeyedByte; }

// Every byte value, for binding a key number byte without a copy.
constexpr std::array<uint8_t, 256> kKeyBytes = [] {
  std::array<uint8_t, 256> a{};
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(i);
  return a;
}();

// Binds the one-byte bound of a key's range (its own number, or the next one; key numbers stay
// below 255) to parameter `index`.
void BindKeyByte(sqlite3_stmt* s, int index, int keyByte) {
  sqlite3_bind_blob(s, index, kKeyBytes.data() + (keyByte & 0xFF), 1, SQLITE_STATIC);
}


// Runs a statement to completion and resets it. Answers the SQLite result code.
int Run(sqlite3_stmt* s) {
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
  }
  sqlite3_reset(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Sets the file's journal mode ("memory", "wal"): true when the file is in it now. Named for the
// file alone: a transaction's write set may be attached to the connection.
bool JournalModeSetTo(sqlite3* db, const char* mode) {
  const std::string sql = std::string("PRAGMA main.journal_mode=") + mode;
  sqlite3_stmt* s = nullptr;
  bool set = false;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
    const auto* now = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    set = now != nullptr && std::strcmp(now, mode) == 0;
  }
  sqlite3_finalize(s);
  return set;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The file's collating sequences as they are stored: back to back in one blob.
std::string JoinedSequences(const std::vector<Acs>& acs) {
  std::string out;
  for (const Acs& a : acs) out.append(reinterpret_cast<const char*>(a.data()), a.size());
  return out;
}

// One row of key_segments per segment; the continuation flag is implied by the next row.
const char* const kInsertSegmentSql =
    "INSERT INTO key_segments(key_number, segment, position, length, flags, key_type, null_value, acs_number) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

int InsertSegment(sqlite3_stmt* s, int key, int segment, const Segment& g) {
  sqlite3_bind_int(s, 1, key);
  sqlite3_bind_int(s, 2, segment);
  sqlite3_bind_int(s, 3, g.position);
  sqlite3_bind_int(s, 4, g.length);
  sqlite3_bind_int(s, 5, g.flags & ~kKeySegmented);
  sqlite3_bind_int(s, 6, g.type);
  sqlite3_bind_int(s, 7, g.nullValue);
  sqlite3_bind_int(s, 8, g.acsNumber);
  return Run(s);
}

// Copies a row's bytes into a string that usually holds as many already.
void CopyRow(std::string& to, const void* data, size_t size) {
  if (to.size() != size) to.resize(size);
  if (size) std::memcpy(to.data(), data, size);
}

// Resets a statement and clears its bindings when it goes out of scope.
struct ResetGuard {
  sqlite3_stmt* s;
  ~ResetGuard() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

}  // namespace

int16_t StorageStatus(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return 0;
    case SQLITE_CONSTRAINT:
      return kStatusDuplicateKey;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return kStatusAccessDenied;
    case SQLITE_FULL:
      return 18;  // disk full
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kStatusFileInUse;
    case SQLITE_NOTADB:
      return kStatusNotARecordFile;
    case SQLITE_NOMEM:
      return kStatusNoMemory;
    default:
      return kStatusIoError;
  }
}

Statement::Statement(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// ---------------------------------------------------------------------------------------------
// KeyCursor

KeyCursor::KeyCursor(RecordFile& file) : file_(file) { file_.Register(this); }

KeyCursor::~KeyCursor() {
  image_ = nullptr;  // the reader's image goes with the reader, before its cursor
  Stop();
  file_.Unregister(this);
}

void KeyCursor::Stop() {
  SettleImage();
  if (live_ >= 0) {
    sqlite3_stmt* s = LiveStatement();
    if (counting_) {
      // Where a counted walk stopped: a walk started again from there goes on counting. The
      // entry follows from the row (a record's row is stored under its primary entry), which
      // spares every step of a walk a third column.
      const auto* d = static_cast<const uint8_t*>(sqlite3_column_blob(s, 1));
      if (d && file_.CheckLength(static_cast<size_t>(sqlite3_column_bytes(s, 1))) == 0)
        file_.PrimaryEntryOf(d, static_cast<uint32_t>(sqlite3_column_int64(s, 0)), stoppedAt_);
      else
        counting_ = false;
    }
    sqlite3_reset(s);
    --file_.liveCursors_;
  }
  live_ = -1;
  pending_ = false;
}

sqlite3_stmt* KeyCursor::LiveStatement() const {
  return live_ < kWalkStatements ? statements_[live_]->get() : filtered_[live_ - kWalkStatements]->get();
}

bool KeyCursor::LiveFilteredFor(int key, bool forward) const {
  if (live_ < kWalkStatements || key_ != key || generation_ != file_.Generation()) return false;
  return forward == ((live_ - kWalkStatements) % 2 == 0);
}

void KeyCursor::PassRow(sqlite3_context* context, int, sqlite3_value** values) {
  // Calls into a file are serialised: the one statement stepping is the filtering cursor's.
  KeyCursor* cursor = static_cast<RecordFile*>(sqlite3_user_data(context))->filtering_;
  if (cursor == nullptr) {
    sqlite3_result_int(context, 1);
    return;
  }
  ++cursor->examined_;
  const auto* data = static_cast<const uint8_t*>(sqlite3_value_blob(values[1]));
  const auto size = static_cast<size_t>(sqlite3_value_bytes(values[1]));
  // A damaged row comes out, so that the walk answers it as damage.
  const bool pass = data == nullptr || cursor->file_.CheckLength(size) != 0 || cursor->filter_ == nullptr ||
                    cursor->filter_->Pass(static_cast<uint32_t>(sqlite3_value_int64(values[0])), data, size);
  sqlite3_result_int(context, pass ? 1 : 0);
}

// A walk over key 0 that found its first row goes on: it is counted when nothing is stored before
// where it began (a walk from the start of the key, or from a value below every record's), with
// the file's own count of records read in the walk's own snapshot. Done at the walk's first step
// on, so that a lookup that reads one record pays nothing.
void KeyCursor::BeginCount() {
  pending_ = false;
  if (!below_) {
    below_ = std::make_unique<Statement>(file_.Db(), "SELECT 1 FROM records WHERE entry < ?1 LIMIT 1");
    if (!*below_) {
      below_.reset();
      return;
    }
  }
  sqlite3_stmt* s = below_->get();
  sqlite3_bind_blob(s, 1, bound_.data(), static_cast<int>(bound_.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc != SQLITE_DONE || file_.RecordCount(expected_) != 0) return;
  counting_ = true;
  counted_ = 1;
  sqlite3_file_control(file_.Db(), "main", SQLITE_FCNTL_DATA_VERSION, &version_);
}

const char* KeyCursor::WalkSql(int i) const {
  const bool open = file_.EveryRecordOnKey0();
  if (i < kWalkStatements) return open && i < 2 ? kOpenWalkSql[i] : kWalkSql[i];
  return open && i == kWalkStatements ? kOpenFilteredSql : kFilteredSql[i - kWalkStatements];
}

sqlite3_stmt* KeyCursor::Prepared(int i) {
  std::unique_ptr<Statement>& slot = i < kWalkStatements ? statements_[i] : filtered_[i - kWalkStatements];
  const char* sql = WalkSql(i);
  // The SQL changes only with the file's description, which stops every walk first.
  if (!slot || prepared_[i] != sql) {
    if (live_ == i) Stop();
    slot = std::make_unique<Statement>(file_.Db(), sql);
    prepared_[i] = sql;
    bounded_[i] = std::strstr(sql, "?2") != nullptr;
    if (!*slot) {
      slot.reset();
      prepared_[i] = nullptr;
      return nullptr;
    }
  }
  return slot->get();
}

int16_t KeyCursor::Start(int key, Seek seek, std::string_view entry, KeyRow& row) {
  const int i = WalkStatement(key, seek);
  if (Prepared(i) == nullptr) return kStatusIoError;
  return Begin(i, key, seek, entry, row);
}

int16_t KeyCursor::StartFiltered(int key, Seek seek, std::string_view entry, RowFilter& filter, KeyRow& row) {
  const int i = kWalkStatements + FilteredStatement(key, seek);
  if (Prepared(i) == nullptr) return kStatusIoError;
  filter_ = &filter;
  return Begin(i, key, seek, entry, row);
}

int16_t KeyCursor::Begin(int statement, int key, Seek seek, std::string_view entry, KeyRow& row) {
  // A walk started again after its current row goes on from there.
  if (pending_ && live_ >= 0 && key == 0 && seek == Seek::kGreater) BeginCount();
  Stop();
  file_.KeepSnapshot();
  live_ = statement;
  sqlite3_stmt* s = LiveStatement();
  // The bound entry lives in the cursor for as long as the walk does: SQLite then uses it in
  // place instead of copying it on every seek.
  StoredEntry(key, entry, bound_);
  sqlite3_bind_blob(s, 1, bound_.data(), static_cast<int>(bound_.size()), SQLITE_STATIC);
  if (bounded_[statement]) BindKeyByte(s, 2, seek <= Seek::kGreater ? key + 1 : key);
  const bool goesOn = counting_ && key == 0 && seek == Seek::kGreater && bound_ == stoppedAt_ &&
                      file_.Generation() == generation_;
  counting_ = false;
  ++walks_;
  ++file_.liveCursors_;
  key_ = key;
  keyLength_ = file_.Spec().keys[static_cast<size_t>(key)].Length();
  generation_ = file_.Generation();
  const int16_t st = Read(row);
  if (goesOn) {
    // Only over the same data as the counted part: nothing was committed since (by anyone).
    unsigned v = 0;
    sqlite3_file_control(file_.Db(), "main", SQLITE_FCNTL_DATA_VERSION, &v);
    if (v == version_) {
      counted_ += lastExamined_;
      if (st == kStatusEndOfFile) return EndOfCount();
      counting_ = st == 0;
    }
  } else if (st == 0 && key == 0 && seek == Seek::kGreaterOrEqual && file_.EveryRecordOnKey0()) {
    pending_ = true;
  }
  return st;
}

// The end of a walk over key 0 that began at its start: fewer records than the file's own count
// mean a damaged file (a lost page or row), never a shorter table.
int16_t KeyCursor::EndOfCount() const {
  return counted_ < expected_ ? int16_t(kStatusIoError) : int16_t(kStatusEndOfFile);
}

int16_t KeyCursor::Step(KeyRow& row) {
  if (live_ < 0) return kStatusPositionNotSet;
  return Read(row);
}

bool KeyCursor::RowsReadAgainAsMet() const {
  return file_.private_ || file_.liveCursors_ >= (live_ >= 0 ? 2 : 1);
}

int16_t KeyCursor::StepLent(KeyRow& row, std::string& image) {
  if (live_ < 0) return kStatusPositionNotSet;
  // Where the walk's snapshot ends with it, the row the image stands for could not be read again
  // as it was: it is copied now.
  if (image_ == &image && !RowsReadAgainAsMet()) SettleImage();
  const bool lent = image_ == &image;
  const uint32_t at = rowPosition_;
  image_ = nullptr;  // the row is about to move
  const int16_t st = Read(row);
  if (st == 0) {
    image_ = &image;
    return 0;
  }
  // The walk ended (or failed) past the image's row: another statement keeps the walk's snapshot
  // open, so the record reads as the walk met it.
  if (lent && file_.Read(at, image) != 0) image.clear();
  return st;
}

void KeyCursor::CopyLentImage() {
  std::string& image = *image_;
  image_ = nullptr;
  if (live_ < 0) return;
  sqlite3_stmt* s = LiveStatement();
  CopyRow(image, sqlite3_column_blob(s, 1), static_cast<size_t>(sqlite3_column_bytes(s, 1)));
}

int16_t KeyCursor::Current(KeyRow& row) {
  if (live_ < 0) return kStatusPositionNotSet;
  return Fill(row);
}

int16_t KeyCursor::Read(KeyRow& row) {
  SettleImage();  // a step not of StepLent: the row it stood for is about to go
  if (pending_) BeginCount();
  sqlite3_stmt* s = LiveStatement();
  const bool filtered = live_ >= kWalkStatements;
  examined_ = 0;
  if (filtered) file_.filtering_ = this;
  int rc = sqlite3_step(s);
  file_.filtering_ = nullptr;
  // A plain walk meets the row it answers; a filtered one also those its filter turned down.
  lastExamined_ = filtered ? examined_ : (rc == SQLITE_ROW ? 1 : 0);
  if (rc == SQLITE_DONE) {
    const bool counted = counting_;
    if (counted) counted_ += lastExamined_;
    counting_ = false;
    Stop();
    return counted ? EndOfCount() : int16_t(kStatusEndOfFile);
  }
  if (rc != SQLITE_ROW) {
    counting_ = false;
    Stop();
    return StorageStatus(rc);
  }
  if (counting_) counted_ += lastExamined_;
  return Fill(row);
}

int16_t KeyCursor::Fill(KeyRow& row) {
  sqlite3_stmt* s = LiveStatement();
  row.position = static_cast<uint32_t>(sqlite3_column_int64(s, 0));
  row.data = static_cast<const uint8_t*>(sqlite3_column_blob(s, 1));
  row.size = static_cast<size_t>(sqlite3_column_bytes(s, 1));
  rowPosition_ = row.position;
  if (file_.CheckLength(row.size) != 0 || row.data == nullptr) {
    counting_ = false;
    const size_t stored = row.data == nullptr ? 0 : row.size;
    Stop();
    // A damaged record answers, it never reaches the caller's buffer.
    return file_.Damaged(row.position, stored);
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// RecordFile: creation and opening

int16_t RecordFile::SetProcessUse(bool exclusive) {
  // A private file's connection holds the file itself: no other process opens it meanwhile.
  if (private_) return 0;
  if (useFd_ < 0) {
    useFd_ = ::open((path_ + "-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (useFd_ < 0) return exclusive ? int16_t(kStatusIoError) : int16_t(0);  // a read-only folder: no marks
  }
  struct flock fl {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  return ::fcntl(useFd_, F_OFD_SETLK, &fl) == 0 ? int16_t(0) : int16_t(kStatusFileInUse);
}

RecordFile::~RecordFile() {
  if (useFd_ >= 0) ::close(useFd_);
  for (KeyCursor* c : cursors_) c->Stop();
  ReleaseSnapshot();
  EndKeptSnapshot();
  hold_.reset();
  keep_.reset();
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  readMeta_.reset();
  updateMeta_.reset();
  insertRecord_.reset();
  insertEntry_.reset();
  deleteEntry_.reset();
  updateRecord_.reset();
  deleteRecord_.reset();
  removeRecord_.reset();
  readRecord_.reset();
  entryHolder_.reset();
  primaryHolder_.reset();
  readAutoInc_.reset();
  writeAutoInc_.reset();
  stepForward_.reset();
  stepBackward_.reset();
  markApplied_.reset();
  if (db_) {
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0 || st.st_ino != inode_ || st.st_dev != device_) {
      // The file was removed or replaced while open: its log by that name may be the new file's,
      // which must be neither folded into the old file nor deleted.
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    } else {
      // The last handle of the process is gone: fold the write-ahead log back into the file so
      // that a closed record file is one file.
      FollowSyncSetting();
      LeaveMemoryJournal();
      FoldLog();
    }
    sqlite3_close_v2(db_);
  }
}

void RecordFile::FoldLog() {
  // Only when no other process reads or writes the file this moment: folding waits for every
  // reader of the log, and another process may keep its read snapshot between its calls for as
  // long as nothing changes. The last process to close the file folds it then, and SQLite folds a
  // long log into the file as it is written anyway.
  sqlite3_busy_timeout(db_, 0);
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
}

bool RecordFile::LeaveMemoryJournal() {
  if (!memoryJournal_) return true;
  // Not inside a transaction (SQLite refuses the change there): the file then changes back at
  // its close.
  if (!sqlite3_get_autocommit(db_)) return false;
  StopCursors();
  if (!JournalModeSetTo(db_, "wal")) return false;
  memoryJournal_ = false;
  return true;
}

void RecordFile::GoIdle() {
  ReleaseSnapshot();
  EndKeptSnapshot();
  if (useFd_ >= 0) ::close(useFd_);
  useFd_ = -1;
  if (writable_) {
    FollowSyncSetting();
    FoldLog();
  }
  // An idle file keeps its connection and statements, not its page cache.
  sqlite3_db_release_memory(db_);
}

int16_t RecordFile::Create(const std::string& path, const FileSpec& spec, bool overwrite) {
  if (FileExists(path)) {
    if (!overwrite) return kStatusFileAlreadyExists;
    if (::unlink(path.c_str()) != 0) return kStatusCreateIoError;
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return kStatusCreateIoError;
  }
  // The sync level first: switching to write-ahead logging is a write of its own. Nobody else may
  // use a file before it is made, so it is made under an exclusive lock: SQLite then keeps the
  // log's index in the process's memory instead of a shared-memory file, which every creation
  // would otherwise make, map, unmap and delete again. The file is the same on disk.
  std::string sql = std::string(SyncPragma(true)) +
                    "; PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA application_id=" +
                    std::to_string(kApplicationId) +
                    "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; BEGIN;";
  sql += kSchema;
  rc = Exec(db, sql.c_str());
  sqlite3_stmt* s = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db,
                            "INSERT INTO file_spec(id, record_length, page_size, file_flags, allocation, "
                            "alternate_sequence) VALUES (1, ?, ?, ?, ?, ?)",
                            -1, &s, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_int(s, 1, spec.recordLength);
    sqlite3_bind_int(s, 2, spec.pageSize);
    sqlite3_bind_int(s, 3, spec.fileFlags);
    sqlite3_bind_int(s, 4, spec.allocation);
    const std::string sequences = JoinedSequences(spec.acs);
    if (!sequences.empty())
      sqlite3_bind_blob(s, 5, sequences.data(), static_cast<int>(sequences.size()), SQLITE_TRANSIENT);
    rc = Run(s);
  }
  sqlite3_finalize(s);
  s = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kInsertSegmentSql, -1, &s, nullptr);
  for (size_t k = 0; rc == SQLITE_OK && k < spec.keys.size(); ++k) {
    for (size_t i = 0; rc == SQLITE_OK && i < spec.keys[k].segments.size(); ++i)
      rc = InsertSegment(s, static_cast<int>(k), static_cast<int>(i), spec.keys[k].segments[i]);
  }
  sqlite3_finalize(s);
  if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
  if (rc == SQLITE_OK) rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_close_v2(db);
  if (rc != SQLITE_OK) {
    ::unlink(path.c_str());
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
    return kStatusCreateIoError;
  }
  return 0;
}

int16_t RecordFile::CreateCopy(const std::string& path, const std::string& madeBytes, bool overwrite) {
  if (FileExists(path)) {
    if (!overwrite) return kStatusFileAlreadyExists;
    if (::unlink(path.c_str()) != 0) return kStatusCreateIoError;
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
  }
  // The permissions SQLite gives the files it makes.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return kStatusCreateIoError;
  bool ok = true;
  for (size_t done = 0; ok && done < madeBytes.size();) {
    const ssize_t n = ::write(fd, madeBytes.data() + done, madeBytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  if (ok && RecordManagerSyncs()) ok = SyncToDisk(fd, SyncKind::kEverything);
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(path.c_str());
    return kStatusCreateIoError;
  }
  return 0;
}

bool RecordFile::ReadMadeBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  if (ok) bytes.resize(static_cast<size_t>(st.st_size));
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return ok;
}

// The format of a record file (0: not a record file, or unreadable).
static int FormatOf(sqlite3* db) {
  auto pragma = [db](const char* sql) {
    sqlite3_stmt* s = nullptr;
    int value = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      value = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return value;
  };
  if (pragma("PRAGMA application_id") != kApplicationId) return 0;
  return pragma("PRAGMA user_version");
}

bool RecordFile::OlderFormat(const std::string& path) {
  sqlite3* db = nullptr;
  int format = 0;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK)
    format = FormatOf(db);
  sqlite3_close_v2(db);
  return format > 0 && format < kSchemaVersion;
}

int16_t RecordFile::Open(const std::string& path, std::unique_ptr<RecordFile>& out, bool privateFile) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return kStatusFileNotFound;
  if (!S_ISREG(st.st_mode)) return kStatusFileNameBad;
  std::unique_ptr<RecordFile> f(new RecordFile());
  f->path_ = path;
  f->fileId_ = static_cast<uint32_t>(st.st_ino ^ (st.st_dev << 16));
  f->inode_ = st.st_ino;
  f->device_ = st.st_dev;
  f->openedAt_ = static_cast<uint32_t>(::time(nullptr));
  // The record manager serialises every call into a file, so SQLite's own locking is not needed.
  int rc = sqlite3_open_v2(path.c_str(), &f->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, RecordFileSystem());
  // Before the first read: SQLite keeps the log's index in memory only when the connection is
  // exclusive from its first use of the log.
  if (rc == SQLITE_OK && privateFile) {
    rc = Exec(f->db_, "PRAGMA locking_mode=EXCLUSIVE");
    f->private_ = rc == SQLITE_OK;
  }
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(f->db_);
    f->db_ = nullptr;
    f->writable_ = false;
    rc = sqlite3_open_v2(path.c_str(), &f->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, RecordFileSystem());
    if (rc != SQLITE_OK) return kStatusAccessDenied;
  }
  sqlite3_busy_timeout(f->db_, kBusyMilliseconds);
  sqlite3_extended_result_codes(f->db_, 1);
  // The filtered walks' test (of this connection only: nothing of it is stored in the file).
  sqlite3_create_function_v2(f->db_, "recman_pass", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, f.get(),
                             &KeyCursor::PassRow, nullptr, nullptr, nullptr);
  // A foreign or damaged file shows itself here: the header is read by the first statement.
  if (FormatOf(f->db_) != kSchemaVersion) return kStatusNotARecordFile;  // or of another format
  if (f->writable_) {
    // A private file keeps its rollback journal in memory while its folder is private: a commit
    // then writes each changed page once, into the file, instead of a log frame (header and page
    // apart) that a later fold copies again. Nothing else reads the file meanwhile, and a run that
    // stops half-way leaves a folder marked unfinished, which is made anew. The file goes back
    // to write-ahead logging before its folder is given back or it closes (LeaveMemoryJournal).
    // There the sync level comes first: the change of journal is a write of its own.
    f->syncs_ = RecordManagerSyncs();
    if (f->private_) {
      rc = Exec(f->db_, SyncPragma(false));
      if (rc == SQLITE_OK) f->memoryJournal_ = JournalModeSetTo(f->db_, "memory");
    }
    if (rc == SQLITE_OK && !f->memoryJournal_) rc = Exec(f->db_, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK && !f->private_) rc = Exec(f->db_, SyncPragma(false));
    if (rc != SQLITE_OK) return StorageStatus(rc) == kStatusFileInUse ? kStatusFileInUse : kStatusNotARecordFile;
  }
  // Reads go through a memory map of the file (no read call and no copy per page) and keep a
  // larger page cache than SQLite's default. Both are limits, not allocations.
  Exec(f->db_, kReadPragmas);
  if (int16_t st2 = f->LoadSpec()) return st2;
  f->PrepareStatements();
  if (!f->readRecord_ || !*f->readRecord_ || !*f->insertEntry_) return kStatusNotARecordFile;
  out = std::move(f);
  return 0;
}

void RecordFile::PrepareStatements() {
  auto p = [this](const char* sql) { return std::make_unique<Statement>(db_, sql); };
  begin_ = p("BEGIN IMMEDIATE");
  commit_ = p("COMMIT");
  rollback_ = p("ROLLBACK");
  readMeta_ = p("SELECT record_count, position_high, spec_version FROM file_spec WHERE id = 1");
  updateMeta_ = p("UPDATE file_spec SET record_count = record_count + ?1, position_high = max(position_high, ?2), "
                  "change_counter = change_counter + 1 WHERE id = 1");
  insertRecord_ = p("INSERT INTO records(entry, position, data) VALUES (?1, ?2, ?3)");
  insertEntry_ = p("INSERT INTO key_entries(entry, record) VALUES (?1, ?2)");
  deleteEntry_ = p("DELETE FROM key_entries WHERE entry = ?1");
  updateRecord_ = p("UPDATE records SET data = ?2 WHERE entry = ?1");
  // Sought by its entry alone: by the position's index the row would be sought twice.
  rewriteRecord_ = p("UPDATE records SET data = ?3 WHERE entry = ?1 AND +position = ?2 AND data = ?4");
  deleteRecord_ = p("DELETE FROM records WHERE entry = ?1");
  // Sought by its entry alone, as the rewrite is.
  removeRecord_ = p("DELETE FROM records WHERE entry = ?1 AND +position = ?2 AND data = ?3");
  readRecord_ = p("SELECT data, entry FROM records WHERE position = ?1");
  entryHolder_ = p("SELECT r.position FROM key_entries e JOIN records r ON r.entry = e.record WHERE e.entry = ?1");
  primaryHolder_ = p("SELECT position FROM records WHERE entry = ?1");
  readAutoInc_ = p("SELECT autoinc_high FROM key_segments WHERE key_number = ?1 AND segment = ?2");
  returnPositions_ = p("UPDATE file_spec SET position_high = ?1 WHERE id = 1 AND position_high = ?2");
  returnAutoInc_ = p("UPDATE key_segments SET autoinc_high = ?3 WHERE key_number = ?1 AND segment = ?2 AND autoinc_high = ?4");
  writeAutoInc_ = p("UPDATE key_segments SET autoinc_high = max(autoinc_high, ?3) WHERE key_number = ?1 AND segment = ?2");
}

// Reads the description and checks it as strictly as a Create buffer: the file may have been
// damaged or written by something else.
int16_t RecordFile::LoadSpec() {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db_,
                              "SELECT record_length, page_size, file_flags, allocation, alternate_sequence, "
                              "owner_name, owner_mode, spec_version FROM file_spec WHERE id = 1",
                              -1, &s, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(s);
    return StorageStatus(rc) == kStatusFileInUse ? kStatusFileInUse : kStatusNotARecordFile;
  }
  std::vector<uint8_t> buffer(kFileSpecSize, 0);
  std::optional<std::vector<uint8_t>> acs;
  rc = sqlite3_step(s);
  if (rc != SQLITE_ROW) {
    sqlite3_finalize(s);
    return kStatusNotARecordFile;
  }
  auto put16 = [&](size_t at, int64_t v) {
    buffer[at] = static_cast<uint8_t>(v);
    buffer[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  const int64_t recordLength = sqlite3_column_int64(s, 0);
  if (recordLength < 1 || recordLength > 65535) {
    sqlite3_finalize(s);
    return kStatusNotARecordFile;
  }
  put16(0, recordLength);
  put16(2, sqlite3_column_int64(s, 1));
  put16(10, sqlite3_column_int64(s, 2));
  put16(14, sqlite3_column_int64(s, 3));
  if (sqlite3_column_type(s, 4) == SQLITE_BLOB) {
    const auto* a = static_cast<const uint8_t*>(sqlite3_column_blob(s, 4));
    acs.emplace(a, a + sqlite3_column_bytes(s, 4));
  }
  ownerName_.assign(static_cast<const char*>(sqlite3_column_blob(s, 5)) ? static_cast<const char*>(sqlite3_column_blob(s, 5)) : "",
                    static_cast<size_t>(sqlite3_column_bytes(s, 5)));
  ownerMode_ = sqlite3_column_int(s, 6);
  specVersion_ = sqlite3_column_int64(s, 7);
  sqlite3_finalize(s);

  rc = sqlite3_prepare_v2(db_,
                          "SELECT key_number, segment, position, length, flags, key_type, null_value, acs_number "
                          "FROM key_segments ORDER BY key_number, segment",
                          -1, &s, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(s);
    return kStatusNotARecordFile;
  }
  int keys = 0;
  int64_t lastKey = -1;
  std::vector<size_t> lastSegmentOfKey;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const int64_t k = sqlite3_column_int64(s, 0);
    if (k != lastKey) {
      if (k != lastKey + 1 || sqlite3_column_int64(s, 1) != 0) break;  // key numbers must be dense
      lastKey = k;
      ++keys;
      if (buffer.size() > kFileSpecSize) lastSegmentOfKey.push_back(buffer.size() - kKeySpecSize);
    } else {
      // a continuing segment: mark the previous one as followed
      buffer[buffer.size() - kKeySpecSize + 4] |= kKeySegmented;
    }
    if (buffer.size() > kFileSpecSize + kMaxSegments * kKeySpecSize) break;
    size_t at = buffer.size();
    buffer.resize(at + kKeySpecSize, 0);
    put16(at, sqlite3_column_int64(s, 2));
    put16(at + 2, sqlite3_column_int64(s, 3));
    put16(at + 4, sqlite3_column_int64(s, 4) & ~int64_t(kKeySegmented) & 0xFFFF);
    buffer[at + 10] = static_cast<uint8_t>(sqlite3_column_int64(s, 5));
    buffer[at + 11] = static_cast<uint8_t>(sqlite3_column_int64(s, 6));
    buffer[at + 15] = static_cast<uint8_t>(sqlite3_column_int64(s, 7));
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE || keys > 255) return kStatusNotARecordFile;
  buffer[4] = static_cast<uint8_t>(keys);
  if (acs) buffer.insert(buffer.end(), acs->begin(), acs->end());
  FileSpec spec;
  if (ParseCreateBuffer(buffer.data(), buffer.size(), spec) != 0) return kStatusNotARecordFile;
  // The file keeps every sequence it was given, also those no key uses any more.
  if (acs) {
    if (acs->size() % kAcsSize != 0 || acs->size() / kAcsSize < spec.acs.size()) return kStatusNotARecordFile;
    spec.acs.clear();
    for (size_t at = 0; at < acs->size(); at += kAcsSize) {
      if ((*acs)[at] != kAcsSignature) return kStatusNotARecordFile;
      Acs a;
      std::memcpy(a.data(), acs->data() + at, kAcsSize);
      spec.acs.push_back(a);
    }
  }
  spec_ = std::move(spec);
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion_);
  return 0;
}

unsigned RecordFile::DataVersion() const {
  unsigned v = 0;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &v);
  return v;
}

int16_t RecordFile::Refresh() {
  // A live walk holds a read snapshot: nothing committed elsewhere can show before it ends.
  if (liveCursors_ > 0) return 0;
  unsigned v = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &v) != SQLITE_OK) return 0;
  if (v == dataVersion_) return 0;
  dataVersion_ = v;
  sqlite3_stmt* s = readMeta_->get();
  ResetGuard g{s};
  if (sqlite3_step(s) != SQLITE_ROW) return kStatusIoError;
  if (sqlite3_column_int64(s, 2) == specVersion_) return 0;
  sqlite3_reset(s);
  StopCursors();
  ++generation_;
  return LoadSpec();
}

void RecordFile::Unregister(KeyCursor* c) {
  for (size_t i = 0; i < cursors_.size(); ++i) {
    if (cursors_[i] == c) {
      cursors_.erase(cursors_.begin() + static_cast<long>(i));
      return;
    }
  }
}

void RecordFile::StopCursors() {
  for (KeyCursor* c : cursors_) c->Stop();
  ReleaseSnapshot();
  EndKeptSnapshot();
}

// ---------------------------------------------------------------------------------------------
// Reads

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

bool RecordFile::EveryRecordOnKey0() const {
  if (spec_.keys.empty()) return false;
  for (const Segment& g : spec_.keys[0].segments)
    if (g.flags & (kKeyNullAll | kKeyNullAny)) return false;
  return true;
}

int16_t RecordFile::CheckLength(size_t length) const {
  if (length < spec_.recordLength) return kStatusDataLengthError;
  if (length > spec_.recordLength + (spec_.VariableLength() ? kMaxVariablePart : 0)) return kStatusDataLengthError;
  return 0;
}

int16_t RecordFile::Damaged(uint32_t position, size_t length) {
  // A row without a position (a key entry whose record is gone) is damage too, but no record.
  if (position != 0) damaged_ = {position, static_cast<uint32_t>(std::min<size_t>(length, UINT32_MAX))};
  return kStatusIoError;
}

int16_t RecordFile::Read(uint32_t position, std::string& record) {
  if (position == 0 || position > kMaxPosition) return kStatusInvalidRecordAddress;
  KeepSnapshot();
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
  return 0;
}

int16_t RecordFile::ReadStored(uint32_t position, std::string& record, std::string& primary) {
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
  const auto* e = static_cast<const char*>(sqlite3_column_blob(s, 1));
  if (e == nullptr) return kStatusIoError;
  primary.assign(e, static_cast<size_t>(sqlite3_column_bytes(s, 1)));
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
  sqlite3_stmt* s = readMeta_->get();
  ResetGuard g{s};
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW) return StorageStatus(rc) ? StorageStatus(rc) : int16_t(kStatusIoError);
  const int64_t n = sqlite3_column_int64(s, 0);
  count = n < 0 ? 0 : static_cast<uint32_t>(n);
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

// ---------------------------------------------------------------------------------------------
// Writes

int16_t RecordFile::Begin() {
  if (!writable_) return kStatusAccessDenied;
  // Live walks hold a read snapshot; a write must start from the newest data.
  for (KeyCursor* c : cursors_) c->Stop();
  ReleaseSnapshot();
  FollowSyncSetting();
  // A kept snapshot that is still the newest becomes the write transaction, so SQLite's read
  // lock on the shared index is not let go and taken again; SQLite refuses it at once (busy)
  // when another process committed since or is writing, and the write begins afresh then.
  int rc = kept_ ? Run(begin_->get()) : SQLITE_BUSY;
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
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion_);
  return 0;
}

void RecordFile::Rollback() {
  metaDirty_ = false;
  metaDelta_ = 0;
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
static int16_t StoreRow(sqlite3_stmt* s, const std::string& primary, uint32_t position, const std::string& record,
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

// The record count and high-water mark change once per storage transaction, at its commit.
int16_t RecordFile::AdjustMeta(int64_t delta, uint32_t position) {
  metaDirty_ = true;
  metaDelta_ += delta;
  if (position > metaHigh_) metaHigh_ = position;
  return 0;
}

int16_t RecordFile::AdjustCount(int64_t delta, uint32_t high) { return AdjustMeta(delta, high); }

int16_t RecordFile::FlushMeta() {
  if (!metaDirty_) return 0;
  sqlite3_stmt* s = updateMeta_->get();
  ResetGuard g{s};
  sqlite3_bind_int64(s, 1, metaDelta_);
  sqlite3_bind_int64(s, 2, metaHigh_);
  metaDirty_ = false;
  metaDelta_ = 0;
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
  if (int16_t st = RaiseAutoIncrement(rec)) return st;
  return AdjustMeta(1, position);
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
  if (int16_t st = RaiseAutoIncrement(reinterpret_cast<const uint8_t*>(record.data()))) return st;
  return AdjustMeta(0, 0);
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
  return AdjustMeta(0, 0);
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
  return AdjustMeta(-1, 0);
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
  if (int16_t st = RemoveEntries(position, expected)) return st;
  return AdjustMeta(-1, 0);
}

int16_t RecordFile::EntryHolder(int key, std::string_view entry, uint32_t& position) {
  std::string stored;
  StoredEntry(key, entry, stored);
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

int16_t RecordFile::ReservePositions(uint32_t count, uint32_t& first, uint32_t& end) {
  if (int16_t st = Begin()) return st;
  int64_t high;
  {
    sqlite3_stmt* s = readMeta_->get();
    ResetGuard g{s};
    if (sqlite3_step(s) != SQLITE_ROW) {
      sqlite3_reset(s);
      Rollback();
      return kStatusIoError;
    }
    high = sqlite3_column_int64(s, 1);
  }
  if (high < 0 || high >= kMaxPosition) {
    Rollback();
    return kStatusFileFull;
  }
  if (high + count > kMaxPosition) count = static_cast<uint32_t>(kMaxPosition - high);  // the last few
  if (int16_t st = AdjustMeta(0, static_cast<uint32_t>(high + count))) {
    Rollback();
    return st;
  }
  if (int16_t st = Commit()) return st;
  first = static_cast<uint32_t>(high) + 1;
  end = first + count;
  return 0;
}

int16_t RecordFile::ReturnPositions(uint32_t first, uint32_t end) {
  if (first >= end || first == 0) return 0;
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
  uint32_t next;
  {
    sqlite3_stmt* s = readMeta_->get();
    ResetGuard g{s};
    if (sqlite3_step(s) != SQLITE_ROW) return fail(kStatusIoError);
    const int64_t high = sqlite3_column_int64(s, 1);
    if (high < 0 || high >= kMaxPosition) return fail(kStatusFileFull);
    next = static_cast<uint32_t>(high) + 1;
  }
  if (int16_t st = FillAutoIncrement(record)) return fail(st);
  if (int16_t st = InsertAt(next, record, dup)) return fail(st);
  if (int16_t st = Commit()) return st;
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

// ---------------------------------------------------------------------------------------------
// Keys and owner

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
    Statement all(db_, "SELECT entry, position, data FROM records");
    sqlite3_stmt* in = insertEntry_->get();
    int rc;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
      const auto* e = static_cast<const char*>(sqlite3_column_blob(all.get(), 0));
      const int eBytes = sqlite3_column_bytes(all.get(), 0);
      const uint32_t pos = static_cast<uint32_t>(sqlite3_column_int64(all.get(), 1));
      const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(all.get(), 2));
      if (e == nullptr || p == nullptr || CheckLength(static_cast<size_t>(sqlite3_column_bytes(all.get(), 2))) != 0)
        return fail(kStatusIoError);
      if (!key.Indexes(p)) continue;
      StoredEntryOf(k, p, pos, scratch_);
      ResetGuard g{in};
      sqlite3_bind_blob(in, 1, scratch_.data(), static_cast<int>(scratch_.size()), SQLITE_STATIC);
      sqlite3_bind_blob(in, 2, e, eBytes, SQLITE_STATIC);
      int r2 = sqlite3_step(in);
      if (r2 != SQLITE_DONE) return fail(StorageStatus(r2));
    }
    if (rc != SQLITE_DONE) return fail(StorageStatus(rc));
  }
  if (int rc = Exec(db_, "UPDATE file_spec SET spec_version = spec_version + 1 WHERE id = 1"))
    return fail(StorageStatus(rc));
  if (int16_t st = Commit()) {
    spec_ = saved;
    return st;
  }
  ++specVersion_;
  return 0;
}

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
    for (int j = key + 1; j < static_cast<int>(spec_.keys.size()); ++j) {
      BindKeyByte(s.get(), 1, j);
      BindKeyByte(s.get(), 2, j + 1);
      BindKeyByte(s.get(), 3, j - 1);
      if (int rc = Run(s.get())) return fail(StorageStatus(rc));
    }
  }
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
  spec_ = saved;
  spec_.keys.erase(spec_.keys.begin() + key);
  ++specVersion_;
  return 0;
}

int16_t RecordFile::RebuildRecords() {
  // Streamed from the old table into a new one, so that memory stays flat for any file size.
  if (int rc = Exec(db_, kRebuiltRecords)) return StorageStatus(rc);
  {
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
      if (int16_t st = StoreRow(in.get(), primary, pos, record, Keyed(primary))) return st;
    }
    if (rc != SQLITE_DONE) return StorageStatus(rc);
  }
  if (int rc = Exec(db_,
                    "DROP TABLE records; ALTER TABLE records_rebuilt RENAME TO records;"
                    "CREATE UNIQUE INDEX records_position ON records(position); DELETE FROM key_entries;"))
    return StorageStatus(rc);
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
  ownerName_ = name;
  ownerMode_ = mode;
  return 0;
}

}  // namespace recman
