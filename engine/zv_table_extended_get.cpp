// TzvTable: the extended get. Under a range, filter conditions or a field subset the table reads
// batches: one request carries the conditions and the fields to return, the reply carries as many
// records as fit the read buffer; conditions the record manager cannot evaluate are applied here.
#include <algorithm>
#include <cstring>

#include "engine/damaged_record.h"
#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"

namespace zv {

namespace {

// The record manager's data type code of an internal data type; 0 when it has none. Integers
// stored unsigned go as unsigned terms, agreeing with their unsigned key segments; as signed terms
// values from 128 (or 2^31) up would misorder.
uint8_t ExtendedDataType(int type, int size) {
  return StoredUnsigned(type, size) ? uint8_t{ktUnsigned} : DataTypeTraits(type).FilterType;
}

constexpr uint16_t kSegmentNext = 0x0010, kSegmentAltCollate = 0x0020;

bool CollatedStringType(int type) { return HasDataTypeFlag(type, dtfCollated); }

class RequestWriter {
public:
  explicit RequestWriter(std::vector<uint8_t>& buffer) : fBuffer(buffer) {}
  void U8(uint8_t v) { Put(&v, 1); }
  void U16(uint16_t v) { Put(&v, 2); }
  void Bytes(const uint8_t* p, size_t n) { Put(p, n); }
  size_t At() const { return fAt; }
  void U16At(size_t at, uint16_t v) { std::memcpy(fBuffer.data() + at, &v, 2); }
  bool Overflow() const { return fOverflow; }

private:
  void Put(const void* p, size_t n) {
    if (fAt + n > fBuffer.size()) {
      fOverflow = true;
      return;
    }
    std::memcpy(fBuffer.data() + fAt, p, n);
    fAt += n;
  }
  std::vector<uint8_t>& fBuffer;
  size_t fAt = 0;
  bool fOverflow = false;
};

}  // namespace

bool TzvTable::UsingExtOperation() const {
  return !fAllFields || !fInternalFieldList.AllFieldsActive() || fFiltered || fSystemFiltered ||
         fRangeStartActive || fRangeEndActive || OnFilterRecord || OnFilterCalcRecord || OnRecordRead;
}

namespace {

// A condition whose value no stored value can equal (KeyValueCut) compares as the whole value
// would. The value as kept lies next to the whole one with no stored value between them: below it
// (a text cut to its field, a number above an integer field's range or with a fraction), or above
// it (a number below the range). A bound then moves to the kept value's side, and equality becomes
// a term no value meets ("below the lowest value of the type"), inequality one every value meets.
void CompareAsTheWholeValue(const TzvField& f, uint8_t type, uint8_t& compare, std::vector<uint8_t>& value) {
  const bool keptAbove = f.KeyValueBelowRange;
  auto lowestOfType = [&] {
    std::fill(value.begin(), value.end(), 0);
    if (type == ktInteger && !value.empty()) value.back() = 0x80;  // two's complement, little-endian
  };
  switch (compare) {
    case _Eq: compare = _Less; lowestOfType(); break;
    case _NotEq: compare = _GeEq; lowestOfType(); break;
    case _GeEq: if (!keptAbove) compare = _Gr; break;
    case _Gr: if (keptAbove) compare = _GeEq; break;
    case _Less: if (!keptAbove) compare = _LeEq; break;
    case _LeEq: if (keptAbove) compare = _Less; break;
    default: break;
  }
}

bool IsCharacterText(int type) {
  const TzvDataGroup g = DataTypeTraits(type).Group;
  return g == TzvDataGroup::CH || g == TzvDataGroup::PS || g == TzvDataGroup::ZS;
}

}  // namespace

// Whether the current index's key segment over the field sorts by the collating sequence. A range
// term must compare as its segment is ordered, or a ranged read stops early or lets wrong records
// in (keys of idtLString fields are built collated although it is no collated filter type).
bool TzvTable::RangeSegmentCollated(const TzvField& rangeField) const {
  const TzvField* data = rangeField.CompareField;
  if (data == nullptr) return false;
  int key = 0;
  for (int s = 0; s < kMaxKeySegments && key < fStatData.TableDescription.NumberOfIndexes; ++s) {
    const KeySpecification& seg = fStatData.KeyDescription[s];
    if (key == fIndexNumber && seg.KeyPosition == data->RecOffset() + 1)
      return (seg.KeyFlags & kSegmentAltCollate) != 0;
    if (!(seg.KeyFlags & kSegmentNext)) ++key;
  }
  return false;
}

void TzvTable::MakeExtenedBuffer(bool useCurrent, bool firstCall) {
  fRecordInReadBuffer = false;
  bool filterFlag = fFiltered && fFilterList.Count() > 0;
  bool systemFlag = fSystemFiltered && fSystemFilterList.Count() > 0;
  RequestWriter w(fReadRecordBuffer);
  w.U16(0);
  w.Bytes(reinterpret_cast<const uint8_t*>(useCurrent ? "UC" : "EG"), 2);
  w.U16(0);
  int rangeCount = std::min({fRangeActiveCount, fRangeStartList.Count(), fRangeEndList.Count()});
  int conditions = (filterFlag ? fFilterList.Count() : 0) + (systemFlag ? fSystemFilterList.Count() : 0) +
                   (fRangeEndActive ? rangeCount : 0) + (fRangeStartActive ? rangeCount : 0);
  w.U16(static_cast<uint16_t>(conditions));
  int written = 0;
  auto condition = [&](TzvField& f, uint8_t compare, bool orIt, bool rangeTerm) {
    uint8_t type = ExtendedDataType(f.InternalDataType(), f.DataSize());
    if (type == 0)
      DbError("Extended error (%d) in table \"%s\"", {f.InternalDataType(), DirTableName()},
              dberr::ExtendedType);
    std::vector<uint8_t> value = f.ReadBytes();
    // A range's text bound is taken as kept, as its key is positioned; a number outside its
    // field's range is a bound as its value means (below the range: every record lies above it).
    if (f.KeyValueCut && (!rangeTerm || !IsCharacterText(f.InternalDataType())))
      CompareAsTheWholeValue(f, type, compare, value);
    const bool collated = rangeTerm ? RangeSegmentCollated(f) : CollatedStringType(f.InternalDataType());
    if (fHasACS && collated) compare = static_cast<uint8_t>(compare + 32);
    ++written;
    w.U8(type);
    w.U16(static_cast<uint16_t>(f.DataSize()));
    w.U16(f.RecOffset());
    w.U8(compare);
    w.U8(written == conditions ? 0 : (orIt ? 2 : 1));
    w.Bytes(value.data(), value.size());
  };
  if (fRangeEndActive)
    for (int i = 0; i < rangeCount; ++i) condition(*fRangeEndList.Fields(i), 6, false, true);
  if (fRangeStartActive)
    for (int i = 0; i < rangeCount; ++i) condition(*fRangeStartList.Fields(i), 5, false, true);
  if (filterFlag)
    for (int i = 0; i < fFilterList.Count(); ++i) {
      TzvField& f = *fFilterList.Fields(i);
      condition(f, static_cast<uint8_t>(f.CompareType), f.ORit, false);
    }
  if (systemFlag)
    for (int i = 0; i < fSystemFilterList.Count(); ++i) {
      TzvField& f = *fSystemFilterList.Fields(i);
      condition(f, static_cast<uint8_t>(f.CompareType), f.ORit, false);
    }
  bool allActive = fInternalFieldList.AllFieldsActive();
  fExtRetRecordSize = fInternalFieldList.ActiveFieldsDataSize();
  int records;
  if ((fVarRec && fMemoField && fMemoField->Active()) || (fDeleting && useCurrent)) {
    // The first read after a delete finds the record the dataset now stands on: a run of deletes
    // would throw a batch away at its next delete, and a walk reads its own batch at its next step.
    records = 1;
  } else {
    records = (fReadRecordBufferSize - 2) / (fExtRetRecordSize + 6);
    if (fMaxReadRecordCount > 0 && fMaxReadRecordCount < records)
      records = fMaxReadRecordCount;
    else if (!ControlsDisabled() && records > 50)
      records = 50;
  }
  if (records < 1) records = 1;
  w.U16(static_cast<uint16_t>(records));
  if (allActive) {
    w.U16(1);
    w.U16(static_cast<uint16_t>(fExtRetRecordSize));
    w.U16(0);
  } else {
    w.U16(static_cast<uint16_t>(fInternalFieldList.ActiveCount()));
    for (int i = 0; i < fInternalFieldList.ActiveCount(); ++i) {
      TzvField* f = fInternalFieldList.ActiveFields(i);
      w.U16(static_cast<uint16_t>(f->DataSize()));
      w.U16(f->RecOffset());
    }
  }
  int32_t reject;
  if (MaxRejectCount != 0)
    reject = MaxRejectCount;
  else if ((firstCall && fRangeALike && !filterFlag && !systemFlag) || fDeleting)
    reject = 1;
  else if (fMaxReadRecordCount > 0)
    reject = fMaxReadRecordCount;
  else if (fRangeALike && !filterFlag && !systemFlag)
    reject = 1;
  else
    reject = records < 10 ? 500 : 250;
  w.U16At(4, static_cast<uint16_t>(reject));
  if (w.Overflow())
    DbError("Extended error (%d) in table \"%s\"", {static_cast<int>(w.At()), DirTableName()},
            dberr::ExtendedType);
  w.U16At(0, static_cast<uint16_t>(w.At()));
}

void TzvTable::_myInternalFilterRecord() {
  TRecordBuffer active = TDataSet::ActiveBuffer();
  if (active == nullptr) return;
  std::vector<uint8_t> saved(active, active + fDatasetRecordBufferSize);
  // In the filter state the fields read the record under test, also before the first record of
  // the dataset has been taken up.
  const TDataSetState oldState = SetTempState(dsFilter);
  TzvTableState state;
  state.OnExit([&] {
    std::memcpy(active, saved.data(), saved.size());
    RestoreState(oldState);
  });
  uint16_t count;
  std::memcpy(&count, fReadRecordBuffer.data(), 2);
  size_t slot = static_cast<size_t>(fExtRetRecordSize) + 6;
  int i = 0;
  while (i < count) {
    int savedIndex = fCurRecIndex;
    uint8_t savedDirection = fDirectionOfBuffer;
    int savedCount = fBufCount;
    fCurRecIndex = i;
    fDirectionOfBuffer = 0;
    fBufCount = count;
    MakeRecBuffer(active);
    // A record the filter turns away is checked too: a walk never passes over damage unseen.
    const bool check = fDatabase != nullptr && fDatabase->CheckRecordValues();
    const int32_t position = check ? _myInternalBookmark() : 0;
    fCurRecIndex = savedIndex;
    fDirectionOfBuffer = savedDirection;
    fBufCount = savedCount;
    if (check) CheckRecordValues(active, position);
    bool accept = true;
    if (OnFilterRecord) {
      OnFilterRecord(*this, accept);
      if (accept) accept = ActiveBufferValid(false);
    } else {
      accept = ActiveBufferValid(true);
    }
    if (accept) {
      ++i;
      continue;
    }
    uint8_t* at = fReadRecordBuffer.data() + 2 + static_cast<size_t>(i) * slot;
    uint8_t* end = fReadRecordBuffer.data() + 2 + static_cast<size_t>(count) * slot;
    std::memmove(at, at + slot, static_cast<size_t>(end - at) - slot);
    --count;
    std::memcpy(fReadRecordBuffer.data(), &count, 2);
  }
}

int16_t TzvTable::RetMakeExtPervasiveCall(bool useCurrent, uint16_t operation, bool singleTry) {
  // What the reads of a reply look at (its records' slots, a memo's included, the whole record
  // read from the front, or the whole buffer after a refusal) and neither the reply nor the
  // request wrote reads as zeros. The rest is never read before another call writes
  // it, so it is not cleared: a batch that fills the buffer clears nothing, a read of one record
  // (as every delete makes it) a few bytes.
  auto ZeroPastReply = [this](int16_t status, uint16_t length, uint16_t request) {
    const bool answered = status == 0 || status == rmstatus::EndOfFile || status == rmstatus::RejectCountReached ||
                          status == rmstatus::OptimizeLimitReached;
    size_t read = fReadRecordBuffer.size();
    if (answered) {
      uint16_t count;
      std::memcpy(&count, fReadRecordBuffer.data(), 2);
      const size_t slots = 2 + static_cast<size_t>(count) * static_cast<size_t>(fExtRetRecordSize + 6);
      read = std::min(read, std::max(slots, static_cast<size_t>(fRecRecordSize) + 8));
    }
    const size_t written = answered ? std::max<size_t>(length, request) : request;
    if (written < read)
      std::fill(fReadRecordBuffer.begin() + static_cast<std::ptrdiff_t>(written),
                fReadRecordBuffer.begin() + static_cast<std::ptrdiff_t>(read), 0);
  };
  int16_t status;
  bool first = true;
  uint16_t count = 0;
  for (;;) {
    MakeExtenedBuffer(first ? useCurrent : false, first);
    uint16_t request;
    std::memcpy(&request, fReadRecordBuffer.data(), 2);
    first = false;
    uint16_t length = static_cast<uint16_t>(fReadRecordBufferSize);
    status = CallPervasive(operation, fHandle, fReadRecordBuffer.data(), length, fKeyBuffer, fIndexNumber);
    ZeroPastReply(status, length, request);
    RaiseIfDamagedRecordNamed(status, static_cast<uint16_t>(fReadRecordBufferSize), length, fReadRecordBuffer.data(),
                              fRecFixedSize, fTableName);
    bool readAgain = false;
    count = 0;
    if (status == 0 || status == rmstatus::EndOfFile || status == rmstatus::RejectCountReached ||
        status == rmstatus::OptimizeLimitReached) {
      std::memcpy(&count, fReadRecordBuffer.data(), 2);
      if (OnFilterRecord || OnFilterCalcRecord || (fFilterExpression && fFiltered)) {
        _myInternalFilterRecord();
        std::memcpy(&count, fReadRecordBuffer.data(), 2);
        if (count == 0 && status == 0) {
          if (singleTry) {
            status = rmstatus::EndOfFile;
            break;
          }
          readAgain = true;
        }
      }
    }
    if (status == rmstatus::RejectCountReached) {
      if (count > 0 || fDeleting || singleTry || MaxRejectCount != 0) break;
      bool filterFlag = fFiltered && fFilterList.Count() > 0;
      bool systemFlag = fSystemFiltered && fSystemFilterList.Count() > 0;
      if (fRangeALike && !filterFlag && !systemFlag) {
        status = rmstatus::OptimizeLimitReached;
        break;
      }
      continue;
    }
    if (!readAgain) break;
  }
  if (status == 0 || status == rmstatus::EndOfFile || status == rmstatus::RejectCountReached ||
      status == rmstatus::OptimizeLimitReached) {
    fBufCount = count;
    if (fVarRec && fMemoField && fMemoField->Active() && count == 1) {
      uint16_t len;
      std::memcpy(&len, fReadRecordBuffer.data() + 2, 2);
      fMemoSize = std::max(0, static_cast<int>(len) - fRecFixedSize);
    } else {
      fMemoSize = 0;
    }
    if (OnRecordRead && count > 0 && !OnRecordRead(*this, count)) {
      fBufCount = 0;
      return rmstatus::EndOfFile;
    }
    return status;
  }
  RefuseInRegister(RegisterName(), "GetExt  error %d in table \"%s\"", {status, DirTableName()}, status);
}

std::unique_ptr<TzvTable> TzvTable::MakeReadCopy(bool ofOwnClass) {
  // Read on a second handle so that this table's position and buffers stay as they are.
  std::unique_ptr<TzvTable> copy;
  if (ofOwnClass && TableClass() && TableClass()->Create) copy = TableClass()->Create();
  if (!copy) copy = std::make_unique<TzvTable>();
  copy->SetOpenMode(omREADONLY);
  AssignProperties(*copy);
  copy->fAllFields = false;  // not open yet: the copy reads what its fields ask for once it is
  copy->fDisableDoAfterScroll = true;
  return copy;
}

int TzvTable::FilteredRecordCount() {
  // A record event may read the calculated fields of the table's class, and a definition made in
  // code exists only in the class: then the count reads through an object of the table's own
  // class, which reads what this table reads. Otherwise a plain table is enough.
  const bool recordEvent = static_cast<bool>(OnFilterCalcRecord) || static_cast<bool>(OnFilterRecord);
  const bool ownClass = recordEvent || fTableDefFileName == "#";
  std::unique_ptr<TzvTable> copy = MakeReadCopy(ownClass);
  // The events see the copy as their sender.
  copy->OnFilterRecord = OnFilterRecord;
  copy->OnFilterCalcRecord = OnFilterCalcRecord;
  if (ownClass) {
    copy->OnFilterRecordTag = OnFilterRecordTag;
    const std::vector<TField*>& mine = FieldList();
    const size_t upTo = OnFilterCalcRecord ? mine.size() : static_cast<size_t>(fInternalFieldList.Count());
    for (size_t i = 0; i < upTo && i < mine.size(); ++i) {
      auto* from = dynamic_cast<TzvField*>(mine[i]);
      auto* to = from ? dynamic_cast<TzvField*>(copy->FindField(from->FieldName())) : nullptr;
      if (to) to->SetActive(from->Active());
    }
  } else {
    // Only what the local tests read has to travel: the fields the filter text names, else the
    // first field alone.
    for (int i = 0; i < copy->fInternalFieldList.Count(); ++i) {
      TzvField* f = copy->fInternalFieldList.Fields(i);
      bool named = false;
      if (copy->fFilterExpression)
        for (int t = 0; t < copy->fFilterExpression->TokenCount() && !named; ++t) {
          const TToken* n = copy->fFilterExpression->TokenAt(t);
          named = n->V1Field == f || n->V2Field == f;
        }
      f->SetActive(named || i == 0);
    }
  }
  copy->InternalFirst();
  copy->_myInternalFirst(false);
  int sum = 0;
  while (copy->fBufCount > 0) {
    sum += copy->fBufCount;
    copy->_myInternalNext();
  }
  return sum;
}

}  // namespace zv
