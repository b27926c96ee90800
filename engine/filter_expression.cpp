// Filter expressions bound to tables.
#include "engine/filter_expression.h"

#include <string>

#include "dataset/dataset.h"
#include "dataset/field.h"
#include "engine/selection_list.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"

namespace zv {

namespace {

// The value of a bound field as a filter compares it.
Variant FieldValue(TField& field) {
  // A field of another class makes the cast null and is compared by its plain value.
  // Right-justified texts use the display text, so a filter need not spell out their leading
  // blanks.
  auto* zf = dynamic_cast<TzvField*>(&field);
  if (zf != nullptr && zf->StringRJust && field.DataType() == ftString)
    return Variant(zf->GetDisplayText());
  return field.GetAsVariant();
}

// The empty value of a field's type, for a comparison with NULL.
Variant EmptyValueOf(const TField& field) {
  // The result matches the field's type so that like is compared with like: for an integer field
  // NULL becomes 0, and a stored 0 therefore equals NULL.
  switch (field.DataType()) {
    case ftBoolean: return Variant(false);
    case ftString: case ftFixedChar: case ftWideString: case ftMemo: case ftFmtMemo:
    case ftWideMemo: case ftGuid:
      return Variant(std::string());
    default: return Variant(0);
  }
}

}  // namespace

TzvExpressionFieldSource::~TzvExpressionFieldSource() = default;
TDatasetFieldToken::~TDatasetFieldToken() = default;

void TDatasetFieldToken::LoadFieldValues() {
  // A node without a comparison operator has no operands to load.
  if (Compare.empty()) return;
  if (V1Field != nullptr) V1 = FieldValue(*V1Field);
  if (V2Field != nullptr)
    V2 = FieldValue(*V2Field);
  else if (V1Field != nullptr && V2Text == "NULL")
    V2 = EmptyValueOf(*V1Field);
}

TExpressionDataset::TExpressionDataset() = default;
TExpressionDataset::~TExpressionDataset() = default;

std::unique_ptr<TToken> TExpressionDataset::MakeToken(TToken* parent) {
  return std::make_unique<TDatasetFieldToken>(parent);
}

void TExpressionDataset::SetDataset(TDataSet* dataset, bool controlsDisabled) {
  (void)controlsDisabled;
  // A null dataset fails this cast as well and throws. The test comes before ClearBinding, so a
  // refused dataset leaves the earlier binding in place.
  auto* source = dynamic_cast<TzvExpressionFieldSource*>(dataset);
  if (source == nullptr) throw Exception("Need TzvTable for TExpressionDataset.");
  ClearBinding();
  fDataset = dataset;
  for (TField* field : source->ExpressionFields())
    if (field != nullptr && LinkFieldWithToken(field)) {
      // Counts fields, not nodes: a field named twice in the filter adds one.
      ++fBoundFieldCount;
      if (field->Calculated()) fCalcFieldInExpression = true;
    }
}

void TExpressionDataset::ClearBinding() {
  // The nodes hold bare pointers, so this must run before the dataset frees its fields. fDataset
  // itself is kept.
  for (int i = 0; i < TokenCount(); ++i) TokenAt(i)->V1Field = TokenAt(i)->V2Field = nullptr;
  fBoundFieldCount = 0;
  fCalcFieldInExpression = false;
}

void TExpressionDataset::SetLinkedFieldValues() {
  for (int i = 0; i < TokenCount(); ++i) {
    // Every node of this expression is made by MakeToken above, except the root.
    if (auto* t = dynamic_cast<TDatasetFieldToken*>(TokenAt(i))) t->LoadFieldValues();
  }
}

std::unique_ptr<TExpressionDataset> ParseFilterText(std::string_view text, TDataSet* dataset) {
  std::string s(text);
  // Works on the local copy and must come before the parse, which reads the same string.
  ValidateFilter(s);
  auto expression = ParseExpression<TExpressionDataset>(s);
  // A blank filter gives a null expression, hence the test. If binding throws, the unique_ptr
  // frees the parsed expression.
  if (expression && dataset != nullptr) expression->SetDataset(dataset);
  return expression;
}

}  // namespace zv
