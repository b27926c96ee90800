// One record file ("STEM.DAT") as this process sees it: an SQLite database of a fixed, plain
// schema (the file's description, the records by physical position, and the key entries of
// every key as ordered byte strings). One RecordFile object serves every handle of the process on
// that file; the record manager's lock serialises all calls into it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recman/file_spec.h"
#include "recman/operations.h"

struct sqlite3;
struct sqlite3_file;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace recman {

class RecordFile;

// A prepared statement owned by its creator and finalized in its destructor.
class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The record manager's status for a SQLite result code.
int16_t StorageStatus(int rc);

// Directions of a walk through one key.
enum class Seek { kGreaterOrEqual, kGreater, kLessOrEqual, kLess, kEqual };

// Prepared walk statements a cursor may hold: one per direction on key 0 (the records in their
// own order) and one per direction on the other keys.
constexpr int kWalkStatements = 10;
// Filtered walk statements a cursor may hold: one per direction on key 0 and on the other keys,
// in two forms (KeyCursor::ReadLastMet).
constexpr int kFilteredStatements = 8;

// One row of a key walk: the record a key entry leads to. Pointers stay valid until the statement
// moves. (The entry itself is not fetched: it follows from the record when it is needed.)
struct KeyRow {
  uint32_t position = 0;
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// A test that a filtered walk runs inside SQLite on every row it meets, so that the rows it
// turns down never leave the walk's statement. Pass answers whether the row comes out.
class RowFilter {
 public:
  virtual ~RowFilter() = default;
  virtual bool Pass(const uint8_t* data, size_t size) = 0;
};

// A handle's walker over the key entries: one prepared statement per direction, one of them
// live (stepping) while the handle keeps moving the same way, which costs a single b-tree step
// per record instead of a fresh seek.
class KeyCursor {
 public:
  explicit KeyCursor(RecordFile& file);
  ~KeyCursor();
  KeyCursor(const KeyCursor&) = delete;
  KeyCursor& operator=(const KeyCursor&) = delete;

  // Starts a walk on key `key` from `entry` in direction `seek`. Answers 0 and the first row,
  // 9 at the end of the key, or 2 on a storage failure.
  int16_t Start(int key, Seek seek, std::string_view entry, KeyRow& row);
  // Starts a filtered walk (kGreater or kLess only): the rows that `filter` turns down are
  // passed over inside SQLite. The filter serves the walk's steps until the next SetFilter.
  int16_t StartFiltered(int key, Seek seek, std::string_view entry, RowFilter& filter, KeyRow& row);
  // The filter the live filtered walk's steps run (null: every row comes out).
  void SetFilter(RowFilter* filter) { filter_ = filter; }
  // True when a filtered walk on `key` in that direction is live and nothing in the file changed
  // since it started. (A filtered walk is never live for LiveFor.)
  bool LiveFilteredFor(int key, bool forward) const;
  // After a filtered walk on `key` in that direction ended at the key's end: the last row its
  // filter met, read again (0), with its position. Where the walk's snapshot outlived it, it is the
  // key's last row in that direction, read as the walk met it; otherwise it is read by its position
  // as stored now. The cursor stands nowhere afterwards.
  int16_t ReadLastMet(int key, bool forward, uint32_t& position, std::string& image);
  // The position of the last row the filter met, where the walk's form noted it; 0 otherwise.
  uint32_t MetPosition() const { return metPosition_; }
  // Moves the live walk one row further. Same answers.
  int16_t Step(KeyRow& row);
  // Step for a reader that hands each row on and keeps no copy of it: the row the walk stands on
  // is `image` (the record image of the reader's currency) until the row moves, and is copied into
  // it only then (a stop, or a step while no other statement keeps the walk's snapshot; see
  // SettleImage). When this step finds no row, `image` is read again in the walk's own snapshot, so
  // the currency stays on the record it had. Same answers as Step.
  int16_t StepLent(KeyRow& row, std::string& image);
  // True when a row the walk met reads the same by its position after the walk ends, within this
  // call: another statement than the walk's keeps the file's read snapshot open, or the file is
  // this process's alone (private), whose writes all stop the walk first.
  bool RowsReadAgainAsMet() const;
  // Lends `image` to the row the walk stands on (the row just answered): it is copied in when the
  // row is about to go, as StepLent's.
  void LendImage(std::string& image) { image_ = &image; }
  // Copies the live row into the image lent to it, if one is lent. Readers of the image call it
  // first; every stop and step of the walk does.
  void SettleImage() {
    if (image_ != nullptr) CopyLentImage();
  }
  // The row the live walk stands on, again (the walk does not move): 0, or 8 when none is live.
  int16_t Current(KeyRow& row);
  // A number that changes with every Start: a walk is the same one while it is live and this
  // number has not changed.
  uint64_t WalkNumber() const { return walks_; }
  // True when a walk on `key` in the forward (or backward) direction is live and nothing in the
  // file changed since it started.
  bool LiveFor(int key, bool forward) const;
  // The length of the live walk's key (its key buffer's), as the file described it when the walk
  // began.
  uint32_t LiveKeyLength() const { return keyLength_; }
  // Ends the live walk (releasing SQLite's read snapshot).
  void Stop();
  // True when a plain walk is live and stands on the record at `position`.
  bool StandsOn(uint32_t position) const;
  // Before a step of a walk that went on past a write of its own (RecordFile::Delete): the file's
  // kept snapshot is looked at once, as a call on the file looks at it, so that the step sees
  // what another process committed since the write (the walk then stops and seeks its place).
  void CheckAfterOwnWrite() {
    if (afterOwnWrite_) LookAfterOwnWrite();
  }

 private:
  friend class RecordFile;
  // The SQL function the filtered walks call on every row: (position, data) or (data); its user
  // data is the file, whose filtering_ names the cursor stepping.
  static void PassRow(sqlite3_context* context, int count, sqlite3_value** values);
  int16_t Begin(int statement, int key, Seek seek, std::string_view entry, KeyRow& row);
  sqlite3_stmt* LiveStatement() const;
  int16_t Read(KeyRow& row);
  int16_t Fill(KeyRow& row);
  void CopyLentImage();
  // The SQL of walk statement i as this file needs it now (a bound a file's layout makes needless
  // is left out), and the statement prepared from it.
  const char* WalkSql(int slot) const;
  sqlite3_stmt* Prepared(int slot);
  // Whether a walk on `key` in direction `seek` may leave out the far bound of the key's range.
  bool FarSideOpen(int key, Seek seek) const;
  void BeginCount();
  int16_t EndOfCount() const;
  // The walk goes on after its file's commit of a write of this connection (RecordFile::Delete).
  void GoOnAfterOwnWrite();
  void LookAfterOwnWrite();
  bool afterOwnWrite_ = false;  // gone on past an own write: the kept snapshot not looked at since
  RecordFile& file_;
  // The kinds of walk statement live_ numbers: the plain walks, then the filtered ones (key 0
  // forward and backward, then the other keys forward and backward, in the form that hands the
  // filter each row's position, then in the form without it).
  static constexpr int kKinds = kWalkStatements + kFilteredStatements;
  // The prepared statements: each kind with the far bound of its key's range, then each kind
  // without it (a key no other key's entries lie beyond in the walk's direction), the SQL each was
  // prepared from and whether it has the far bound ?2. liveSlot_ is the live walk's.
  std::unique_ptr<Statement> slots_[2 * kKinds];
  const char* prepared_[2 * kKinds] = {};
  bool bounded_[2 * kKinds] = {};
  int liveSlot_ = -1;
  RowFilter* filter_ = nullptr;
  uint32_t examined_ = 0;      // rows the filter met during the current step
  uint32_t metPosition_ = 0;   // the position of the last row the filter met (the first form)
  uint32_t lastExamined_ = 0;  // rows the last step met (counted walks count them all)
  std::string bound_;  // the entry bound to the live statement
  std::string* image_ = nullptr;  // the reader's image the live row stands for (StepLent)
  uint32_t rowPosition_ = 0;      // the position of the row the walk stands on
  int live_ = -1;
  int key_ = -1;
  uint32_t keyLength_ = 0;
  uint64_t generation_ = 0;
  uint64_t walks_ = 0;
  // A forward walk over key 0 from its start counts the records it meets, also across a stop and
  // a new walk from where it stopped while nothing was committed: at the end of the key it must
  // have met the file's own record count (expected_), or the file is damaged.
  bool pending_ = false;  // a walk over key 0 found its first row: counted if it goes on
  bool counting_ = false;
  uint32_t counted_ = 0;
  uint32_t expected_ = 0;
  unsigned version_ = 0;   // SQLite's data version the count belongs to
  std::string stoppedAt_;  // the stored key-0 entry where the counted walk stopped
  std::unique_ptr<Statement> below_;  // is any record stored before where the walk began
};

// Information about the last duplicate-key refusal (Stat Extended sub-function 3).
struct DuplicateInfo {
  uint32_t position = 0;
  int32_t key = -1;
};

class RecordFile {
  friend class KeyCursor;

 public:
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Creates a file with the given description. Answers 0, 59 when it exists and overwrite is
  // false, or 25 when it cannot be written.
  static int16_t Create(const std::string& path, const FileSpec& spec, bool overwrite);
  // Creates a file as a copy of the bytes of a file Create made and nobody has used since (an
  // empty file of the same description), with Create's answers. Synced when syncs are on.
  static int16_t CreateCopy(const std::string& path, const std::string& madeBytes, bool overwrite);
  // The whole file's bytes, for CreateCopy; false when it cannot be read.
  static bool ReadMadeBytes(const std::string& path, std::string& bytes);
  // Opens an existing file. Answers 0 and the file, 12 when it does not exist, 30 when it is not
  // a record file or its description is damaged, 46 when it cannot be read. A private file is
  // this process's alone while open (SetPrivateRecordFolder): its connection holds the file's
  // lock until it closes and keeps the log's index in memory, so reads and commits take no
  // shared-memory locks and no shared-memory index is made; another process cannot open it
  // meanwhile.
  // A file of format 4 is upgraded only when `forWriting`; otherwise it is read as it is until
  // UpgradeForWriting.
  static int16_t Open(const std::string& path, std::unique_ptr<RecordFile>& out, bool privateFile = false,
                      bool forWriting = true);
  // For an open meant to write: upgrades a file of format 4 that can be written (answers 0, or the
  // file left read-only when it cannot be), 85 when another process holds it, 30 when the upgrade
  // fails. Nothing for a file of format 5.
  int16_t UpgradeForWriting();
  // True when `path` is a record file of an older format than this build reads (Open answers 30
  // for it as for any file it cannot read).
  static bool OlderFormat(const std::string& path);
  // True when `path` is a record file of a newer format than this build reads (Open answers 30).
  static bool NewerFormat(const std::string& path);

  const std::string& Path() const { return path_; }
  const FileSpec& Spec() const { return spec_; }
  bool Writable() const { return writable_; }
  bool Private() const { return private_; }
  sqlite3* Db() const { return db_; }
  uint64_t Generation() const { return generation_; }
  // SQLite's data version of the file on its connection: it moves with every commit to the file, of
  // this process or another, that the connection's reads can see.
  unsigned DataVersion() const;
  const std::string& OwnerName() const { return ownerName_; }
  int OwnerMode() const { return ownerMode_; }

  // Notices commits of other processes: reloads the description when it changed (a key created
  // or dropped elsewhere). Answers 0 or a storage status.
  int16_t Refresh();

  // The key entry of a record on key `key` (the encoded key, plus the position when the key
  // allows duplicates).
  std::string EntryOf(int key, const uint8_t* record, uint32_t position) const;
  // The same entry in its stored form (the key number byte first), written into out.
  void StoredEntryOf(int key, const uint8_t* record, uint32_t position, std::string& out) const;
  // The key a record's row is stored under: its stored key-0 entry, or, in a file without keys or
  // for a record key 0 leaves out (a null key), a byte above every key number and the position
  // (outside every key's range).
  void PrimaryEntryOf(const uint8_t* record, uint32_t position, std::string& out) const;

  // Reads a record by position: 0, 43 when there is none, 2 when it is damaged.
  int16_t Read(uint32_t position, std::string& record);
  // The stored record with the nearest position above `from` (forward) or below it, in position
  // order whatever the keys: 0, 9 when there is none, 2 when it is damaged.
  int16_t NeighbourByPosition(uint32_t from, bool forward, uint32_t& position, std::string& record);
  // True when every record has an entry on key 0 (the file has keys and key 0 is no null key).
  bool EveryRecordOnKey0() const;
  // Checks a record length: 0 or 22. (Inline: a filtered walk checks every row it meets.)
  int16_t CheckLength(size_t length) const {
    if (length < spec_.recordLength) return kStatusDataLengthError;
    if (length > spec_.recordLength + (spec_.VariableLength() ? kMaxVariablePart : 0)) return kStatusDataLengthError;
    return 0;
  }
  // A stored record of a length no record of the file may have (cut short, or longer than the
  // file allows) is damage: the read that meets it answers 2 through Damaged, which notes the
  // record, so that the call can name it to its caller. The entry point forgets the note at the
  // start of every call on the file, so a note is always the current call's.
  struct DamagedRecord {
    uint32_t position = 0;  // 0: none met
    uint32_t length = 0;    // the stored bytes
  };
  int16_t Damaged(uint32_t position, size_t length);
  const DamagedRecord& DamageMet() const { return damaged_; }
  void ForgetDamage() { damaged_ = {}; }

  // Writes. Each runs in its own storage transaction and answers 0 or the status: 5 duplicate
  // (dup filled), 10 an unmodifiable key changed, 43 the record is gone, 80 the stored record is
  // not `expected` (changed by someone else since it was read), 132 positions exhausted.
  // Insert fills zero auto-increment values into record and answers its new position.
  int16_t Insert(std::string& record, uint32_t& position, DuplicateInfo& dup);
  int16_t Update(uint32_t position, const std::string& expected, std::string& record, DuplicateInfo& dup);
  int16_t Delete(uint32_t position, const std::string& expected);
  // Delete of the record a live walk stands on (`walk`, a cursor of this file): the walk goes on
  // past the record after the commit instead of seeking its place again, where the walk's read
  // snapshot was the newest when the write began and the commit is the only one since. It then
  // reads in the data the commit left, kept as the file's snapshot, so that the first call after
  // that finds another process's commit ends it (KeyCursor::CheckAfterOwnWrite). Otherwise the
  // walk stops, as every other walk of the file does at a write.
  int16_t Delete(uint32_t position, const std::string& expected, KeyCursor& walk);

  // Building blocks of a storage transaction, for applying a client transaction's writes (and
  // replaying them from the transaction log): each assumes BeginWrite succeeded and leaves the
  // commit or rollback to the caller. InsertAt takes a position reserved before (ReservePositions):
  // it is below the file's stored position mark already, so the insert writes no description.
  int16_t BeginWrite();
  int16_t CommitWrite();
  void RollbackWrite();
  // Makes the file's last commit durable, its write-ahead log synced, where the record manager
  // syncs (its commits alone are synced only at checkpoints). A commit over several files calls it
  // for each before it clears their transaction log: until then the log must be able to finish
  // the commit after a machine crash. 0 or 14.
  int16_t SyncCommitted();
  // Makes every commit the file holds durable, whoever made it: the database and its write-ahead
  // log are synced through files of their own (a commit of a writer that died is in neither this
  // connection's log handle nor on disk yet). A replay calls it for each file of a log before it
  // deletes the log. 0 (also when syncs are off or the file has no log) or 14.
  int16_t SyncStored();
  // True while a storage transaction is open on the file (begun and not yet ended).
  bool WriteOpen() const;
  int16_t InsertAt(uint32_t position, const std::string& record, DuplicateInfo& dup);
  // A rewrite in two halves, so that a write set that swaps or shifts unique key values is
  // checked against its final state: DetachStored takes out the stored entries (and the row, when
  // key 0 changes) that `record` changes, Attach writes them anew; every record's detach comes
  // before any Attach. A position's Attach takes the Detached of its own detach.
  struct Detached {
    std::string stored, primary, newPrimary;
    bool moved = false;
    std::vector<bool> rewritten;  // per key (after key 0): its entry is written anew
  };
  // The detach, with d.stored and d.primary read already (by ReadStored, in this storage
  // transaction).
  int16_t DetachStored(uint32_t position, const std::string& record, Detached& d);
  // True when `record` has every key entry `stored` has (the same row, the same entries): its
  // rewrite takes nothing out and puts nothing in but the row's data.
  bool SameEntries(uint32_t position, const std::string& stored, const std::string& record) const;
  // Rewrites the data of the record at `position` in one statement when it is stored as
  // `expected` (a record SameEntries holds for): 0, 80 when the stored record is not `expected`,
  // 43 when it is gone, or a storage status.
  int16_t RewriteInPlace(uint32_t position, const std::string& expected, const std::string& record);
  // The statement of RewriteInPlace alone: writes `record` into the row stored under `primary` at
  // `position` when that row holds `expected`, and tells whether it did (`written`). No count,
  // mark or auto-increment value moves. 0 or a storage status.
  int16_t RewriteRow(std::string_view primary, uint32_t position, std::string_view expected, std::string_view record,
                     bool& written);
  // What the detach works out without writing: from d.stored and d.primary (the record as stored and
  // its primary entry), the record's new primary entry and the keys `record` rewrites.
  void PlanDetach(uint32_t position, const std::string& record, Detached& d) const;
  // Reads a record and the primary entry it is stored under: 0, 43, or 2 when damaged.
  int16_t ReadStored(uint32_t position, std::string& record, std::string& primary);
  // The row read of both, without touching the snapshot; the primary entry only when asked.
  int16_t ReadRow(uint32_t position, std::string& record, std::string* primary);
  int16_t Attach(uint32_t position, const std::string& record, const Detached& d, DuplicateInfo& dup);
  int16_t RemoveAt(uint32_t position);
  // For writes made with set statements inside the storage transaction: the auto-increment marks
  // rise to the values `record` holds, as InsertAt and Attach do for each record they write.
  int16_t RaiseAutoIncrementOf(const uint8_t* record) { return RaiseAutoIncrement(record); }
  // RemoveAt with the record and its primary entry read already (by ReadStored, in this storage
  // transaction).
  int16_t RemoveStored(uint32_t position, const std::string& stored, const std::string& primary);
  // Deletes the record at `position` when it is stored as `expected`, compared by the statement
  // that deletes it (no read first): 0, 80 when it is stored otherwise, 43 when it is gone, or a
  // storage status.
  int16_t RemoveUnchanged(uint32_t position, const std::string& expected);
  // Records in the file, inside the storage transaction, that the logged transaction `id` is
  // applied; IsApplied asks it (replay skips files that have it).
  int16_t MarkApplied(const std::string& id);
  bool IsApplied(const std::string& id);

  // Reserves up to `count` positions, [first, end), for a transaction's inserts: from this
  // process's block of positions (see Insert) while it holds any, without a commit (fewer when it
  // holds fewer); else in a short storage transaction, which takes a new block when `count` fits
  // in one. Fewer when the file has fewer left, 132 when it has none.
  int16_t ReservePositions(uint32_t count, uint32_t& first, uint32_t& end);
  // Inside a storage transaction: gives back the reserved positions [first, end) that were never
  // handed out, when no reservation or insert came after them: to the block they came from, or
  // to the file. Answers 0 or a storage status.
  int16_t ReturnPositions(uint32_t first, uint32_t end);
  // The position holding `entry` on key `key`: 0, or 4 when none.
  int16_t EntryHolder(int key, std::string_view entry, uint32_t& position);
  // Reserves for a transaction's inserts up to `count` auto-increment values of a key's segment
  // (`length` bytes), [first, end): above the persistent high-water mark and above `floor` (what
  // the transaction gave out already), with the mark raised past them at once in a short storage
  // transaction, so that transactions inserting at the same time never get one value twice; an
  // aborted transaction leaves a gap. Fewer than `count` when the segment runs out. Answers 0,
  // 55 when the segment has no value left, or a storage status.
  int16_t ReserveAutoIncrement(int key, int segment, int length, int64_t floor, int64_t count, int64_t& first,
                               int64_t& end);
  // Inside a storage transaction: gives back the reserved values [first, end) of a key's segment
  // that were never handed out, when nothing was reserved or given above them since. Answers 0
  // or a storage status.
  int16_t ReturnAutoIncrement(int key, int segment, int64_t first, int64_t end);
  // 10 when a key without the modifiable flag differs between the two records.
  int16_t CheckModifiable(const uint8_t* oldRecord, const uint8_t* newRecord, uint32_t position) const;

  // Keys: adds a supplemental key at the end, with the collating sequences it brings after the
  // file's own (5 when existing records collide on it), drops key k (later keys move down one
  // number). Both answer 0 or a status.
  int16_t AddKey(const KeyDef& key, const std::vector<Acs>& added);
  int16_t DropKey(int key);
  // Sets the owner name (mode 0-3). Answers 0 or 50 when one is set already.
  int16_t SetOwner(const std::string& name, int mode);

  // Number of records: counted (the file keeps no count since format 5; SQLite counts the
  // position index, the smallest b-tree), and the count kept while the file's data version
  // stays; inside a storage transaction, what the transaction sees. A file of format 4 opened
  // read-only answers the count it stores.
  int16_t RecordCount(uint32_t& count);
  // Whether the entries of the keys after key 0 agree with `records`, the records counted at data
  // version `version`: a key has one entry a record, or at most one where it leaves null values
  // out. Answers 0, 2 when they disagree (an entry whose record is gone, a record missing from a
  // key), or a storage status; 0 too when the file changed since `version` (no telling then).
  // Counted on the entries' b-tree by its pages, not its rows, and kept while the data version
  // stays; a key that leaves null values out is counted by its rows (no file of the system has one).
  int16_t CheckKeyEntries(uint32_t records, unsigned version);
  // Number of distinct values stored on key `key` (records left out of a null key not counted).
  // Reads the key: one seek per value of a key with duplicates.
  int16_t CountKeyValues(int key, uint32_t& count);
  // Number of entries of key `key` before `entry`.
  int16_t CountBefore(int key, std::string_view entry, uint32_t& count);
  // The row at `offset` in key order.
  int16_t RowAt(int key, uint32_t offset, std::string& entry, uint32_t& position, std::string& record);

  // Called by KeyCursor; every write stops all live walks first.
  void Register(KeyCursor* c) { cursors_.push_back(c); }
  void Unregister(KeyCursor* c);
  void StopCursors();

  // Keeps one read snapshot of the file open between calls, so that a run of a transaction's
  // writes checks its unique keys in one read transaction instead of one per check. Ends with
  // StopCursors (every write, a commit elsewhere in the folder) or ReleaseSnapshot; while it is
  // held, the file reads as a live walk makes it read.
  void HoldSnapshot();
  void ReleaseSnapshot();
  bool SnapshotHeld() const { return held_; }

  // Keeps the read snapshot a walk or read began in open after the walk ends, for as long as no
  // commit (of any process) changed the file since: a lookup or walk started again then reads in
  // it instead of beginning a new read transaction, which costs SQLite locks and a size check of
  // the file each time. KeepSnapshot is called before a read begins its own read transaction;
  // EndStaleSnapshot at the start of every call on the file ends the kept snapshot, with the walks
  // and the hold that read in it (StopCursors), once the file's log shows a commit made since it
  // began, so every call still reads the newest data. Writes, StopCursors and GoIdle end it too.
  void KeepSnapshot();
  void EndStaleSnapshot();
  void EndKeptSnapshot();
  bool SnapshotKept() const { return kept_; }
  // True when the file's description is the one its reads see now: a private file's, or the one
  // of the kept snapshot. (It was read before the snapshot began: a commit of another process
  // can come between.)
  bool SpecOfSnapshot() const { return private_ || (kept_ && keptSpecCurrent_); }
  // Nonzero while a kept snapshot vouches that nothing of the file changed, for any reader of this
  // process, since the number was given: it changes whenever a kept snapshot ends (a write of this
  // process, a commit of another seen at a call, a commit over several files passed). An answer
  // read while it was n holds for as long as it is still n. 0 while no snapshot is kept.
  uint64_t UnchangedSince() const { return kept_ ? keptNumber_ : 0; }

  // Marks this process's use of the file for other processes: shared, or exclusive when a handle
  // opened it exclusively. Answers 0, or 85 when another process's use conflicts.
  int16_t SetProcessUse(bool exclusive);
  // Readies the file to be kept open with no handle on it: its log folded into it, as a closed
  // file's is, and the process's use mark given up, so that other processes see it closed.
  void GoIdle();
  // A private file whose rollback journal is kept in memory (see Open) goes back to write-ahead
  // logging, as every record file is outside a folder being made. False while a transaction is
  // open or when SQLite refuses: the file then goes back at its close.
  bool LeaveMemoryJournal();

  // Seconds since 1970 at which this process opened the file, and a stable id of it.
  uint32_t OpenedAt() const { return openedAt_; }
  uint32_t FileId() const { return fileId_; }

 private:
  RecordFile() = default;
  int16_t LoadSpec();
  // Begins a storage write; every walk of the file stops but `goesOn` (when given), whose read
  // snapshot becomes the write's when it is the newest (else it stops too).
  int16_t Begin(KeyCursor* goesOn = nullptr);
  int16_t Commit();
  // The log's index header as every process sees it (false when it cannot be read whole).
  bool LogHeader(std::array<unsigned char, 48>& out);
  // After a commit of this connection made while a walk kept its read snapshot open: keeps that
  // snapshot as the file's (a snapshot kept before the write went on through it), where `before`
  // (the header under the write's lock) and the header now show the commit as the only change
  // since. False when it cannot be kept: no snapshot is kept then.
  bool KeepOwnCommit(const std::array<unsigned char, 48>& before);
  void Rollback();
  // Inserts the entries of the keys after key 0 that index the record, each leading to `primary`.
  int16_t InsertEntries(const uint8_t* record, uint32_t position, const std::string& primary, DuplicateInfo& dup);
  // Stores every record anew under its primary entry and makes the other keys' entries afresh,
  // after key 0 changed (added to a file without keys, or dropped). 5 when records collide on the
  // new key 0.
  int16_t RebuildRecords();
  // The position of the record stored under `primary`: 0 when found.
  int16_t PrimaryHolder(const std::string& primary, uint32_t& position);
  int16_t FillAutoIncrement(std::string& record);
  int16_t RaiseAutoIncrement(const uint8_t* record);
  // The stored position mark rises to `high` at the commit (one write of the description row).
  void RaisePositionMark(uint32_t high);
  int16_t FlushMeta();
  // Takes the next position for an insert or reservation of `count`: from the block when it
  // holds `count`, else from the stored mark, raised past a new block (`newEnd` then names the
  // block's end, usable once the commit succeeded). 0, 132 or a storage status.
  int16_t TakePositions(uint32_t count, uint32_t& first, uint32_t& end, uint32_t& newEnd);
  // Upgrades a file of format 4 opened for writing to format 5. 0 or a storage status.
  int16_t Upgrade();
  void PrepareStatements();
  // Sets the connection's synchronous level anew when the sync setting changed since it was set.
  void FollowSyncSetting();
  // Folds the write-ahead log back into the file unless another process uses it this moment.
  void FoldLog();

  std::string path_;
  sqlite3* db_ = nullptr;
  bool writable_ = true;
  int format_ = 0;  // 4: kept as it is, read only, until an open for writing upgrades it
  bool syncs_ = true;  // the sync setting the connection follows
  bool private_ = false;  // opened as this process's alone: no shared-memory index, no use mark
  bool memoryJournal_ = false;  // a private file's rollback journal in memory instead of a log
  FileSpec spec_;
  std::string ownerName_;
  int ownerMode_ = 0;
  int64_t specVersion_ = 0;
  unsigned dataVersion_ = 0;
  uint64_t generation_ = 1;
  uint32_t openedAt_ = 0;
  uint32_t fileId_ = 0;
  uint64_t inode_ = 0, device_ = 0;  // of the file opened, to tell it from one made since in its place
  std::vector<KeyCursor*> cursors_;
  std::string scratch_;  // a stored entry being written (calls into a file are serialised)
  int liveCursors_ = 0;
  KeyCursor* filtering_ = nullptr;  // the cursor whose filtered walk is stepping this moment
  std::unique_ptr<Statement> hold_;  // stepped and not reset while the snapshot is held
  bool held_ = false;
  uint64_t holds_ = 0;  // moves on with each hold begun
  // Per key, the highest stored entry in the held snapshot, read at the hold's second look-up of
  // the key (a hold of one look-up pays no read more): a run of inserts in key order then looks no
  // entry up (none lies above it).
  struct HighestHeld {
    uint64_t looked = 0;  // the hold that looked the key up once
    uint64_t hold = 0;
    bool any = false;
    std::string entry;
  };
  std::vector<HighestHeld> highestHeld_;
  std::unique_ptr<Statement> highestRecord_, highestEntry_;
  // Whether no record of the held snapshot holds the stored entry `stored` of `key`, told by the
  // key's highest one; false when not known.
  bool AboveHighestHeld(int key, const std::string& stored);
  std::unique_ptr<Statement> keep_;  // stepped and not reset while the snapshot is kept
  bool kept_ = false;
  bool keptSpecCurrent_ = false;  // the kept snapshot holds the description loaded
  uint64_t keptNumber_ = 1;  // moves on each time a kept snapshot ends (UnchangedSince)
  std::array<unsigned char, 48> keptHeader_{};  // the log's index header the kept snapshot began at
  // The connection's main file, whose shared index holds that header: found once, as it lives as
  // long as the connection (each call looks at the header, so the look is kept short).
  sqlite3_file* logIndexFile_ = nullptr;
  int useFd_ = -1;  // open description of the lock file holding this process's use mark
  bool metaDirty_ = false;
  uint32_t metaHigh_ = 0;
  // The block of positions this process hands out to inserts, [blockNext_, blockEnd_): below the
  // stored mark, which a commit raised past them, so that no other process takes them. Unused
  // positions at the close are a gap.
  uint32_t blockNext_ = 0, blockEnd_ = 0;
  // The record count last counted, and the data version it was counted at.
  bool countKnown_ = false;
  uint32_t countKept_ = 0;
  unsigned countVersion_ = 0;
  // The records the key entries last agreed with, and the data version they did at.
  bool entriesAgreed_ = false;
  uint32_t entriesRecords_ = 0;
  unsigned entriesVersion_ = 0;
  std::unique_ptr<Statement> countEntries_;
  std::unique_ptr<Statement> begin_, commit_, rollback_, readMeta_, updateMeta_, insertRecord_,
      insertEntry_, deleteEntry_, updateRecord_, rewriteRecord_, deleteRecord_, removeRecord_, readRecord_, entryHolder_,
      readAutoInc_, writeAutoInc_, returnAutoInc_, returnPositions_, primaryHolder_, stepForward_, stepBackward_,
      markApplied_, countRecords_;
  // Takes out the entries on the keys after key 0 that the record `stored` at `position` has.
  int16_t RemoveEntries(uint32_t position, const std::string& stored);
  int marksUntilPrune_ = 0;  // logged commits marked before the applied list is pruned again
  DamagedRecord damaged_;
};

// Asked on every step of a walk: inline.
inline bool KeyCursor::LiveFor(int key, bool forward) const {
  if (live_ < 0 || live_ >= kWalkStatements || key_ != key || generation_ != file_.Generation()) return false;
  const int seek = live_ % (kWalkStatements / 2);
  return seek <= 3 && forward == (seek <= 1);
}

}  // namespace recman
