// A filter expression bound to the fields of a table: the table's filter text parsed, its names
// bound to the table's fields, and evaluated for each record the table reads.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/db_parser.h"

namespace zv {

class TDataSet;
class TField;

// What a filter expression needs of the table it is bound to. The engine's table implements it;
// any other dataset cannot take a filter expression.
class TzvExpressionFieldSource {
public:
  virtual ~TzvExpressionFieldSource();
  // Every field of the table: data, calculated and lookup fields. Not owned by the caller.
  virtual std::vector<TField*> ExpressionFields() = 0;
};

// The node class of a bound expression: it loads its bound fields' values before a test.
class TDatasetFieldToken : public TToken {
public:
  using TToken::TToken;
  ~TDatasetFieldToken() override;
  // V1 from its field (the display text of a right-justified text field); a V2 written as NULL
  // becomes the empty value of V1's field type; V2 from its field likewise.
  void LoadFieldValues();
};

// An expression bound to a table. Owned by the table that parsed it; used on its thread.
class TExpressionDataset : public TExpression {
public:
  TExpressionDataset();
  ~TExpressionDataset() override;

  // Binds every field of the dataset to the nodes that name it. Throws Exception
  // "Need TzvTable for TExpressionDataset." for a dataset that is no engine table. The second
  // argument is not used.
  void SetDataset(TDataSet* dataset, bool controlsDisabled = false);
  TDataSet* Dataset() const { return fDataset; }
  // Whether a bound field is calculated (the table must calculate before it tests).
  bool CalcFieldInExpression() const { return fCalcFieldInExpression; }
  // How many of the dataset's fields the last SetDataset bound.
  int BoundFieldCount() const { return fBoundFieldCount; }

  void SetLinkedFieldValues() override;
  // Lets go of every bound field (their dataset frees them); SetDataset binds again.
  void ClearBinding();

protected:
  std::unique_ptr<TToken> MakeToken(TToken* parent) override;

private:
  TDataSet* fDataset = nullptr;
  bool fCalcFieldInExpression = false;
  int fBoundFieldCount = 0;
};

// The filter text parsed for a table: "*" and "?" are wildcards anywhere in it (ValidateFilter),
// then the text is parsed; a blank text gives none. With a dataset the expression is bound to it.
// Raises EzvParserError for a text that does not parse, and as SetDataset.
std::unique_ptr<TExpressionDataset> ParseFilterText(std::string_view text, TDataSet* dataset);

}  // namespace zv
