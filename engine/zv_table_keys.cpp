// TzvTable: the indexes read from the file description, the key and range fields of the current
// index, the key buffer, finding by key (exact, nearest, by any index), and supplemental indexes.
#include <algorithm>
#include <cstring>

#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/field_support.h"
#include "engine/table_layout.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"

#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "foundation/win1252.h"

namespace zv {

namespace {

// Turns the key segments of the file description into field lists, builds raw key buffers from
// values and uses them to position the table on a record. CreateIndexFields fills the lists of all
// indexes and, for the current index, the key and range fields. The searches put values into those
// key fields, SetKey packs them into fKeyBuffer, and the record manager is called with that
// buffer. Locate takes another path: it builds a key for whichever index fits and checks the
// record found against the values. Changing the index rebuilds the key fields, so values set in
// them before are gone.
constexpr uint16_t kSegDuplicates = 0x0001, kSegModifiable = 0x0002, kSegNext = 0x0010,
                   kSegAltCollate = 0x0020, kSegExtended = 0x0100;

// A free-standing field with the data field's attributes and a value buffer of its own.
std::unique_ptr<TzvField> ScratchCopy(TzvField& source) {
  auto f = std::make_unique<TzvField>();
  source.AssignProperties(*f);
  f->SetFieldName(source.FieldName());
  f->SetFieldType(source.DataType());
  f->SetInternalFieldKind(ifkBuffer);
  return f;
}

// The field starts at the least or greatest value of its type, so a segment given no range value
// shuts nothing out. CompareField ties it to the data field, by which CreateIndexFields later sees
// whether the segment survives a change of index. The caller takes over the released pointer;
// CreateIndexFields hands it to a range list.
TzvField* NewRangeField(TzvField& data, const std::string& name, bool start) {
  auto f = ScratchCopy(data);
  f->SetFieldName(name);
  f->KeyOrRange = true;
  f->CompareField = &data;
  f->SetDisplayLabel(data.DisplayLabel());
  if (start)
    AssignMinValues(*f);
  else
    AssignMaxValues(*f);
  return f.release();
}

void PutText(uint8_t* destination, int size, const std::string& text, bool rightJustify,
             bool lengthPrefixed) {
  // One byte of the size goes to the length in front or the zero at the end, so size 11 leaves 10
  // for text. "42" right-justified then becomes eight spaces and "42". A size of 1 stores empty
  // text, and a size of 0 writes nothing.
  int width = size - 1;
  if (width < 0) return;
  std::string t = text;
  if (rightJustify) {
    size_t len = Utf8Length(t);
    if (len < static_cast<size_t>(width)) t.insert(0, static_cast<size_t>(width) - len, ' ');
  }
  // Padding and the first cut count characters, not UTF-8 bytes, so an accented letter takes one
  // place as it does in the stored Windows-1252 text. The byte count is checked once more after
  // the conversion, since it is what bounds the copy.
  std::string bytes = Utf8ToWin1252(Utf8Cut(t, static_cast<size_t>(width)));
  if (bytes.size() > static_cast<size_t>(width)) bytes.resize(static_cast<size_t>(width));
  if (lengthPrefixed) {
    destination[0] = static_cast<uint8_t>(bytes.size());
    std::memcpy(destination + 1, bytes.data(), bytes.size());
  } else {
    std::memcpy(destination, bytes.data(), bytes.size());
    destination[bytes.size()] = 0;
  }
}

template <typename T>
void PutValue(uint8_t* destination, T value) {
  std::memcpy(destination, &value, sizeof value);
}

}  // namespace

void VariantToBuffer(const Variant& value, uint8_t* destination, int type, bool rightJustify, int size) {
  if (size <= 0) return;
  // Zeroing comes first, so an empty or null value gives a key part of zeros, and so does a number
  // whose size is too small for its type. A conversion that throws also leaves zeros, which
  // KeyvaluesToKey relies on.
  std::memset(destination, 0, static_cast<size_t>(size));
  if (value.IsEmptyOrNull()) return;
  using G = TzvDataGroup;
  const G group = DataGroupOf(type);
  switch (group) {
    case G::I1:
      // One byte takes the low byte of the value and four or more take a 32-bit number; a size of
      // 2 or 3 keeps its zeros.
      if (size == 1) destination[0] = static_cast<uint8_t>(value.ToInt64());
      else if (size >= 4) PutValue<int32_t>(destination, value.ToInt32());
      return;
    case G::I8: case G::U8: destination[0] = static_cast<uint8_t>(value.ToInt64()); return;
    case G::I16:
      if (size == 1) destination[0] = static_cast<uint8_t>(value.ToInt64());
      else if (size >= 2) PutValue<int16_t>(destination, static_cast<int16_t>(value.ToInt64()));
      return;
    case G::I32: case G::PD: case G::PT:
      if (size >= 4) PutValue<int32_t>(destination, static_cast<int32_t>(value.ToInt64()));
      return;
    case G::I64: if (size >= 8) PutValue<int64_t>(destination, value.ToInt64()); return;
    case G::U16: if (size >= 2) PutValue<int16_t>(destination, static_cast<int16_t>(value.ToInt64())); return;
    case G::U32: if (size >= 4) PutValue<uint32_t>(destination, static_cast<uint32_t>(value.ToInt64())); return;
    case G::F32: if (size >= 4) PutValue<float>(destination, static_cast<float>(value.ToDouble())); return;
    case G::F64: case G::DT: if (size >= 8) PutValue<double>(destination, value.ToDouble()); return;
    case G::PS: case G::ZS:
      // Identity numbers go in as the field stores them: without '-', never justified.
      if (HasDataTypeFlag(type, dtfIdNumber))
        PutText(destination, size, zvdbFormattedIdNumber(value.ToString()), false, group == G::PS);
      else
        PutText(destination, size, value.ToString(), rightJustify, group == G::PS);
      return;
    case G::MEMO: return;
    case G::B1: destination[0] = value.ToBool() ? 1 : 0; return;
    case G::CH: case G::TS: case G::B4: {
      // Written exactly as the field stores them, so that the key compares with stored keys.
      TzvField f;
      f.SetFieldName("Key");
      f.SetInternalDataType(type);
      f.SetDataSize(size);
      f.SetFieldType(MapPerFieldToFrameworkField(type));
      f.SetInternalFieldKind(ifkBuffer);
      if (value.IsText())
        f.SetAsString(value.ToString());
      else
        f.SetAsVariant(value);
      // The temporary field does the encoding, and the copy stops at the shorter of its bytes and
      // the space given.
      std::vector<uint8_t> b = f.ReadBytes();
      std::memcpy(destination, b.data(), std::min(b.size(), static_cast<size_t>(size)));
      return;
    }
    case G::NA: return;
  }
}

// ---- indexes and the key and range fields

void TzvTable::CreateIndexFields(bool rebuild) {
  // The key fields are remade on each call. The index lists and the part fields are remade only on
  // rebuild, so a mere change of index keeps them and the pointers to them.
  fSetKeyList.Clear();
  fHasACS = false;
  if (rebuild) {
    fIndexList.Clear();
    fIndexList.AddIndex();
  }
  if (rebuild) fKeyPartFields.clear();
  const int numKeys = fStatData.TableDescription.NumberOfIndexes;
  int k = 0, position = 0, segInKey = 0;
  bool mismatched = false, anyCurrent = false;
  // The description is one flat run of segments. For a first index of two segments, s=0 and s=1
  // both have k=0 with segInKey 0 and 1; the second lacks kSegNext, so k becomes 1 and segInKey
  // goes to -1, which the loop step turns into 0 for the next index.
  for (int s = 0; s < kMaxKeySegments && k < numKeys; ++s, ++segInKey) {
    const KeySpecification& seg = fStatData.KeyDescription[s];
    TzvField* data = nullptr;
    for (int i = 0; i < fInternalFieldList.Count(); ++i)
      if (fInternalFieldList.Fields(i)->RecOffset() + 1 == seg.KeyPosition) {
        // Key positions count from 1 and record offsets from 0, so the field at offset 0 answers
        // to position 1.
        data = fInternalFieldList.Fields(i);
        break;
      }
    // No field starts at this position, or none is known there, so the segment may be declared as
    // a part of a field.
    if (data == nullptr) data = KeyPartField(k, segInKey, rebuild);
    bool dup = seg.KeyFlags & kSegDuplicates, mod = seg.KeyFlags & kSegModifiable;
    bool autoInc = (seg.KeyFlags & kSegExtended) && (seg.ExtendedKeyType & 0x0F) == 15;
    if (rebuild && data) {
      // A field can stand in several segments. The first one sets its flags and later ones only
      // tighten them: one segment that is not modifiable makes the field not modifiable, one
      // without duplicates makes it unique, and one autoincrement segment is enough to mark it so.
      if (!data->HasSetModDupFlag()) {
        data->SetIsModifiable(mod);
        data->IsDuplicate = dup;
        data->IsAutoInc = autoInc;
      } else {
        if (!mod) data->SetIsModifiable(false);
        if (!dup) data->IsDuplicate = false;
        if (autoInc) data->IsAutoInc = true;
      }
      data->ExtendedKeyType = seg.ExtendedKeyType;
      fIndexList.Add(k, data, dup, mod, autoInc);
    }
    if (k == fIndexNumber && data) {
      anyCurrent = true;
      auto key = ScratchCopy(*data);
      key->SetFieldName("Key" + std::to_string(position) + "_" + data->FieldName());
      key->KeyOrRange = true;
      key->CompareField = data;
      fSetKeyList.Add(key.release());
      // Range fields are kept for the leading segments both indexes share. Going from A;B to A;C
      // keeps the pair for A; at position 1 the lists are cut back to one entry and new fields are
      // made for C.
      if (!mismatched && position < fRangeStartList.Count() && position < fRangeEndList.Count() &&
          fRangeStartList.Fields(position)->CompareField == data) {
        // The range value of a segment the new index shares with the old one survives.
      } else {
        // Only the first difference cuts the lists. From there on they end at the current
        // position, so each further segment just appends its own pair.
        if (!mismatched) {
          mismatched = true;
          while (fRangeStartList.Count() > position) fRangeStartList.Delete(fRangeStartList.Count() - 1);
          while (fRangeEndList.Count() > position) fRangeEndList.Delete(fRangeEndList.Count() - 1);
          if (!fRangeStartActive && !fRangeEndActive)
            fRangeActiveCount = 0;
          else if (position == 0)
            CancelRange();
        }
        fRangeStartList.Add(NewRangeField(*data, "Startrange" + std::to_string(position), true));
        fRangeEndList.Add(NewRangeField(*data, "Endrange" + std::to_string(position), false));
      }
      ++position;
    }
    if (seg.KeyFlags & kSegAltCollate) fHasACS = true;
    if (!(seg.KeyFlags & kSegNext)) {
      ++k;
      segInKey = -1;
      if (rebuild && k < numKeys) fIndexList.AddIndex();
    }
  }
  while (fRangeStartList.Count() > position) fRangeStartList.Delete(fRangeStartList.Count() - 1);
  while (fRangeEndList.Count() > position) fRangeEndList.Delete(fRangeEndList.Count() - 1);
  // The number of segments in the active range cannot exceed the range fields left: three active
  // segments on an index of two become two.
  if (fRangeActiveCount > fRangeStartList.Count()) fRangeActiveCount = fRangeStartList.Count();
  if (Active() && !anyCurrent)
    DbError("Invalid indexnumber %d in table \"%s\".", {static_cast<int>(fIndexNumber), DirTableName()},
            dberr::InvalidIndex);
}

// Gives the field for a segment that covers only part of a declared field, or null when the
// segment is no such part. Parts are found by PartName, so indexes naming the same part share one
// field. A new one is made only when create is set and the whole field exists. fKeyPartFields owns
// it, and the pointer handed out stays good as that vector grows, until CreateIndexFields clears
// it on a rebuild.
TzvField* TzvTable::KeyPartField(int key, int segment, bool create) {
  if (fLayout == nullptr || key >= static_cast<int>(fLayout->Keys.size())) return nullptr;
  std::span<const TzvKeySegmentDecl> segs = fLayout->Keys[static_cast<size_t>(key)].Segments();
  if (segment >= static_cast<int>(segs.size()) || !segs[static_cast<size_t>(segment)].IsPart()) return nullptr;
  const TzvKeySegmentDecl& decl = segs[static_cast<size_t>(segment)];
  for (const auto& f : fKeyPartFields)
    if (f->FieldName() == decl.PartName) return f.get();
  TzvField* whole = fInternalFieldList.FindField(decl.Field);
  if (!create || whole == nullptr) return nullptr;
  auto f = std::make_unique<TzvField>();
  f->SetFieldName(decl.PartName);
  const TFieldType type = MapPerFieldToFrameworkField(decl.PartType);
  f->SetFieldType(type);
  f->SetSize(decl.PartLength);
  f->SetDataSet(this);
  f->SetFieldKind(fkData);
  f->SetDisplayLabel(decl.PartName);
  f->SetVisible(false);
  f->SetDataSize(decl.PartLength);
  f->SetInternalDataType(decl.PartType);
  // The part is read straight from the record: a whole field at offset 10 with PartOffset 2 puts
  // it at 12.
  f->SetRecOffset(static_cast<uint16_t>(whole->RecOffset() + decl.PartOffset));
  fKeyPartFields.push_back(std::move(f));
  return fKeyPartFields.back().get();
}

void TzvTable::SetIndexNumber(int value) {
  if (value == fIndexNumber) return;
  fPrepareStartKeyEndKeyDone = false;
  if (Active()) {
    // Ends a pending edit or insert before the index moves, while the key and range fields still
    // belong to the old index.
    _myCheckBrowseMode();
    // A refused index leaves the old one, with its index fields, in place.
    const uint8_t old = fIndexNumber;
    TzvTableState state;
    state.OnExit([this, old] {
      fIndexNumber = old;
      CreateIndexFields(false);
    });
    // The number is changed before it is checked because CreateIndexFields works from
    // fIndexNumber. If the check or anything after it throws, the exit action above puts the old
    // number back and rebuilds its fields.
    fIndexNumber = static_cast<uint8_t>(value);
    state.OnExit([this] { fSettingIndex = false; });
    fSettingIndex = true;
    if (value < 0 || value >= IndexCount())
      DbError("Invalid indexnumber %d in table \"%s\".", {value, DirTableName()}, dberr::InvalidIndex);
    CreateIndexFields(false);
    fSettingIndex = false;
    CursorPosChanged();
    if (fBufCount > 0 && !NoRefreshAfterIndexChange) Refresh();
    // Reached only when the whole change went through; from here the old index is no longer
    // restored.
    state.KeepChanges();
  } else {
    // IndexCount needs an open table, so on a closed one the number is just stored.
    // CreateIndexFields raises an error if the table is active and that index has no fields.
    fIndexNumber = static_cast<uint8_t>(value);
  }
  if (AfterSetIndexNumber) AfterSetIndexNumber(*this);
  // With a range active and controls disabled, the read buffers may hold rows read under the old
  // order. They are emptied and the record is found again by its bookmark.
  if (Active() && (fRangeStartActive || fRangeEndActive) && ControlsDisabled()) {
    TBookmark b = GetBookmark();
    ClearReadBuffers();
    // Position 0 is no record: after a new range nothing has been read yet.
    if (TBookmarkTozvBookmark(b) != 0) GotoBookmark(b);
  }
}

int TzvTable::IndexCount() {
  CheckActive();
  return fStatData.TableDescription.NumberOfIndexes;
}

int TzvTable::IndexFieldCount() {
  CheckActive();
  // An index number beyond the lists gives 0 here, whereas GetIndexFields goes to the list without
  // that test.
  return fIndexNumber < fIndexList.Count() ? fIndexList.Index(fIndexNumber).Count() : 0;
}

TzvField* TzvTable::GetIndexFields(int position) {
  CheckActive();
  return fIndexList.Index(fIndexNumber).Fields(position);
}

TzvFieldList& TzvTable::GetIndexFieldsList(int keyNumber) {
  CheckActive();
  return fIndexList.Index(keyNumber);
}

std::string TzvTable::IndexFieldNames() {
  std::string s;
  if (fIndexNumber >= fIndexList.Count()) return s;
  TzvFieldList& l = fIndexList.Index(fIndexNumber);
  for (int i = 0; i < l.Count(); ++i) s += (i ? ";" : "") + l.Fields(i)->FieldName();
  return s;
}

std::string TzvTable::IndexFieldValuesAsString() {
  std::string s;
  if (fIndexNumber >= fIndexList.Count()) return s;
  TzvFieldList& l = fIndexList.Index(fIndexNumber);
  for (int i = 0; i < l.Count(); ++i) s += (i ? ";" : "") + l.Fields(i)->AsString();
  return s;
}

// Gives the number of an index on the fields, written as "A;B", or -1. The current index wins when
// its names are exactly these, which saves a change of index; otherwise the lowest number wins.
// Without exactMatch leading segments are enough: "A;B" fits an index on A;B;C. With exactMatch it
// does not.
int TzvTable::IndexForFields(const std::string& fields, bool exactMatch) {
  if (StringMin(fields, IndexFieldNames()) == 0) return fIndexNumber;
  int keys = fStatData.TableDescription.NumberOfIndexes;
  for (int k = 0; k < keys && k < fIndexList.Count(); ++k) {
    TzvFieldList& l = fIndexList.Index(k);
    std::string joined;
    for (int i = 0; i < l.Count(); ++i) {
      joined += (i ? ";" : "") + l.Fields(i)->FieldName();
      if (StringMin(joined, fields) == 0 && (!exactMatch || i == l.Count() - 1)) return k;
    }
  }
  return -1;
}

// ---- the key buffer

void TzvTable::SetKey() {
  // The segments are packed without gaps in index order, as the record manager expects a key.
  // Fields of 4 and 11 bytes take bytes 0 to 3 and 4 to 14, and the zeros start at 15.
  size_t at = 0;
  for (int i = 0; i < fSetKeyList.Count(); ++i) {
    TzvField* f = fSetKeyList.Fields(i);
    // A key field keeps its value in a buffer of its own, DataSize long: copied straight in.
    const size_t size = static_cast<size_t>(std::max(f->DataSize(), 0));
    if (f->InternalFieldKind() == ifkBuffer && size != 0 && size <= sizeof fKeyBuffer - at) {
      f->GetInternalBufferValue(fKeyBuffer + at);
      at += size;
      continue;
    }
    std::vector<uint8_t> b = f->ReadBytes();
    // What does not fit in the key buffer is cut off, so the copy stays inside it.
    size_t n = std::min(b.size(), sizeof fKeyBuffer - at);
    std::memcpy(fKeyBuffer + at, b.data(), n);
    at += n;
  }
  // The rest of the key buffer is zeros, as a key shorter than the buffer has always been sent.
  std::memset(fKeyBuffer + at, 0, sizeof fKeyBuffer - at);
}

void TzvTable::SetKeyValue(int index, const Variant& value, bool greater) {
  // Setting segment 0 first resets every segment, so a key must be set from index 0 upwards;
  // setting 0 last would wipe the others. The fill is the least value for a search upwards and the
  // greatest for one downwards, so segments never set do not skip records.
  if (index == 0)
    for (int i = 0; i < fSetKeyList.Count(); ++i)
      greater ? AssignMinValues(*fSetKeyList.Fields(i)) : AssignMaxValues(*fSetKeyList.Fields(i));
  if (index < 0 || index >= fSetKeyList.Count())
    DbError("[SetKeyValue] Out of range %d in table \"%s\"", {index, DirTableName()}, dberr::RangeError);
  fSetKeyList.Fields(index)->SetAsVariant(value);
}

// ---- exact search

bool TzvTable::_myInternalGotoKey() {
  ClearReadBuffers();
  uint16_t length = static_cast<uint16_t>(fRecRecordSize);
  // A value longer than its segment was cut to fit the key buffer: the record the cut key finds
  // holds another value, so the search misses as the record manager would on the whole value.
  bool cut = false;
  for (int i = 0; i < fSetKeyList.Count(); ++i) cut = cut || fSetKeyList.Fields(i)->KeyValueCut;
  int16_t status = cut ? rmstatus::KeyValueNotFound
                       : CallPervasive(rmop::GetEqual, fHandle, fReadRecordBuffer.data(), length, fKeyBuffer,
                                       fIndexNumber);
  RaiseIfDamagedRecordNamed(status, static_cast<uint16_t>(fRecRecordSize), length, fReadRecordBuffer.data(),
                            fRecFixedSize, fTableName);
  // Key not found is an ordinary answer and falls through to the miss below; any other status
  // raises an error.
  if (status != 0 && status != rmstatus::KeyValueNotFound)
    RefuseInRegister(RegisterName(), "Goto key error %d in table \"%s\"", {status, DirTableName()}, status);
  if (status == 0) {
    // The read buffer now holds exactly this one record, which the later resync can use without
    // reading it again.
    fRecordInReadBuffer = true;
    fBufCount = 1;
    // The call leaves the number of bytes read in length, and what lies beyond the fixed part is
    // memo: 520 bytes read with a fixed part of 500 gives 20.
    fMemoSize = length - fRecFixedSize;
    return true;
  }
  ZeroActiveAndReadBuffers();
  GetRightPosForSeqnumberIndex();
  return false;
}

// Searches with the values already in the key fields, and Findkey ends here too. The range is
// dropped first so that it cannot hide the record. SetKey must run before the read, which takes
// its key from fKeyBuffer. DoBeforeScroll runs on each search, DoAfterScroll only after a hit.
bool TzvTable::FindkeyValue() {
  _myCheckBrowseMode();
  CancelRange();
  DoBeforeScroll();
  CursorPosChanged();
  SetKey();
  bool found = _myInternalGotoKey();
  if (found) {
    Resync(rmExact | rmCenter);
    DoAfterScroll();
  } else {
    GetRightPosForSeqnumberIndex();
  }
  return found;
}

bool TzvTable::Findkey(const std::vector<Variant>& keyValues) {
  _myCheckBrowseMode();
  CancelRange();
  // Segments without a value get their least value, and the search is still for an exact key. On
  // an index of two segments, Findkey({5}) finds only a record with 5 and the least second value,
  // not the first record with 5; FindNearest is the one for that.
  for (int i = static_cast<int>(keyValues.size()); i < fSetKeyList.Count(); ++i)
    AssignMinValues(*fSetKeyList.Fields(i));
  for (size_t i = 0; i < keyValues.size(); ++i) {
    if (static_cast<int>(i) >= fSetKeyList.Count())
      DbError("[Findkey] Out of indexrange %d in table \"%s\", indexnumber %d",
              {static_cast<int>(i), DirTableName(), static_cast<int>(fIndexNumber)}, dberr::RangeError);
    fSetKeyList.Fields(static_cast<int>(i))->SetAsVariant(keyValues[i]);
  }
  return FindkeyValue();
}

bool TzvTable::FindKey(TzvFieldList& indexList) {
  std::vector<Variant> values;
  // Values are matched to segments by position, not by name, and fields beyond the last segment
  // are left out, so Findkey does not raise its range error.
  for (int i = 0; i < indexList.Count() && i < fSetKeyList.Count(); ++i)
    values.push_back(indexList.Fields(i)->AsVariant());
  return Findkey(values);
}

bool TzvTable::DoFindKey(const std::vector<Variant>& keyValues, bool raise) {
  try {
    int segments = IndexFieldCount();
    // Indexes of two to six segments take up to that many values; any other count takes the first
    // value alone. Surplus values are dropped here, where Findkey itself would raise an error.
    size_t n = (segments >= 2 && segments <= 6) ? static_cast<size_t>(segments) : 1;
    std::vector<Variant> values(keyValues.begin(), keyValues.begin() + std::min(n, keyValues.size()));
    if (Findkey(values)) return true;
    if (raise) DbErrorInRegister(RegisterName(), "Key not found", {}, rmstatus::KeyValueNotFound);
    return false;
  } catch (...) {
    // Without raise, every failure counts as not found, a database error as well as a missing key.
    if (raise) throw;
    return false;
  }
}

// ---- nearest search

void TzvTable::FindNearest(const std::vector<Variant>& keyValues, bool greater) {
  // For {5} on two segments, greater gives 5 with the least second value, which sorts before all
  // other keys starting with 5. The other direction gives 5 with the greatest, which sorts after
  // them.
  for (int i = static_cast<int>(keyValues.size()); i < fSetKeyList.Count(); ++i)
    greater ? AssignMinValues(*fSetKeyList.Fields(i)) : AssignMaxValues(*fSetKeyList.Fields(i));
  for (size_t i = 0; i < keyValues.size(); ++i) {
    if (static_cast<int>(i) >= fSetKeyList.Count())
      DbError("[FindNearest] Out of range %d in table \"%s\"", {static_cast<int>(i), DirTableName()},
              dberr::RangeError);
    fSetKeyList.Fields(static_cast<int>(i))->SetAsVariant(keyValues[i]);
  }
  CancelRange();
  TzvTableState state;
  // GotoNearest reads this flag to know where it was called from, so it has to be cleared even
  // when the search throws.
  state.OnExit([this] { fFromFindNearest = false; });
  fFromFindNearest = true;
  GotoNearest(greater);
}

void TzvTable::GotoNearest(bool greater) {
  TzvTableState state;
  // Holds for this search only; the former count comes back when state goes out of scope.
  state.Switch(fMaxReadRecordCount, 5);
  _myCheckBrowseMode();
  DoBeforeScroll();
  CursorPosChanged();
  SetKey();
  ClearReadBuffers();
  if (greater) {
    _myInternalFirst(fFromFindNearest);
    fCurRecIndex = 0;
  } else {
    _myInternalLast(fFromFindNearest);
    // Searching downwards, the wanted record is the last one read: with 5 records in the buffer
    // the index is 4.
    if (fBufCount > 0) fCurRecIndex = fBufCount - 1;
  }
  if (fBufCount == 0) {
    GetRightPosForSeqnumberIndex();
  } else {
    if (!fFromFindNearest && !fRecordInReadBuffer) {
      TzvTableBookmark b{};
      b.RecPtr = _myInternalBookmark();
      InternalGotoBookmark(b.RecByteArray);
    }
    Resync(rmExact | rmCenter);
    DoAfterScroll();
  }
}

// ---- locating by any index

void TzvTable::KeyvaluesToKey(int keyNumber, const std::vector<Variant>& values, uint8_t* key) {
  std::memset(key, 0, kKeyBufferSize);
  TzvFieldList& segs = fIndexList.Index(keyNumber);
  // A right-justified field with an input length is padded to that length, not to its full width.
  // With MaxInputLength 8 and DataSize 21 the size is 9, so PutText justifies to 8 characters.
  auto sizeFor = [](TzvField* f) {
    return f->StringRJust && f->MaxInputLength ? f->MaxInputLength + 1 : f->DataSize();
  };
  if (values.size() == 1) {
    TzvField* f = segs.Fields(0);
    try {
      VariantToBuffer(values[0], key, f->InternalDataType(), f->StringRJust, sizeFor(f));
    } catch (std::exception&) {
      // For a numeric field, text that would not convert gets a second try with the last value
      // taken out of it, if that is a whole number. Otherwise the key stays all zeros.
      if (f->IsNumber() && !IsIntString(values[0].ToString())) {
        std::string tail = LastValueFromString(values[0].ToString());
        if (IsIntString(tail))
          VariantToBuffer(Variant(static_cast<int64_t>(std::stoll(tail))), key, f->InternalDataType(),
                          f->StringRJust, sizeFor(f));
      }
    }
    return;
  }
  size_t at = 0;
  for (size_t i = 0; i < values.size() && static_cast<int>(i) < segs.Count(); ++i) {
    TzvField* f = segs.Fields(static_cast<int>(i));
    // A segment that would run past the key buffer ends the key, and the rest stays zero.
    if (at + static_cast<size_t>(f->DataSize()) > kKeyBufferSize) break;
    try {
      // The smaller of the two sizes keeps a long input length from writing into the next segment.
      VariantToBuffer(values[i], key + at, f->InternalDataType(), f->StringRJust,
                      std::min(sizeFor(f), f->DataSize()));
    } catch (std::exception&) {
      return;
    }
    // The next segment starts after the full stored width, even when the value filled less of it.
    at += static_cast<size_t>(f->DataSize());
  }
}

bool TzvTable::GotoKeyForLocate(int keyNumber, const uint8_t* key) {
  ClearReadBuffers();
  KeyBufferType k;
  // The record manager writes the key it found into its key buffer, so it gets a copy. The
  // caller's key stays as built, and Locate stores that one in fKeyBuffer.
  std::memcpy(k, key, sizeof k);
  uint16_t length = static_cast<uint16_t>(fReadRecordBufferSize);
  // Asking for the first key at or after the given one lets a key of leading segments only land on
  // its first record. A hit therefore does not prove a match; Locate calls SameValues for that.
  int16_t status = CallPervasive(rmop::GetGreaterOrEqual, fHandle, fReadRecordBuffer.data(), length,
                                 k, static_cast<int16_t>(keyNumber));
  RaiseIfDamagedRecordNamed(status, static_cast<uint16_t>(fReadRecordBufferSize), length, fReadRecordBuffer.data(),
                            fRecFixedSize, fTableName);
  if (status != 0 && status != rmstatus::EndOfFile)
    RefuseInRegister(RegisterName(), "Goto key error %d in table \"%s\"", {status, DirTableName()}, status);
  if (status != 0) return false;
  fRecordInReadBuffer = true;
  fBufCount = 1;
  fMemoSize = length - fRecFixedSize;
  int32_t pos = 0;
  uint16_t posLength = 4;
  // The position is that of the record just read, so no other operation on this handle may come
  // between the two calls.
  status = CallPervasive(rmop::GetPosition, fHandle, &pos, posLength, k, static_cast<int16_t>(keyNumber));
  if (status != 0)
    RefuseInRegister(RegisterName(), "Bookmark error when locating record status %d in table \"%s\"", {status, DirTableName()},
            status);
  // The active buffer is filled as a normal read would leave it: the record, then at fRecInfoOfs a
  // flag byte and two bytes of memo size, and at fBookmarkOfs the four-byte position, which Locate
  // reads back.
  if (TRecordBuffer b = TDataSet::ActiveBuffer()) {
    std::memcpy(b, fReadRecordBuffer.data(), static_cast<size_t>(fRecRecordSize));
    b[fRecInfoOfs] = bfCurrent;
    uint16_t memo = static_cast<uint16_t>(fMemoSize < 0 ? 0 : fMemoSize);
    std::memcpy(b + fRecInfoOfs + 1, &memo, 2);
    std::memcpy(b + fBookmarkOfs, &pos, 4);
  }
  return true;
}

bool TzvTable::SameValues(int keyNumber, const std::vector<Variant>& values) {
  TzvFieldList& segs = fIndexList.Index(keyNumber);
  for (size_t i = 0; i < values.size() && static_cast<int>(i) < segs.Count(); ++i) {
    TzvField* data = segs.Fields(static_cast<int>(i));
    auto probe = ScratchCopy(*data);
    // The value is taken from the raw read buffer at the field's offset, so the comparison does
    // not depend on which record the data field shows. Segments beyond the given values are not
    // compared.
    probe->WriteBytes(fReadRecordBuffer.data() + data->RecOffset());
    if (probe->Compare(values[i]) != 0) return false;
  }
  return true;
}

bool TzvTable::Locate(const std::string& keyFields, const std::vector<Variant>& keyValues) {
  DoBeforeScroll();
  if (keyValues.empty()) return false;
  _myCheckBrowseMode();
  CursorPosChanged();
  TzvTableState state(*this);
  if (!ControlsDisabled()) state.Controls();
  bool found = false;
  {
    TBookmark remembered = GetBookmark();
    // Leading segments are enough. When no index starts with these fields the answer is false,
    // without a walk through the table.
    int k = IndexForFields(keyFields, false);
    if (k >= 0) {
      uint8_t key[kKeyBufferSize];
      KeyvaluesToKey(k, keyValues, key);
      if (GotoKeyForLocate(k, key) && SameValues(k, keyValues)) {
        // Keeps fKeyBuffer in step with the record found, as SetKey would have left it.
        std::memcpy(fKeyBuffer, key, sizeof fKeyBuffer);
        found = true;
        int32_t pos;
        std::memcpy(&pos, TDataSet::ActiveBuffer() + fBookmarkOfs, 4);
        TzvTableBookmark b{};
        b.RecPtr = pos;
        TDataSet::GotoBookmark(zvBookmarkToTBookmark(b));
      } else {
        // The read may have brought in a record that failed SameValues, so the buffers are emptied
        // before anything can show it.
        fRecordInReadBuffer = false;
        fBufCount = 0;
        fMemoSize = 0;
        ZeroActiveAndReadBuffers();
        GetRightPosForSeqnumberIndex();
        // Back to the record shown before; after a miss no record was shown (its bookmark is 0).
        const bool shown = std::any_of(remembered.begin(), remembered.end(), [](uint8_t b) { return b != 0; });
        if (k != fIndexNumber && shown) TDataSet::GotoBookmark(remembered);
      }
    }
  }
  return found;
}

Variant TzvTable::Lookup(const std::string&, const std::vector<Variant>&, const std::string&) {
  return Variant(false);
}

// ---- supplemental indexes

int TzvTable::CreateIndex(const std::vector<std::string>& fieldList, bool tempIndex, int keyNumber,
                          bool modifiable, bool duplicate, bool autoInc, bool setAsCurrentIndex) {
  CheckActive();
  _myCheckBrowseMode();
  std::vector<uint8_t> data;
  size_t count = std::min<size_t>(fieldList.size(), kMaxKeySegments);
  // An autoincrement index has one segment, so further fields are ignored.
  if (autoInc) count = std::min<size_t>(count, 1);
  for (size_t i = 0; i < count; ++i) {
    TzvField* f = fInternalFieldList.FieldByName(fieldList[i]);
    KeySpecification spec{};
    spec.KeyPosition = static_cast<uint16_t>(f->RecOffset() + 1);
    spec.KeyLength = static_cast<uint16_t>(f->DataSize());
    uint16_t flags = kSegExtended;
    if (autoInc) {
      spec.ExtendedKeyType = ktAutoInc;
    } else {
      if (modifiable) flags |= kSegModifiable;
      if (duplicate) flags |= kSegDuplicates;
      // Every segment but the last says that another follows: of three fields the first two carry
      // the flag. CreateIndexFields finds the end of an index by the same flag.
      if (i + 1 < count) flags |= kSegNext;
      spec.ExtendedKeyType = DataTypeTraits(f->InternalDataType()).IndexKeyType;
      if (spec.ExtendedKeyType == ktLString || spec.ExtendedKeyType == ktZString) flags |= kSegAltCollate;
    }
    spec.KeyFlags = flags;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&spec);
    data.insert(data.end(), p, p + sizeof spec);
  }
  ACSType acs{};
  CreateAlternateCollSeq(acs);
  const uint8_t* a = reinterpret_cast<const uint8_t*>(&acs);
  // The collating sequence follows directly after the last segment in the same buffer, also when
  // no segment uses it.
  data.insert(data.end(), a, a + sizeof acs);
  // Indexes are numbered from 0, so -1 takes the next free number: a table with three gets number
  // 3.
  int number = keyNumber == -1 ? fStatData.TableDescription.NumberOfIndexes : keyNumber;
  // Noted before the call and taken off again if it fails, so DropTempIndexes meets only indexes
  // that were created.
  if (tempIndex) fTempIndexNumbers.push_back(number);
  KeyBufferType key{};
  uint16_t length = static_cast<uint16_t>(data.size());
  int16_t status = CallPervasive(rmop::CreateSupplementalIndex, fHandle, data.data(), length, key,
                                 static_cast<int16_t>(number));
  if (status != 0) {
    if (tempIndex) fTempIndexNumbers.pop_back();
    DbError("Error Creating index  %d - error %d in table \"%s\"", {number, status, DirTableName()}, status);
  }
  _myInternalStatus();
  if (setAsCurrentIndex) SetIndexNumber(number);
  return number;
}

void TzvTable::DropIndex(int number) {
  KeyBufferType key{};
  uint16_t length = 0;
  int16_t status = CallPervasive(rmop::DropSupplementalIndex, fHandle, nullptr, length, key,
                                 static_cast<int16_t>(number));
  if (status != 0)
    DbError("Error dropping index %d - error %d in table \"%s\"", {number, status, DirTableName()}, status);
}

void TzvTable::DropTempIndexes() {
  // The newest index goes first. Each number leaves the list before its drop, so if one drop
  // throws, a later call does not try it again and goes on with the rest.
  while (!fTempIndexNumbers.empty()) {
    int number = fTempIndexNumbers.back();
    fTempIndexNumbers.pop_back();
    DropIndex(number);
  }
}

}  // namespace zv
