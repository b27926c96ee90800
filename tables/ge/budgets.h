// Budgets: a head names the budget (module, type, code, year) and up to four break-on dimensions;
// each line holds one combination of break-on values with a yearly amount, quantity and margin
// percentage spread over the twelve months. The line and head behaviour here serves the general
// module's budgets and every other budget layout (the sales budgets).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

#define ZV_BUDGET_MONTHS(F, prefix, type, size) \
  F(prefix##Jan, type, size) F(prefix##Feb, type, size) F(prefix##Mar, type, size) \
  F(prefix##Apr, type, size) F(prefix##Mai, type, size) F(prefix##Jun, type, size) \
  F(prefix##Jul, type, size) F(prefix##Agu, type, size) F(prefix##Sep, type, size) \
  F(prefix##Oct, type, size) F(prefix##Nov, type, size) F(prefix##Des, type, size)

#define ZV_GEBUDGETHEAD_FIELDS(F)          \
  ZV_HEAD_RECORD_HEADER(F)                 \
  F(ModuleID, idtCombo, 1)                 \
  F(BudgetType, idtCombo, 1)               \
  F(BudgetCode, idtZString, 21)            \
  F(BudgetYear, idtLongInt, 4)             \
  F(Description, idtZString, 61)           \
  F(BreakOn1, idtCombo, 4, 216)            \
  F(BreakOn2, idtCombo, 4, 216)            \
  F(BreakOn3, idtCombo, 4, 216)            \
  F(BreakOn4, idtCombo, 4, 216)            \
  F(Dim1, idtZString, 11)                  \
  F(Dim2, idtZString, 11)                  \
  F(Dim3, idtZString, 11)                  \
  F(Warehouse, idtZString, 11)             \
  F(BasedOnYear, idtLongInt, 4)            \
  F(UseCustomerSalesperson, idtBoolean, 1) \
  F(RangeType, idtCombo, 1)                \
  F(PjSupervisor, idtZString, 21)          \
  F(Group, idtZString, 11)                 \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEBUDGETLINE_FIELDS(F)                         \
  ZV_LINE_RECORD_HEADER(F)                                \
  F(SalesPerson, idtZString, 11)                          \
  F(CustomerGroup, idtZString, 11, 0, false, "Skuldunautaflokkur") \
  F(Customer, idtZString, 13)                             \
  F(ItemGroup, idtZString, 11)                            \
  F(ItemCode, idtZString, 21)                             \
  F(JobNumber, idtZString, 13)                            \
  F(EmplNumber, idtZString, 11)                           \
  F(Phase, idtZString, 11)                                \
  F(AmountYear, idtDouble, 8)                             \
  ZV_BUDGET_MONTHS(F, Amount, idtDouble, 8)               \
  F(QuantityYear, idtDouble, 8)                           \
  ZV_BUDGET_MONTHS(F, Quantity, idtDouble, 8)             \
  F(MarginRatioPercentYear, idtDouble, 8)                 \
  ZV_BUDGET_MONTHS(F, MarginRatioPercent, idtDouble, 8)   \
  F(BreakOn1, idtZString, 21)                             \
  F(BreakOn2, idtZString, 21)                             \
  F(BreakOn3, idtZString, 21)                             \
  F(BreakOn4, idtZString, 21)                             \
  F(BasedOnYearAmount, idtDouble, 8)                      \
  F(BasedOnYearQuantity, idtDouble, 8)                    \
  F(BasedOnYearMarginRatioPercent, idtDouble, 8)          \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeBudgetHeadLayout;  // GEBUDGH, table id 10302
extern const TzvTableLayout kGeBudgetLineLayout;  // GEBUDGL, table id 10303

class GEBudgetHeadObject : public TFieldsBaseObject {
public:
  GEBudgetHeadObject() : TFieldsBaseObject(kGeBudgetHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_GEBUDGETHEAD_FIELDS)
};

class GEBudgetLineObject : public TFieldsBaseObject {
public:
  GEBudgetLineObject() : TFieldsBaseObject(kGeBudgetLineLayout) {}
  ZV_RECORD_SLOTS(ZV_GEBUDGETLINE_FIELDS)
};

// The break-on dimensions of a budget: TComboBox_SOBudgetBreakOn, the vocabulary's own.

// The record type under which a budget's stored settings are kept among the default records.
constexpr int32_t kBudgetDefaultRecordType = 20487;
constexpr int32_t kBudgetDefaultRecordItem = 7;

extern const TzvTableClassInfo k_TBaseTableGEBudgetHeadClass;
extern const TzvTableClassInfo k_TBaseTableGEBudgetLineClass;
extern const TzvTableClassInfo k_TTableGEBudgetHeadClass;
extern const TzvTableClassInfo k_TTableGEBudgetLineClass;

// What sets one budget line layout apart from another: the key field of each break-on type 1..8
// (nullptr where the layout has none), and how a typed year value is spread over the months.
struct TBudgetLineRules {
  const char* KeyFields[8];
  // Types 1..NamedTypes show a name; the others show "Ekki til".
  int32_t NamedTypes;
  // Months get the year / 12 cut down to the decimals (the rest going to December), else
  // rounded to them.
  bool TruncateMonths;
  // Quantities are spread on the amount decimals, else on two.
  bool QuantityOnAmountDecimals;
  // A month's amount sums the year on the amount decimals, else on two.
  bool YearSumOnAmountDecimals;
};

// A budget line: one combination of break-on keys with twelve monthly amounts, quantities and
// margin percentages and their year values. Index 0 is (HeadId, SequenceNumber), numbered by the
// table. The line's four break-on types must be given (SetBreakOnType) before its fields are
// edited: they decide which key is copied into BreakOn1..4 and which keys survive a post.
class TzvBudgetLineTable : public TzvTable {
public:
  explicit TzvBudgetLineTable(TzvDatabase* database = nullptr);

  // index 1..4; another raises 10013. Setting one labels the matching BreakOn field.
  void SetBreakOnType(int index, int32_t breakOnType);
  int32_t GetBreakOnType(int index) const;
  bool HasBreakOn(int32_t breakOnType) const;
  // The line's key for types 1..5; '' for the others.
  std::string BreakOnValue(int32_t breakOnType);
  // The name shown for a key of that type: '' for type 0, "Ekki til" for a key not found or a
  // type without names.
  std::string ReturnDescriptionForBreakOn(int32_t breakOnType, const std::string& value);
  // The month's field (1..12); another month raises 10013.
  TzvField* getAmount(int month);
  TzvField* getQuantity(int month);
  TzvField* getMarginRatioPercent(int month);
  TzvField* getMarginRatio(int month);

  // Refuses keys that do not exist (10033), clears the keys of no break-on type, then posts.
  void Post() override;

protected:
  virtual const TBudgetLineRules& Rules() const = 0;
  // The decimals of the amounts; the amount fields carry them unless a layout says otherwise.
  virtual int AmountDecimals();
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  // The line's key field of a break-on type, nullptr for none.
  TzvField* KeyField(int32_t breakOnType);
  // Runs `edit` with the field-change handling held off.
  void WithoutFieldChange(const std::function<void()>& edit);

private:
  TzvField* MonthField(const std::array<TzvField*, 12>& fields, int month);
  void Spread(TzvField& year, const std::array<TzvField*, 12>& months, int decimals);
  void RecalcYearMargin();

  std::array<TzvField*, 12> fAmount{}, fQuantity{}, fMarginRatioPercent{}, fMarginRatio{};
  std::array<TzvField*, 8> fKey{};
  TzvField* fAmountYear = nullptr;
  TzvField* fQuantityYear = nullptr;
  TzvField* fMarginRatioPercentYear = nullptr;
  std::array<int32_t, 4> fBreakOnType{};
  bool fInDatachange = false;
  bool fBreakOnTypeset = false;
};

// A budget head: which budget, and up to four break-on types. Deleting a head deletes the
// budget's stored settings, its lines and the head in one transaction (nested in the caller's
// when one is open): a head whose delete fails keeps all of them.
class TzvBudgetHeadTable : public TzvTable {
public:
  explicit TzvBudgetHeadTable(TzvDatabase* database = nullptr);
  ~TzvBudgetHeadTable() override;

  // Whether one of BreakOn1..BreakOn4 holds the type.
  bool HasBreakOn(int32_t breakOnType);
  // BreakOn1..BreakOn4; another index raises 10013.
  int32_t GetBreakOn(int index);

protected:
  // The line table of the layout, not yet open.
  virtual std::unique_ptr<TzvTable> NewLineTable(TzvDatabase* database) = 0;
  // Where the budget's stored settings are kept among the default records.
  virtual int32_t DefaultRecordType() const = 0;
  virtual int32_t DefaultRecordItem() const = 0;
  void InternalDelete() override;

private:
  std::unique_ptr<TzvTable> fSlaveTable;
};

// "GEBUDGH.DAT", table id 10302. Index 1 is (ModuleID, BudgetType, BudgetCode, BudgetYear).
class _TBaseTableGEBudgetHead : public TzvRecordTable<GEBudgetHeadObject, TzvBudgetHeadTable> {
public:
  explicit _TBaseTableGEBudgetHead(TzvDatabase* database = nullptr);

protected:
  std::unique_ptr<TzvTable> NewLineTable(TzvDatabase* database) override;
  int32_t DefaultRecordType() const override { return kBudgetDefaultRecordType; }
  int32_t DefaultRecordItem() const override { return kBudgetDefaultRecordItem; }
};

// "GEBUDGL.DAT", table id 10303: keys of all eight break-on types, and besides the names the
// item's alias number and the job's owner and supervisor.
class _TBaseTableGEBudgetLine : public TzvRecordTable<GEBudgetLineObject, TzvBudgetLineTable> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TBaseTableGEBudgetLine(TzvDatabase* database = nullptr);

protected:
  const TBudgetLineRules& Rules() const override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

// The working classes: the base's behaviour under the table's own class names.
class _TTableGEBudgetHead : public _TBaseTableGEBudgetHead {
public:
  static constexpr int kByRecordId = 0;

  using _TBaseTableGEBudgetHead::_TBaseTableGEBudgetHead;
};

class _TTableGEBudgetLine : public _TBaseTableGEBudgetLine {
public:
  using _TBaseTableGEBudgetLine::_TBaseTableGEBudgetLine;
};

}  // namespace zv
