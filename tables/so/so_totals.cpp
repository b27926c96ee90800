/*
 * Accumulates sales figures in two tables: one row per month and combination of item, customer,
 * salesperson and warehouse, and one row per key, record type and account period with twelve
 * months side by side. Both update methods search by the unique key, edit the row found or insert
 * a new one, add the given amounts and post. The first table reaches its fields through a typed
 * object, the second by position in the field list, so its position constants must agree with the
 * field macros.
 */
#include "tables/so/so_totals.h"

#include <vector>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/base/lock_until_commit.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kTotalsFields[] = {ZV_SOTOTALS_FIELDS(ZV_FIELD_DECL)};
// Index 1 holds one row per combination and is the one UpdateBalance searches. The later ones
// allow duplicates and begin with the customer, item, salesperson or warehouse, for reading totals
// in those orders.
constexpr TzvKeyDecl kTotalsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable,
     {"Period", AltCollate("ItemCode"), AltCollate("Customer"), AltCollate("SalesPerson"), AltCollate("Warehouse")}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), AltCollate("ItemCode"), "Period"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), AltCollate("Customer"), "Period"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "Period", AltCollate("Customer")}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), "Period", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson"), AltCollate("ItemCode"), "Period"}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson"), AltCollate("Customer"), AltCollate("ItemCode"), "Period"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Warehouse"), "Period", AltCollate("ItemCode"), AltCollate("Customer"), AltCollate("SalesPerson")}},
};

// The balance: a header, the row's key, then per month six amounts and a filler.
#define ZV_SOBAL_MONTH(F, mm)                  \
  F(SaleRevenue##mm, idtDouble, 8)             \
  F(TaxAmount##mm, idtDouble, 8)               \
  F(SaleRevenueWithTax##mm, idtDouble, 8)      \
  F(CostAmount##mm, idtDouble, 8)              \
  F(Discount##mm, idtDouble, 8)                \
  F(MarginRatio##mm, idtDouble, 8)             \
  F(Filler##mm, idtByte, 51)
#define ZV_SOBAL_FIELDS(F)                                                                         \
  ZV_SIMPLE_RECORD_HEADER(F)                                                                       \
  F(AccountPeriod, idtZString, 5)                                                                  \
  F(RecordType, idtLongInt, 4)                                                                     \
  F(KeyId, idtZString, 21)                                                                         \
  ZV_SOBAL_MONTH(F, 01) ZV_SOBAL_MONTH(F, 02) ZV_SOBAL_MONTH(F, 03) ZV_SOBAL_MONTH(F, 04)          \
  ZV_SOBAL_MONTH(F, 05) ZV_SOBAL_MONTH(F, 06) ZV_SOBAL_MONTH(F, 07) ZV_SOBAL_MONTH(F, 08)          \
  ZV_SOBAL_MONTH(F, 09) ZV_SOBAL_MONTH(F, 10) ZV_SOBAL_MONTH(F, 11) ZV_SOBAL_MONTH(F, 12)          \
  F(Filler, idtByte, 300)

constexpr TzvFieldDecl kBalanceFields[] = {ZV_SOBAL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBalanceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("KeyId"), "RecordType", AltCollate("AccountPeriod")}},
};

// Positions in the record: the key fields, then seven fields per month from the first month's.
constexpr int kAccountPeriodField = 6;
constexpr int kRecordTypeField = 7;
constexpr int kKeyIdField = 8;
// Position 9 is SaleRevenue01, right after KeyId at 8. A month takes seven places, the filler
// included, so month 2 starts at 16 and month 12 at 86. A field added before or within the months
// shifts these numbers.
constexpr int kFirstMonthField = 9;
constexpr int kFieldsPerMonth = 7;

}  // namespace

constinit const TzvTableLayout kSOBalanceLayout{
    .PhysicalName = "SOBAL", .TableId = IDTABLESOBALANCE, .DisplayName = "Sölustaða",
    .Fields = kBalanceFields, .RecordLength = 1620, .Keys = kBalanceKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOBalanceClass};

ZV_TABLE_CLASS(_TTableSOBalance, kTzvTableClass);

constinit const TzvTableLayout kSOTotalsLayout{
    .PhysicalName = "SOTOTALS", .TableId = IDTABLESOTOTALS, .DisplayName = "Sala á tímabilum",
    .Fields = kTotalsFields, .RecordLength = 252, .Keys = kTotalsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOTotalsClass};

ZV_TABLE_CLASS(_TTableSOTotals, kTzvTableClass);

_TTableSOTotals::_TTableSOTotals(TzvDatabase* database) : TzvRecordTable(database, kSOTotalsLayout) {}

int32_t _TTableSOTotals::AJustPeriod(uint32_t date, uint8_t type) {
  // Puts year and month in one number that sorts by time: year 2024 and month 3 give 202403. With
  // kPeriodMonthOffset it becomes 10202403, which keeps such periods apart from the plain ones.
  return DateYear(date) * 100 + DateMonth(date) + (type == kPeriodMonthOffset ? 10000000 : 0);
}

// Steps month by month: 202411 and a count of 3 pass 202412 and 202501 and give 202502. A count of
// zero or less returns the period unchanged. The month part must be 1 to 12, as the turn of the
// year is noticed only at exactly 12.
int32_t _TTableSOTotals::IncPeriod(int32_t period, int32_t count) {
  int32_t year = period / 100;
  int32_t month = period % 100;
  for (int32_t i = 0; i < count; ++i) {
    if (month == 12) {
      month = 1;
      ++year;
    } else {
      ++month;
    }
  }
  return year * 100 + month;
}

// Goes back by the size of count, whatever its sign: 202502 with 3 or -3 gives 202411.
int32_t _TTableSOTotals::DecPeriod(int32_t period, int32_t count) {
  int32_t year = period / 100;
  int32_t month = period % 100;
  for (int32_t i = 0, n = count < 0 ? -count : count; i < n; ++i) {
    if (month == 1) {
      month = 12;
      --year;
    } else {
      --month;
    }
  }
  return year * 100 + month;
}

// The amounts are added as they are given, so a caller that takes a sale back has to pass them
// with the sign turned; deleting itself only prevents a new row when no row matches.
void _TTableSOTotals::UpdateBalance(uint32_t date, const std::string& itemCode, const std::string& warehouse,
                                    const std::string& customer, const std::string& salesPerson, double netAmount,
                                    double netAmountWithTax, double discount, double quantity, double costPrice,
                                    double unitPrice, double discountPercent, bool deleting) {
  const int32_t period = AJustPeriod(date, kPeriodMonth);
  // A row left in edit or insert by a post that failed (its transaction rolled back) is given up
  // first: posted later, it would write what was rolled back.
  if (State() == dsEdit || State() == dsInsert) Cancel();
  TzvTableState state(*this);
  state.Index(kByPeriodCombination);
  SOTotalsObject& o = Obj();
  // The values follow the order of index 1, not that of the parameters, where the warehouse comes
  // before the customer.
  const std::vector<Variant> key{Variant(period), Variant(itemCode), Variant(customer), Variant(salesPerson),
                                 Variant(warehouse)};
  // Another user may be selling the same item to the same customer in the month.
  if (LockRows ? FindkeyLockedUntilTransactionEnds(*this, key) : Findkey(key)) {
    // The totals are read, increased and written back, so a change by someone else between the
    // read and Post could be lost; the locked search prevents this when LockRows is on.
    Edit();
  } else {
    if (deleting) return;
    Insert();
    o.Period->SetAsInteger(period);
    o.ItemCode->SetAsString(itemCode);
    o.Warehouse->SetAsString(warehouse);
    o.Customer->SetAsString(customer);
    o.SalesPerson->SetAsString(salesPerson);
  }
  // These fields follow the newest date, not the latest call: a sale with an older date, or the
  // same date, adds to the totals but leaves them alone.
  if (o.LastDate->AsInteger() < static_cast<int32_t>(date)) {
    o.LastDate->SetAsInteger(static_cast<int32_t>(date));
    o.LastPrice->SetAsFloat(unitPrice);
    o.LastDiscount->SetAsFloat(discountPercent);
    o.LastQuantity->SetAsFloat(quantity);
  }
  o.NetAmount->SetAsFloat(o.NetAmount->AsFloat() + netAmount);
  o.NetAmountWithTax->SetAsFloat(o.NetAmountWithTax->AsFloat() + netAmountWithTax);
  o.Discount->SetAsFloat(o.Discount->AsFloat() + discount);
  o.Quantity->SetAsFloat(o.Quantity->AsFloat() + quantity);
  // Cost comes in per unit, unlike the amounts above: 3 pieces at 200 add 600.
  o.CostAmount->SetAsFloat(o.CostAmount->AsFloat() + quantity * costPrice);
  Post();
}

bool SaleCountsInSalesTotals(int64_t salesType, int64_t deliveryStatus) {
  // The delivery condition applies to both sales types. UpdateBalance does not make this test
  // itself, so it has to be made before the call.
  return (salesType == _cbSOSalesOrder || salesType == _cbSOzvPosInvoice) && deliveryStatus != _cbDelReady;
}

// ==== balance

_TTableSOBalance::_TTableSOBalance(TzvDatabase* database) : TzvTable(database) { UseLayout(kSOBalanceLayout); }

TzvField& _TTableSOBalance::MonthField(int month, int amount) {
  TzvField& first = *static_cast<TzvField*>(FieldList().at(kFirstMonthField));
  // The month is narrowed to one byte for CheckRange. Without the clamp 257 would shrink to 1 and
  // pass as the first month; -1 lies outside the months instead.
  CheckRange(static_cast<int8_t>(month < -128 || month > 127 ? -1 : month), first);
  // Month 3 with amount 1 gives 9 + 2 * 7 + 1 = 24, which is TaxAmount03. The amount is not
  // checked: 0 to 5 are the amounts and 6 is the filler.
  return *static_cast<TzvField*>(FieldList().at(kFirstMonthField + (month - 1) * kFieldsPerMonth + amount));
}

double _TTableSOBalance::getSaleRevenue(int month) { return MonthField(month, 0).AsFloat(); }
double _TTableSOBalance::getTaxAmount(int month) { return MonthField(month, 1).AsFloat(); }
double _TTableSOBalance::getSaleRevenueWithTax(int month) { return MonthField(month, 2).AsFloat(); }
double _TTableSOBalance::getCostAmount(int month) { return MonthField(month, 3).AsFloat(); }
double _TTableSOBalance::getDiscount(int month) { return MonthField(month, 4).AsFloat(); }
double _TTableSOBalance::getMarginRatio(int month) { return MonthField(month, 5).AsFloat(); }

void _TTableSOBalance::UpdateBalacne(const std::string& keyId, int32_t recordType, const std::string& accountPeriod,
                                     int month, double saleRevenue, double taxAmount, double saleRevenueWithTax,
                                     double costAmount, double discount, double marginRatio) {
  MonthField(month, 0);  // the month is checked before anything is written
  auto field = [this](int position) -> TzvField& { return *static_cast<TzvField*>(FieldList().at(position)); };
  TzvTableState state(*this);
  state.Index(kByKey);
  if (Findkey({Variant(keyId), Variant(recordType), Variant(accountPeriod)})) {
    Edit();
  } else {
    Insert();
    field(kKeyIdField).SetAsString(keyId);
    field(kRecordTypeField).SetAsInteger(recordType);
    field(kAccountPeriodField).SetAsString(accountPeriod);
  }
  // The order must match ZV_SOBAL_MONTH, since i is the offset within the month's block.
  const double amounts[] = {saleRevenue, taxAmount, saleRevenueWithTax, costAmount, discount, marginRatio};
  for (int i = 0; i < 6; ++i) {
    TzvField& f = MonthField(month, i);
    f.SetAsFloat(f.AsFloat() + amounts[i]);
  }
  Post();
}

}  // namespace zv
