// The walks through a record file's keys: one prepared statement per direction and key kind,
// stepped while the handle keeps moving the same way.
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "recman/record_file.h"
#include "recman/record_file_sql.h"

namespace recman {
namespace {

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
// file) comes out as a row without data, which the walk answers as damage. In the first form the
// filter is handed each row's position too, so that the last row it met can be read again by it
// after the walk ended; the second, for a walk whose read snapshot outlives it, hands the data
// alone (reading a row's position costs a filtered walk a sixth of its work): such a walk that
// ran to the key's end met the key's last row last, which is read again as such
// (KeyCursor::ReadLastMet).
constexpr const char* kFilteredSql[kFilteredStatements] = {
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
    "SELECT position, data FROM records WHERE entry > ?1 AND entry < ?2 "
    "AND recman_pass(data) ORDER BY entry",
    "SELECT position, data FROM records WHERE entry < ?1 "
    "AND recman_pass(data) ORDER BY entry DESC",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry > ?1 AND e.entry < ?2 AND recman_pass(r.data) "
    "ORDER BY e.entry",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry < ?1 AND e.entry > ?2 AND recman_pass(r.data) "
    "ORDER BY e.entry DESC",
};
// The statements of the second form follow those of the first.
constexpr int kFilteredForm = kFilteredStatements / 2;
const char* const kOpenFilteredSql[2] = {
    "SELECT position, data FROM records WHERE entry > ?1 AND recman_pass(position, data) ORDER BY entry",
    "SELECT position, data FROM records WHERE entry > ?1 AND recman_pass(data) ORDER BY entry",
};

// The walks on the other keys without the far bound of the key's range, by kind (KeyCursor::
// kKinds; null where the kind has no far bound): forward on the file's last key, backward on key 1,
// where no other key's entries lie beyond. The bound cost a comparison of every entry met.
constexpr int kKindCount = kWalkStatements + kFilteredStatements;
constexpr const char* kFarOpenSql[kKindCount] = {
    nullptr, nullptr, nullptr, nullptr, nullptr,
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry >= ?1 ORDER BY e.entry",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry > ?1 ORDER BY e.entry",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry <= ?1 ORDER BY e.entry DESC",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry < ?1 ORDER BY e.entry DESC",
    nullptr, nullptr, nullptr,
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry > ?1 AND recman_pass(r.position, r.data) ORDER BY e.entry",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry < ?1 AND recman_pass(r.position, r.data) ORDER BY e.entry DESC",
    nullptr, nullptr,
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry > ?1 AND recman_pass(r.data) ORDER BY e.entry",
    "SELECT r.position, r.data FROM key_entries e LEFT JOIN records r "
    "ON r.entry = e.record WHERE e.entry < ?1 AND recman_pass(r.data) ORDER BY e.entry DESC",
};

int FilteredStatement(int key, Seek seek) { return (key == 0 ? 0 : 2) + (seek == Seek::kGreater ? 0 : 1); }

// Copies a row's bytes into a string that usually holds as many already.
void CopyRow(std::string& to, const void* data, size_t size) {
  if (to.size() != size) to.resize(size);
  if (size) std::memcpy(to.data(), data, size);
}

}  // namespace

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
  liveSlot_ = -1;
  pending_ = false;
  afterOwnWrite_ = false;
}

bool KeyCursor::StandsOn(uint32_t position) const {
  return rowPosition_ == position && (LiveFor(key_, true) || LiveFor(key_, false));
}

void KeyCursor::GoOnAfterOwnWrite() {
  generation_ = file_.Generation();
  // The count of a walk from the key's start holds only over one unchanged snapshot.
  pending_ = false;
  counting_ = false;
  afterOwnWrite_ = true;
}

void KeyCursor::LookAfterOwnWrite() {
  afterOwnWrite_ = false;
  file_.EndStaleSnapshot();
}

sqlite3_stmt* KeyCursor::LiveStatement() const { return slots_[liveSlot_]->get(); }

bool KeyCursor::LiveFilteredFor(int key, bool forward) const {
  if (live_ < kWalkStatements || key_ != key || generation_ != file_.Generation()) return false;
  return forward == ((live_ - kWalkStatements) % 2 == 0);
}

void KeyCursor::PassRow(sqlite3_context* context, int count, sqlite3_value** values) {
  // Calls into a file are serialised: the one statement stepping is the filtering cursor's.
  KeyCursor* cursor = static_cast<RecordFile*>(sqlite3_user_data(context))->filtering_;
  if (cursor == nullptr) {
    sqlite3_result_int(context, 1);
    return;
  }
  ++cursor->examined_;
  // (position, data) or (data): the form of the walk's statement.
  if (count == 2) cursor->metPosition_ = static_cast<uint32_t>(sqlite3_value_int64(values[0]));
  const auto* data = static_cast<const uint8_t*>(sqlite3_value_blob(values[count - 1]));
  const auto size = static_cast<size_t>(sqlite3_value_bytes(values[count - 1]));
  // A damaged row comes out, so that the walk answers it as damage.
  const bool pass = data == nullptr || cursor->file_.CheckLength(size) != 0 || cursor->filter_ == nullptr ||
                    cursor->filter_->Pass(data, size);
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

const char* KeyCursor::WalkSql(int slot) const {
  static_assert(kKinds == kKindCount);
  const int i = slot % kKinds;
  if (slot >= kKinds) return kFarOpenSql[i];
  const bool open = file_.EveryRecordOnKey0();
  if (i < kWalkStatements) return open && i < 2 ? kOpenWalkSql[i] : kWalkSql[i];
  const int j = i - kWalkStatements;
  return open && j % kFilteredForm == 0 ? kOpenFilteredSql[j / kFilteredForm] : kFilteredSql[j];
}

sqlite3_stmt* KeyCursor::Prepared(int i) {
  std::unique_ptr<Statement>& slot = slots_[i];
  const char* sql = WalkSql(i);
  // The SQL changes only with the file's description, which stops every walk first.
  if (!slot || prepared_[i] != sql) {
    if (liveSlot_ == i) Stop();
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

bool KeyCursor::FarSideOpen(int key, Seek seek) const {
  if (key == 0 || seek == Seek::kEqual) return false;
  // Below key 1 lies no key's entry.
  if (seek >= Seek::kLessOrEqual) return key == 1;
  // Beyond the last key lies none either, while the file's description is the one of the walk's
  // snapshot: a key another process added meanwhile would lie there.
  return key + 1 == static_cast<int>(file_.Spec().keys.size()) && file_.SpecOfSnapshot();
}

int16_t KeyCursor::Start(int key, Seek seek, std::string_view entry, KeyRow& row) {
  return Begin(WalkStatement(key, seek), key, seek, entry, row);
}

int16_t KeyCursor::StartFiltered(int key, Seek seek, std::string_view entry, RowFilter& filter, KeyRow& row) {
  filter_ = &filter;
  return Begin(kWalkStatements + FilteredStatement(key, seek), key, seek, entry, row);
}

int16_t KeyCursor::ReadLastMet(int key, bool forward, uint32_t& position, std::string& image) {
  if (metPosition_ != 0) {
    position = metPosition_;
    return file_.Read(position, image);
  }
  // The walk's snapshot is still open: the key's last row in the walk's direction reads as the
  // walk met it. Entries of a key are at most its length and a position: a longer run of 0xFF
  // lies above every one.
  const std::string edge = forward ? std::string(file_.Spec().keys[static_cast<size_t>(key)].Length() + 5, '\xFF')
                                   : std::string();
  KeyRow row;
  const int16_t st = Start(key, forward ? Seek::kLess : Seek::kGreaterOrEqual, edge, row);
  if (st == 0) {
    position = row.position;
    CopyRow(image, row.data, row.size);
  }
  Stop();
  return st;
}

int16_t KeyCursor::Begin(int statement, int key, Seek seek, std::string_view entry, KeyRow& row) {
  // A walk started again after its current row goes on from there.
  if (pending_ && live_ >= 0 && key == 0 && seek == Seek::kGreater) BeginCount();
  Stop();
  file_.KeepSnapshot();
  // A filtered walk begun in a kept snapshot (or on a private file) ends before its snapshot
  // does: its filter is handed the rows' data alone.
  if (statement >= kWalkStatements && statement < kWalkStatements + kFilteredForm &&
      (file_.SnapshotKept() || file_.private_))
    statement += kFilteredForm;
  const int slot = statement + (FarSideOpen(key, seek) ? kKinds : 0);
  if (Prepared(slot) == nullptr) return kStatusIoError;
  metPosition_ = 0;
  live_ = statement;
  liveSlot_ = slot;
  sqlite3_stmt* s = LiveStatement();
  // The bound entry lives in the cursor for as long as the walk does: SQLite then uses it in
  // place instead of copying it on every seek.
  StoredEntry(key, entry, bound_);
  sqlite3_bind_blob(s, 1, bound_.data(), static_cast<int>(bound_.size()), SQLITE_STATIC);
  if (bounded_[slot]) BindKeyByte(s, 2, seek <= Seek::kGreater ? key + 1 : key);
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
// mean a damaged file (a lost page or row), never a shorter table. So do entries of the other keys
// that those records do not account for: a record lost with its entries left is met only by a
// walk on another key, and a record missing from a key leaves that key's walks short.
int16_t KeyCursor::EndOfCount() const {
  if (counted_ < expected_) return kStatusIoError;
  const int16_t st = file_.CheckKeyEntries(expected_, version_);
  return st ? st : int16_t(kStatusEndOfFile);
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

}  // namespace recman
