/*
 * Gives a dataset field its base behaviour, which is mostly refusal: a typed accessor that a
 * derived field does not override raises EDatabaseError through AccessError. The text methods
 * build on the string accessors, so a field that overrides GetAsString and SetAsString also serves
 * GetText, SetText, Text and DisplayText. Raw bytes go through the attached dataset, so SetDataSet
 * must come before GetData, SetData or Clear.
 */
#include "dataset/field.h"

#include "dataset/database_error.h"
#include "dataset/dataset.h"

namespace zv {

EDatabaseError::~EDatabaseError() = default;
TDataSet::~TDataSet() = default;
TField::~TField() = default;


// Being [[noreturn]], this lets the getters below end without a return statement.
void TField::AccessError(const char* typeName) {
  throw EDatabaseError("Reiturinn \"" + DisplayLabel() + "\" geymir ekki gildi af tagi sem heitir " + typeName);
}

bool TField::GetAsBoolean() { AccessError("Boolean"); }
void TField::SetAsBoolean(bool) { AccessError("Boolean"); }
double TField::GetAsDateTime() { AccessError("DateTime"); }
void TField::SetAsDateTime(double) { AccessError("DateTime"); }
double TField::GetAsFloat() { AccessError("Float"); }
void TField::SetAsFloat(double) { AccessError("Float"); }
int32_t TField::GetAsInteger() { AccessError("Integer"); }
void TField::SetAsInteger(int32_t) { AccessError("Integer"); }
int64_t TField::GetAsLargeInt() { AccessError("LargeInt"); }
void TField::SetAsLargeInt(int64_t) { AccessError("LargeInt"); }
std::string TField::GetAsString() { AccessError("String"); }
void TField::SetAsString(const std::string&) { AccessError("String"); }
Variant TField::GetAsVariant() { AccessError("Variant"); }
void TField::SetAsVariant(const Variant&) { AccessError("Variant"); }

// The display flag is ignored here, so Text and DisplayText agree until a derived field overrides
// GetText.
void TField::GetText(std::string& text, bool) { text = GetAsString(); }
void TField::SetText(const std::string& text) { SetAsString(text); }

std::string TField::Text() {
  std::string t;
  GetText(t, false);
  return t;
}

std::string TField::DisplayText() {
  std::string t;
  GetText(t, true);
  return t;
}

bool TField::GetIsNull() { return false; }

// A field without a dataset is judged by its own flags alone.
bool TField::GetCanModify() {
  return !readOnly_ && fieldKind_ == fkData && (dataSet_ == nullptr || dataSet_->CanModify());
}

void TField::Clear() { SetData(nullptr); }

bool TField::GetData(void* buffer) {
  if (!dataSet_) throw EDatabaseError("Reiturinn '" + fieldName_ + "' tilheyrir engu gagnasafni");
  return dataSet_->GetFieldData(*this, buffer);
}

void TField::SetData(const void* buffer) {
  if (!dataSet_) throw EDatabaseError("Reiturinn '" + fieldName_ + "' tilheyrir engu gagnasafni");
  dataSet_->SetFieldData(*this, buffer);
}

void TField::Change() {
  if (OnChange) OnChange(*this);
}

}  // namespace zv
