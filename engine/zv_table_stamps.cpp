// TzvTable: who created and changed a record and when, the sequence numbers that order the lines
// of a document under their head, and the head's running line number. The write (zv_table_post.cpp)
// stamps every insert and update through StampIt and inserts new records through InsertNewRecord.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/key_value_lock.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "foundation/win1252.h"
#include "vocabulary/status_texts.h"

namespace zv {

namespace {

constexpr double kIntegerSeqStep = 40000;
constexpr double kFloatSeqStep = 200;
// A unique sequence index can meet a number another writer took between our read of the
// neighbours and our insert; choosing again sees that writer's line, so a few rounds suffice.
constexpr int kSeqInsertRetries = 5;

// A 32-bit integer sequence field (any integer type stored in 4 bytes); anything else counts as
// a float field.
bool IsIntegerSeqField(const TzvField& f) {
  using G = TzvDataGroup;
  G g = f.Group();
  return f.DataSize() == 4 && (g == G::I1 || g == G::I32 || g == G::U32);
}

}  // namespace

std::string TzvTable::SeqHeaderLockValue(int key, const uint8_t* buffer) {
  TzvFieldList& idx = fIndexList.Index(key);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string value = "LINE NUMBERS ";
  for (int i = 0; i + 1 < idx.Count(); ++i) {
    TzvField* f = idx.Fields(i);
    const uint8_t* p = buffer + f->RecOffset();
    for (int b = 0; b < f->DataSize(); ++b) {
      value += kHex[p[b] >> 4];
      value += kHex[p[b] & 15];
    }
    value += '/';
  }
  return value;
}

void TzvTable::SetHeaderFields() {
  auto find = [this](const char* name) { return fInternalFieldList.FindField(name); };
  fFixedFiller = find("FixedFiller");
  fRecordCreator = find("RecordCreator");
  fRecordCreated = find("RecordCreated");
  fRecordModifier = find("RecordModifier");
  fRecordModified = find("RecordModified");
  fLineCounter = find("LineCounter");
  fInUse = find("InUse");
  fInUseBy = find("InUseBy");
  fHeadId = find("HeadId");
  fSequenceNumber = find("SequenceNumber");
  fLineType = find("LineType");
  fSumLineIdFrom = find("SumLineIdFrom");
  fSumLineIdTo = find("SumLineIdTo");
  // The fields are new at each open: nothing is mandatory or converting yet.
  fMandatoryFieldsCount = 0;
  fHasConvertVariant = false;
  fSemiCommaFieldList.clear();
  fSemiCommaNewFieldList.reset();
  fSemiCommaFieldListDelete = false;
}

void TzvTable::SetStampRecordsOn() {
  NoStampRecordCreated = NoStampRecordModified = NoStampRecordCreator = NoStampRecordModifier = false;
}

void TzvTable::TakeStampRecordsOff() {
  NoStampRecordCreated = NoStampRecordModified = NoStampRecordCreator = NoStampRecordModifier = true;
}

// ---- stamping

void TzvTable::SetUser(uint8_t* buffer, TzvField& field, bool onlyWhenEmpty) {
  uint8_t* p = buffer + field.RecOffset();
  const size_t size = static_cast<size_t>(field.DataSize());
  if (size == 0) return;
  if (onlyWhenEmpty && p[0] != 0) return;
  std::string user = fDatabase ? Utf8ToWin1252(fDatabase->UserId()) : std::string();
  // The id is cut to the field, leaving room for its closing zero: a longer id must never run
  // into the next field.
  size_t n = std::min(user.size(), size - 1);
  std::memset(p, 0, size);
  std::memcpy(p, user.data(), n);
}

void TzvTable::SetTimeStamp(uint8_t* buffer, TzvField& field, double now, bool onlyWhenEmpty) {
  uint8_t* p = buffer + field.RecOffset();
  if (field.DataSize() < 8) return;
  if (field.InternalDataType() == idtTimeStamp) {
    TzvTimeStamp old;
    std::memcpy(&old, p, 8);
    if (onlyWhenEmpty && (old.Time != 0 || old.Date != 0)) return;
    TTimeStamp ts = DateTimeToTimeStamp(now);
    TzvTimeStamp stamp{ts.Time, ts.Date};
    std::memcpy(p, &stamp, 8);
  } else if (field.InternalDataType() == idtDateTime) {
    double old;
    std::memcpy(&old, p, 8);
    if (onlyWhenEmpty && old != 0) return;
    std::memcpy(p, &now, 8);
  }
}

void TzvTable::StampIt(uint8_t* buffer, bool append) {
  const double now = LocalNow();
  fPickedSeqValue = 0;
  if (State() == dsInsert) {
    if (fSeqNumberIndexNumer >= 0) StampSeqNumber(buffer, append || GetBookmarkFlag(buffer) == bfEOF);
    if (fRecordCreator) SetUser(buffer, *fRecordCreator, NoStampRecordCreator);
    if (fRecordCreated) SetTimeStamp(buffer, *fRecordCreated, now, NoStampRecordCreated);
  }
  if (State() == dsInsert || State() == dsEdit) {
    if (fRecordModifier) SetUser(buffer, *fRecordModifier, NoStampRecordModifier);
    if (fRecordModified) SetTimeStamp(buffer, *fRecordModified, now, NoStampRecordModified);
  }
}

// ---- sequence numbers

double TzvTable::SeqValueOf(const uint8_t* record) {
  TzvFieldList& idx = fIndexList.Index(fSeqNumberIndexNumer);
  TzvField* s = idx.Fields(idx.Count() - 1);
  const uint8_t* p = record + s->RecOffset();
  if (IsIntegerSeqField(*s)) {
    if (s->Group() == TzvDataGroup::U32) {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  if (s->DataSize() == 4) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
  }
  double v;
  std::memcpy(&v, p, 8);
  return v;
}

void TzvTable::CreateSeqKey(int keyNumber, const uint8_t* record, double value, uint8_t* key) {
  std::memset(key, 0, kKeyBufferSize);
  TzvFieldList& idx = fIndexList.Index(keyNumber);
  size_t at = 0;
  for (int i = 0; i + 1 < idx.Count(); ++i) {
    TzvField* f = idx.Fields(i);
    size_t n = static_cast<size_t>(f->DataSize());
    if (at + n > kKeyBufferSize) return;
    std::memcpy(key + at, record + f->RecOffset(), n);
    at += n;
  }
  TzvField* s = idx.Fields(idx.Count() - 1);
  size_t n = std::min(static_cast<size_t>(s->DataSize()), kKeyBufferSize - at);
  if (IsIntegerSeqField(*s)) {
    int32_t v = static_cast<int32_t>(std::trunc(value));
    std::memcpy(key + at, &v, std::min<size_t>(n, 4));
  } else if (s->DataSize() == 4) {
    float v = static_cast<float>(value);
    std::memcpy(key + at, &v, std::min<size_t>(n, 4));
  } else {
    std::memcpy(key + at, &value, std::min<size_t>(n, 8));
  }
}

bool TzvTable::SameSeqHeader(int keyNumber, const uint8_t* a, const uint8_t* b) {
  TzvFieldList& idx = fIndexList.Index(keyNumber);
  for (int i = 0; i + 1 < idx.Count(); ++i) {
    TzvField* f = idx.Fields(i);
    if (std::memcmp(a + f->RecOffset(), b + f->RecOffset(), static_cast<size_t>(f->DataSize())) != 0)
      return false;
  }
  return true;
}

void TzvTable::StampSeqNumber(uint8_t* buffer, bool append) {
  if (fSeqNumberIndexNumer < 0 || fSeqNumberIndexNumer >= fIndexList.Count()) return;
  const int key = fSeqNumberIndexNumer;
  TzvFieldList& idx = fIndexList.Index(key);
  if (idx.Count() < 2) return;
  TzvField* s = idx.Fields(idx.Count() - 1);
  const bool integer = IsIntegerSeqField(*s);
  {
    double current = SeqValueOf(buffer);
    if (current != 0) {
      fCurrSeqValue = current;
      fPickedSeqValue = 0;
      return;
    }
  }
  fSeqValueBeforePick = fCurrSeqValue;
  // Inside a transaction a line another user inserted under the same head is seen only once that
  // user commits, and a number both chose fails at the end of ours, when it is too late to choose
  // again: the head's numbering is held until our transaction ends, and the neighbours read after.
  std::optional<TKeyValueHold> numbering;
  if (fDatabase != nullptr && fDatabase->TransactionActive() && !fIndexList.IsDuplicate(key))
    numbering.emplace(*this, SeqHeaderLockValue(key, buffer));
  const double step = integer ? kIntegerSeqStep : kFloatSeqStep;
  double lower = 0;
  double upper = step;
  bool small = false;

  void* const handle = fSeqReadHandle != nullptr ? fSeqReadHandle : fHandle;
  int32_t savedPos = 0;
  uint16_t length = 4;
  KeyBufferType keyBuffer{};
  bool havePos = CallPervasive(rmop::GetPosition, handle, &savedPos, length, keyBuffer, key) == 0;

  std::vector<uint8_t> scratch(static_cast<size_t>(std::max(fReadRecordBufferSize, fRecRecordSize + 8)), 0);
  auto scratchLength = [&] { return static_cast<uint16_t>(std::min<size_t>(scratch.size(), 65535)); };

  if (!append && (ControlsDisabled() || (!fRangeStartActive && !fRangeEndActive))) {
    append = true;
    small = true;
  }
  if (!append) {
    bool before = false;
    if (havePos) {
      std::memcpy(scratch.data(), &savedPos, 4);
      length = scratchLength();
      if (CallPervasive(rmop::GetDirect, handle, scratch.data(), length, keyBuffer, key) == 0)
        before = SameSeqHeader(key, scratch.data(), buffer);
    }
    if (!before) append = true;
  }
  if (append) {
    CreateSeqKey(key, buffer, integer ? 2147483647.0 : 1.7e308, keyBuffer);
    length = scratchLength();
    if (CallPervasive(rmop::GetLessOrEqual, handle, scratch.data(), length, keyBuffer, key) == 0 &&
        SameSeqHeader(key, scratch.data(), buffer)) {
      lower = SeqValueOf(scratch.data());
      upper = lower + (small ? step / 10 : step);
      // An integer number past the field's last value would wrap below the head's first line.
      if (integer) upper = std::min(upper, 2147483647.0);
    }
  } else {
    CreateSeqKey(key, buffer, fCurrSeqValue, keyBuffer);
    length = scratchLength();
    if (CallPervasive(rmop::GetLess, handle, scratch.data(), length, keyBuffer, key) == 0 &&
        SameSeqHeader(key, scratch.data(), buffer))
      lower = SeqValueOf(scratch.data());
    upper = integer ? std::trunc(fCurrSeqValue) : fCurrSeqValue;
    if (upper == 0) upper = step;
  }

  fCurrSeqValue = lower + (upper - lower) / 2;
  uint8_t* p = buffer + s->RecOffset();
  if (integer) {
    if (std::trunc(lower + 1) >= std::trunc(upper)) {
      if (havePos) {
        std::memcpy(scratch.data(), &savedPos, 4);
        length = scratchLength();
        CallPervasive(rmop::GetDirect, handle, scratch.data(), length, keyBuffer, key);
      }
      DbRefusal(status_words::NoRoomForLine(RegisterName()), dberr::InsertLine, nullptr,
                Format("No room for newline in table \"%s\". Try to insert it elsewhere.", {fTableName}));
    }
    int32_t v = static_cast<int32_t>(std::trunc(fCurrSeqValue));
    std::memcpy(p, &v, 4);
  } else if (s->DataSize() == 4) {
    float v = static_cast<float>(fCurrSeqValue);
    std::memcpy(p, &v, 4);
  } else {
    std::memcpy(p, &fCurrSeqValue, 8);
  }

  fPickedSeqValue = SeqValueOf(buffer);

  bool followed = false;
  if (!append) {
    CreateSeqKey(key, buffer, fCurrSeqValue, keyBuffer);
    length = scratchLength();
    if (CallPervasive(rmop::GetGreater, handle, scratch.data(), length, keyBuffer, key) == 0 &&
        SameSeqHeader(key, scratch.data(), buffer)) {
      fCurrSeqValue = SeqValueOf(scratch.data());
      followed = true;
    }
  }
  if (!followed) fCurrSeqValue += step;

  if (havePos) {
    std::memcpy(scratch.data(), &savedPos, 4);
    length = scratchLength();
    CallPervasive(rmop::GetDirect, handle, scratch.data(), length, keyBuffer, key);
  }
}

void TzvTable::StampSeqNumberAtEnd() {
  if (fSeqNumberIndexNumer < 0 || fSeqNumberIndexNumer >= fIndexList.Count()) return;
  TzvFieldList& idx = fIndexList.Index(fSeqNumberIndexNumer);
  if (idx.Count() < 2) return;
  TzvField* s = idx.Fields(idx.Count() - 1);
  // Every read on a handle stands for the read of the record the update is checked against: read
  // on the table's own handle, the last line under the new header would leave the moved record
  // read afresh, and a change another user stored since it was read would be written over.
  PositionBlock own{};
  std::string native;
  const int16_t status = OpenFileInto(own, omREADONLY, native);
  if (status != 0)
    DbError("[%s] Open error %d in table \"%s\", \"%s\"", {fDatabase->GetCompany(), status, DirTableName(), fFileName},
            status);
  TzvTableState state;
  state.OnExit([&] {
    fSeqReadHandle = nullptr;
    KeyBufferType key{};
    uint16_t length = 0;
    CallPervasive(rmop::Close, own, nullptr, length, key, 0);
  });
  fSeqReadHandle = own;
  uint8_t* buffer = TDataSet::ActiveBuffer();
  std::memset(buffer + s->RecOffset(), 0, static_cast<size_t>(s->DataSize()));
  StampSeqNumber(buffer, true);
}

int16_t TzvTable::InsertNewRecord(uint8_t* buffer, uint16_t& length, bool append) {
  const uint16_t wanted = length;
  int16_t status = CallPervasive(rmop::Insert, fHandle, buffer, length, fKeyBuffer, fIndexNumber);
  if (status != 5 || fSeqNumberIndexNumer < 0 || fSeqNumberIndexNumer >= fIndexList.Count() ||
      fIndexList.IsDuplicate(fSeqNumberIndexNumer))
    return status;
  TzvFieldList& idx = fIndexList.Index(fSeqNumberIndexNumer);
  if (idx.Count() < 2) return status;
  TzvField* s = idx.Fields(idx.Count() - 1);
  // Only a number this write chose is chosen again; one the caller gave stays a duplicate.
  if (fPickedSeqValue == 0 || SeqValueOf(buffer) != fPickedSeqValue) return status;
  for (int round = 0; round < kSeqInsertRetries && status == 5; ++round) {
    TzvDuplicateconflictInformation info = DuplicateconflictInformation();
    if (info.DuplicateRecordAddress.RecPtr != 0 && info.KeyNumber != fSeqNumberIndexNumer) break;
    std::memset(buffer + s->RecOffset(), 0, static_cast<size_t>(s->DataSize()));
    fCurrSeqValue = fSeqValueBeforePick;
    StampSeqNumber(buffer, append || GetBookmarkFlag(buffer) == bfEOF);
    length = wanted;
    status = CallPervasive(rmop::Insert, fHandle, buffer, length, fKeyBuffer, fIndexNumber);
  }
  return status;
}

// ---- running line number of a head

int32_t TzvTable::NextUniqHeadLineNumber() {
  if (!fRecordId || !fFixedFiller || fFixedFiller->DataSize() != 14) return 0;
  std::vector<uint8_t> bytes = fFixedFiller->ReadBytes();
  TzvHeadFixedFillerRec filler;
  std::memcpy(&filler, bytes.data(), sizeof filler);
  uint32_t answer = filler.LineNextSeqNumber == 0 ? 1 : filler.LineNextSeqNumber;
  filler.LineNextSeqNumber = answer + 1;
  std::memcpy(bytes.data(), &filler, sizeof filler);
  if (State() == dsBrowse) {
    Edit();
    fFixedFiller->WriteBytes(bytes.data());
    Post();
  } else {
    fFixedFiller->WriteBytes(bytes.data());
  }
  return static_cast<int32_t>(answer);
}

}  // namespace zv
