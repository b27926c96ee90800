/*
 * Stores and fetches blocks of bytes as rows keyed by record type, user, item, sequence number and
 * head id. A block that fits in kDefaultRecPieceSize takes one row; a larger one, unless it is a
 * table default, is cut into numbered pieces that are replaced in a transaction and checked when
 * read back. The plain services pick their table by db.zvDefault, while the head services file
 * rows under a described head record. They work on tables shared through the database, so ranges
 * are dropped and unfinished edits cancelled on the way out.
 */
#include "tables/system/default_record_services.h"

#include <algorithm>
#include <cstring>

#include "engine/field_counts.h"
#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/small_bases.h"
#include "tables/system/default_records.h"

namespace zv {

namespace {

// The cast is unchecked, so both descriptors must belong to classes derived from
// _TTableBaseDefRec.
_TTableBaseDefRec& Rows(TzvDefaultDatabase& db, bool zvDef) {
  return static_cast<_TTableBaseDefRec&>(
      db.SharedTable(zvDef ? &k_TTableDefaultRecClass : &k_TTableGEDefaultRecClass));
}

// Takes the same flag as Rows: a head id from one pair of tables means nothing in the other.
_TTableBaseDefRecHead& Heads(TzvDefaultDatabase& db, bool zvDef) {
  return static_cast<_TTableBaseDefRecHead&>(
      db.SharedTable(zvDef ? &k_TTableDefaultRecHeadClass : &k_TTableGEDefaultRecHeadClass));
}

// The rows the plain services work on: the installation's while the database says so.
_TTableBaseDefRec& Rows(TzvDefaultDatabase& db) { return Rows(db, db.zvDefault); }

// Cancels the table's range however the walk over it ends.
class RangeScope {
public:
  explicit RangeScope(TzvTable& table) : fTable(table) {}
  ~RangeScope() {
    // An exception leaving a destructor would end the program, so a failing cancel is swallowed
    // and the error already under way, if there is one, goes on.
    try {
      fTable.CancelRange();
    } catch (...) {
    }
  }
  RangeScope(const RangeScope&) = delete;
  RangeScope& operator=(const RangeScope&) = delete;

private:
  TzvTable& fTable;
};

// Does nothing unless an edit or insert is open, so exit handlers can call it whatever point the
// write had reached.
void CancelPending(TzvTable& t) {
  if (t.State() == dsEdit || t.State() == dsInsert) t.Cancel();
}

// The stored bytes of the current row: as many as its BlobSize says, never more than the field.
std::vector<uint8_t> Content(_TTableBaseDefRec& rows) {
  std::vector<uint8_t> bytes = rows.Obj().TheMemo->ReadBytes();
  const int32_t size = rows.Obj().BlobSize->AsInteger();
  // The clamp keeps resize from growing the buffer or taking a negative length: a BlobSize of -5
  // gives no bytes, and one beyond the field gives the whole field.
  bytes.resize(static_cast<size_t>(std::clamp<int32_t>(size, 0, static_cast<int32_t>(bytes.size()))));
  return bytes;
}

// The row must already be in edit or insert state. A size that is negative or larger than the
// field is refused before any field is changed.
void SetContent(_TTableBaseDefRec& rows, const uint8_t* data, int32_t size) {
  TzvField& memo = *rows.Obj().TheMemo;
  if (size < 0 || size > memo.DataSize())
    throw Exception(Format("Sjálfgefin færsla upp á %d bæti kemst ekki fyrir í %d bætum reits síns",
                           {size, memo.DataSize()}));
  // WriteBytes is given no length, so it gets a buffer as long as the field. The zeros after the
  // content also overwrite what a longer earlier block left there.
  std::vector<uint8_t> bytes(static_cast<size_t>(memo.DataSize()), 0);
  if (size > 0) std::memcpy(bytes.data(), data, static_cast<size_t>(size));
  memo.WriteBytes(bytes.data());
  rows.Obj().BlobSize->SetAsInteger(size);
  rows.Obj().BlobOffset->SetAsInteger(memo.RecOffset());
}

// The values stand in the order of the index: type, user, item, sequence number, head. The public
// services take their arguments in another order.
std::vector<Variant> ExactKey(int32_t recordType, const std::string& userId, int32_t itemId,
                              int32_t sequenceNumber, int32_t defHeadId) {
  return {recordType, userId, itemId, sequenceNumber, defHeadId};
}

// Leaves the table on this index and, when it returns true, on the row found, which the callers
// then read, edit or delete directly.
bool FindExact(_TTableBaseDefRec& rows, int32_t recordType, const std::string& userId,
               int32_t itemId, int32_t sequenceNumber, int32_t defHeadId) {
  rows.SetIndexNumber(_TTableBaseDefRec::kByRecordTypeUserIdItemId);
  return rows.Findkey(ExactKey(recordType, userId, itemId, sequenceNumber, defHeadId));
}

// Used for new rows only; an edited row was found by these same values. Note that userId comes
// last here, not second as in ExactKey.
void SetKeyFields(_TTableBaseDefRec& rows, int32_t recordType, int32_t itemId, int32_t sequenceNumber,
                  int32_t defHeadId, const std::string& userId) {
  rows.Obj().RecordType->SetAsInteger(recordType);
  rows.Obj().ItemId->SetAsInteger(itemId);
  rows.Obj().SequenceNumber->SetAsInteger(sequenceNumber);
  rows.Obj().DefHeadID->SetAsInteger(defHeadId);
  rows.Obj().UserId->SetAsString(userId);
}

// Separates a row or file held by someone else from other failures, because InsertUpdateDefaultRec
// deletes the row after the latter.
bool IsLockStatus(int32_t status) {
  return status == rmstatus::RecordInUse || status == rmstatus::FileInUse ||
         status == rmstatus::DeadLock || status == rmstatus::Conflict;
}

// Inserts the pieces of a block from the first sequence number of its sequence on.
void InsertPieces(_TTableBaseDefRec& rows, int32_t recordType, int32_t itemId, int32_t recordSize,
                  const std::string& userId, const uint8_t* rec, int32_t sequenceNumber,
                  int32_t defHeadId) {
  // For sequence number 0, a block of two and a half pieces becomes rows 1000, 1001 and 1002, the
  // last half filled. Each row carries the size of the whole block in RecordSize and its own
  // length in BlobSize.
  const int32_t first = SequenceNumberMap(sequenceNumber, false);
  for (int32_t p = 0, at = 0; at < recordSize; ++p, at += kDefaultRecPieceSize) {
    rows.Insert();
    SetKeyFields(rows, recordType, itemId, first + p, defHeadId, userId);
    rows.Obj().RecordSize->SetAsInteger(recordSize);
    SetContent(rows, rec + at, std::min(kDefaultRecPieceSize, recordSize - at));
    rows.Post();
  }
}

bool IsAdmin(const std::string& userId) { return StringMin(userId, "admin") == 0; }

}  // namespace

// Gives each sequence number a span of 1000 stored ones: 0 becomes 1000 to 1999, and 1 becomes
// 2000 to 2999. Adding one keeps 0 to 999 for blocks stored in a single row under their own
// number. A span has room for 1000 pieces.
int32_t SequenceNumberMap(int32_t sequenceNumber, bool isHigh) {
  return (sequenceNumber + 1) * 1000 + (isHigh ? 999 : 0);
}

// Table defaults and blocks that fit one piece are edited or inserted as a single row; anything
// larger is deleted and written again in pieces. In the single-row case a failure reaches the
// caller as an exception, not as false.
bool InsertUpdateDefaultRec(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                            int32_t recordSize, const std::string& userId, const void* rec,
                            int32_t sequenceNumber, int32_t defHeadId) {
  _TTableBaseDefRec& rows = Rows(db);
  const auto* bytes = static_cast<const uint8_t*>(rec);
  if (recordType != kDefaultRecTableDefaults && recordSize > kDefaultRecPieceSize) {
    // The old pieces go and the new come in one transaction, so a failure between them never
    // leaves a block cut short.
    RunInTransaction(&db, [&] {
      RangeScope range(rows);
      // Declared after range and so destroyed before it: an open insert is cancelled first, and
      // the range dropped afterwards.
      TzvTableState undo;
      undo.OnExit([&] { CancelPending(rows); });
      rows.SetIndexNumber(_TTableBaseDefRec::kByRecordTypeUserIdItemId);
      // The bounds stop before the head id, the last part of the index, so pieces filed under
      // other heads also turn up in this range.
      rows.SetRange({recordType, userId, itemId, SequenceNumberMap(sequenceNumber, false)},
                    {recordType, userId, itemId, SequenceNumberMap(sequenceNumber, true)});
      rows.First();
      while (!rows.Eof()) {
        // A delete brings the next row under the cursor, so only a row that is kept needs Next;
        // calling it after a delete as well would skip a piece.
        if (rows.Obj().DefHeadID->AsInteger() == defHeadId)
          rows.Delete();
        else
          rows.Next();
      }
      // The inserts should run on the table without a range. The scope object still covers a throw
      // before this point.
      rows.CancelRange();
      InsertPieces(rows, recordType, itemId, recordSize, userId, bytes, sequenceNumber, defHeadId);
      undo.KeepChanges();
    });
    return true;
  }
  const bool existed = FindExact(rows, recordType, userId, itemId, sequenceNumber, defHeadId);
  try {
    if (existed) {
      rows.Edit();
    } else {
      rows.Insert();
      SetKeyFields(rows, recordType, itemId, sequenceNumber, defHeadId, userId);
    }
    rows.Obj().RecordSize->SetAsInteger(recordSize);
    SetContent(rows, bytes, recordSize);
    rows.Post();
  } catch (const EzvDatabaseError& e) {
    // The open edit has to be closed before FindExact moves the same table. The row is searched
    // for again so that the delete does not depend on where the failure left the cursor.
    CancelPending(rows);
    // A row another user holds is theirs to finish; any other failure leaves a row that can
    // no longer be trusted.
    if (existed && !IsLockStatus(e.ErrorNumber) &&
        FindExact(rows, recordType, userId, itemId, sequenceNumber, defHeadId))
      rows.Delete();
    throw;
  } catch (...) {
    // Errors that are not database errors, such as SetContent refusing the size, leave the stored
    // row as it was.
    CancelPending(rows);
    throw;
  }
  return true;
}

// Returns true only when a block of acceptable size was copied to rec. After a miss the buffer is
// zeroed for view layouts and for blocks in pieces, but a single-row miss leaves it untouched.
bool GetDefaultRec(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId, int32_t recordSize,
                   const std::string& userId, void* rec, int32_t sequenceNumber, int32_t defHeadId) {
  auto* out = static_cast<uint8_t*>(rec);
  auto readExact = [&](_TTableBaseDefRec& rows, const std::string& user) {
    if (!FindExact(rows, recordType, user, itemId, sequenceNumber, defHeadId)) return false;
    std::vector<uint8_t> content = Content(rows);
    if (static_cast<int32_t>(content.size()) != recordSize) return false;
    std::memcpy(out, content.data(), content.size());
    return true;
  };
  // View layouts ignore db.zvDefault. A named user's own layout is tried first; the
  // installation's, stored under an empty user, is a fallback for an empty user or admin only.
  // Other users get zeros and false.
  if (recordType == kDefaultRecViewLayout) {
    if (!userId.empty() && readExact(Rows(db, false), userId)) return true;
    if (userId.empty() || IsAdmin(userId)) {
      if (readExact(Rows(db, true), std::string())) return true;
    }
    std::memset(out, 0, static_cast<size_t>(recordSize));
    return false;
  }
  _TTableBaseDefRec& rows = Rows(db);
  if (recordType != kDefaultRecTableDefaults && recordSize > kDefaultRecPieceSize) {
    std::memset(out, 0, static_cast<size_t>(recordSize));
    RangeScope range(rows);
    rows.SetIndexNumber(_TTableBaseDefRec::kByRecordTypeUserIdItemId);
    rows.SetRange({recordType, userId, itemId, SequenceNumberMap(sequenceNumber, false)},
                  {recordType, userId, itemId, SequenceNumberMap(sequenceNumber, true)});
    int32_t filled = 0;
    // With sequence number 0 the pieces must come as 1000, 1001, 1002 and so on; 1000 followed by
    // 1002 fails the check.
    int32_t expected = SequenceNumberMap(sequenceNumber, false);
    bool whole = true;
    for (rows.First(); whole && !rows.Eof(); rows.Next()) {
      // The range does not fix the head id, so rows of other heads are passed over without
      // advancing the expected number.
      if (rows.Obj().DefHeadID->AsInteger() != defHeadId) continue;
      std::vector<uint8_t> content = Content(rows);
      // A piece of another block, out of its place, or past the end: the block is not whole.
      whole = rows.Obj().RecordSize->AsInteger() == recordSize &&
              rows.Obj().SequenceNumber->AsInteger() == expected++ &&
              filled + static_cast<int32_t>(content.size()) <= recordSize;
      if (!whole) break;
      std::memcpy(out + filled, content.data(), content.size());
      filled += static_cast<int32_t>(content.size());
    }
    // A missing last piece breaks no check in the loop; only the total shows it.
    if (whole && filled == recordSize) return true;
    // No part of a block that is not whole reaches the caller.
    std::memset(out, 0, static_cast<size_t>(recordSize));
    return false;
  }
  if (!FindExact(rows, recordType, userId, itemId, sequenceNumber, defHeadId)) return false;
  const int32_t stored = rows.Obj().RecordSize->AsInteger();
  std::vector<uint8_t> content = Content(rows);
  const bool whole = static_cast<int32_t>(content.size()) == stored;
  // A table default may be shorter than the caller's record: 100 stored bytes fill the start of a
  // 120-byte record, and the last 20 stay zero. Other types must match exactly. In both cases the
  // row must hold as many bytes as its RecordSize says.
  if (recordType == kDefaultRecTableDefaults ? whole && stored <= recordSize
                                             : whole && stored == recordSize) {
    std::memset(out, 0, static_cast<size_t>(recordSize));
    std::memcpy(out, content.data(), content.size());
    return true;
  }
  // A block of another layout than the caller's: the record structure has changed since.
  rows.Delete();
  return false;
}

// Reads the key that DefaultRecord writes: the table id as item, an empty user, and zero for
// sequence number and head.
bool InitRecord(TzvDefaultDatabase& db, int32_t itemId, int32_t recordSize, void* rec) {
  return GetDefaultRec(db, kDefaultRecTableDefaults, itemId, recordSize, std::string(), rec, 0, 0);
}

// Looks for a single row first and then for the first piece of a larger block, so 0 is tried as 0
// and then as 1000. It proves only that a row exists; GetDefaultRec can still reject its size or
// find pieces missing.
bool HasDefaultRec(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                   const std::string& userId, int32_t sequenceNumber, int32_t defHeadId) {
  _TTableBaseDefRec& rows = Rows(db);
  return FindExact(rows, recordType, userId, itemId, sequenceNumber, defHeadId) ||
         FindExact(rows, recordType, userId, itemId, SequenceNumberMap(sequenceNumber, false),
                   defHeadId);
}

// Returns true even when no row had this key.
bool DeleteDefaultRec(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                      const std::string& userId, int32_t sequenceNumber, int32_t defHeadId) {
  _TTableBaseDefRec& rows = Rows(db);
  RangeScope range(rows);
  rows.SetIndexNumber(_TTableBaseDefRec::kByRecordTypeUserIdItemId);
  const std::vector<Variant> key = ExactKey(recordType, userId, itemId, sequenceNumber, defHeadId);
  rows.SetRange(key, key);
  // There is no Next because each delete moves the following row under the cursor, until the range
  // is empty.
  for (rows.First(); !rows.Eof();) rows.Delete();
  return true;
}

// Action 0 saves the table's current record as its default, 1 deletes the default, and 2 only
// reports on it. The result stays 0 except for action 2 with a default present: then it is 1 if
// the first eight bytes equal those of the current record, else 2.
void DefaultRecord(TzvDefaultDatabase& db, TzvTable& table, int32_t action, int32_t& result) {
  result = 0;
  if (!table.UseDefaultRec || table.TableID() == 0) return;
  _TTableBaseDefRec& rows = Rows(db);
  const int32_t tableId = table.TableID();
  const int32_t size = table.RecordSize();
  const auto* current = reinterpret_cast<const uint8_t*>(table.ActiveBuffer());
  // The search leaves rows on the default's row, which Edit, Delete and Content below rely on.
  const bool found = FindExact(rows, kDefaultRecTableDefaults, std::string(), tableId, 0, 0);
  TzvTableState undo;
  undo.OnExit([&] { CancelPending(rows); });
  switch (action) {
    case 0:
      if (found) {
        rows.Edit();
      } else {
        rows.Insert();
        SetKeyFields(rows, kDefaultRecTableDefaults, tableId, 0, 0, std::string());
      }
      rows.Obj().RecordSize->SetAsInteger(size);
      SetContent(rows, current, size);
      rows.Post();
      break;
    case 1:
      if (found) rows.Delete();
      break;
    case 2:
      if (found) {
        result = 2;
        std::vector<uint8_t> stored = Content(rows);
        // Both sides need at least eight bytes for the comparison, so a stored default of six
        // bytes leaves the result at 2.
        if (stored.size() >= 8 && size >= 8 && std::memcmp(stored.data(), current, 8) == 0)
          result = 1;
      }
      break;
    default:
      break;
  }
  undo.KeepChanges();
}

namespace {

// The default record's head of an item, type, user and description: found, else made. Two users
// saving one default record at once take turns under a lock of its item, type and description,
// and the second finds the first's head (before, both made one). The lock is held until the
// caller's transaction ends, so the rows written under the head take turns too.
int32_t FoundOrMadeDefaultRecHead(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                                  const std::string& userId, const std::string& wanted) {
  _TTableBaseDefRecHead& heads = Heads(db, false);
  int32_t headId = 0;
  TzvTableState undo;
  undo.OnExit([&] { CancelPending(heads); });
  // The lock text for item 120, type 3 and description Prices is 120/3/PRICES, so spellings that
  // differ only in case wait for each other. The user is not part of it, since a head without an
  // owner matches every user.
  FindOrMakeUnderKeyLock(
      heads, std::to_string(itemId) + "/" + std::to_string(recordType) + "/" + ISLUppercaseString(wanted),
      [&] {
        RangeScope range(heads);
        heads.SetIndexNumber(_TTableBaseDefRecHead::kByItemIdRecordTypeDescription);
        // The bounds fix item and type only; the description is compared row by row below, after
        // _BOff_ has been applied to it.
        heads.SetRange({itemId, recordType}, {itemId, recordType});
        for (heads.First(); !heads.Eof(); heads.Next()) {
          const std::string owner = heads.Obj().UserId->AsString();
          // A head without an owner suits any user, while one owned by somebody else is passed
          // over even if its description matches.
          if (!owner.empty() && StringMin(owner, userId) != 0) continue;
          if (StringMin(_BOff_(heads.Obj().Description->AsString()), wanted) == 0) {
            headId = heads.Obj().RecordId->AsInteger();
            return true;
          }
        }
        return false;
      },
      [&] {
        heads.Insert();
        heads.Obj().RecordType->SetAsInteger(recordType);
        heads.Obj().ItemId->SetAsInteger(itemId);
        heads.Obj().UserId->SetAsString(userId);
        heads.Obj().Description->SetAsString(wanted);
        heads.Post();
        // RecordId is not set here, so it is read back only after Post has stored the row.
        headId = heads.Obj().RecordId->AsInteger();
      });
  undo.KeepChanges();
  return headId;
}

// Must run inside the caller's transaction, because the lock on the head lasts until that ends. It
// works on the tables for zvDef false, whatever db.zvDefault says.
bool InsertUpdateDefaultRecHeadHeld(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                                    int32_t recordSize, const std::string& userId,
                                    const std::string& description, const void* rec,
                                    int32_t sequenceNumber) {
  const int32_t headId = FoundOrMadeDefaultRecHead(db, recordType, itemId, userId, _BOff_(description));
  _TTableBaseDefRec& rows = Rows(db, false);
  const auto* bytes = static_cast<const uint8_t*>(rec);
  if (recordSize <= kDefaultRecPieceSize) {
    // The Findkey below passes head id and sequence number, which only fit this index, so it is
    // selected before the search runs.
    rows.SetIndexNumber(_TTableBaseDefRec::kByDefHeadIDSequenceNumber);
    TzvTableState giveBack;
    giveBack.OnExit([&] { CancelPending(rows); });
    // Shared by both branches, which must first put the row in edit or insert state. It counts the
    // save in UpdateCounter and posts the row.
    auto write = [&] {
      rows.Obj().RecordSize->SetAsInteger(recordSize);
      AddToCount(*rows.Obj().UpdateCounter, 1);
      SetContent(rows, bytes, recordSize);
      rows.Post();
    };
    FindOrMakeUnderKeyLock(
        rows, std::to_string(headId) + "/" + std::to_string(sequenceNumber),
        [&] {
          if (!rows.Findkey({headId, sequenceNumber})) return false;
          rows.Edit();
          write();
          return true;
        },
        [&] {
          rows.Insert();
          // The row is reached through its head, which carries the owner, so the user field stays
          // empty.
          SetKeyFields(rows, recordType, itemId, sequenceNumber, headId, std::string());
          write();
        });
    giveBack.KeepChanges();
    return true;
  }
  RunInTransaction(&db, [&] {
    RangeScope range(rows);
    TzvTableState putBack;
    putBack.OnExit([&] { CancelPending(rows); });
    rows.SetIndexNumber(_TTableBaseDefRec::kByDefHeadIDSequenceNumber);
    // The head id leads this index, so the range holds only this head's pieces and each can be
    // deleted without a check. For sequence number 0 that is 1000 to 1999; the head's other blocks
    // lie outside.
    rows.SetRange({headId, SequenceNumberMap(sequenceNumber, false)},
                  {headId, SequenceNumberMap(sequenceNumber, true)});
    for (rows.First(); !rows.Eof();) rows.Delete();
    rows.CancelRange();
    InsertPieces(rows, recordType, itemId, recordSize, userId, bytes, sequenceNumber, headId);
    putBack.KeepChanges();
  });
  return true;
}

}  // namespace

// Opens the transaction before the head is looked up, so a newly made head and its rows are stored
// together or not at all.
bool InsertUpdateDefaultRecHead(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                                int32_t recordSize, const std::string& userId,
                                const std::string& description, const void* rec,
                                int32_t sequenceNumber) {
  bool done = false;
  RunInTransaction(&db, [&] {
    done = InsertUpdateDefaultRecHeadHeld(db, recordType, itemId, recordSize, userId, description, rec,
                                          sequenceNumber);
  });
  return done;
}

// Joins the rows under the head, in sequence order, into one block. When the head has no rows it
// returns false and leaves rec as it was.
bool GetDefaultRecFromHead(TzvDefaultDatabase& db, std::vector<uint8_t>& rec, int32_t headId,
                           bool zvDef) {
  _TTableBaseDefRec& rows = Rows(db, zvDef);
  RangeScope range(rows);
  rows.SetIndexNumber(_TTableBaseDefRec::kByDefHeadIDSequenceNumber);
  rows.SetRange({headId}, {headId});
  rows.First();
  if (rows.Eof()) return false;
  // A negative stored size counts as zero; cast to size_t it would ask for an enormous buffer.
  const int32_t size = std::max<int32_t>(rows.Obj().RecordSize->AsInteger(), 0);
  rec.assign(static_cast<size_t>(size), 0);
  size_t filled = 0;
  for (; !rows.Eof(); rows.Next()) {
    std::vector<uint8_t> content = Content(rows);
    // Never copies past the size taken from the first row: with a size of 100 and two pieces of 60
    // bytes, the second gives 40. If the pieces fall short, the rest stays zero.
    const size_t n = std::min(content.size(), rec.size() - filled);
    std::memcpy(rec.data() + filled, content.data(), n);
    filled += n;
  }
  return true;
}

// An empty result can mean either a missing head or a head with an empty description.
std::string GetDefaultRecHeadDescription(TzvDefaultDatabase& db, int32_t recordId, bool zvDef) {
  _TTableBaseDefRecHead& heads = Heads(db, zvDef);
  heads.SetIndexNumber(_TTableBaseDefRecHead::kByRecordId);
  return heads.Findkey({recordId}) ? heads.Obj().Description->AsString() : std::string();
}

// recordId is the id of the head. The first row is enough, since every piece carries the size of
// the whole block; a head without rows gives 0.
int32_t GetDefaultRecSize(TzvDefaultDatabase& db, int32_t recordId, bool zvDef) {
  _TTableBaseDefRec& rows = Rows(db, zvDef);
  RangeScope range(rows);
  rows.SetIndexNumber(_TTableBaseDefRec::kByDefHeadIDSequenceNumber);
  rows.SetRange({recordId}, {recordId});
  rows.First();
  return rows.Eof() ? 0 : rows.Obj().RecordSize->AsInteger();
}

// Returns false if there is no such head. Other failures are thrown again after any open edit of
// the head is cancelled.
bool DeleteDefaultRecHead(TzvDefaultDatabase& db, int32_t recordId, bool zvDef) {
  _TTableBaseDefRecHead& heads = Heads(db, zvDef);
  heads.SetIndexNumber(_TTableBaseDefRecHead::kByRecordId);
  try {
    if (!heads.Findkey({recordId})) return false;
    _TTableBaseDefRec& rows = Rows(db, zvDef);
    RunInTransaction(&db, [&] {
      RangeScope range(rows);
      rows.SetIndexNumber(_TTableBaseDefRec::kByDefHeadIDSequenceNumber);
      rows.SetRange({recordId}, {recordId});
      for (rows.First(); !rows.Eof();) rows.Delete();
    });
    // The head goes last, so if this delete fails it can still be found and the call repeated. It
    // is still the current row, because the rows were deleted through another table.
    heads.Delete();
  } catch (...) {
    CancelPending(heads);
    throw;
  }
  return true;
}

// Gives 0 for any other record type as well as for a missing row, so 0 does not tell the two
// apart.
int32_t GetMemStringSize(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                         const std::string& userId, int32_t sequenceNumber, int32_t defHeadId) {
  if (recordType != kDefaultRecMemStringSize) return 0;
  _TTableBaseDefRec& rows = Rows(db);
  return FindExact(rows, recordType, userId, itemId, sequenceNumber, defHeadId)
             ? rows.Obj().RecordSize->AsInteger()
             : 0;
}

// Stores a size alone, in RecordSize; the content fields are not set, so an existing row keeps its
// bytes. For table defaults it returns true without writing.
bool InsertUpdateMemStringSize(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                               int32_t recordSize, const std::string& userId,
                               int32_t sequenceNumber, int32_t defHeadId) {
  if (recordType == kDefaultRecTableDefaults) return true;
  _TTableBaseDefRec& rows = Rows(db);
  TzvTableState undo;
  undo.OnExit([&] { CancelPending(rows); });
  if (FindExact(rows, recordType, userId, itemId, sequenceNumber, defHeadId)) {
    rows.Edit();
  } else {
    rows.Insert();
    SetKeyFields(rows, recordType, itemId, sequenceNumber, defHeadId, userId);
  }
  rows.Obj().RecordSize->SetAsInteger(recordSize);
  rows.Post();
  undo.KeepChanges();
  return true;
}

}  // namespace zv
