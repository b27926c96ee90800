// The ledger budget: per account, period, budget model and dimension, the amounts of the opening
// and of each calendar month. Declared here with its keys so that the chart of accounts can refuse
// to lose a budgeted account and take its budget rows with it.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/gl/gl_balances.h"  // the thirteen monthly buckets
#include "tables/record_table.h"

namespace zv {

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
// BudgetModel, RecordType, Dim), so an account's rows are found by its number alone.
class _TTableGLBudget : public TzvRecordTable<GLBudgetObject> {
public:
  explicit _TTableGLBudget(TzvDatabase* database = nullptr);
};

}  // namespace zv
