// SQLite storage of one record file: its schema, creation and opening; the rest of RecordFile lies
// in key_cursor.cpp, record_reads.cpp, record_writes.cpp and record_keys.cpp. The schema is
// deliberately plain so that a record file can be inspected with the sqlite3 shell: file_spec (one
// row), key_segments, records, key_entries. A key entry is stored with its key number as a leading
// byte, so that the entries of one key are one contiguous range of a single blob column and each
// b-tree comparison is one memcmp. The records themselves are kept in the order of key 0: a
// record's row is keyed by its key-0 entry (its primary entry), so a read or walk on key 0 touches
// one b-tree, and the entries of the other keys lead to that primary entry.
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
#include "recman/record_file_sql.h"
#include "recman/sync_setting.h"
#include "recman/transaction_log.h"
#include "recman/wal_frames.h"

namespace recman {
namespace {

// Marks a SQLite database as a record file (application_id of the database header).
constexpr int kApplicationId = 0x5A565246;
// 2: key entries keyed by one blob (key number byte + entry). 3: a segment names its collating
// sequence, and the file keeps them all back to back. 4: records keyed by their key-0 entry, the
// other keys' entries leading to it. 5: no record count kept (file_spec.record_count is -1; the
// records are counted) and positions taken in blocks. A file of format 4 is upgraded when it is
// opened for writing (one write transaction: the format number and the count's mark) and read
// as it is when it cannot be written. Files of formats 1-3 are refused: installations are made
// fresh, and reading both layouts would cost every lookup a branch.
constexpr int kSchemaVersion = 5;
constexpr int kUpgradableVersion = 4;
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
  record_count INTEGER NOT NULL DEFAULT 0,  -- -1: not kept (format 5); format 4 kept the count
  position_high INTEGER NOT NULL DEFAULT 0,
  change_counter INTEGER NOT NULL DEFAULT 0,  -- no longer written (format 5)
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
  highestRecord_.reset();
  highestEntry_.reset();
  readAutoInc_.reset();
  writeAutoInc_.reset();
  stepForward_.reset();
  stepBackward_.reset();
  markApplied_.reset();
  countRecords_.reset();
  countEntries_.reset();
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
                            "alternate_sequence, record_count) VALUES (1, ?, ?, ?, ?, ?, -1)",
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
  return format > 0 && format < kUpgradableVersion;
}

bool RecordFile::NewerFormat(const std::string& path) {
  sqlite3* db = nullptr;
  int format = 0;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK)
    format = FormatOf(db);
  sqlite3_close_v2(db);
  return format > kSchemaVersion;
}

int16_t RecordFile::Upgrade() {
  // One write transaction: the format number lives in the database header, which the commit
  // writes with the row, so a kill leaves the file whole in one format or the other. The format
  // is read again inside it: another process may have upgraded the file meanwhile.
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return StorageStatus(rc);
  const int format = FormatOf(db_);
  if (format == kUpgradableVersion) {
    rc = Exec(db_, "UPDATE file_spec SET record_count = -1 WHERE id = 1");
    if (rc == SQLITE_OK) rc = Exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
  }
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  if (rc != SQLITE_OK) {
    Exec(db_, "ROLLBACK");
    return StorageStatus(rc);
  }
  return format == kUpgradableVersion || format == kSchemaVersion ? int16_t(0) : int16_t(kStatusNotARecordFile);
}

int16_t RecordFile::UpgradeForWriting() {
  if (format_ != kUpgradableVersion || !writable_) return 0;
  // A file of format 4 is never written as such: it is upgraded first, or, when it cannot be
  // written after all (its permissions, its folder's), it stays of format 4 and is only read.
  // The upgrade is a write of its own: the reads this connection keeps open end first (a walk
  // goes on from its row at its next step).
  StopCursors();
  ReleaseSnapshot();
  const int16_t st = sqlite3_db_readonly(db_, "main") ? int16_t(kStatusAccessDenied) : Upgrade();
  if (st == kStatusAccessDenied)
    writable_ = false;
  else if (st == 0)
    format_ = kSchemaVersion;
  else
    return st == kStatusFileInUse ? st : int16_t(kStatusNotARecordFile);
  return 0;
}

int16_t RecordFile::Open(const std::string& path, std::unique_ptr<RecordFile>& out, bool privateFile,
                         bool forWriting) {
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
  // (position, data) or (data) alone.
  for (int arguments : {1, 2})
    sqlite3_create_function_v2(f->db_, "recman_pass", arguments, SQLITE_UTF8 | SQLITE_DIRECTONLY, f.get(),
                               &KeyCursor::PassRow, nullptr, nullptr, nullptr);
  // A foreign or damaged file shows itself here: the header is read by the first statement.
  const int format = FormatOf(f->db_);
  if (format != kSchemaVersion && format != kUpgradableVersion) return kStatusNotARecordFile;  // or of another format
  f->format_ = format;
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
    // Opened to be read only, a file of format 4 is left as it is: older builds go on reading
    // it. The first open for writing upgrades it (UpgradeForWriting).
    if (forWriting)
      if (int16_t st = f->UpgradeForWriting()) return st;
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
  updateMeta_ = p("UPDATE file_spec SET position_high = max(position_high, ?1) WHERE id = 1");
  // Answered from the position index, the smallest b-tree of the records.
  countRecords_ = p("SELECT count(*) FROM records");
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

}  // namespace recman
