// Sales budgets ("SOBUDGH", "SOBUDGL"): a head names the budget (type, code, year) and up to four
// break-on dimensions; each line holds one combination of salesperson, customer group, customer,
// item group and item with twelve monthly amounts, quantities and margin percentages. The line
// and head behaviour is the budgets' own (tables/ge/budgets.h); these layouts differ in that the
// months of a typed year value are cut down to the company's decimals, the rest going to December,
// and that only the five sales keys exist on a line.
#pragma once

#include <memory>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/ge/budgets.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_SOBUDGETHEAD_FIELDS(F)          \
  ZV_HEAD_RECORD_HEADER(F)                 \
  F(BudgetType, idtLongInt, 4)             \
  F(BudgetCode, idtZString, 11)            \
  F(BudgetYear, idtLongInt, 4)             \
  F(Description, idtZString, 41)           \
  F(BreakOn1, idtCombo, 4, 216)            \
  F(BreakOn2, idtCombo, 4, 216)            \
  F(BreakOn3, idtCombo, 4, 216)            \
  F(BreakOn4, idtCombo, 4, 216)            \
  F(Dim1, idtZString, 13)                  \
  F(Dim2, idtZString, 13)                  \
  F(Dim3, idtZString, 13)                  \
  F(Warehouse, idtZString, 5)              \
  F(BasedOnYear, idtLongInt, 4)            \
  F(UseCustomerSalesperson, idtBoolean, 1) \
  F(RangeType, idtLongInt, 4)

#define ZV_SOBUDGETLINE_FIELDS(F)                        \
  ZV_LINE_RECORD_HEADER(F)                               \
  F(SalesPerson, idtZString, 13)                         \
  F(CustomerGroup, idtZString, 7, 0, false, "Skuldunautaflokkur")               \
  F(Customer, idtZString, 13)                            \
  F(ItemGroup, idtZString, 7)                            \
  F(ItemCode, idtZString, 21)                            \
  F(AmountYear, idtDouble, 8)                            \
  ZV_BUDGET_MONTHS(F, Amount, idtDouble, 8)              \
  F(QuantityYear, idtDouble, 8)                          \
  ZV_BUDGET_MONTHS(F, Quantity, idtDouble, 8)            \
  F(MarginRatioPercentYear, idtDouble, 8)                \
  ZV_BUDGET_MONTHS(F, MarginRatioPercent, idtDouble, 8)  \
  F(BreakOn1, idtZString, 21)                            \
  F(BreakOn2, idtZString, 21)                            \
  F(BreakOn3, idtZString, 21)                            \
  F(BreakOn4, idtZString, 21)                            \
  F(BasedOnYearAmount, idtDouble, 8)                     \
  F(BasedOnYearQuantity, idtDouble, 8)                   \
  F(BasedOnYearMarginRatioPercent, idtDouble, 8)

extern const TzvTableLayout kSOBudgetHeadLayout;  // SOBUDGH, table id 8981, 422 bytes
extern const TzvTableLayout kSOBudgetLineLayout;  // SOBUDGL, table id 8982, 883 bytes

ZV_LAYOUT_OBJECT(SOBudgetHeadObject, kSOBudgetHeadLayout, ZV_SOBUDGETHEAD_FIELDS)
ZV_LAYOUT_OBJECT(SOBudgetLineObject, kSOBudgetLineLayout, ZV_SOBUDGETLINE_FIELDS)

// The record type under which a sales budget's stored settings are kept among the default records.
constexpr int32_t kSOBudgetDefaultRecordType = 20484;
constexpr int32_t kSOBudgetDefaultRecordItem = 4;

extern const TzvTableClassInfo k_TTableSOBudgetHeadClass;
extern const TzvTableClassInfo k_TTableSOBudgetLineClass;

// Index 1 is BudgetCode, 2 Description, 3 (BudgetYear, BudgetCode), one budget of a code a year.
class _TTableSOBudgetHead : public TzvRecordTable<SOBudgetHeadObject, TzvBudgetHeadTable> {
public:
  static constexpr int kByCode = 1;
  static constexpr int kByDescription = 2;
  static constexpr int kByYear = 3;
  explicit _TTableSOBudgetHead(TzvDatabase* database = nullptr);

protected:
  std::unique_ptr<TzvTable> NewLineTable(TzvDatabase* database) override;
  int32_t DefaultRecordType() const override { return kSOBudgetDefaultRecordType; }
  int32_t DefaultRecordItem() const override { return kSOBudgetDefaultRecordItem; }
};

// Index 0 is (HeadId, SequenceNumber), 1 (HeadId, BreakOn1..4), and 2 to 6 each sales key with
// HeadId: salesperson, customer group, customer, item group, item.
class _TTableSOBudgetLine : public TzvRecordTable<SOBudgetLineObject, TzvBudgetLineTable> {
public:
  static constexpr int kByBreakOn = 1;
  static constexpr int kByCustomer = 4;
  explicit _TTableSOBudgetLine(TzvDatabase* database = nullptr);

protected:
  const TBudgetLineRules& Rules() const override;
  // The customer is kept right-justified, as the customer file keeps him.
  void DoCreateFields() override;
  // The company's decimals.
  int AmountDecimals() override;
};

}  // namespace zv
