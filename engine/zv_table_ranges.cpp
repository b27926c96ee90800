// TzvTable: ranges over the leading segments of the current index, their size estimate, saving and
// restoring a range, the line sequence position, and the master link that ranges a detail table
// on its master's current record.
#include <cstring>

#include "engine/db_error.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"

namespace zv {

// Shared last step of SetRange, SetKeyRangeValue and RestoreRange. The counted records, the
// read-ahead and the shown record belong to the old range, so all of them are dropped. It does not
// move to a record: the caller follows with First, as PrepareRange does, or with a bookmark, as
// RestoreRange does.
void TzvTable::ResetAfterNewRange() {
  fGetRecordCount = -1;
  CursorPosChanged();
  ClearReadBuffers();
  fRecordInReadBuffer = false;
  ZeroActiveAndReadBuffers();
  RecordChange(2147483647);
}

void TzvTable::SetRangeValues(TzvFieldList& list, int position, const Variant& value) {
  list.Fields(position)->SetAsVariant(value);
}

// Each list fills the leading index segments of its own end of the range, and the segments it
// leaves out take their lowest or highest value. With three segments and {5} for both ends, the
// range runs from 5, min, min to 5, max, max. An empty list leaves its end open. More values than
// the index has segments raise a RangeError.
void TzvTable::SetRange(const std::vector<Variant>& startValues, const std::vector<Variant>& endValues) {
  fPrepareStartKeyEndKeyDone = false;
  fRangeALike = false;
  _myCheckBrowseMode();
  // Has to come before the values are set: it clears the two active flags that the loops below
  // switch on.
  CancelRange();
  for (size_t i = 0; i < startValues.size(); ++i) {
    if (static_cast<int>(i) >= fRangeStartList.Count())
      DbError("[Startrange] Out of range %d in table \"%s\"", {static_cast<int>(i), DirTableName()},
              dberr::RangeError);
    SetRangeValues(fRangeStartList, static_cast<int>(i), startValues[i]);
    fRangeStartActive = true;
  }
  if (fRangeStartActive)
    for (int i = static_cast<int>(startValues.size()); i < fRangeStartList.Count(); ++i)
      AssignMinValues(*fRangeStartList.Fields(i));
  for (size_t i = 0; i < endValues.size(); ++i) {
    if (static_cast<int>(i) >= fRangeEndList.Count())
      DbError("[Endrange] Out of range %d in table \"%s\"", {static_cast<int>(i), DirTableName()},
              dberr::RangeError);
    SetRangeValues(fRangeEndList, static_cast<int>(i), endValues[i]);
    fRangeEndActive = true;
  }
  if (fRangeEndActive)
    for (int i = static_cast<int>(endValues.size()); i < fRangeEndList.Count(); ++i)
      AssignMaxValues(*fRangeEndList.Fields(i));
  fRangeActiveCount = static_cast<int>(std::max(startValues.size(), endValues.size()));
  size_t ns = startValues.size(), ne = endValues.size();
  // Lists of equal length are alike when all values but the last agree: {5, 10} to {5, 20} is
  // alike, {4, 10} to {5, 20} is not. One value on each side is alike whatever the values, since
  // there is nothing before the last to compare.
  if (ns == ne) {
    bool alike = true;
    for (size_t i = 0; i + 1 < ns; ++i)
      if (fRangeStartList.Fields(static_cast<int>(i))->Compare(endValues[i]) != 0) alike = false;
    // When one list is a single value longer, the whole shorter list must agree with the start of
    // the longer: {5} to {5, 20} is alike. In every other case the flag stays false as set at the
    // top.
    fRangeALike = alike;
  } else if ((ns + 1 == ne || ne + 1 == ns) && fRangeStartList.Count() > 1 && ns > 0 && ne > 0) {
    bool alike = true;
    for (size_t i = 0; i < std::min(ns, ne); ++i)
      if (fRangeStartList.Fields(static_cast<int>(i))->Compare(endValues[i]) != 0) alike = false;
    fRangeALike = alike;
  }
  ResetAfterNewRange();
}

void TzvTable::SetRange(const std::vector<Variant>& startEndValues) { SetRange(startEndValues, startEndValues); }

void TzvTable::SetRangeVariant(const Variant& startEndValue) { SetRange(std::vector<Variant>{startEndValue}); }

// The index comes first, because range values are set into the segments of the current index.
// First comes last, because SetRange leaves the table on no record.
void TzvTable::PrepareRange(int indexNumber, const std::vector<Variant>& startValues,
                            const std::vector<Variant>& endValues) {
  SetIndexNumber(indexNumber);
  SetRange(startValues, endValues);
  First();
}

// The range text holds values separated by semicolons, each fixing start and end of one leading
// segment. The separate value goes into the next segment of the search key only and does not
// narrow the range. With "5;12" and "A", segments 0 and 1 are fixed to 5 and 12, the active count
// is 2, and segment 2 of the search key gets "A".
void TzvTable::SetKeyRangeValue(const std::string& range, const std::string& value) {
  fPrepareStartKeyEndKeyDone = false;
  fRangeALike = false;
  _myCheckBrowseMode();
  CancelRange();
  std::string rest = BOff_(range);
  // A number field cannot take free text, so text that is no integer is first cut down by
  // LastValueFromString. Other fields keep their text as given.
  auto numericText = [](TzvField* f, std::string item) {
    if (f->IsNumber() && !IsIntString(item)) item = LastValueFromString(item);
    return item;
  };
  int i = 0;
  for (;;) {
    std::string item = GetSubStringEx(rest, ";");
    // The first empty item ends the range; the segments from there on stay open.
    if (item.empty()) break;
    if (i >= fRangeEndList.Count())
      DbError("[SetKeyRangeValue] Out of range %d in table \"%s\"", {i, DirTableName()}, dberr::RangeError);
    item = numericText(fRangeStartList.Fields(i), item);
    fRangeStartList.Fields(i)->SetAsString(item);
    fRangeEndList.Fields(i)->SetAsString(item);
    fRangeStartActive = fRangeEndActive = true;
    SetKeyValue(i, Variant(item), true);
    ++i;
  }
  // When the range already fixes every segment, no segment is left for the value and it is not
  // used.
  if (i < fSetKeyList.Count()) {
    // With no fixed segment the loop above has put nothing into the search key, so all its
    // segments start from their lowest values.
    if (i == 0)
      for (int j = 0; j < fSetKeyList.Count(); ++j) AssignMinValues(*fSetKeyList.Fields(j));
    fSetKeyList.Fields(i)->SetAsString(numericText(fSetKeyList.Fields(i), value));
  }
  fRangeActiveCount = i;
  fRangeALike = i > 0;
  // Fills the open segments. When the range text was empty this covers every segment, but the
  // active flags are still false, so the bounds are not applied.
  for (int j = i; j < fRangeStartList.Count(); ++j) {
    AssignMinValues(*fRangeStartList.Fields(j));
    AssignMaxValues(*fRangeEndList.Fields(j));
  }
  ResetAfterNewRange();
}

// Only the flags and counts are reset. The values in the range lists, the read-ahead and the
// position stay, so a caller that goes on to show other records must clear those itself, as
// UpdateMasterRange does.
void TzvTable::CancelRange() {
  fPrepareStartKeyEndKeyDone = false;
  fGetRecordCount = -1;
  fRangeActiveCount = 0;
  fRangeStartActive = fRangeEndActive = false;
  RecordChange(2147483647);
}

void TzvTable::SaveRange() {
  // 0 stands for no position: it remains when the bookmark cannot be taken, and RestoreRange then
  // skips the move.
  fSaveRangeBookmark = 0;
  try {
    TBookmark b = GetBookmark();
    fSaveRangeBookmark = TBookmarkTozvBookmark(b);
  } catch (std::exception&) {
  }
  fSaveRangeIndex = fIndexNumber;
  fSaveRangeCount = fRangeActiveCount;
  fSaveStartRange.clear();
  fSaveEndRange.clear();
  for (int i = 0; i < fRangeStartList.Count(); ++i) fSaveStartRange.push_back(fRangeStartList.Fields(i)->GetRawValue());
  for (int i = 0; i < fRangeEndList.Count(); ++i) fSaveEndRange.push_back(fRangeEndList.Fields(i)->GetRawValue());
}

// Puts back what SaveRange stored; a negative saved index means there is nothing to put back. The
// index is set before the values, which belong to its segments, and the position comes last,
// because ResetAfterNewRange drops the current record.
void TzvTable::RestoreRange() {
  if (fSaveRangeIndex < 0) return;
  fPrepareStartKeyEndKeyDone = false;
  _myCheckBrowseMode();
  CancelRange();
  SetIndexNumber(fSaveRangeIndex);
  for (size_t i = 0; i < fSaveStartRange.size() && static_cast<int>(i) < fRangeStartList.Count(); ++i)
    fRangeStartList.Fields(static_cast<int>(i))->SetRawValue(fSaveStartRange[i]);
  for (size_t i = 0; i < fSaveEndRange.size() && static_cast<int>(i) < fRangeEndList.Count(); ++i)
    fRangeEndList.Fields(static_cast<int>(i))->SetRawValue(fSaveEndRange[i]);
  fRangeStartActive = fRangeEndActive = true;
  // The saved count keeps later reads (and delete loops) inside the range.
  fRangeActiveCount = std::min(fSaveRangeCount, fRangeStartList.Count());
  fRangeALike = true;
  ResetAfterNewRange();
  if (fSaveRangeBookmark != 0) {
    TzvTableBookmark b{};
    b.RecPtr = fSaveRangeBookmark;
    GotoBookmark(zvBookmarkToTBookmark(b));
  }
}

// Returns the field's text for each record whose leading segments equal the given values, in index
// order and with repeats kept. The other fields are switched off while reading, and the guard
// switches them on again and cancels the range even when a read fails.
std::vector<std::string> TzvTable::RangeValues(int indexNumber, const std::vector<Variant>& range,
                                               const std::string& fieldName) {
  std::vector<std::string> list;
  SetAllFields(false);
  TzvTableState state(*this);
  state.OnExit([this] { CancelRange(); }).OnExit([this] { SetAllFields(true); });
  SetIndexNumber(indexNumber);
  SetRange(range, range);
  TzvField* field = fInternalFieldList.FieldByName(fieldName);
  // Switched on before First, so that the records read from here on carry this field.
  field->SetActive(true);
  First();
  while (!Eof()) {
    list.push_back(field->AsString());
    Next();
  }
  state.Restore();
  return list;
}

// Tells whether the current range would also hold on another index: that index must begin with the
// same fields in the same order and have at least one segment more. For a range over A and B, an
// index A, B, C qualifies; A, B and B, A, C do not.
bool TzvTable::IndexNumberHasValidRange(int idxNumber) {
  if (idxNumber < 0 || idxNumber >= IndexCount()) return false;
  TzvFieldList& other = fIndexList.Index(idxNumber);
  if (other.Count() <= fRangeActiveCount) return false;
  TzvFieldList& current = fIndexList.Index(fIndexNumber);
  for (int i = 0; i < fRangeActiveCount; ++i)
    if (i >= current.Count() || other.Fields(i) != current.Fields(i)) return false;
  return true;
}

// Compare is positive when the value passed to it is the greater one. A start of 10 against a
// record's 7 gives a positive result, which is outside; against 10 it gives 0, which is inside, so
// both bounds are inclusive. Range fields without a CompareField are not tested.
bool TzvTable::_myInternalCurrentRecordIsInsideRangeAndFilter() {
  if (fRangeStartActive)
    for (int i = 0; i < fRangeStartList.Count(); ++i) {
      TzvField* r = fRangeStartList.Fields(i);
      if (r->CompareField && r->CompareField->Compare(r->GetRawValue()) > 0) return false;
    }
  if (fRangeEndActive)
    for (int i = 0; i < fRangeEndList.Count(); ++i) {
      TzvField* r = fRangeEndList.Fields(i);
      if (r->CompareField && r->CompareField->Compare(r->GetRawValue()) < 0) return false;
    }
  if (fFiltered) {
    // The conditions are joined strictly from left to right, with no precedence of "and" over
    // "or": A, then or B, then and C is read as (A or B) and C.
    bool result = true;
    for (int i = 0; i < fFilterList.Count(); ++i) {
      TzvField* c = fFilterList.Fields(i);
      if (!c->CompareField) continue;
      int sign = c->CompareField->Compare(c->GetRawValue());  // 1: the value is greater
      bool v;
      switch (c->CompareType) {
        case _Eq: v = sign == 0; break;
        case _Gr: v = sign < 0; break;
        case _Less: v = sign > 0; break;
        case _NotEq: v = sign != 0; break;
        case _GeEq: v = sign <= 0; break;
        case _LeEq: v = sign >= 0; break;
        // Continues the loop over the conditions, not just the switch, so an unlisted comparison
        // leaves the result as it was.
        default: continue;
      }
      result = c->ORit ? (result || v) : (result && v);
    }
    if (!result) return false;
  }
  return ActiveBufferValid(true);
}

// Returns false when the current record still belongs to the range and filter, and true when the
// table is empty or had to look for another record. The next record is tried first, then the one
// before, then the first of the table.
bool TzvTable::CheckRangeValid() {
  if (Bof() && Eof()) {
    // No record is left to show, so the buffer is blanked; otherwise the old record's values would
    // stay visible.
    if (TRecordBuffer b = TDataSet::ActiveBuffer()) std::memset(b, 0, static_cast<size_t>(fDatasetRecordBufferSize));
    return true;
  }
  if (_myInternalCurrentRecordIsInsideRangeAndFilter()) return false;
  try {
    Next();
    if (Eof() || !_myInternalCurrentRecordIsInsideRangeAndFilter()) {
      Prior();
      if (Bof() || !_myInternalCurrentRecordIsInsideRangeAndFilter()) {
        First();
        if (Eof())
          if (TRecordBuffer b = TDataSet::ActiveBuffer())
            std::memset(b, 0, static_cast<size_t>(fDatasetRecordBufferSize));
      }
    }
    CursorPosChanged();
    Resync(0);
  } catch (std::exception&) {
  }
  return true;
}

// Estimates the share of the file the range covers without reading through it. Both ends are
// positions from 0 to 10000: 2500 and 4000 give 0.15. The result is kept until SetRange,
// SetKeyRangeValue, CancelRange or RestoreRange clears the done flag.
void TzvTable::PrepareStartKeyEndKey() {
  if (fPrepareStartKeyEndKeyDone) return;
  CheckActive();
  fKeyStartp = 0;
  fKeyEndp = 10000;
  _myInternalStatus();
  int32_t remembered = 0;
  if ((fRangeStartActive || fRangeEndActive) && fBufCount > 0) {
    try {
      remembered = _myInternalBookmark();
    } catch (std::exception&) {
      remembered = 0;
    }
  }
  // Builds the key from the bytes of the segments one after another, cut off at the buffer's size,
  // finds the nearest record and asks for its position. Finding no record and failing are told
  // apart: a start beyond the last record gives 10000 and an end before the first gives 0, while
  // an error falls back to the widest range.
  auto percentage = [this](uint16_t op, uint8_t fill, TzvFieldList& list, int32_t onEnd, int32_t onError) {
    KeyBufferType key;
    // The bytes after the segments keep the fill: 0 sorts the start key lowest, 0xFF sorts the end
    // key highest.
    std::memset(key, fill, sizeof key);
    size_t at = 0;
    for (int i = 0; i < list.Count(); ++i) {
      std::vector<uint8_t> b = list.Fields(i)->ReadBytes();
      size_t n = std::min(b.size(), sizeof key - at);
      std::memcpy(key + at, b.data(), n);
      at += n;
    }
    uint16_t length = static_cast<uint16_t>(fReadRecordBufferSize);
    int16_t status = CallPervasive(op, fHandle, fReadRecordBuffer.data(), length, key, fIndexNumber);
    if (status == rmstatus::EndOfFile) return onEnd;
    if (status != 0) return onError;
    int32_t p = 0;
    length = 4;
    if (CallPervasive(rmop::FindPercentage, fHandle, &p, length, key, fIndexNumber) != 0) return onError;
    return p;
  };
  // The probes move the record manager's position: the record it was on is read again, as far
  // as it still can be.
  TzvTableState state;
  state.OnExit([this, remembered] {
    if (!remembered) return;
    TzvTableBookmark b{};
    b.RecPtr = remembered;
    try {
      InternalGotoBookmark(b.RecByteArray);
    } catch (std::exception&) {
    }
  });
  if (fRangeStartActive) fKeyStartp = percentage(rmop::GetGreaterOrEqual, 0, fRangeStartList, 10000, 0);
  if (fRangeEndActive) fKeyEndp = percentage(rmop::GetLessOrEqual, 0xFF, fRangeEndList, 0, 10000);
  // When no record lies in the range, the start finds the record after it and the end the one
  // before it. Positions 3000 and 2900 then become 3000 and 3000, a share of 0 rather than a
  // negative one.
  if (fKeyEndp < fKeyStartp) fKeyEndp = fKeyStartp;
  fKeyRangePercent = (fKeyEndp - fKeyStartp) / 10000.0;
  fPrepareStartKeyEndKeyDone = true;
}

// Takes the sequence value from the record at or before the current key, or 0 when there is none.
// It runs only in browse state with an empty read-ahead, since it reads into that same buffer.
void TzvTable::GetRightPosForSeqnumberIndex() {
  if (fSeqNumberIndexNumer < 0 || fBufCount != 0 || State() != dsBrowse) return;
  uint16_t length = static_cast<uint16_t>(fReadRecordBufferSize);
  int16_t status = CallPervasive(rmop::GetLessOrEqual, fHandle, fReadRecordBuffer.data(), length,
                                 fKeyBuffer, fIndexNumber);
  TzvField* f = LastSegmentField(fSeqNumberIndexNumer);
  if (status != 0 || f == nullptr) {
    fCurrSeqValue = 0;
    return;
  }
  const uint8_t* p = fReadRecordBuffer.data() + f->RecOffset();
  if (f->InternalDataType() == idtDouble || f->InternalDataType() == idtDateTime) {
    // Copied byte by byte, because a field may start at any offset in the record, where a direct
    // read as a number could be misaligned.
    double d;
    std::memcpy(&d, p, 8);
    fCurrSeqValue = d;
  } else {
    int32_t v;
    std::memcpy(&v, p, 4);
    fCurrSeqValue = v;
  }
}

// The descriptions of all keys lie in one flat list of segments, and flag 0x10 says that the same
// key goes on in the next one. For keys (A, B) and (C), A carries the flag and B does not, so key
// 0 ends at B and key 1 at C. The result is null when the key does not exist or no field starts at
// its last segment.
TzvField* TzvTable::LastSegmentField(int keyNumber) const {
  const int numKeys = fStatData.TableDescription.NumberOfIndexes;
  int k = 0;
  const KeySpecification* last = nullptr;
  for (int s = 0; s < kMaxKeySegments && k < numKeys && k <= keyNumber; ++s) {
    const KeySpecification& seg = fStatData.KeyDescription[s];
    if (k == keyNumber) last = &seg;
    if (!(seg.KeyFlags & 0x10)) ++k;
  }
  if (last == nullptr) return nullptr;
  // Key positions count from 1 and record offsets from 0: the field at offset 0 matches position
  // 1.
  for (int i = 0; i < fInternalFieldList.Count(); ++i)
    if (fInternalFieldList.Fields(i)->RecOffset() + 1 == last->KeyPosition) return fInternalFieldList.Fields(i);
  return nullptr;
}

// ---- master-detail

void TzvTable::SetMasterFields(const std::string& names) { fMasterLink.SetFieldNames(names); }

void TzvTable::SetDataSource(TDataSource* source) {
  // A source that itself depends on this table would make each change of the master come back to
  // it as a change of its own. A null source is accepted.
  if (source && IsLinkedTo(source))
    DbError("CircularDataLink in table \"%s\"", {DirTableName()}, dberr::CircularDataLink);
  fMasterLink.SetDataSource(source);
}

void TzvTable::MasterChanged() {
  // An edit still open belongs to the old master record, so it is ended before the range moves
  // away from it.
  _myCheckBrowseMode();
  UpdateMasterRange();
}

void TzvTable::MasterDisabled() { CancelRange(); }

// The master fields fix the leading segments in their order, and the rest stay open. A master
// value of 10 on a two-segment index gives the range 10, min to 10, max. With no master fields the
// range is only cancelled.
void TzvTable::UpdateMasterRange() {
  const std::vector<TField*>& master = fMasterLink.Fields();
  int n = static_cast<int>(master.size());
  // When the range already stands on the same values, compared as text, nothing is done, so the
  // detail table keeps its record while other fields of the master change.
  if (fRangeStartActive && fRangeEndActive && fRangeActiveCount == n) {
    bool same = true;
    for (int i = 0; i < n && same; ++i) {
      if (i >= fRangeStartList.Count()) {
        same = false;
        break;
      }
      std::string t = master[static_cast<size_t>(i)]->AsString();
      same = t == fRangeStartList.Fields(i)->AsString() && t == fRangeEndList.Fields(i)->AsString();
    }
    if (same) return;
  }
  CancelRange();
  for (int i = 0; i < n && i < fRangeStartList.Count(); ++i) {
    std::string t = master[static_cast<size_t>(i)]->AsString();
    fRangeStartList.Fields(i)->SetAsString(t);
    fRangeEndList.Fields(i)->SetAsString(t);
    fRangeStartActive = fRangeEndActive = true;
  }
  for (int i = n; i < fRangeStartList.Count(); ++i) {
    AssignMinValues(*fRangeStartList.Fields(i));
    AssignMaxValues(*fRangeEndList.Fields(i));
  }
  // Master fields beyond the last segment are ignored, so they must not be counted either.
  fRangeActiveCount = std::min(n, fRangeStartList.Count());
  TzvTableState state(*this);
  state.Controls();
  ClearReadBuffers();
  // Blanked before the event, so that whoever reacts to it does not read the old master's detail
  // record.
  if (TRecordBuffer b = TDataSet::ActiveBuffer()) std::memset(b, 0, static_cast<size_t>(fDatasetRecordBufferSize));
  DataEvent(deDataSetChange, 0);
  CursorPosChanged();
  First();
  RecordChange(2147483647);
}

}  // namespace zv
