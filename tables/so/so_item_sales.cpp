/*
 * Adds up an item's sold quantity from three stores: the older system's history, the monthly sales
 * totals and the posted sales lines. The all-time figure is the history plus the totals. A dated
 * figure starts from the history and adds the totals for whole months and the lines for the days
 * left over at either end, so no day is counted in both. The items, history and lines tables are
 * the database's shared ones, while the totals table is made anew for the sum and freed after it.
 */
#include "tables/so/so_item_sales.h"

#include <memory>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "lookups/item_lookups.h"
#include "tables/in/cost_price.h"
#include "tables/in/in_totals.h"

namespace zv {

namespace {

Variant DateKey(uint32_t date) { return Variant(static_cast<int32_t>(date)); }

std::unique_ptr<TzvTable> FreshSalesTotals(TzvDefaultDatabase& db) {
  return db.Factory(GetzvTableClassFromId(IDTABLESOTOTALS));
}

}  // namespace

double TotalSaleForItem(TzvDefaultDatabase& db, const std::string& itemCode) {
  std::unique_ptr<TzvTable> totals = FreshSalesTotals(db);
  return SumQuantity(*totals, 3, {Variant(itemCode)}, {Variant(itemCode)});
}

double TotalPeriodSaleForItem(TzvDefaultDatabase& db, const std::string& itemCode, uint32_t dateFrom,
                              uint32_t dateTo, bool /*useMultiplayer*/) {
  if (!ItemCodeExists(db, itemCode, false)) return 0;
  // Takes the code as the item register stores it, which relies on ItemCodeExists leaving the
  // shared items table on the row it found; nothing may move that table in between.
  const std::string code = db.SharedTable(IDTABLEINITEMS).FieldByNameZv("ItemCode")->AsString();
  const bool dated = dateFrom != 0 || dateTo != 0;

  TzvTable& history = db.SharedTable(IDTABLECRMOLDSALESHISTORY);
  double result = dated ? SumQuantity(history, 11, {Variant(code), DateKey(dateFrom)}, {Variant(code), DateKey(dateTo)})
                        : SumQuantity(history, 1, {Variant(code)}, {Variant(code)});
  if (!dated) return result + TotalSaleForItem(db, code);
  if (dateTo < dateFrom) return result;

  // Whole months come from the period totals, the partial months at either end from the lines.
  const uint32_t a = DateDay(dateFrom) == 1 ? dateFrom : FirstDayOfMonth(IncMonth(FirstDayOfMonth(dateFrom), 1));
  // From 15 January to 10 March, a is 1 February and b the last day of February. From 5 to 20
  // March, a is 1 April and b the last day of February, so a < b fails and no totals are read.
  const uint32_t b = IsLastDayInMonth(dateTo) ? dateTo : LastDayOfMonth(DecMonth(FirstDayOfMonth(dateTo), 1));
  const bool sameMonth = DateYear(dateFrom) == DateYear(dateTo) && DateMonth(dateFrom) == DateMonth(dateTo);
  const uint32_t headEnd = sameMonth ? dateTo : LastDayOfMonth(dateFrom);
  const uint32_t tailStart = sameMonth ? dateFrom : FirstDayOfMonth(dateTo);

  TzvTable& lines = db.SharedTable(IDTABLESOPOSTEDLINE);
  // Within one month headEnd is dateTo, so this sum covers the whole interval: 1 to 20 March is
  // read here, while 1 to 31 March is left to the totals.
  if (!(DateDay(dateFrom) == 1 && IsLastDayInMonth(headEnd)))
    result += SumQuantity(lines, 4, {Variant(code), DateKey(dateFrom)}, {Variant(code), DateKey(headEnd)});
  // tailStart equals dateFrom within one month, which keeps days already summed above from being
  // added twice.
  if (tailStart != dateFrom && !IsLastDayInMonth(dateTo))
    result += SumQuantity(lines, 4, {Variant(code), DateKey(tailStart)}, {Variant(code), DateKey(dateTo)});
  if (a < b) {
    std::unique_ptr<TzvTable> totals = FreshSalesTotals(db);
    result += SumQuantity(*totals, 4, {Variant(code), Variant(_TTableINTotals::AJustPeriod(a, 0))},
                          {Variant(code), Variant(_TTableINTotals::AJustPeriod(b, 0))});
  }
  return result;
}

}  // namespace zv
