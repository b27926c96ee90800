// The least of the minimum-margin rules of sales: the lowest margin ratio a salesperson may sell
// an item, item group or discount group at, up to a date. The price search reads it; its own
// rules come with the sales module's work.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_SOMINMRA_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(SalesPerson, idtZString, 11)          \
  F(ItemPriceType, idtInteger, 4)         \
  F(ItemCode, idtZString, 21)             \
  F(ItemGroup, idtZString, 5)             \
  F(DiscountGroupId, idtZString, 11)      \
  F(MarginRatioPercent, idtDouble, 8)     \
  F(ToDate, idtDate, 4)                   \
  F(ShowAsError, idtBoolean, 1)           \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kSOMinMarginRatioLayout;  // SOMINMRA, table id 9002

ZV_LAYOUT_OBJECT(SoMinMarginRatioObject, kSOMinMarginRatioLayout, ZV_SOMINMRA_FIELDS)

extern const TzvTableClassInfo k_TTableSOMinMarginRatioClass;

// What a rule applies to (ItemPriceType).
enum TSOMinMarginRuleKind : int32_t {
  kMinMarginForItem = 0,
  kMinMarginForItemGroup = 1,
  kMinMarginForDiscountGroup = 2,
};

// "SOMINMRA.DAT" in the company folder. Index 1 (SalesPerson, ItemCode, ToDate), 2 (SalesPerson,
// ItemGroup, ToDate), 3 (SalesPerson, DiscountGroupId, ToDate): ToDate last, so a range from a
// sale's date finds the rules still valid, earliest-ending first.
class _TTableSOMinMarginRatio : public TzvRecordTable<SoMinMarginRatioObject> {
public:
  static constexpr int kBySalesPersonItem = 1;
  static constexpr int kBySalesPersonItemGroup = 2;
  static constexpr int kBySalesPersonDiscountGroup = 3;

  explicit _TTableSOMinMarginRatio(TzvDatabase* database = nullptr);
  // Checks every rule of the row in order (salesperson, what the rule applies to, the percent
  // between 0 and 100, the date) and raises the broken ones together as the engine's validation
  // error, naming the first broken field.
  void Validate(std::vector<std::string>* warningMessage) override;
};

class TzvDefaultDatabase;
// The database's shared object of the table (made and opened on first use).
_TTableSOMinMarginRatio* GetSOMinMarginRatioTable(TzvDefaultDatabase& db);

}  // namespace zv
