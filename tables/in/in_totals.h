// The stock totals per period (INTOTALS): for each month, item and warehouse, the sum of the
// quantities and cost amounts of the stock transactions dated in it. The stock transactions keep
// them when the company has switched them on.
#pragma once

#include <cstdint>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INTOTALS_FIELDS(F)     \
  ZV_SIMPLE_RECORD_HEADER(F)      \
  F(Period, idtLongInt, 4)        \
  F(ItemCode, idtZString, 21)     \
  F(Warehouse, idtZString, 5)     \
  F(Quantity, idtDouble, 8)       \
  F(CostAmount, idtDouble, 8)     \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kINTotalsLayout;  // INTOTALS, table id 9290

ZV_LAYOUT_OBJECT(INTotalsObject, kINTotalsLayout, ZV_INTOTALS_FIELDS)

extern const TzvTableClassInfo k_TTableINTotalsClass;

// "INTOTALS.DAT" in the company folder. Index 1 is (Period, ItemCode, Warehouse), one row each; 2
// (ItemCode, Warehouse, Period). Periods are yyyymm.
class _TTableINTotals : public TzvRecordTable<INTotalsObject> {
public:
  static constexpr int kByPeriodItemCodeWarehouse = 1;

  explicit _TTableINTotals(TzvDatabase* database = nullptr);

  // Adds the quantity and quantity x cost price to the row of the date's period, item and
  // warehouse, made when missing; a removal (`deleting`) never makes a row. Raises what posting
  // raises; the caller's transaction covers it, and the row stays locked until it ends.
  void UpdateBalance(uint32_t date, const std::string& itemCode, const std::string& warehouse, double quantity,
                     double costPrice, bool deleting);

  // The kinds of period key AJustPeriod makes: the month's, or the month's moved up by 10000000.
  static constexpr uint8_t kPeriodOfMonth = 0;
  static constexpr uint8_t kPeriodMovedUp = 1;

  // year x 100 + month of the packed date, plus 10000000 when iType is kPeriodMovedUp.
  static int32_t AJustPeriod(uint32_t date, uint8_t iType);
  // The period `count` months later (earlier for DecPeriod); a count of 0 or less (IncPeriod)
  // answers the period itself.
  static int32_t IncPeriod(int32_t period, int32_t count);
  static int32_t DecPeriod(int32_t period, int32_t count);
};

}  // namespace zv
