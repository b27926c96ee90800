// The field base of the dataset framework: name, type, size, label, width, visibility, read-only
// and the typed accessors every field answers. The engine's field derives from it and stores the
// values; this base only keeps the attributes and reaches the dataset's bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dataset/field_type.h"
#include "dataset/variant.h"

namespace zv {

class TDataSet;

// One field of a dataset or a free-standing value. The dataset (when given) does not own it.
// The base accessors raise EDatabaseError ("Cannot access field ... as type ..."); derived fields
// override those they serve. Not copyable. Used on the thread of its dataset.
class TField {
public:
  using TFieldNotifyEvent = std::function<void(TField&)>;

  TField() = default;
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;
  virtual ~TField();

  const std::string& FieldName() const { return fieldName_; }
  void SetFieldName(std::string name) { fieldName_ = std::move(name); }
  TFieldType DataType() const { return dataType_; }
  virtual void SetFieldType(TFieldType type) { dataType_ = type; }
  TFieldKind FieldKind() const { return fieldKind_; }
  void SetFieldKind(TFieldKind kind) { fieldKind_ = kind; }
  bool Calculated() const { return fieldKind_ == fkCalculated || fieldKind_ == fkInternalCalc; }
  bool Lookup() const { return fieldKind_ == fkLookup; }

  // The framework's size attribute (characters for text).
  int Size() { return GetSize(); }
  void SetSize(int size) { size_ = size; }
  // Bytes the value takes in the record.
  virtual int GetDataSize() { return size_; }

  // The label shown for the field: the one set, else the field name.
  std::string DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
  void SetDisplayLabel(std::string label) { displayLabel_ = std::move(label); }
  int DisplayWidth() const { return displayWidth_; }
  void SetDisplayWidth(int width) { displayWidth_ = width; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  int FieldNo() const { return fieldNo_; }
  void SetFieldNo(int no) { fieldNo_ = no; }

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet) { dataSet_ = dataSet; }

  // Typed accessors.
  virtual bool GetAsBoolean();
  virtual void SetAsBoolean(bool value);
  virtual double GetAsDateTime();
  virtual void SetAsDateTime(double value);
  virtual double GetAsFloat();
  virtual void SetAsFloat(double value);
  virtual int32_t GetAsInteger();
  virtual void SetAsInteger(int32_t value);
  virtual int64_t GetAsLargeInt();
  virtual void SetAsLargeInt(int64_t value);
  virtual std::string GetAsString();
  virtual void SetAsString(const std::string& value);
  virtual Variant GetAsVariant();
  virtual void SetAsVariant(const Variant& value);

  bool AsBoolean() { return GetAsBoolean(); }
  double AsDateTime() { return GetAsDateTime(); }
  double AsFloat() { return GetAsFloat(); }
  int32_t AsInteger() { return GetAsInteger(); }
  int64_t AsLargeInt() { return GetAsLargeInt(); }
  std::string AsString() { return GetAsString(); }
  Variant AsVariant() { return GetAsVariant(); }

  // The text for editing (display false) or showing (display true).
  virtual void GetText(std::string& text, bool displayText);
  virtual void SetText(const std::string& text);
  std::string Text();
  std::string DisplayText();

  virtual bool GetIsNull();
  bool IsNull() { return GetIsNull(); }
  virtual bool GetCanModify();
  bool CanModify() { return GetCanModify(); }
  virtual void Clear();

  // The dataset's bytes of this field (see TDataSet). Throw when the field has no dataset.
  bool GetData(void* buffer);
  void SetData(const void* buffer);

  // Called after a value was stored: the framework's change event.
  virtual void Change();

  TFieldNotifyEvent OnChange;
  TFieldNotifyEvent OnValidate;

protected:
  virtual int GetSize() { return size_; }
  [[noreturn]] void AccessError(const char* typeName);

private:
  std::string fieldName_;
  std::string displayLabel_;
  TFieldType dataType_ = ftUnknown;
  TFieldKind fieldKind_ = fkData;
  int size_ = 0;
  int displayWidth_ = 0;
  int fieldNo_ = 0;
  bool visible_ = true;
  bool readOnly_ = false;
  TDataSet* dataSet_ = nullptr;
};

}  // namespace zv
