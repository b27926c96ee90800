// TzvTable: serving the dataset base's record requests from the read buffer and refilling it from
// the record manager, First and Last, bookmarks, finding a lost record again, record counts and
// approximate record numbers.
#include <cmath>
#include <cstring>

#include "engine/block_currency.h"
#include "engine/damaged_record.h"
#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/field_support.h"
#include "engine/record_file_status.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/format.h"
#include "foundation/message_boxes.h"
#include "vocabulary/status_texts.h"

namespace zv {

namespace {

// Round half to even, as the record-number arithmetic is defined.
int RoundEven(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace

// A bookmark of any size but 4 bytes gives 0, which InternalGotoBookmark and BookmarkValid take as
// no record.
int32_t TBookmarkTozvBookmark(const TBookmark& bookmark) {
  if (bookmark.size() != 4) return 0;
  int32_t v;
  std::memcpy(&v, bookmark.data(), 4);
  return v;
}

TBookmark zvBookmarkToTBookmark(TzvTableBookmark bookmark) {
  return TBookmark(bookmark.RecByteArray, bookmark.RecByteArray + 4);
}

// The string carries the position's four raw bytes, and some may be zero: compare and copy it by
// its length, not as text that ends at a zero.
std::string BookmarkToString(const TBookmark& bookmark) {
  if (bookmark.size() != 4) return {};
  return std::string(reinterpret_cast<const char*>(bookmark.data()), 4);
}

// ---- start and end

void TzvTable::AssignRangeValuesToKey(bool start) {
  // Range field i feeds key field i, by place and not by name. Key fields past the range's last
  // one get the lowest value for a start and the highest for an end. With a key of three fields
  // and an active range of the one value 7, the start key is 7, min, min and the end key is 7,
  // max, max, so the two enclose the records under 7. An inactive range fills the whole key with
  // the lowest or highest values.
  bool active = start ? fRangeStartActive : fRangeEndActive;
  TzvFieldList& range = start ? fRangeStartList : fRangeEndList;
  for (int i = 0; i < fSetKeyList.Count(); ++i) {
    TzvField* key = fSetKeyList.Fields(i);
    if (active && i < range.Count()) {
      std::vector<uint8_t> b = range.Fields(i)->ReadBytes();
      key->WriteBytes(b.data());
    } else if (start) {
      AssignMinValues(*key);
    } else {
      AssignMaxValues(*key);
    }
  }
  SetKey();
}

// Reads no record: it drops the buffers and sets the start key. _myInternalFirst must follow to
// fetch records, as it does in GetRecord and BookmarkList. Clearing fGeModeNext keeps an end met
// earlier from being answered again.
void TzvTable::InternalFirst() {
  fFirstRead = false;
  ClearReadBuffers();
  AssignRangeValuesToKey(true);
  fGeModeNext = false;
}

void TzvTable::InternalLast() {
  fFirstRead = false;
  ClearReadBuffers();
  AssignRangeValuesToKey(false);
  fGeModePrior = false;
}

// Finds the first record at or after the start key and then, where extended operations serve,
// reads the first batch from there; `single` stops at the one whole record. During the table's own
// delete the plain read is a Get Next, so the walk goes on from the deleted record's place and not
// from the key. End of file is no error: fBufCount stays 0, and GetRecord turns that into grEOF.
void TzvTable::_myInternalFirst(bool single) {
  fBufCount = 0;
  if (fDeleting && BlockCurrencyPosition(fHandle) == 0 && !single && UsingExtOperation()) {
    // After the table's own delete the record manager stands where the record was, on no record:
    // the batch read from there meets the record after it under the range's and filters' terms,
    // as a Get Next would. A Get Next first would read that record, and the batch again.
    fFirstdbStatus = RetMakeExtPervasiveCall(true, rmop::GetNextExtended, false);
  } else {
    uint16_t length = static_cast<uint16_t>(fReadRecordBufferSize);
    uint16_t op = fDeleting ? rmop::GetNext : rmop::GetGreaterOrEqual;
    int16_t status = CallPervasive(op, fHandle, fReadRecordBuffer.data(), length, fKeyBuffer, fIndexNumber);
    fFirstdbStatus = status;
    // Must come before the general status test, which would refuse the same status in its own
    // words and lose the position of the damaged record.
    RaiseIfDamagedRecordNamed(status, static_cast<uint16_t>(fReadRecordBufferSize), length, fReadRecordBuffer.data(),
                              fRecFixedSize, fTableName);
    if (status != 0 && status != rmstatus::EndOfFile)
      RefuseInRegister(RegisterName(), "Get first error %d in table \"%s\"", {status, DirTableName()}, status);
    if (status == 0) {
      fBufCount = 1;
      fMemoSize = length - fRecFixedSize;
      if (single) {
        fRecordInReadBuffer = true;
      } else if (UsingExtOperation()) {
        // The record found by key only places the record manager. The batch starts at that same
        // record and takes over the read buffer, so the record is not delivered twice.
        fFirstdbStatus = RetMakeExtPervasiveCall(true, rmop::GetNextExtended, false);
      } else {
        fRecordInReadBuffer = true;
      }
    }
  }
  fDirectionOfBuffer = 0;
  // The first batch met the end of the range. With no filter at work that batch is the whole
  // result, and OptimizeLimitReached records it: _myInternalNext and _myInternalPrior then answer
  // empty without calling the record manager. Under a filter the status is left as it is and
  // further reads go ahead.
  if ((fFirstdbStatus == rmstatus::EndOfFile || fFirstdbStatus == rmstatus::RejectCountReached) &&
      fRangeALike) {
    if ((fFiltered && fFilterList.Count() > 0) || fSystemFiltered) return;
    fFirstdbStatus = rmstatus::OptimizeLimitReached;
  }
  GetRightPosForSeqnumberIndex();
}

void TzvTable::_myInternalLast(bool single) {
  // During a delete nothing is read and fBufCount stays as it was; when that is 0, GetRecord
  // answers grBOF.
  if (fDeleting) return;
  fBufCount = 0;
  uint16_t length = static_cast<uint16_t>(fReadRecordBufferSize);
  int16_t status = CallPervasive(rmop::GetLessOrEqual, fHandle, fReadRecordBuffer.data(), length,
                                 fKeyBuffer, fIndexNumber);
  fLastdbStatus = status;
  RaiseIfDamagedRecordNamed(status, static_cast<uint16_t>(fReadRecordBufferSize), length, fReadRecordBuffer.data(),
                            fRecFixedSize, fTableName);
  if (status != 0 && status != rmstatus::EndOfFile)
    RefuseInRegister(RegisterName(), "Get last error %d in table \"%s\"", {status, DirTableName()}, status);
  if (status == 0) {
    fBufCount = 1;
    fMemoSize = length - fRecFixedSize;
    if (single) {
      fRecordInReadBuffer = true;
    } else if (UsingExtOperation()) {
      fLastdbStatus = RetMakeExtPervasiveCall(true, rmop::GetPreviousExtended, false);
    } else {
      fRecordInReadBuffer = true;
    }
  }
  // A batch read backwards holds its records in reverse: slot 0 is the one nearest the end of the
  // table. This flag tells MakeRecBuffer and _myInternalBookmark to count slots from the other
  // side.
  fDirectionOfBuffer = 1;
  if ((fLastdbStatus == rmstatus::EndOfFile || fLastdbStatus == rmstatus::RejectCountReached) &&
      fRangeALike && ((fFiltered && fFilterList.Count() > 0) || fSystemFiltered))
    return;
  GetRightPosForSeqnumberIndex();
}

void TzvTable::CheckDirection(bool forward) {
  // After a batch the record manager stands at the far end of it, not on the record the walk is
  // at. Say ten records were read forwards and the walk turns back at index 0: a Get Previous from
  // the tenth would hand out records of the same batch again. So the manager is first put back on
  // the current record. A record read singly needs no such step, and a walk that keeps its
  // direction goes on from the far end.
  if (fBufCount > 0 && !fRecordInReadBuffer &&
      ((forward && fDirectionOfBuffer == 1) || (!forward && fDirectionOfBuffer == 0))) {
    try {
      TzvTableBookmark b{};
      b.RecPtr = _myInternalBookmark();
      InternalGotoBookmark(b.RecByteArray);
    } catch (std::exception&) {
      // The record may be gone; the read continues from wherever the manager stands.
    }
  }
}

void TzvTable::_myInternalNext() {
  // The first batch held the whole range, so there is nothing to fetch.
  if (fFirstdbStatus == rmstatus::OptimizeLimitReached) {
    fBufCount = 0;
    return;
  }
  CheckDirection(true);
  // Cleared only after CheckDirection, which needs the old count to know there is a batch and to
  // find the current record's position in it.
  fBufCount = 0;
  // Asked once per refill, so a long walk can be broken off between batches; steps inside a batch
  // do not ask.
  if (fDatabase && fDatabase->DoTerminate()) Abort();
  if (UsingExtOperation()) {
    RetMakeExtPervasiveCall(false, rmop::GetNextExtended, false);
  } else {
    uint16_t length = static_cast<uint16_t>(fReadRecordBufferSize);
    int16_t status = CallPervasive(rmop::GetNext, fHandle, fReadRecordBuffer.data(), length,
                                   fKeyBuffer, fIndexNumber);
    RaiseIfDamagedRecordNamed(status, static_cast<uint16_t>(fReadRecordBufferSize), length, fReadRecordBuffer.data(),
                              fRecFixedSize, fTableName);
    if (status != 0 && status != rmstatus::EndOfFile)
      RefuseInRegister(RegisterName(), "Get next error %d in table \"%s\"", {status, DirTableName()}, status);
    if (status == 0) {
      fBufCount = 1;
      fMemoSize = length - fRecFixedSize;
      fRecordInReadBuffer = true;
    }
  }
  fDirectionOfBuffer = 0;
}

void TzvTable::_myInternalPrior() {
  if (fFirstdbStatus == rmstatus::OptimizeLimitReached) {
    fBufCount = 0;
    return;
  }
  CheckDirection(false);
  fBufCount = 0;
  if (UsingExtOperation()) {
    RetMakeExtPervasiveCall(false, rmop::GetPreviousExtended, false);
  } else {
    uint16_t length = static_cast<uint16_t>(fReadRecordBufferSize);
    int16_t status = CallPervasive(rmop::GetPrevious, fHandle, fReadRecordBuffer.data(), length,
                                   fKeyBuffer, fIndexNumber);
    RaiseIfDamagedRecordNamed(status, static_cast<uint16_t>(fReadRecordBufferSize), length, fReadRecordBuffer.data(),
                              fRecFixedSize, fTableName);
    if (status != 0 && status != rmstatus::EndOfFile)
      RefuseInRegister(RegisterName(), "Get prior error %d in table \"%s\"", {status, DirTableName()}, status);
    if (status == 0) {
      fBufCount = 1;
      fMemoSize = length - fRecFixedSize;
      fRecordInReadBuffer = true;
    }
  }
  // An empty read resets the direction to forwards, the value a first read sets as well.
  fDirectionOfBuffer = fBufCount > 0 ? 1 : 0;
}

// ---- the framework's record requests

TGetResult TzvTable::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
  // Index steps inside the batch cost no call; a refill happens only when the index would leave
  // it. With fBufCount 5, gmNext at index 3 moves to 4, and at index 4 reads the next batch and
  // starts at 0. The end and the beginning of the table return early, so the code after the switch
  // sees only grOK or the grError of gmCurrent on an empty buffer.
  TGetResult result = grOK;
  switch (mode) {
    case gmCurrent:
      fGeModePrior = fGeModeNext = false;
      result = fBufCount == 0 ? grError : grOK;
      break;
    case gmNext:
      fGeModePrior = false;
      // The end is remembered for one request. The request that meets it sets the flag and returns
      // grEOF; the next gmNext returns grEOF again without a read and clears the flag. A gmCurrent
      // or gmPrior in between clears it too. fGeModePrior does the same for the beginning.
      if (fGeModeNext) {
        fGeModeNext = false;
        return grEOF;
      }
      if (fBufCount == 0 || fFirstRead) {
        if (fFirstRead) {
          InternalFirst();
          // The open asks for a first row; no record is read until the table is positioned.
          if (fWasOpening) return grOK;
        }
        _myInternalFirst(false);
        fCurRecIndex = 0;
        if (fBufCount == 0) {
          fGeModeNext = true;
          return grEOF;
        }
      } else if (fCurRecIndex < fBufCount - 1) {
        ++fCurRecIndex;
      } else {
        _myInternalNext();
        fCurRecIndex = 0;
        if (fBufCount == 0) {
          fGeModeNext = true;
          return grEOF;
        }
      }
      break;
    case gmPrior:
      fGeModeNext = false;
      if (fGeModePrior) {
        fGeModePrior = false;
        return grBOF;
      }
      if (fBufCount == 0 || fFirstRead) {
        if (fFirstRead) InternalLast();
        _myInternalLast(false);
        // Walking backwards starts at the batch's highest index. With five records read in
        // reverse, index 4 maps to slot 0, the record met first, and the later steps go down to
        // index 0, slot 4.
        fCurRecIndex = fBufCount > 0 ? fBufCount - 1 : 0;
        if (fBufCount == 0) {
          fGeModePrior = true;
          return grBOF;
        }
      } else if (fCurRecIndex > 0) {
        --fCurRecIndex;
      } else {
        _myInternalPrior();
        fCurRecIndex = fBufCount > 0 ? fBufCount - 1 : 0;
        if (fBufCount == 0) {
          fGeModePrior = true;
          return grBOF;
        }
      }
      break;
  }
  if (result == grOK) {
    MakeRecBuffer(buffer);
    // The byte is overwritten whole, unlike in SetBookmarkFlag, so a kLookupsPending bit left by
    // the buffer's former record goes with it.
    buffer[fRecInfoOfs] = bfCurrent;
    // An answer shorter than the fixed part makes fMemoSize negative: 120 bytes against a fixed
    // 128 give -8. Stored unsigned, that would read as a huge memo, so it becomes 0.
    uint16_t memo = static_cast<uint16_t>(fMemoSize < 0 ? 0 : fMemoSize);
    std::memcpy(buffer + fRecInfoOfs + 1, &memo, 2);
    int32_t pos = _myInternalBookmark();
    std::memcpy(buffer + fBookmarkOfs, &pos, 4);
    // Checked before the calculated fields, so that none of them is worked out from a damaged time
    // stamp.
    CheckRecordValues(buffer, pos);
    // Read while browsing, the record's lookup fields wait until one of its calculated fields is
    // read (GetFieldData); an edit or insert works them out at once, as every other path does.
    struct Deferred {
      bool& flag;
      ~Deferred() { flag = false; }
    } deferred{fDeferLookups};
    // The guard object already exists here, so the flag drops again even when GetCalcFields
    // throws.
    fDeferLookups = LookupsWhenRead && State() == dsBrowse;
    GetCalcFields(buffer);
  } else if (result == grError && doCheck) {
    DbError("Getrecord error in table \"%s\"", {DirTableName()}, dberr::GetRec);
  }
  return result;
}

void TzvTable::MakeRecBuffer(uint8_t* recordBuffer) {
  // A record read singly lies whole at the start of the read buffer. A batch needs the slot
  // arithmetic below.
  if (fRecordInReadBuffer || !UsingExtOperation()) {
    fActiveVersionAtRead = 0;  // read whole
    std::memcpy(recordBuffer, fReadRecordBuffer.data(), static_cast<size_t>(fRecRecordSize));
    return;
  }
  fActiveVersionAtRead = fInternalFieldList.ActiveVersion();
  int slot = fDirectionOfBuffer == 0 ? fCurRecIndex : fBufCount - fCurRecIndex - 1;
  // A batch begins with a 2-byte count; then each slot has a 2-byte length, a 4-byte position and
  // the data. Slot s therefore has its position at 4 + s * (size + 6) and its data at 8 + s *
  // (size + 6). For a returned size of 100, slot 2 has its position at 216 and its data at 220.
  // _myInternalBookmark and BookmarkList use the same layout and must change with it.
  const uint8_t* data = fReadRecordBuffer.data() + 8 + slot * (fExtRetRecordSize + 6);
  // Fields that are not active were not fetched; they read as zero bytes and not as leftovers of
  // another record.
  std::memset(recordBuffer, 0, static_cast<size_t>(fRecRecordSize));
  if (fInternalFieldList.AllFieldsActive()) {
    std::memcpy(recordBuffer, data, static_cast<size_t>(std::min(fExtRetRecordSize, fRecRecordSize)));
    return;
  }
  // Only the active fields were returned, packed without gaps in the order of ActiveFields. With
  // two of 4 and 8 bytes whose record offsets are 0 and 20, bytes 0 to 3 go to 0 and bytes 4 to 11
  // go to 20.
  int at = 0;
  for (int i = 0; i < fInternalFieldList.ActiveCount(); ++i) {
    TzvField* f = fInternalFieldList.ActiveFields(i);
    std::memcpy(recordBuffer + f->RecOffset(), data + at, static_cast<size_t>(f->DataSize()));
    at += f->DataSize();
  }
}

void TzvTable::RaiseDamagedRecord(int32_t position, const std::string& fieldName) const {
  throw EzvDatabaseError(status_words::RecordDamagedInField(position, fTableName, fieldName), rmstatus::IoError);
}

// Returns quietly for every other status, success included, so callers still have to test the
// status themselves.
void RaiseIfDamagedRecordNamed(int16_t status, uint16_t asked, uint16_t answered, const uint8_t* data,
                               int fixedSize, const std::string& fileName) {
  // The name is 8 bytes in place of a record: a buffer of 8 bytes could not tell them apart.
  if (status != rmstatus::IoError || answered != 8 || asked == 8) return;
  int32_t position;
  // Unsigned on purpose of the comparison below: a garbage length with its top bit set counts as
  // too long, where a signed one would be negative and count as too short.
  uint32_t stored;
  std::memcpy(&position, data, 4);
  std::memcpy(&stored, data + 4, 4);
  throw EzvDatabaseError(
      status_words::RecordDamagedLength(position, fileName, stored < static_cast<uint32_t>(fixedSize)),
      rmstatus::IoError);
}

namespace {

// Whether the stored bytes at `at` of a field of that group and size are a value its accessors
// write: a time stamp in its range, a number or date-time that is a finite number. Other kinds
// take any bytes.
bool StoredValueValid(TzvDataGroup group, int size, const uint8_t* at) {
  switch (group) {
    case TzvDataGroup::TS: {
      // Too small to hold both halves of a stamp, so nothing can be judged and the value passes.
      // The two number cases treat an unexpected size the same way.
      if (size < 8) return true;
      TzvTimeStamp stamp;
      std::memcpy(&stamp.Time, at, 4);
      std::memcpy(&stamp.Date, at + 4, 4);
      return StampInRange(stamp);
    }
    case TzvDataGroup::F32: {
      if (size != 4) return true;
      float x;
      std::memcpy(&x, at, 4);
      return std::isfinite(x);
    }
    case TzvDataGroup::F64:
    case TzvDataGroup::DT: {
      if (size != 8) return true;
      double x;
      std::memcpy(&x, at, 8);
      return std::isfinite(x);
    }
    default:
      return true;
  }
}

}  // namespace

// The record manager hands over any bytes of the record's length, and a reader learns of a
// garbage value only when it reads that field: a walk that reads other fields, or none, would
// pass over a damaged record as a good one.
void TzvTable::CheckRecordValues(const uint8_t* recordBuffer, int32_t position) {
  // Runs for each record handed out, so it does nothing unless the database asks for it, and it
  // looks at time stamps only; RefuseEditOfDamagedRecord covers the number fields as well.
  if (fDatabase == nullptr || !fDatabase->CheckRecordValues()) return;
  // The list of stamp fields is kept from record to record and rebuilt only when the set of active
  // fields or the record size changes. Inactive fields stay out: in a record taken from a batch
  // they hold MakeRecBuffer's zeros, not stored bytes.
  if (fStampChecksVersion != fInternalFieldList.ActiveVersion() || fStampChecksRecordSize != fRecRecordSize) {
    fStampChecks.clear();
    for (int i = 0; i < fInternalFieldList.ActiveCount(); ++i) {
      const TzvField* f = fInternalFieldList.ActiveFields(i);
      if (f->Group() == TzvDataGroup::TS && f->DataSize() >= 8 && f->RecOffset() + 8 <= fRecRecordSize)
        fStampChecks.push_back(f);
    }
    fStampChecksVersion = fInternalFieldList.ActiveVersion();
    fStampChecksRecordSize = fRecRecordSize;
  }
  for (const TzvField* f : fStampChecks)
    if (!StoredValueValid(TzvDataGroup::TS, 8, recordBuffer + f->RecOffset()))
      RaiseDamagedRecord(position, f->FieldName());
}

// An edit adds to the values it finds and writes back the fields it leaves: over garbage, it
// would store a total built on it, or carry it on as if written by a program.
void TzvTable::RefuseEditOfDamagedRecord(const uint8_t* record, int32_t position) const {
  // Goes through all fields, not just the active ones, so the caller must pass a record that was
  // read whole.
  for (int i = 0; i < fInternalFieldList.Count(); ++i) {
    const TzvField* f = fInternalFieldList.Fields(i);
    // Every data field lies in the record (its open refuses one that does not); what lies past the
    // fixed part is the memo's.
    if (f == fMemoField || f->RecOffset() + f->DataSize() > fRecFixedSize) continue;
    if (!StoredValueValid(f->Group(), f->DataSize(), record + f->RecOffset()))
      RaiseDamagedRecord(position, f->FieldName());
  }
}

int32_t TzvTable::_myInternalBookmark() {
  // A single record is the one the record manager stands on, so its position is the manager's. For
  // a batch the manager stands elsewhere, and the position comes from the slot of fCurRecIndex.
  if (fRecordInReadBuffer || !UsingExtOperation()) {
    // Where the record manager left its current record's position in the block, no call asks it.
    if (const int32_t handed = BlockCurrencyPosition(fHandle); handed != 0) return handed;
    int32_t pos = 0;
    uint16_t length = 4;
    int16_t status = CallPervasive(rmop::GetPosition, fHandle, &pos, length, fKeyBuffer, fIndexNumber);
    if (status != 0) RefuseInRegister(RegisterName(), "Bookmark error %d in table \"%s\"", {status, DirTableName()}, status);
    return pos;
  }
  if (fBufCount == 0)
    DbError("No bookmark error %d in table \"%s\"", {43, DirTableName()},
            rmstatus::InvalidRecordAddress);
  int slot = fDirectionOfBuffer == 0 ? fCurRecIndex : fBufCount - fCurRecIndex - 1;
  int32_t pos;
  std::memcpy(&pos, fReadRecordBuffer.data() + 4 + slot * (fExtRetRecordSize + 6), 4);
  return pos;
}

// ---- bookmarks

TBookmarkFlag TzvTable::GetBookmarkFlag(TRecordBuffer buffer) {
  // The flag shares its byte with kLookupsPending. The bit is masked off here, and SetBookmarkFlag
  // carries it over, so setting a flag does not lose the pending lookups.
  return static_cast<TBookmarkFlag>(buffer[fRecInfoOfs] & ~kLookupsPending);
}

void TzvTable::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
  buffer[fRecInfoOfs] = static_cast<uint8_t>(flag | (buffer[fRecInfoOfs] & kLookupsPending));
}

void TzvTable::GetBookmarkData(TRecordBuffer buffer, uint8_t* data) {
  std::memcpy(data, buffer + fBookmarkOfs, 4);
}

void TzvTable::SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) {
  std::memcpy(buffer + fBookmarkOfs, data, 4);
}

// Drops the batch, whatever it held, and leaves the one record, read whole, as the buffer's
// content. Position 0 means no record: the buffers are then empty and nothing is raised.
void TzvTable::InternalGotoBookmark(const uint8_t* bookmark) {
  ClearReadBuffers();
  int32_t pos;
  std::memcpy(&pos, bookmark, 4);
  if (pos == 0) return;
  // Get Direct takes the position from the first four bytes of the data buffer and writes the
  // record over it.
  std::memcpy(fReadRecordBuffer.data(), &pos, 4);
  uint16_t length = static_cast<uint16_t>(fRecRecordSize);
  int16_t status = CallPervasive(rmop::GetDirect, fHandle, fReadRecordBuffer.data(), length,
                                 fKeyBuffer, fIndexNumber);
  if (status == rmstatus::RecordInUse) {
    // Another user holds the record: said in words, the holder named in the log.
    TzvLockInformation info = LockInformation();
    RefuseInRegister(RegisterName(), "Record locked [error %d] in table \"%s\" by another user.\n%s",
                     {status, fDisplayName, LockInfoText(info)}, status);
  }
  RaiseIfDamagedRecordNamed(status, static_cast<uint16_t>(fRecRecordSize), length, fReadRecordBuffer.data(),
                            fRecFixedSize, fTableName);
  if (status != 0) {
    try {
      InvalidBookmarkDbError("Goto Bookmark error %d in table \"%s\"", {status, DirTableName()}, status);
    } catch (const EzvDatabaseError& e) {
      // The record the table stood on is gone (43): another user deleted it since it was read.
      RaiseInWordsWhenAnotherUsersWork(e, RegisterName());
      throw;
    }
  }
  fRecordInReadBuffer = true;
  fBufCount = 1;
  fMemoSize = length - fRecFixedSize;
}

void TzvTable::InternalSetToRecord(TRecordBuffer buffer) {
  try {
    InternalGotoBookmark(buffer + fBookmarkOfs);
  } catch (EzvDatabaseError& e) {
    // Only a vanished record is passed over: the dataset base is told that the cursor no longer
    // matches its record, and goes on. SetToStoredRecord lets the same error through, because a
    // write, delete or lock must not go ahead without its record.
    if (e.ErrorNumber != rmstatus::InvalidRecordAddress) throw;
    CursorPosChanged();
  }
}

void TzvTable::SetToStoredRecord(TRecordBuffer buffer) {
  try {
    InternalGotoBookmark(buffer + fBookmarkOfs);
  } catch (const EzvDatabaseError& e) {
    // A write, delete or lock of a record another user deleted or holds.
    RaiseInWordsWhenAnotherUsersWork(e, RegisterName());
    throw;
  }
}

void TzvTable::GotoBookmark(const TBookmark& bookmark) {
  TzvTableState state;
  state.Switch(fMaxReadRecordCount, 1);
  TDataSet::GotoBookmark(bookmark);
}

bool TzvTable::BookmarkValid(const TBookmark& bookmark) {
  if (ActiveRecord() >= BufferRecordCount()) return false;
  int32_t pos = TBookmarkTozvBookmark(bookmark);
  if (pos == 0) return false;
  int32_t current = 0;
  bool buffered = fBufCount > 0;
  if (buffered) std::memcpy(&current, TDataSet::ActiveBuffer() + fBookmarkOfs, 4);
  // The current record needs no read, and the batch in the buffer survives.
  if (pos == current) return true;
  int32_t saved = fMaxReadRecordCount;
  bool result = false;
  try {
    InternalGotoBookmark(bookmark.data());
    fMaxReadRecordCount = 1;
    // The goto proves only that the record exists. A read limited to one record then puts it to
    // the terms of the range and filters.
    int16_t status = RetMakeExtPervasiveCall(true, rmop::GetNextExtended, true);
    // These two statuses mean that the read stopped at a limit, with or without a record, so the
    // count decides.
    if (status == rmstatus::RejectCountReached || status == rmstatus::OptimizeLimitReached)
      result = fBufCount > 0;
    else
      result = status == 0;
  } catch (std::exception&) {
    result = false;
  }
  fMaxReadRecordCount = saved;
  // Puts the record manager back on the record it was called from. The buffer then holds that
  // single record and no longer the former batch, so the next step reads again.
  if (buffered && current != 0) {
    try {
      TzvTableBookmark b{};
      b.RecPtr = current;
      InternalGotoBookmark(b.RecByteArray);
    } catch (std::exception&) {
    }
  }
  return result;
}

int TzvTable::CompareBookmarks(const TBookmark& b1, const TBookmark& b2) {
  // Two empty bookmarks give -1 as well and so do not compare as equal. Otherwise the order is
  // that of the record positions, not of the index.
  if (b1.empty() || b2.empty()) return -1;
  return TBookmarkTozvBookmark(b1) - TBookmarkTozvBookmark(b2);
}

bool TzvTable::GetCurrentRecord(uint8_t* buffer) {
  // Copies the fixed part only, without the memo; the caller's buffer must have room for
  // fRecFixedSize bytes.
  std::memcpy(buffer, TDataSet::ActiveBuffer(), static_cast<size_t>(fRecFixedSize));
  return true;
}

int TzvTable::BookmarkList(std::vector<int32_t>* list, int32_t bookmarkIndex) {
  if (list == nullptr) return -1;
  list->clear();
  // The walk runs on a copy, so this table keeps its position and its batch. The list is filled in
  // index order, and the result is the place of bookmarkIndex in it, counted from 0, or -1 when
  // the walk does not meet it.
  std::unique_ptr<TzvTable> copy = MakeReadCopy();
  copy->InternalFirst();
  copy->_myInternalFirst(false);
  int result = -1;
  while (copy->fBufCount > 0) {
    for (int k = 0; k < copy->fBufCount; ++k) {
      int32_t pos;
      if (copy->fRecordInReadBuffer) {
        copy->fCurRecIndex = k;
        pos = copy->_myInternalBookmark();
      } else {
        int slot = copy->fDirectionOfBuffer == 0 ? k : copy->fBufCount - k - 1;
        std::memcpy(&pos, copy->fReadRecordBuffer.data() + 4 + slot * (copy->fExtRetRecordSize + 6), 4);
      }
      list->push_back(pos);
      if (result == -1 && pos == bookmarkIndex) result = static_cast<int>(list->size()) - 1;
    }
    copy->_myInternalNext();
  }
  return result;
}

bool TzvTable::RefreshPosIfRecordLost(bool justCheckLost) {
  try {
    // A mere check leaves the cursor alone, and on a loss it does not move off the record either.
    // Otherwise a lost record is left for the next one, or for the last when there is no next.
    if (!justCheckLost) UpdateCursorPos();
    TzvTableBookmark b{};
    b.RecPtr = _myInternalBookmark();
    InternalGotoBookmark(b.RecByteArray);
    ReLoadRecord();
    return false;
  } catch (std::exception&) {
    if (!justCheckLost) {
      Next();
      if (Eof()) Last();
    }
    return true;
  }
}

// ---- scrolling

void TzvTable::DoAfterScroll() {
  fInDoOnNewRecord = false;
  // Stands before the test for disabled events, so the current sequence value follows the cursor
  // even while those are off.
  if (fSeqNumberIndexNumer >= 0 && State() == dsBrowse && !IsEmpty())
    if (TzvField* f = LastSegmentField(fSeqNumberIndexNumer)) fCurrSeqValue = f->GetAsFloat();
  if (fDisableDoAfterScroll) return;
  TDataSet::DoAfterScroll();
  if (State() == dsBrowse) SetModified(false);
  if (InternalAfterScroll) InternalAfterScroll(*this);
}

void TzvTable::SetDisableDoAfterScroll(bool value) {
  fDisableDoAfterScroll = value;
  // Switching the events on again runs them once for the record the table now stands on, making up
  // for scrolls passed over meanwhile.
  if (!value && !ExceptionON()) DoAfterScroll();
}

// ---- counts and record numbers

int TzvTable::AllRecordCount() const {
  int32_t n;
  // The count lies at offset 6 of the status data, behind three 2-byte values, and is copied out
  // bytewise because that offset is not aligned for it. No call is made: the number is as fresh as
  // the last status read.
  std::memcpy(&n, reinterpret_cast<const uint8_t*>(&fStatData) + 6, 4);
  return n;
}

int TzvTable::GetRecordCount() {
  if (RecordCountReturns0) return 0;
  // -1 means not counted yet; any other value is the answer of an earlier count and is returned
  // without a read.
  if (fGetRecordCount != -1) return fGetRecordCount;
  if (RecordCountReturnsIsEstimated) return EstimatedRecordCount();
  CheckActive();
  int result;
  {
    // A count that fails leaves 0 as the known count.
    TzvTableState state;
    state.OnExit([this] { fGetRecordCount = 0; });
    bool userFilter = fFiltered && fFilterList.Count() > 0;
    bool systemFilter = fSystemFiltered && fSystemFilterList.Count() > 0;
    // The record manager's own total holds only while nothing narrows the table. One range, filter
    // or filter event is enough to require counting.
    if (!userFilter && !systemFilter && !fRangeStartActive && !fRangeEndActive && !OnFilterRecord &&
        !OnFilterCalcRecord && !(fFiltered && fFilterExpression)) {
      _myInternalStatus();
      result = AllRecordCount();
    } else {
      result = FilteredRecordCount();
    }
    state.KeepChanges();
  }
  // A negative count is answered as 0 but not kept, so the next call counts again.
  if (result < 0) return 0;
  fGetRecordCount = result;
  return result;
}

int TzvTable::EstimatedRecordCount() {
  if (RecordCountReturns0) return 0;
  try {
    CheckActive();
    PrepareStartKeyEndKey();
    // fKeyRangePercent is used as a fraction: 2000 records and 0.25 give 500. Halves go to the
    // even number, so 2.5 gives 2.
    int n = RoundEven(AllRecordCount() * fKeyRangePercent);
    return n < 0 ? 0 : n;
  } catch (std::exception&) {
    return 0;
  }
}

int TzvTable::GetRealRecordCount() {
  TzvTableState state;
  state.Switch(RecordCountReturnsIsEstimated, false).Switch(RecordCountReturns0, false);
  // Forgets the known count; with both shortcuts switched off as well, RecordCount has to count
  // anew.
  fGetRecordCount = -1;
  return RecordCount();
}

int TzvTable::GetRecNo() {
  try {
    if (Bof()) return 0;
    if (Eof()) return RecordCount();
    // For a small table, or one not counted yet (-1), half the count stands in for the number.
    if (fGetRecordCount <= 20) return RecordCount() / 2;
    PrepareStartKeyEndKey();
    KeyBufferType key;
    // The call gets a copy, so the table's own key buffer stays as it was.
    std::memcpy(key, fKeyBuffer, sizeof key);
    int32_t p = 0;
    uint16_t length = 4;
    if (CallPervasive(rmop::FindPercentage, fHandle, &p, length, key, fIndexNumber) != 0) p = fKeyStartp;
    // The position comes in hundredths of a percent, 0 to 10000. With 2000 records and a whole key
    // range (1.0), 2500 gives record 500. The number is approximate.
    return RoundEven(p / 10000.0 * AllRecordCount() * fKeyRangePercent);
  } catch (std::exception&) {
    return -1;
  }
}

void TzvTable::SetRecNo(int value) {
  // Below 20 known records, an uncounted table (-1) included, the request is ignored.
  if (fGetRecordCount < 20) return;
  PrepareStartKeyEndKey();
  int n = AllRecordCount();
  if (n == 0) return;
  double x = n * fKeyRangePercent;
  // The reverse of GetRecNo: record 500 of 2000 gives 2500. An empty key range would divide by
  // zero, so it goes to position 0.
  int32_t t = std::fabs(x) < 1e-12 ? 0 : RoundEven(value / x * 10000);
  DoBeforeScroll();
  std::memcpy(fReadRecordBuffer.data(), &t, 4);
  uint16_t length = static_cast<uint16_t>(fReadRecordBufferSize);
  if (CallPervasive(rmop::GetByPercentage, fHandle, fReadRecordBuffer.data(), length, fKeyBuffer,
                    fIndexNumber) != 0)
    return;
  fRecordInReadBuffer = true;
  fBufCount = 1;
  fMemoSize = length - fRecFixedSize;
  // The percentage read only finds a record. Its position then goes through GotoBookmark, so that
  // the dataset base moves to it as well.
  TzvTableBookmark b{};
  b.RecPtr = _myInternalBookmark();
  GotoBookmark(zvBookmarkToTBookmark(b));
  ClearReadBuffers();
  Refresh();
}

}  // namespace zv
