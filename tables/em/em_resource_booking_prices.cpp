// The price part of a resource booking: six amounts shown from the row's stored price rows or, when
// it has none, from its group's price list; unit amounts typed by hand; and, when the table object
// is asked to, the price rows rewritten on post from the typed amounts or the price list.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_booking_periods.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resource_prices.h"
#include "tables/em/em_resources.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/hotel_stay_fee.h"
#include "tables/in/in_items.h"
#include "tables/in/item_price_info.h"
#include "tables/in/item_queries.h"
#include "tables/in/purchase_queries.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// Shows, converts and stores a resource booking's prices around edits and posts. PriceLookupStep
// copies the stored price rows, averages them by the days they cover and fills the fields, or
// hands over to InitPricesFromPricelist when those rows cannot speak for the span.
// PriceFieldChange records what was typed in three flags and refreshes through the lookup.
// ManualPriceCleared asks for the price list again, and fInManuallyChangingPrice keeps amounts
// written by the code from counting as typed. On a post PricesBeforePost must run first, because
// PricesAfterPost takes the hand-priced state and the price list from it.
constexpr const char* kUnitFields[] = {"UnitPriceWithTax", "CostPriceWithTax", "CurAmountWithTax"};
// Runs parallel to kUnitFields: index 0 is price, 1 cost and 2 the booking's currency. The loops
// pair names with amounts by index, so both arrays and the local amount arrays must keep this
// order.
constexpr const char* kTotalFields[] = {"TotalAmountWithTax", "TotalCostPriceWithTax", "TotalCurAmountWithTax"};

// The booking's currency and rate: the shared booking table when it stands on the number, else
// looked up; '' and 1 without a booking.
struct TBookingCurrency {
  std::string Code;
  double Exchange = 1.0;
};
// Answers a copy, so the result stays good when later lookups move the shared booking table. An
// unknown number keeps the defaults, which makes a rate of 1 the neutral case.
TBookingCurrency BookingCurrency(TzvDefaultDatabase& db, const std::string& number) {
  TBookingCurrency c;
  if (_BOff_(number).empty()) return c;
  TzvTable& bookings = db.SharedTable(IDTABLEEMBOOKING);
  // Active and Eof are tested before the field is read. Standing on the right booking already
  // saves the lookup; otherwise EMBookingExists has to find it before the fields below are read.
  const bool onIt = bookings.Active() && !bookings.Eof() &&
                    StringMin(bookings.FieldByNameZv("BookingNumber")->AsString(), number) == 0;
  if (onIt || EMBookingExists(db, number, false)) {
    c.Code = bookings.FieldByNameZv("CurrencyCode")->AsString();
    c.Exchange = bookings.FieldByNameZv("Exchange")->AsFloat();
  }
  return c;
}

// A copy of the needed price row fields, held because the item and fee lookups that follow work on
// shared tables.
struct TStoredRow {
  double PriceWithTax = 0, CostPriceWithTax = 0, CurAmountWithTax = 0;
  std::string ItemCode;
  // Day numbers with the time of day as the fraction.
  double DateFrom = 0, DateTo = 0;
};

// What each stored row weighs in the row's unit price: the days of the span it prices, counted as
// the price list counted its period (rows that meet at midnight run up to the next one), so that a
// read gives back what the list gave. Rows that price no day of the span all weigh alike.
std::vector<double> StoredRowWeights(TzvDefaultDatabase& db, const std::vector<TStoredRow>& rows,
                                     const std::string& groupId, int32_t owner, double from, double to) {
  // The result has one weight per row in the same order, adding up to 1; without rows it is empty.
  std::vector<double> weights(rows.size(), 0.0);
  // The type stays -1 and the period group empty when the group is missing, and the day count is
  // then asked with those.
  int32_t type = -1;
  std::string periodGroup;
  if (EMResourceGroupExists(db, groupId, owner, false)) {
    TzvTable& groups = db.SharedTable(IDTABLEEMRESOURCEGROUP);
    type = groups.FieldByNameZv("ResourcePriceType")->AsInteger();
    periodGroup = _BOff_(groups.FieldByNameZv("ResourceBookingPeriod")->AsString());
  }
  // These two types count whole days, so the span loses its time of day: 10.6 to 12.4 becomes 10
  // to 12. The rows' own dates are left as stored.
  if (type == kEMPricePerBooking || type == kEMPricePerWholeDay) {
    from = std::floor(from);
    to = std::floor(to);
  }
  double total = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const double s = std::max(rows[i].DateFrom, from);
    double e = rows[i].DateTo;
    // Rows of 1 to 10 and 11 to 20 leave day 10 to 11 to nobody, so the first is stretched to 11.
    // For a span of 5 to 15 they then cover 5 to 11 and 11 to 15; counted as plain elapsed days
    // that is 6 and 4, giving weights 0.6 and 0.4. Just the next row in reading order is compared.
    if (i + 1 < rows.size() && rows[i + 1].DateFrom == e + 1) e += 1;
    e = std::min(e, to);
    // A row wholly outside the span keeps weight 0 and adds nothing to the total.
    if (e < s) continue;
    weights[i] = std::max(EMPricePeriodDays(db, type, periodGroup, s, e), 0.0);
    total += weights[i];
  }
  // Dividing by the total makes the weights shares. With a total of 0 three rows get a third each;
  // with no rows the loop does not run, so nothing is divided by zero.
  for (double& w : weights) w = total > 0 ? w / total : 1.0 / rows.size();
  return weights;
}

}  // namespace

// Fills the fields from the price list without touching the stored price rows. Hotel bookings, an
// empty group, an unset date or a missing list leave the fields as they were.
void _TTableEMResourceBooking::InitPricesFromPricelist() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string groupId = FieldByNameZv("GroupId")->AsString();
  const double from = FieldByNameZv("DateFrom")->AsFloat(), to = FieldByNameZv("DateTo")->AsFloat();
  if (BookingType == kEMKindHotel || _BOff_(groupId).empty() || from == 0 || to == 0) return;
  const TBookingCurrency currency = BookingCurrency(db, FieldByNameZv("BookingNumber")->AsString());
  const int32_t decimals = CurrencyDecimals(db, currency.Code);
  const int32_t count = FieldByNameZv("NumberOfResourcesReserved")->AsInteger();
  std::unique_ptr<TItemPriceInfo> p = GetEMResourceBookingDefaultPrices(
      db, groupId, FieldByNameZv("ResourceOwnerRecId")->AsInteger(), from, to, count, currency.Code,
      FieldByNameZv("PriceGroup")->AsInteger(), true);
  if (!p) return;
  const double units[] = {p->UnitPriceWithTax, p->CostPriceWithTax, p->CurAmountWithTax};
  const double totals[] = {p->TotalAmountWithTax, p->TotalCostPriceWithTax, p->TotalCurAmountWithTax};
  TzvTableState state;
  // With this on, PriceFieldChange ignores changes to the unit fields, so list prices are not
  // flagged as typed by hand.
  state.Switch(fInManuallyChangingPrice, true);
  for (int i = 0; i < 3; ++i) {
    if (TzvField* f = FieldByNameZv(kUnitFields[i]); f->Active()) f->SetAsFloat(RoundNumber(units[i], decimals));
    // Unit amounts are rounded to the currency's decimals, while totals come from the list's own
    // totals times the count and not from the rounded units.
    if (TzvField* f = FieldByNameZv(kTotalFields[i]); f->Active()) f->SetAsFloat(count * totals[i]);
  }
}

// Chooses between three sources: amounts typed but not yet posted come first, then the price list
// when the stored rows are absent, dismissed or out of date, then the weighted stored rows.
void _TTableEMResourceBooking::PriceLookupStep() {
  bool any = false;
  // With none of the six fields in use the whole calculation is skipped, before any table is read.
  for (int i = 0; i < 3; ++i) any = any || FieldByNameZv(kUnitFields[i])->Active() || FieldByNameZv(kTotalFields[i])->Active();
  if (!any) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const TBookingCurrency currency = BookingCurrency(db, FieldByNameZv("BookingNumber")->AsString());
  const int32_t decimals = CurrencyDecimals(db, currency.Code);
  const double from = FieldByNameZv("DateFrom")->AsFloat(), to = FieldByNameZv("DateTo")->AsFloat();

  // The stored rows, each hotel-stay item with its stay fee at the row's end.
  std::vector<TStoredRow> rows;
  {
    TzvTable& t = db.SharedTable(IDTABLEEMRESOURCEBOOKINGPRICES);
    const int32_t recordId = FieldByNameZv("RecordId")->AsInteger();
    t.SetIndexNumber(kEMResourceBookingPricesByResourceBooking);
    // The same record id at both ends limits the walk to this resource booking's rows; the index
    // must be chosen before the range is set.
    t.SetRange({Variant(recordId)}, {Variant(recordId)});
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back({t.FieldByNameZv("PriceWithTax")->AsFloat(), t.FieldByNameZv("CostPriceWithTax")->AsFloat(),
                      t.FieldByNameZv("CurAmountWithTax")->AsFloat(), t.FieldByNameZv("ItemCode")->AsString(),
                      t.FieldByNameZv("DateFrom")->AsFloat(), t.FieldByNameZv("DateTo")->AsFloat()});
  }
  const std::vector<double> weights = StoredRowWeights(db, rows, FieldByNameZv("GroupId")->AsString(),
                                                       FieldByNameZv("ResourceOwnerRecId")->AsInteger(), from, to);
  double sum = 0, sumCost = 0, sumCur = 0;
  const std::string localCode = LocalCurrency(db);
  for (size_t i = 0; i < rows.size(); ++i) {
    const TStoredRow& row = rows[i];
    double price = row.PriceWithTax, cur = row.CurAmountWithTax;
    // Cost is summed before the item is looked up: the stay fee raises the price and the currency
    // amount but not the cost, and a row whose item is gone still counts with its stored amounts.
    sumCost += row.CostPriceWithTax * weights[i];
    if (ItemCodeExists(db, row.ItemCode, false)) {
      TzvTable& items = db.SharedTable(IDTABLEINITEMS);
      const std::string feeItem = _BOff_(items.FieldByNameZv("ExtraFeeItemCode")->AsString());
      if (!feeItem.empty() && items.FieldByNameZv("ItemClass")->AsInteger() == _cbHotelStayItem) {
        double fee = 0, feeWithTax = 0;
        // The fee is taken at the end of the whole booking span, so the date is the same for each
        // stored row and not that row's own DateTo.
        GetEMHotelStayFeePricesForDate(db, feeItem, to, fee, feeWithTax);
        price += feeWithTax;
        // The fee is in local currency, so it is converted before it joins an amount in the
        // booking's currency.
        cur += ConvertCurrencySell(db, feeWithTax, localCode, currency.Code);
      }
    }
    // With weights 0.6 and 0.4, prices of 100 and 150 give a unit price of 120; a fee of 5 on both
    // rows makes it 125.
    sum += price * weights[i];
    sumCur += cur * weights[i];
  }
  const size_t n = rows.size();
  const bool typed = fUnitPriceWithTaxManuallyChanged || fCostPriceWithTaxManuallyChanged || fCurAmountManuallyChanged;
  // While a row's span is being moved its stored rows price the old span; unless the price was set
  // by hand, the new span shows what its post will write: the price list's.
  bool spanMoved = false;
  // A hand-set price is left out because it holds for the new span as well.
  if (State() == dsEdit && n != 0 && !FieldByNameZv("PriceManuallyChanged")->AsBoolean()) {
    double first = rows.front().DateFrom, last = rows.front().DateTo;
    for (const TStoredRow& row : rows) {
      first = std::min(first, row.DateFrom);
      last = std::max(last, row.DateTo);
    }
    // Compares the outer edges of all rows with the current dates: rows covering 10 to 14 count as
    // moved once the end becomes 15. PricesAfterPost cuts its rows to the span, which is what
    // makes this comparison meaningful.
    spanMoved = first != from || last != to;
  }
  // Typed amounts block the price list here, even after ManualPriceCleared was set; otherwise the
  // refresh that follows typing would overwrite them.
  if ((n == 0 || ManualPriceCleared || spanMoved) && !typed) {
    InitPricesFromPricelist();
    return;
  }
  TzvTableState state;
  state.Switch(fInManuallyChangingPrice, true);
  // The totals take the unit amounts from here: a unit field not in use holds no value of this row.
  double units[3];
  for (int i = 0; i < 3; ++i) units[i] = FieldByNameZv(kUnitFields[i])->AsFloat();
  // Typed amounts stay as read from the fields; the stored averages replace them just when nothing
  // was typed.
  if (!typed && n != 0) {
    const double averages[] = {sum, sumCost, sumCur};
    for (int i = 0; i < 3; ++i) {
      units[i] = RoundNumber(averages[i], decimals);
      if (TzvField* f = FieldByNameZv(kUnitFields[i]); f->Active()) {
        f->SetAsFloat(units[i]);
        // The amount is derived from stored rows, so showing it must not mark the field as edited.
        f->SetModified(false);
      }
    }
  }
  double days = 0;
  // The group's own way of counting days decides the ratio; when it gives no answer the plain
  // difference of the dates is used.
  if (!GetEMResourceBookingDayRatio(db, from, to, FieldByNameZv("GroupId")->AsString(),
                                    FieldByNameZv("ResourceOwnerRecId")->AsInteger(), days))
    days = to - from;
  const int32_t count = FieldByNameZv("NumberOfResourcesReserved")->AsInteger();
  for (int i = 0; i < 3; ++i)
    if (TzvField* total = FieldByNameZv(kTotalFields[i]); total->Active()) {
      // Two units at 100 for 3 days make 600. The rounded unit amount is used, so the total agrees
      // with the unit price shown.
      total->SetAsFloat(count * units[i] * days);
      total->SetModified(false);
    }
}

// The price and the currency amount follow each other, the cost stands alone, and changes of price
// group or of the manual mark ask for a new lookup.
void _TTableEMResourceBooking::PriceFieldChange(TzvField& field) {
  const std::string name = field.FieldName();
  auto refresh = [&] { DoOnLookupfields(); };
  auto typedAmount = [&](bool& flag, const auto& convert) {
    // The price branch writes the currency amount and the currency branch writes the price.
    // Without this guard each would set off the other, and both would be flagged as typed.
    if (fInManuallyChangingPrice) return;
    TzvTableState state;
    state.Switch(fInManuallyChangingPrice, true);
    convert();
    // The flag must be set before the refresh, since PriceLookupStep reads it to keep the typed
    // amount and recompute just the totals.
    flag = true;
    ManualPriceCleared = false;
    refresh();
  };
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (name == "CostPriceWithTax") {
    typedAmount(fCostPriceWithTaxManuallyChanged, [] {});
  } else if (name == "UnitPriceWithTax") {
    typedAmount(fUnitPriceWithTaxManuallyChanged, [&] {
      const std::string code = BookingCurrency(db, FieldByNameZv("BookingNumber")->AsString()).Code;
      // A local price becomes an amount in the booking's currency, with that currency's decimals.
      // The opposite branch converts back to local currency and rounds to the company's decimals.
      FieldByNameZv("CurAmountWithTax")
          ->SetAsFloat(RoundNumber(ConvertCurrencySell(db, field.AsFloat(), LocalCurrency(db), code),
                                   CurrencyDecimals(db, code)));
    });
  } else if (name == "CurAmountWithTax") {
    typedAmount(fCurAmountManuallyChanged, [&] {
      const std::string code = BookingCurrency(db, FieldByNameZv("BookingNumber")->AsString()).Code;
      FieldByNameZv("UnitPriceWithTax")
          ->SetAsFloat(RoundNumber(ConvertCurrencySell(db, field.AsFloat(), code, LocalCurrency(db)), CompanyDecimals(db)));
    });
  } else if (name == "PriceGroup") {
    // Dismisses the stored rows, which were priced for the former group. The typed flags are left
    // alone, so amounts typed and not yet posted still win over the list.
    ManualPriceCleared = true;
    refresh();
  } else if (name == "PriceManuallyChanged") {
    if (!field.AsBoolean()) {
      // Taking the manual mark away drops the typed amounts too; with a flag left on, the lookup
      // would keep them instead of going to the list.
      fUnitPriceWithTaxManuallyChanged = fCostPriceWithTaxManuallyChanged = fCurAmountManuallyChanged = false;
      ManualPriceCleared = true;
    }
    refresh();
  }
}

// Prepares what PricesAfterPost needs and sets the manual mark while the row can still take it.
void _TTableEMResourceBooking::PricesBeforePost(bool& manual, std::unique_ptr<TItemPriceInfo>& listPrices) {
  TzvField* byHand = FieldByNameZv("PriceManuallyChanged");
  // Read before the mark is changed below. A mark set for an empty price list must not reach
  // PricesAfterPost as manual, or it would store the fields' amounts instead of a zero row; typed
  // amounts reach it through their flags.
  manual = byHand->AsBoolean();
  if (fUnitPriceWithTaxManuallyChanged || fCostPriceWithTaxManuallyChanged || fCurAmountManuallyChanged)
    byHand->SetAsBoolean(true);
  if (BookingType == kEMKindHotel || !UpdateResourceBookingPricesTable) return;
  // PricesAfterPost uses just the item codes and dates of this list and reads the amounts from the
  // items themselves.
  listPrices = GetEMResourceBookingDefaultPrices(
      GetDefaultDatabase(*this), FieldByNameZv("GroupId")->AsString(), FieldByNameZv("ResourceOwnerRecId")->AsInteger(),
      FieldByNameZv("DateFrom")->AsFloat(), FieldByNameZv("DateTo")->AsFloat(),
      FieldByNameZv("NumberOfResourcesReserved")->AsInteger(), "", FieldByNameZv("PriceGroup")->AsInteger(), false);
  // A list that exists but holds no prices marks the row as priced by hand; a missing list does
  // not.
  if (listPrices && listPrices->ResourcePricesCount() == 0) byHand->SetAsBoolean(true);
}

// Replaces all price rows of the resource booking: one row for hand-set amounts, one zero row for
// an empty list, or one row per priced period.
void _TTableEMResourceBooking::PricesAfterPost(bool manual, const TItemPriceInfo* listPrices) {
  if (BookingType == kEMKindHotel || !UpdateResourceBookingPricesTable) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string number = FieldByNameZv("BookingNumber")->AsString();
  const TBookingCurrency currency = BookingCurrency(db, number);
  const bool local = IsLocalCurrency(db, currency.Code);
  const int32_t recordId = FieldByNameZv("RecordId")->AsInteger();
  const double from = FieldByNameZv("DateFrom")->AsFloat(), to = FieldByNameZv("DateTo")->AsFloat();
  // A table object of its own keeps this rewrite off the shared price table that PriceLookupStep
  // walks.
  _TTableEMResourceBookingPrices rows(Database());
  rows.Open();
  rows.SetIndexNumber(kEMResourceBookingPricesByResourceBooking);
  rows.SetRange({Variant(recordId)}, {Variant(recordId)});
  // There is no Next because a delete leaves the cursor on the following row; stepping as well
  // would skip every other row.
  for (rows.First(); !rows.Eof();) rows.Delete();
  rows.CancelRange();
  // One date serves the tax calculation of every row written in this post.
  const uint32_t todayPacked = MachineDate();
  auto write = [&](const std::string& item, double price, double priceWithTax, double cost, double costWithTax,
                   double cur, double curWithTax, double rowFrom, double rowTo) {
    rows.Insert();
    rows.FieldByNameZv("BookingNumber")->SetAsString(number);
    rows.FieldByNameZv("ResourceBookingRecID")->SetAsInteger(recordId);
    rows.FieldByNameZv("ItemCode")->SetAsString(item);
    rows.FieldByNameZv("PriceWithoutTax")->SetAsFloat(price);
    rows.FieldByNameZv("PriceWithTax")->SetAsFloat(priceWithTax);
    rows.FieldByNameZv("CostPriceWithoutTax")->SetAsFloat(cost);
    rows.FieldByNameZv("CostPriceWithTax")->SetAsFloat(costWithTax);
    rows.FieldByNameZv("CurAmountWithoutTax")->SetAsFloat(cur);
    rows.FieldByNameZv("CurAmountWithTax")->SetAsFloat(curWithTax);
    rows.FieldByNameZv("DateFrom")->SetAsFloat(rowFrom);
    rows.FieldByNameZv("DateTo")->SetAsFloat(rowTo);
    rows.FieldByNameZv("CurrencyCode")->SetAsString(currency.Code);
    rows.FieldByNameZv("Exchange")->SetAsFloat(currency.Exchange);
    rows.Post();
  };
  if (manual || fUnitPriceWithTaxManuallyChanged || fCostPriceWithTaxManuallyChanged || fCurAmountManuallyChanged) {
    // Hand-set amounts carry no item, so the group's default item supplies the item code and the
    // tax code by which the amounts without tax are worked out.
    const std::string item = GetEMResourceBookingDefaultPriceItemCode(
        db, FieldByNameZv("GroupId")->AsString(), FieldByNameZv("ResourceOwnerRecId")->AsInteger(), from, to);
    const std::string tax = ItemSalesTaxCode(db, item);
    const double price = FieldByNameZv("UnitPriceWithTax")->AsFloat();
    const double cost = FieldByNameZv("CostPriceWithTax")->AsFloat();
    const double cur = FieldByNameZv("CurAmountWithTax")->AsFloat();
    write(item, ItemUnitPrice(db, price, tax, todayPacked), price, ItemUnitPrice(db, cost, tax, todayPacked), cost,
          ItemUnitPrice(db, cur, tax, todayPacked), cur, from, to);
    // Cleared after the write, so that the next lookup reads the stored row instead of treating
    // the amounts as still being typed.
    fUnitPriceWithTaxManuallyChanged = fCostPriceWithTaxManuallyChanged = fCurAmountManuallyChanged = false;
    return;
  }
  // The old rows are gone by now, so without a list the row has no stored prices and the next
  // lookup turns to the price list.
  if (listPrices == nullptr) return;
  if (listPrices->ResourcePricesCount() == 0) {
    // The zero row gives the lookup something stored to read, so it shows 0 instead of asking the
    // list again.
    write("", 0, 0, 0, 0, 0, 0, from, to);
    return;
  }
  // The field counts from 0 and the item's price fields from 1: price group 0 reads UnitPrice1 and
  // UnitPrice1WithTax.
  const std::string level = std::to_string(FieldByNameZv("PriceGroup")->AsInteger() + 1);
  for (int i = 0; i < listPrices->ResourcePricesCount(); ++i) {
    const TzvEMResourcePrice& r = listPrices->GetResourcePrice(i);
    // A period whose item no longer exists gets no row; the others are still written.
    if (!ItemCodeExists(db, r.ItemCode, false)) continue;
    TzvTable& items = db.SharedTable(IDTABLEINITEMS);
    auto* itemTable = dynamic_cast<_TTableINItems*>(&items);
    const std::string tax = items.FieldByNameZv("SalesTaxCode")->AsString();
    const double price = items.FieldByNameZv("UnitPrice" + level)->AsFloat();
    const double priceWithTax = items.FieldByNameZv("UnitPrice" + level + "WithTax")->AsFloat();
    double cur = price, curWithTax = priceWithTax;
    if (!local) {
      // The item's own price in that currency goes before a converted local price. Either way the
      // amount with tax comes first and the one without tax is worked out from it.
      if (itemTable != nullptr && itemTable->HasCurrencyPrice(currency.Code))
        curWithTax = itemTable->GetCurrencyUnitPriceWithTax(currency.Code, std::stoi(level));
      else
        curWithTax = ConvertCurrencySell(db, priceWithTax, LocalCurrency(db), currency.Code);
      cur = ItemUnitPrice(db, curWithTax, tax, todayPacked);
    }
    // Each period is cut to the booked span: periods 1 to 10 and 11 to 20 for a span of 5 to 15
    // are stored as 5 to 10 and 11 to 15. The one-day step between them is what StoredRowWeights
    // closes when it reads them back.
    write(r.ItemCode, price, priceWithTax, items.FieldByNameZv("CostPrice")->AsFloat(),
          items.FieldByNameZv("CostPriceWTax")->AsFloat(), cur, curWithTax, std::max(r.DateFrom, from),
          std::min(r.DateTo, to));
  }
}

}  // namespace zv
