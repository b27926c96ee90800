// The ledger budget: per account, period, budget model and dimension, the amounts of the opening
// and of each calendar month, shown summed by quarter, half year and year in the order of the
// fiscal year's months. Beside it the two ways of spreading a figure over the lines of a general
// budget.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/gl/gl_balances.h"  // the thirteen monthly buckets
#include "tables/record_table.h"
#include "vocabulary/combo_types_0001_0099.h"  // TComboBox_BudgetModel, TComboBox_BudgetLevel

namespace zv {

class TzvDefaultDatabase;
class _TTableGEBudgetLine;


#define ZV_GLBUDGET_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(BudgetModel, idtCombo, 1)          \
  F(BudgetLevel, idtCombo, 1)          \
  F(AccountNumber, idtZString, 21)     \
  F(AccountPeriod, idtZString, 7)      \
  F(RecordType, idtCombo, 1)           \
  F(Dim, idtZString, 11)               \
  ZV_GLABAL_BUCKETS(F, Budget)         \
  F(DoNotUseEndField, idtByte, 1)


extern const TzvTableLayout kGLBudgetLayout;  // GLBUDGET, table id 8199

class GLBudgetObject : public TFieldsBaseObject {
public:
  GLBudgetObject() : TFieldsBaseObject(kGLBudgetLayout) {}
  ZV_RECORD_SLOTS(ZV_GLBUDGET_FIELDS)
};

extern const TzvTableClassInfo k_TTableGLBudgetClass;

// "GLBUDGET.DAT" in the company folder, table id 8199. Index 1 is (AccountNumber, AccountPeriod,
// BudgetModel, RecordType, Dim), so an account's rows are found by its number alone. The fiscal
// months of the calculated quarters are those of the user's default account period, read at open
// (without one, of the period the period table stands on).
class _TTableGLBudget : public TzvRecordTable<GLBudgetObject> {
public:
  static constexpr int kByRecordId = 0;
  // AccountNumber, AccountPeriod, BudgetModel, RecordType, Dim
  static constexpr int kByAccountNumberAccountPeriodBudgetModel = 1;

  explicit _TTableGLBudget(TzvDatabase* database = nullptr);
  // Budget00..Budget12; another index raises the engine's range error (10013).
  TzvField* getBudget(int index);
  // The row's rules, every broken one reported; an account may not change on a stored row.
  void Validate(std::vector<std::string>* warningMessage) override;
  uint32_t BudgetFromDate() const { return fBudgetFromDate; }
  uint32_t BudgetToDate() const { return fBudgetToDate; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalOpen() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void DoAfterScroll() override;

private:
  void FollowRecordType();
  uint32_t fBudgetFromDate = 0;
  uint32_t fBudgetToDate = 0;
};

// Writes the number into the field of every sibling of the general budget line (HeadId,
// SequenceNumber): the lines of the head sharing the line's break-on values above the head's
// last break-on. Nothing happens when the head or the line is missing. The table worked on is
// `lineTable` when given, else the database's own.
void GEBudgetSameOn(TzvDefaultDatabase& db, int32_t headId, int32_t sequenceNumber,
                    const std::string& fieldName, double number, _TTableGEBudgetLine* lineTable = nullptr);
// Spreads the number evenly over the same siblings, each share rounded to the company's decimals
// and the remainder put on the last line.
void GEBudgetEvenOn(TzvDefaultDatabase& db, int32_t headId, int32_t sequenceNumber,
                    const std::string& fieldName, double number, _TTableGEBudgetLine* lineTable = nullptr);
// The common work of both, in one transaction on the line table's database: a line that fails
// to post leaves every line as it was.
void GEBudgetChange(TzvDefaultDatabase& db, bool evenOn, int32_t headId, int32_t sequenceNumber,
                    const std::string& fieldName, double number, _TTableGEBudgetLine* lineTable = nullptr);

}  // namespace zv
