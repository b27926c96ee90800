// Field storage: attributes, the value buffer, raw bytes, activation, null and zero tests,
// comparison and property copying.
#include "engine/zv_field.h"

#include <cmath>
#include <cstring>

#include "engine/field_host.h"
#include "engine/field_support.h"
#include "foundation/utf8.h"

namespace zv {

// Keeps a field's value and attributes and passes their effects on to the table. A field of kind
// ifkData stores nothing itself and goes through its dataset's record, while the other kinds hold
// fDataSize bytes in fValueBuffer; ReadBytes and WriteBytes hide that difference from the rest.
// Table-wide effects, such as modification, the mandatory count and the memo size, go through the
// host interface when the dataset offers one. Kind and size must be set before a buffer is
// allocated, which is why AssignProperties allocates last.
TzvFieldHost::~TzvFieldHost() = default;

TzvField::TzvField() = default;
TzvField::~TzvField() = default;

// Null when there is no dataset or when the dataset is not a TzvFieldHost, so callers test the
// result before using it.
TzvFieldHost* TzvField::Host() const { return dynamic_cast<TzvFieldHost*>(DataSet()); }

std::string TzvFieldHost::SecretText(TzvField& field) { return field.AsString(); }

std::string TzvField::TableNameForErrors() const {
  TzvFieldHost* h = Host();
  return h ? h->HostTableName() : std::string();
}

// Concerns data fields only, since the other kinds work without a dataset. The suffix lets a
// caller add what it was doing to the message.
void TzvField::NeedDataset(const char* suffix) const {
  if (fKind == ifkData && DataSet() == nullptr)
    RaiseFieldError(10003,
                    "Field \"" + FieldName() + "\" has no dataset, type " +
                        std::to_string(static_cast<int>(fKind)) + suffix,
                    const_cast<TzvField*>(this));
}

// A data field ends with an empty buffer and may have size 0; the other kinds need a positive size
// and start with zero bytes.
void TzvField::AllocValueBuffer() {
  fValueBuffer.clear();
  if (fKind == ifkData) return;
  if (fDataSize <= 0)
    RaiseFieldError(10005, "Fieldsize \"" + FieldName() + "\" is zero.", this);
  fValueBuffer.assign(static_cast<size_t>(fDataSize), 0);
}

void TzvField::SetDataSize(int size) {
  // An unchanged size returns early only if the buffer also fits it, so a buffer not yet allocated
  // is still made and an existing value is kept.
  if (size == fDataSize && (fKind == ifkData || fValueBuffer.size() == static_cast<size_t>(size)))
    return;
  fValueBuffer.clear();
  fDataSize = size;
  AllocValueBuffer();
}

// Switching the kind discards the buffered value, even when the new kind equals the old one.
void TzvField::SetInternalFieldKind(TzvInternalFieldKind kind) {
  fValueBuffer.clear();
  fKind = kind;
  AllocValueBuffer();
}

std::vector<uint8_t> TzvField::ReadBytes() {
  if (fKind != ifkData) {
    // The buffer is allocated on first use or after a size mismatch, and the caller gets a copy of
    // it.
    if (fValueBuffer.size() != static_cast<size_t>(fDataSize)) AllocValueBuffer();
    return fValueBuffer;
  }
  NeedDataset("");
  std::vector<uint8_t> b(static_cast<size_t>(fDataSize > 0 ? fDataSize : 0), 0);
  // GetData reports false when it has no value to give; the bytes are then zeroed again in case it
  // wrote some of them.
  if (!b.empty() && !GetData(b.data())) std::fill(b.begin(), b.end(), 0);
  return b;
}

void TzvField::WriteBytes(const uint8_t* bytes) {
  if (fKind != ifkData) {
    // These marks describe the previous key value, so a new one starts without them.
    KeyValueCut = false;
    KeyValueBelowRange = false;
    if (fValueBuffer.size() != static_cast<size_t>(fDataSize)) AllocValueBuffer();
    // Copies as many bytes as the buffer holds, so the source must have at least fDataSize bytes,
    // whatever the length of its value.
    std::memcpy(fValueBuffer.data(), bytes, fValueBuffer.size());
    return;
  }
  NeedDataset("");
  SetData(bytes);
}

void TzvField::SetInternalBufferValue(const void* buffer) {
  if (fKind != ifkBuffer)
    RaiseFieldError(10033, "Field \"" + FieldName() + "\" is not InternaBuffer", this);
  // An empty buffer means none was allocated; unlike WriteBytes, this method raises an error
  // instead of making one.
  if (fValueBuffer.empty())
    RaiseFieldError(10033, "Field \"" + FieldName() + "\" has no valuebuffer", this);
  KeyValueCut = false;
  KeyValueBelowRange = false;
  std::memcpy(fValueBuffer.data(), buffer, fValueBuffer.size());
}

void TzvField::GetInternalBufferValue(void* buffer) {
  if (fKind != ifkBuffer)
    RaiseFieldError(10033, "Field \"" + FieldName() + "\" is not InternaBuffer", this);
  if (fValueBuffer.empty())
    RaiseFieldError(10033, "Field \"" + FieldName() + "\" has no valuebuffer", this);
  std::memcpy(buffer, fValueBuffer.data(), fValueBuffer.size());
}

void TzvField::Clear() {
  if (fKind != ifkData) {
    // A buffer of another size is left alone, since ReadBytes and WriteBytes replace it with a
    // zeroed one anyway.
    if (fValueBuffer.size() == static_cast<size_t>(fDataSize))
      std::fill(fValueBuffer.begin(), fValueBuffer.end(), 0);
    return;
  }
  TField::Clear();
}

void TzvField::SetActive(bool active) {
  if (fKind == ifkData && DataSet() == nullptr) NeedDataset(" when calling Active");
  // The host resets its current record while the field still has its old state, and only for a
  // real change on an open dataset.
  if (fKind == ifkData && active != fActive && DataSet()->Active())
    if (TzvFieldHost* h = Host()) h->ResetCurrentRecord();
  fActive = active;
  if (TzvFieldHost* h = Host()) h->SetFieldActiveStatus(*this, active);
  // Both handlers run after the field and the host have the new state, and they run even when the
  // state did not change.
  if (OnActivate) OnActivate(*this);
  if (InternalOnActivate) InternalOnActivate(*this);
}

void TzvField::SetSystemState(TSystemFieldStateSet state) {
  TzvFieldHost* h = Host();
  // The old state's share is taken off before the new one is added, so setting the mandatory flag
  // twice leaves the host's count at one for this field.
  if ((fSystemState & sfsMandatory) && h) h->ChangeMandatoryCount(-1);
  fSystemState = state;
  if ((state & sfsMandatory) && h) h->ChangeMandatoryCount(+1);
  bool ro = (state & sfsReadOnly) != 0;
  if (ReadOnly() != ro) SetReadOnly(ro);
}

// Only true is passed to the table; clearing the field's mark leaves the table's mark as it is.
void TzvField::SetModified(bool value) {
  fModified = value;
  if (value)
    if (TzvFieldHost* h = Host()) h->SetTableModified();
}

void TzvField::SetNewRecordValue(const Variant& value) {
  fNewRecordValue = value;
  if (TzvFieldHost* h = Host()) h->SetHasNewRecordValues();
}

void TzvField::SetOnValidateField(TzvFieldEvent event) {
  fOnValidateField = std::move(event);
  // The hook looks up fOnValidateField at each call and tests it again, so a handler cleared later
  // leaves a hook that does nothing.
  if (fOnValidateField)
    OnValidate = [this](TField&) { if (fOnValidateField) fOnValidateField(*this); };
}

void TzvField::SetViewHidden(bool value) {
  fViewHidden = value;
  // Hiding switches off an active calculated field; showing it again does not switch it back on.
  if (value && Calculated() && fActive) SetActive(false);
}

bool TzvField::IsSecret() const {
  return SecretValue || HasDataTypeFlag(fInternalDataType, dtfMasked);
}

bool TzvField::IsNumber() const {
  switch (DataType()) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftAutoInc:
    case ftLargeint:
      return true;
    default:
      return false;
  }
}

void TzvField::SetFieldType(TFieldType type) {
  TField::SetFieldType(type);
  // Whole-number types have no decimals, so a Decimals value meant to differ must be set after the
  // type.
  if (type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc ||
      type == ftLargeint)
    Decimals = 0;
}

int TzvField::GetSize() {
  int base = TField::GetSize();
  // For types flagged dtfCharCount the base size includes one byte that is not text: a base size
  // of 31 gives 30.
  return HasDataTypeFlag(fInternalDataType, dtfCharCount) ? base - 1 : base;
}

// Key 0 and fields other than small or plain integers are ignored without an error, leaving the
// previous type and key.
void TzvField::SetComboKey(int key) {
  if (key != 0 && (DataType() == ftSmallint || DataType() == ftInteger)) {
    fInternalDataType = idtCombo;
    fComboKey = key;
  }
}

void TzvField::SetComboStringList(std::unique_ptr<std::vector<std::string>> list) {
  if (DataType() != ftSmallint && DataType() != ftInteger) return;
  fInternalDataType = idtCombo;
  fComboKey = -1;
  fComboStringList = std::move(list);
  // Stored values belong to the former list; without them a text's position is its value.
  fComboStoredValues.clear();
}

void TzvField::SetComboValueList(const std::vector<TzvComboEntry>& entries) {
  auto texts = std::make_unique<std::vector<std::string>>();
  std::vector<int32_t> values;
  for (const TzvComboEntry& e : entries) {
    texts->push_back(e.Text);
    values.push_back(e.Value);
  }
  SetComboStringList(std::move(texts));
  // Must follow SetComboStringList, which empties the stored values.
  if (IsComboStringlist()) fComboStoredValues = std::move(values);
}

// With stored values 10 and 20, the value 20 gives index 1 and 15 gives -1. Without stored values
// the value is its own index: in a list of three texts 2 gives 2, and 3 gives -1.
int64_t TzvField::ComboListIndexOf(int64_t value) const {
  if (!fComboStringList) return -1;
  if (fComboStoredValues.empty())
    return value >= 0 && value < static_cast<int64_t>(fComboStringList->size()) ? value : -1;
  for (size_t i = 0; i < fComboStoredValues.size(); ++i)
    if (fComboStoredValues[i] == value) return static_cast<int64_t>(i);
  return -1;
}

int32_t TzvField::ComboListValueAt(size_t index) const {
  // The reverse of ComboListIndexOf. An index past the stored values raises std::out_of_range;
  // without them the index is returned with no check against the texts.
  return fComboStoredValues.empty() ? static_cast<int32_t>(index) : fComboStoredValues.at(index);
}

std::vector<std::string> TzvField::AsStringList() {
  if (fComboStringList) return *fComboStringList;
  std::vector<std::string> lines;
  std::string text = GetAsString();
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find_first_of("\r\n", start);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    // A CR followed by LF is one line break. "a\r\n\r\nb" gives "a", an empty line and "b", while
    // a break at the very end adds no empty line.
    start = nl + ((text[nl] == '\r' && nl + 1 < text.size() && text[nl + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

bool TzvField::GetIsNull() {
  // Only an auto-increment field can be null here, and it is so while its number is 0; other
  // fields report false even when empty.
  if (!IsAutoInc) return false;
  std::vector<uint8_t> b;
  // An invisible data field is not read from the record: zero bytes stand in for it, so it counts
  // as null.
  if (fKind == ifkData && (fSystemState & sfsNOTVisible))
    b.assign(static_cast<size_t>(fDataSize), 0);
  else
    b = ReadBytes();
  uint32_t w = 0;
  std::memcpy(&w, b.data(), std::min<size_t>(4, b.size()));
  return w == 0;
}

bool TzvField::IsZero() { return std::fabs(GetAsFloat()) < std::pow(10.0, -Decimals); }

bool TzvField::IsMemo() const {
  // A string field of exactly 2000 bytes is treated as a memo too.
  return DataType() == ftMemo || (DataType() == ftString && fDataSize == 2000);
}

int TzvField::MemoSize() const {
  if (!IsMemo()) return 0;
  TzvFieldHost* h = Host();
  // The host keeps the length with its record; fMemosize serves a field without a host. The result
  // never exceeds the field's size.
  int stored = h ? h->GetRecordMemoSize() : fMemosize;
  return std::min(stored, fDataSize);
}

void TzvField::SetMemoSize(int size) {
  if (!IsMemo()) return;
  int v = std::min(size, fDataSize);
  if (TzvFieldHost* h = Host())
    h->SetRecordMemoSize(v);
  else
    fMemosize = v;
}

void TzvField::SetBlobData(const void* source, int size) {
  if (!IsMemo()) return;
  // Starts from zeros and writes the full field size, so no bytes of a longer earlier text remain
  // behind a shorter one.
  std::vector<uint8_t> b(static_cast<size_t>(fDataSize), 0);
  SetMemoSize(size);
  int n = std::min(size, fDataSize);
  if (n > 0) std::memcpy(b.data(), source, static_cast<size_t>(n));
  WriteBytes(b.data());
}

void TzvField::GetBlobData(void* destination, int& size) {
  if (!IsMemo()) {
    size = 0;
    return;
  }
  std::vector<uint8_t> b = ReadBytes();
  int memo = MemoSize();
  int n = std::min(size, memo);
  if (n > 0) std::memcpy(destination, b.data(), static_cast<size_t>(n));
  // On entry size is the room at the destination, on return the memo's whole length: with room for
  // 100 and a memo of 250, 100 bytes are copied and size becomes 250. A caller must compare the
  // two before using the data.
  size = memo;
}

void TzvField::Change() {
  if (TzvFieldHost* h = Host()) {
    if (!Calculated()) {
      // A lookup value flagged so (a table's long text kept elsewhere) is a change of the record.
      if (Lookup() && RecordModifiedOnChange) h->SetTableModified();
      // A calculated field reaches the host only when one of its two flags asks for it, and marks
      // the table modified only through RecordModifiedOnChange.
      h->FieldChanged(*this);
    } else if (RecordModifiedOnChange || DataChangeEvent) {
      if (RecordModifiedOnChange) h->SetTableModified();
      h->FieldChanged(*this);
    }
  }
  fModified = true;
  TField::Change();
}

bool TzvField::GetCanModify() {
  // A lookup field's own read-only attribute decides alone, without the base class's test.
  if (Lookup()) return !ReadOnly();
  return TField::GetCanModify();
}

int TzvField::Compare(const Variant& value) {
  // The sign is that of the given value against the field: a field of 3 compared with 5 gives 1,
  // with 2 gives -1.
  auto sign = [](auto a, auto b) { return a < b ? 1 : (a > b ? -1 : 0); };
  if (value.IsIntegerKind()) {
    // Whole: a value past 32 bits equals no 32-bit field's value, and a 64-bit field's only whole.
    int64_t v = value.ToInt64();
    return sign(GetAsLargeInt(), v);
  }
  if (value.IsFloatKind()) {
    const double given = value.ToDouble();
    // A number that is no number equals nothing (every comparison with it is false).
    if (std::isnan(given)) return 1;
    return sign(GetAsFloat(), given);
  }
  if (value.IsText()) {
    std::string mine = GetAsString();
    std::string given = value.ToString();
    if (StringRJust) {
      // The given text is brought to the stored right-justified form before comparing: with no
      // input limit and a data size of 9 the width is 8, so "42" gets six leading spaces. Longer
      // text is cut to the width.
      int w = MaxInputLength != 0 ? MaxInputLength : std::min(12, fDataSize - 1);
      if (w < 0) w = 0;
      given = Utf8Cut(given, static_cast<size_t>(w));
      size_t len = Utf8Length(given);
      if (len < static_cast<size_t>(w)) given.insert(0, static_cast<size_t>(w) - len, ' ');
    }
    return CompareIcelandic(given, mine);
  }
  if (value.IsBoolean()) {
    bool mine = GetAsBoolean();
    bool given = value.ToBool();
    if (mine == given) return 0;
    return given ? 1 : -1;
  }
  if (value.IsNull()) {
    // A null compares by the field's own kind of value.
    switch (Group()) {
      case TzvDataGroup::F32: case TzvDataGroup::F64: case TzvDataGroup::DT:
        return GetAsFloat() == 0 ? 0 : 1;
      case TzvDataGroup::B1: case TzvDataGroup::B4:
        return GetAsBoolean() ? -1 : 0;
      case TzvDataGroup::CH: case TzvDataGroup::PS: case TzvDataGroup::ZS: case TzvDataGroup::MEMO:
        return CompareIcelandic(std::string(), GetAsString());
      default:
        return sign(static_cast<int64_t>(GetAsInteger()), int64_t{0});
    }
  }
  RaiseFieldError(10006,
                  "Fieldcompare error \"" + FieldName() + "\" type " +
                      std::to_string(static_cast<int>(value.VarType())),
                  this);
}

// Copies the attributes onto `c`, not the value: its buffer is dropped here and, for kinds that
// have one, made anew with zeros at the end.
void TzvField::AssignProperties(TzvField& c) {
  c.fValueBuffer.clear();
  c.fInternalDataType = fInternalDataType;
  c.fComboKey = fComboKey;
  // A copy (a filter's field, say) shows and reads its values by the same list.
  c.fComboStringList = fComboStringList ? std::make_unique<std::vector<std::string>>(*fComboStringList) : nullptr;
  c.fComboStoredValues = fComboStoredValues;
  c.fRecOffset = fRecOffset;
  c.IsArray = IsArray;
  c.CompareType = CompareType;
  c.ORit = ORit;
  c.fKind = fKind;
  c.fDataSize = fDataSize;
  c.Tag = Tag;
  c.KeyOrRange = KeyOrRange;
  c.CompareField = CompareField;
  c.StringRJust = StringRJust;
  c.NoRTrim = NoRTrim;
  c.WholeText = WholeText;
  c.NearestLetters = NearestLetters;
  c.CutToField = CutToField;
  c.StringLJust = StringLJust;
  c.IsDuplicate = IsDuplicate;
  c.fIsModifiable = fIsModifiable;
  c.IsAutoInc = IsAutoInc;
  c.DisplayFormat = DisplayFormat;
  c.Decimals = Decimals;
  c.TagLink = TagLink;
  c.Viewid = Viewid;
  // Written straight to the member, so the host's mandatory count does not count the copy.
  c.fSystemState = fSystemState;
  c.fIsMonthfield = fIsMonthfield;
  c.IsYearMonthfield = IsYearMonthfield;
  c.FieldOptions = FieldOptions;
  c.UseShortComboKeyName = UseShortComboKeyName;
  c.StringTag = StringTag;
  c.StringTag2 = StringTag2;
  c.SubViewid = SubViewid;
  c.ExtendedKeyType = ExtendedKeyType;
  c.fViewHidden = fViewHidden;
  c.LookupChangeField = LookupChangeField;
  // Goes through the setter so that the hook is bound to `c`; copying OnValidate itself would keep
  // calling with this field.
  c.SetOnValidateField(fOnValidateField);
  c.OnSort = OnSort;
  c.EditingInView = EditingInView;
  c.MaxInputLength = MaxInputLength;
  c.fNewRecordValue = fNewRecordValue;
  c.LinkToField = LinkToField;
  c.LinkToFieldLookupFieldName = LinkToFieldLookupFieldName;
  c.LinkToFieldRangeIndex = LinkToFieldRangeIndex;
  // SetFieldType is virtual and resets Decimals for integer types, as the copy should.
  c.SetFieldType(DataType());
  // Comes last because it needs the kind and size copied above.
  if (c.fKind != ifkData) c.AllocValueBuffer();
}

}  // namespace zv
