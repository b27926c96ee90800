/*
 * Adds stock movements into monthly rows by reading the row, adding to it and writing it back.
 * UpdateBalance gets its period key from AJustPeriod, finds or inserts the row, and posts it.
 * IncPeriod and DecPeriod only do arithmetic on such keys and touch no row.
 */
#include "tables/in/in_totals.h"

#include <cstdlib>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/base/lock_until_commit.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kTotalsFields[] = {ZV_INTOTALS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kTotalsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Period", AltCollate("ItemCode"), AltCollate("Warehouse")}},
    {kdModifiable, {AltCollate("ItemCode"), AltCollate("Warehouse"), "Period"}},
};

}  // namespace

constinit const TzvTableLayout kINTotalsLayout{
    .PhysicalName = "INTOTALS", .TableId = IDTABLEINTOTALS, .DisplayName = "Birgðir á tímabilum",
    .Fields = kTotalsFields, .Keys = kTotalsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINTotalsClass};

ZV_TABLE_CLASS(_TTableINTotals, kTzvTableClass);

_TTableINTotals::_TTableINTotals(TzvDatabase* database) : TzvRecordTable(database, kINTotalsLayout) {}

void _TTableINTotals::UpdateBalance(uint32_t date, const std::string& itemCode, const std::string& warehouse,
                                    double quantity, double costPrice, bool deleting) {
  const int32_t period = AJustPeriod(date, kPeriodOfMonth);
  // A row left in edit or insert by a move that failed (its transaction rolled back) is given up
  // first: posted later, it would write what was rolled back.
  if (State() == dsEdit || State() == dsInsert) Cancel();
  SetIndexNumber(kByPeriodItemCodeWarehouse);
  INTotalsObject& o = Obj();
  // Locked until the transaction ends: two users moving the same period at once both count.
  if (FindkeyLockedUntilTransactionEnds(*this, {Variant(period), Variant(itemCode), Variant(warehouse)})) {
    Edit();
  } else {
    // A removal with no row to reduce ends here, before anything is written.
    if (deleting) return;
    Insert();
    o.Period->SetAsInteger(period);
    o.ItemCode->SetAsString(itemCode);
    o.Warehouse->SetAsString(warehouse);
  }
  // Both sums take the quantity as given: `deleting` does not turn its sign, so a removal must
  // arrive negated. A quantity of -5 at cost price 200 takes 1000 off CostAmount.
  o.Quantity->SetAsFloat(o.Quantity->AsFloat() + quantity);
  o.CostAmount->SetAsFloat(o.CostAmount->AsFloat() + quantity * costPrice);
  Post();
}

int32_t _TTableINTotals::AJustPeriod(uint32_t date, uint8_t iType) {
  const int32_t period = DateYear(date) * 100 + DateMonth(date);
  return iType == kPeriodMovedUp ? period + 10000000 : period;
}

int32_t _TTableINTotals::IncPeriod(int32_t period, int32_t count) {
  if (count <= 0) return period;
  // Months are counted from zero so that the year carries: 202411 plus 3 is 2024 * 12 + 10 + 3 =
  // 24301, which gives 202502.
  const int32_t months = (period / 100) * 12 + (period % 100 - 1) + count;
  return (months / 12) * 100 + months % 12 + 1;
}

int32_t _TTableINTotals::DecPeriod(int32_t period, int32_t count) {
  // The sign of count is dropped, so 3 and -3 both go back three months: 202402 becomes 202311.
  const int32_t months = (period / 100) * 12 + (period % 100 - 1) - std::abs(count);
  return (months / 12) * 100 + months % 12 + 1;
}

}  // namespace zv
