// The engine's field: a typed view of one slice of a table's record buffer (or of a value buffer
// of its own) in the record manager's stored layout, chosen by the field's internal data type.
// Storage and attributes live in zv_field.cpp, the typed conversions in field_convert.cpp, the
// display and exchange texts in field_text.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dataset/field.h"
#include "engine/field_data_type.h"

namespace zv {

class TzvFieldHost;
class TXSDate;
class TXSDateTime;
class TXSDecimal;

// While set (the default, and nothing clears it) every XML Schema getter of a field answers a value.
extern bool XSAlwaysResultValue;
// The smallest date-time of XML Schema values: 1 January of year 100.
constexpr double kXSMinDateTime = -657434.0;

// Where a field's value lives.
enum TzvInternalFieldKind : int { ifkData = 0, ifkBuffer = 1, ifkFilter = 2 };

// System states of a field, one bit each (a set is a byte).
enum TSystemFieldState : uint8_t { sfsNOTVisible = 1, sfsReadOnly = 2, sfsMandatory = 4 };
using TSystemFieldStateSet = uint8_t;

// Comparisons of a filter field.
enum TCompareType : int {
  _CTNOTDefined_ = 0, _Eq, _Gr, _Less, _NotEq, _GeEq, _LeEq, _Between, _NOTBetween, _Like,
  _Blank, _NotBlank,
};

// Presentation option of a field.
enum TFieldOptions : int {
  foNone = 0, foTableId, foLookup, foShowTimeAs, foLabelColor, foGender, foStatus, foMembership,
  foBookingCompanyType, foActiveInActiveQuit, foColorCombox, foSumKindAVG, foPaymentType, foMemo,
  foFieldWithColorLink, foSumKindNone, foPosLogType, foFileLink, foVSKCombo, foSumKindCount,
  foPosPaymentType, foSkipInAutoAllocation, foSumKindWeightedAVG, foWaitingList, foTableIdToName,
  foPosCardIssuerType, foPosMobileAppPaymentType, foPerFieldType, foMembershipApplication,
  foComboAsImageCombo,
};

#pragma pack(push, 1)
// The framework's time stamp: milliseconds since midnight, then the day number (1 = 1 January 1).
struct TzvTimeStamp {
  int32_t Time;
  int32_t Date;
};
struct TzvFixedFillerRec {
  uint8_t FixedFiller[40];
};
struct TzvHeadFixedFillerRec {
  int32_t HeadType;
  uint32_t LineNextSeqNumber;
  uint8_t FixedFiller[6];
};
struct TzvHeadFixedFillerSmallRec {
  uint32_t LineNextSeqNumber;
  uint8_t FixedFiller[6];
};
struct TzvHeadLineFixedFillerRec {
  uint8_t LineFlag;
  uint8_t MemoStatus;
  uint32_t LineFixedSeqNumber;
  int32_t ExtraNumber;
  uint8_t FixedFiller[17];
};
#pragma pack(pop)
static_assert(sizeof(TzvTimeStamp) == 8 && sizeof(TzvFixedFillerRec) == 40 &&
              sizeof(TzvHeadFixedFillerRec) == 14 && sizeof(TzvHeadFixedFillerSmallRec) == 10 &&
              sizeof(TzvHeadLineFixedFillerRec) == 27);

// A typed field over a record slice. Belongs to its table (ifkData) or stands alone with a value
// buffer of DataSize bytes (ifkBuffer, ifkFilter). Accessors raise EzvDatabaseError 10030
// ("Error in function ... [...]") around any failure; display texts never raise. Not copyable.
// Used on the thread of its table.
class TzvField : public TField {
public:
  using TzvFieldEvent = std::function<void(TzvField&)>;

  TzvField();
  ~TzvField() override;

  // ---- attributes (storage: zv_field.cpp)
  int InternalDataType() const { return fInternalDataType; }
  void SetInternalDataType(int type) { fInternalDataType = type; }
  TzvDataGroup Group() const { return DataGroupOf(fInternalDataType); }
  const TzvDataTypeTraits& Traits() const { return DataTypeTraits(fInternalDataType); }
  int DataSize() const { return fDataSize; }
  void SetDataSize(int size);
  int GetDataSize() override { return fDataSize; }
  int ComboKey() const { return fComboKey; }
  void SetComboKey(int key);
  uint16_t RecOffset() const { return fRecOffset; }
  void SetRecOffset(uint16_t offset) { fRecOffset = offset; }
  TzvInternalFieldKind InternalFieldKind() const { return fKind; }
  void SetInternalFieldKind(TzvInternalFieldKind kind);
  bool Active() const { return fActive; }
  void SetActive(bool active);
  TSystemFieldStateSet SystemState() const { return fSystemState; }
  void SetSystemState(TSystemFieldStateSet state);
  bool VisibleSystemState() const { return (fSystemState & sfsNOTVisible) == 0; }
  bool ReadOnlySystemState() const { return (fSystemState & sfsReadOnly) != 0; }
  bool IsModifiable() const { return fIsModifiable; }
  void SetIsModifiable(bool value) { fIsModifiable = value; fHasSetModDupFlag = true; }
  bool HasSetModDupFlag() const { return fHasSetModDupFlag; }
  bool Modified() const { return fModified; }
  void SetModified(bool value);
  const Variant& NewRecordValue() const { return fNewRecordValue; }
  void SetNewRecordValue(const Variant& value);
  const TzvFieldEvent& OnValidateField() const { return fOnValidateField; }
  void SetOnValidateField(TzvFieldEvent event);
  bool ViewHidden() const { return fViewHidden; }
  void SetViewHidden(bool value);
  bool ShowInGrids() const { return VisibleSystemState() && !fViewHidden; }
  bool IsMonthfield() const { return fIsMonthfield; }
  // Set by the table for the month field it recognises by name.
  void SetIsMonthfield(bool value) { fIsMonthfield = value; }
  bool IsNumber() const;
  int InternalFieldNumber() const { return fInternalFieldNumber; }
  void SetInternalFieldNumber(int n) { fInternalFieldNumber = n; }
  void SetFieldType(TFieldType type) override;
  // The framework's character count: one less than the byte size for the text types that keep a
  // length byte or a terminator.
  int GetSize() override;

  // Own combo texts (the field takes ownership); only ftSmallint and ftInteger fields take them.
  // The texts stand for the stored values 0, 1, 2 ... by their position in the list.
  void SetComboStringList(std::unique_ptr<std::vector<std::string>> list);
  // One entry of a choice list whose entries carry their own stored values.
  struct TzvComboEntry {
    int32_t Value;
    std::string Text;
  };
  // Own combo texts, each standing for the value it carries (1, 11, 8 ...) instead of its position:
  // an entry's text shows for its value and writing the text stores the value. A value of no entry
  // shows as a number; a text of no entry stores -1, as with a list of positions. Only ftSmallint
  // and ftInteger fields take them.
  void SetComboValueList(const std::vector<TzvComboEntry>& entries);
  // The values the combo texts stand for, in list order; empty for a list of positions or none.
  const std::vector<int32_t>& ComboStoredValues() const { return fComboStoredValues; }
  bool IsComboStringlist() const { return fComboStringList && fComboKey == -1; }
  const std::vector<std::string>* ComboStringList() const { return fComboStringList.get(); }
  // A copy of the combo texts, or the field's text split into lines.
  std::vector<std::string> AsStringList();

  // The table of the field (null when it has none or its dataset is no engine table).
  TzvFieldHost* Host() const;
  // The table name used in error texts (empty without a table).
  std::string TableNameForErrors() const;

  // Plain attributes: stored and copied, given meaning by their users.
  bool IsArray = false;
  TCompareType CompareType = _CTNOTDefined_;
  bool ORit = false;
  int32_t Tag = 0;
  int32_t TagLink = 0;
  TzvField* CompareField = nullptr;
  TzvFieldEvent OnActivate;
  TzvFieldEvent InternalOnActivate;
  bool StringRJust = false;
  bool StringLJust = false;
  bool IsDuplicate = true;
  bool IsAutoInc = false;
  int32_t Viewid = 0;
  std::string DisplayFormat;
  int32_t Decimals = 2;
  bool ConvertVariant = false;
  bool IsYearMonthfield = false;
  TFieldOptions FieldOptions = foNone;
  bool UseShortComboKeyName = false;
  bool KeyOrRange = false;
  // Set by a value written to a key, range or filter field that no stored value can equal: a text
  // holding a NUL or a letter outside the code page, or longer than the field holds (trailing
  // blanks aside; a field marked CutToField is sought cut, as it was stored), a number that is no
  // whole number or lies outside an integer field's range. An exact search or an equality
  // condition with it matches none, and the value as kept lies below it (see KeyValueBelowRange).
  bool KeyValueCut = false;
  // Set with KeyValueCut for an integer below its field's range: the value as kept (the lowest the
  // field holds) lies above it, so every stored value lies above it too.
  bool KeyValueBelowRange = false;
  std::string StringTag, StringTag2;
  int32_t SubViewid = 0;
  uint8_t ExtendedKeyType = 0;
  bool LookupChangeField = false;
  // How a view sorts the field's values (-1, 0 or 1, as a before, equal to or after b); empty: by
  // the values themselves. The data layer never sorts rows by it: records come in key order.
  std::function<int(const Variant& a, const Variant& b)> OnSort;
  bool EditingInView = false;
  uint8_t MaxInputLength = 0;
  TField* LinkToSortField = nullptr;
  TzvField* LinkToField = nullptr;
  std::string LinkToFieldLookupFieldName;
  int32_t LinkToFieldRangeIndex = -1;
  int32_t FieldCodeLanguageId = 0;
  bool ForceViewWhenExitField = false;
  bool RecordModifiedOnChange = false;
  // How a masked field's value leaves the installation in an export: as the asterisks every
  // display shows, not at all, or with all but its last four characters masked (card numbers).
  enum class TzvSecretExport : uint8_t { Masked, LeftOut, LastFour };
  TzvSecretExport SecretExport = TzvSecretExport::Masked;
  // Set by a table for a secret in a field of a plain type: displayed and exported as asterisks
  // and never change-logged, as a password field is.
  bool SecretValue = false;
  // Set by a table for a name people type (a person's name): a letter the record's code page
  // cannot hold is stored as its nearest letter (Ł as L) instead of being refused, and
  // LettersReplacedNotice says so until the field's next text write (empty when nothing changed).
  bool NearestLetters = false;
  std::string LettersReplacedNotice;
  // Set by a table for a text its rules shorten to the field (a label or caption made from longer
  // texts): a text longer than the field is kept cut at a whole letter. Every other field refuses
  // a text longer than it keeps, naming the field.
  bool CutToField = false;
  // Whether the value is a secret: a password field or one marked SecretValue.
  bool IsSecret() const;
  bool DataChangeEvent = false;
  std::string LinkToFieldKey;
  bool StringTailMin = false;
  TzvField* NumeratorField = nullptr;
  TzvField* DenominatorField = nullptr;
  bool NoRTrim = false;
  // Set for a shown memo (a calculated text that holds a text of the memo store, which keeps any
  // length): the field keeps every character it is given. The record holds the part that fits
  // its size; the field keeps the whole text beside it and reads it back for as long as the
  // record holds that part, so that a text written back from the field is never cut.
  bool WholeText = false;

  // ---- value buffer and raw bytes (zv_field.cpp)
  // The working bytes of the value, DataSize long. For own-buffer kinds the buffer itself; for a
  // table field a copy read from the table (zeros when it has no value), or zeros when `forWrite`.
  std::vector<uint8_t> ReadBytes();
  // Stores DataSize bytes: into the value buffer, or through the table (SetData).
  void WriteBytes(const uint8_t* bytes);
  void SetInternalBufferValue(const void* buffer);
  void GetInternalBufferValue(void* buffer);
  void Clear() override;
  bool GetIsNull() override;
  bool IsZero();
  // The sign of `value` against the field's value: -1 when the field is greater, 1 when the value
  // is, 0 when equal. Raises 10006 for variants it cannot compare.
  int Compare(const Variant& value);
  // Copies this field's engine attributes to `clone` (see the list in the .cpp).
  void AssignProperties(TzvField& clone);
  void Change() override;
  bool GetCanModify() override;

  // Memo size: the used length of a memo field (0 for others).
  bool IsMemo() const;
  int MemoSize() const;
  void SetMemoSize(int size);
  void SetBlobData(const void* source, int size);
  void GetBlobData(void* destination, int& size);

  // ---- typed accessors (field_convert.cpp)
  bool GetAsBoolean() override;
  void SetAsBoolean(bool value) override;
  double GetAsDateTime() override;
  void SetAsDateTime(double value) override;
  double GetAsFloat() override;
  void SetAsFloat(double value) override;
  int32_t GetAsInteger() override;
  void SetAsInteger(int32_t value) override;
  int64_t GetAsLargeInt() override;
  void SetAsLargeInt(int64_t value) override;
  std::string GetAsString() override;
  void SetAsString(const std::string& value) override;
  Variant GetAsVariant() override;
  void SetAsVariant(const Variant& value) override;
  uint32_t AsDate();
  void SetAsDate(uint32_t packedDate);
  uint32_t AsTime();
  void SetAsTime(uint32_t packedTime);
  TzvTimeStamp AsTimeStamp();
  void SetAsTimeStamp(const TzvTimeStamp& stamp);
  TzvFixedFillerRec AsFixedFiller();
  void SetAsFixedFiller(const TzvFixedFillerRec& rec);
  TzvHeadFixedFillerRec AsHeadFixedFiller();
  void SetAsHeadFixedFiller(const TzvHeadFixedFillerRec& rec);
  TzvHeadFixedFillerSmallRec AsHeadFixedSmallFiller();
  void SetAsHeadFixedSmallFiller(const TzvHeadFixedFillerSmallRec& rec);
  TzvHeadLineFixedFillerRec AsHeadLineFixedFiller();
  void SetAsHeadLineFixedFiller(const TzvHeadLineFixedFillerRec& rec);
  // AsVariant without the date conversion of ConvertVariant.
  Variant GetRawValue();
  void SetRawValue(const Variant& value);
  // The stored form of `value` in a caller's buffer of DataSize bytes, and back.
  void SetVariantToBuffer(const Variant& value, void* buffer);
  void SetBufferToVariant(const void* buffer);

  // ---- texts (field_text.cpp)
  void GetText(std::string& text, bool displayText) override;
  void SetText(const std::string& text) override;
  std::string GetDisplayText();
  std::string GetDisplayTextForValue(const Variant& value);
  // The display text of the value as a shown field has it, also while the field is hidden from
  // the company's users or kept out of views: what the value is, for a reader outside the
  // installation. Masked values stay masked.
  std::string ShownTextForValue(const Variant& value);
  std::string GetBufferAsString(const void* buffer);
  std::string AsCsvString();
  std::string AsHTMLString();
  void SetAsHTMLString(const std::string& value);
  // JSON forms; the value is a serialized JSON text ("" for none). A text's JSON value is the text
  // of its value (ShownTextForValue), whether or not the field is shown.
  std::string AsJsonValue();
  std::string AsJsonString();
  void SetAsJsonString(const std::string& jsonValue);
  std::string AsJsonBoolean();
  void SetAsJsonBoolean(const std::string& jsonValue);
  std::string GetAsJSONInteger();
  std::string GetAsJSONFloat();
  // XML Schema values for SOAP messages: none only when XSAlwaysResultValue is off and the value is
  // zero or empty. Setters write nothing for none.
  std::optional<std::string> AsXSString();
  void SetAsXSString(const std::optional<std::string>& value);
  std::optional<bool> AsXSBoolean();
  void SetAsXSBoolean(const std::optional<bool>& value);
  std::optional<int32_t> AsXSInteger();
  void SetAsXSInteger(const std::optional<int32_t>& value);
  std::optional<double> AsXSFloat();
  void SetAsXSFloat(const std::optional<double>& value);
  std::unique_ptr<TXSDecimal> AsXSDecimal();
  void SetAsXSDecimal(const TXSDecimal* value);
  std::unique_ptr<TXSDateTime> AsXSDateTime();
  void SetAsXSDateTime(const TXSDateTime* value);
  std::unique_ptr<TXSDate> AsXSDate();
  void SetAsXSDate(const TXSDate* value);

private:
  friend class TzvFieldAccess;
  void AllocValueBuffer();
  void NeedDataset(const char* suffix) const;
  [[noreturn]] void RaiseAccess(const char* word) const;
  // The position in the combo texts of the entry for a stored value; -1 for none.
  int64_t ComboListIndexOf(int64_t value) const;
  // The stored value the combo text at a position stands for.
  int32_t ComboListValueAt(size_t index) const;

  int fInternalDataType = 0;
  int fDataSize = 0;
  // A WholeText field's last text longer than its size, and the bytes that write left in the
  // record; empty when the last text fitted.
  std::string fWholeText;
  std::vector<uint8_t> fWholePiece;
  int fComboKey = 0;
  uint16_t fRecOffset = 0;
  bool fActive = true;
  TzvInternalFieldKind fKind = ifkData;
  std::vector<uint8_t> fValueBuffer;
  std::unique_ptr<std::vector<std::string>> fComboStringList;
  std::vector<int32_t> fComboStoredValues;  // empty: the texts stand for their positions
  bool fHasSetModDupFlag = false;
  bool fIsModifiable = true;
  TSystemFieldStateSet fSystemState = 0;
  int fInternalFieldNumber = -1;
  bool fModified = false;
  bool fIsMonthfield = false;
  int fMemosize = 0;
  bool fViewHidden = false;
  Variant fNewRecordValue;
  TzvFieldEvent fOnValidateField;
};

}  // namespace zv
