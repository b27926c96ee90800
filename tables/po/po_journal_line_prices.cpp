// The goods-receipt line's selling prices: the proposed prices shown beside the item's present
// ones, the proposal written into the selected prices, and the rules of a typed selected price,
// markup or margin.
#include <cmath>
#include <string>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "lookups/item_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_tax.h"
#include "tables/gl/gl_vat_rates.h"
#include "tables/in/in_items.h"
#include "tables/in/item_layouts.h"
#include "tables/in/price_log.h"
#include "tables/in/purchase_queries.h"
#include "tables/ip/item_price_calc.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tables/po/po_journal_line_settings.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Selection modes of a selected price.
constexpr int32_t kSelFromCurrent = 0;
// The calculated price is written however far it lies from the present one.
constexpr int32_t kSelFromCalcInput = 1;
// The calculated price is taken only when it lies further from the present price than the
// threshold. Within the threshold the present price stays.
constexpr int32_t kSelFromCalcInputIfWithInPercent = 2;
// Calculation modes: cost × markup, the vendor price's cost with the group's markup, the vendor
// price itself.
constexpr int32_t kCalcFromVendorPriceCost = 1;
constexpr int32_t kCalcIsVendorPrice = 2;
constexpr double kSecondsPerDay = 86400.0;

// Builds a numbered field name, so N("Price", 2, "MarkupPct") gives "Price2MarkupPct". The number
// becomes a single character, so n must stay within 0 to 9.
std::string N(const char* stem, int n, const char* tail = "") {
  return std::string(stem) + static_cast<char>('0' + n) + tail;
}

TzvField* Slot(TFieldsBaseObject& record, const std::string& name) { return record.SlotRef(name.c_str()); }

int16_t Decimals(int32_t value) { return static_cast<int16_t>(value); }

// The item group's limits, when the group exists and has any.
struct GroupLimits {
  // Any covers the four limits but not DefaultProfitRatio, so a group with nothing but a default
  // ratio still skips the limiting in CalcPrice.
  bool Exists = false, Any = false;
  double DefaultProfitRatio = 0, MaxProfit = 0, MinProfit = 0, MaxProfitRatio = 0, MinProfitRatio = 0;
};

// The fields are read from the row the shared group table stands on after ItemGroupExists, so
// nothing may move that table in between. An empty or unknown group gives zeros with both flags
// false.
GroupLimits LimitsOf(TzvDefaultDatabase& db, const std::string& group) {
  GroupLimits g;
  if (group.empty() || !ItemGroupExists(db, group, false)) return g;
  TzvTable& groups = db.SharedTable(IDTABLEINGROUPS);
  g.Exists = true;
  g.DefaultProfitRatio = groups.FieldByNameZv("EDIDefaultProfitRatio")->AsFloat();
  TzvField* limits[] = {groups.FieldByNameZv("MaxProfit"), groups.FieldByNameZv("MinProfit"),
                        groups.FieldByNameZv("MaxProfitRatio"), groups.FieldByNameZv("MinProfitRatio")};
  for (TzvField* f : limits) g.Any = g.Any || !f->IsZero();
  g.MaxProfit = limits[0]->AsFloat();
  g.MinProfit = limits[1]->AsFloat();
  g.MaxProfitRatio = limits[2]->AsFloat();
  g.MinProfitRatio = limits[3]->AsFloat();
  return g;
}

}  // namespace

// A line whose master is not a goods-receipt head counts as state 0. In that state CalcPrice
// applies no group limits, and the line's own markup may replace the item's profit ratio.
int32_t _TTablePOrderJournalLine::HeadCalcState() {
  auto* head = dynamic_cast<_TTablePOrderJournalHead*>(MasterTable());
  return head != nullptr ? head->CalcState() : 0;
}

// The item object may stand on another item than the line names, so the codes are compared. An
// empty line code is answered first, as it would otherwise match an empty item record.
bool _TTablePOrderJournalLine::ItemFound() {
  const std::string code = Obj().InputCode->AsString();
  return !code.empty() && StringMin(GetInitemsobj().ItemCode->AsString(), code) == 0;
}

// The log has no key by price type first: the item's rows from the moment on (index 1) are walked
// to the first of the type, which is the row such a key would find first.
double _TTablePOrderJournalLine::FindPricesFromPriceTrans(int32_t priceType, const char* fieldName) {
  // A line that is not posted gets 0, as does one without a matching log row. CalcPriceFields
  // takes 0 as "nothing logged" and falls back to the item's present figures.
  if (!IsPostedTable) return 0;
  POrderJournalLineObject& o = Obj();
  const std::string item = o.InputCode->AsString();
  if (item.empty()) return 0;
  TzvTable& log = GetDefaultDatabase(*this).SharedTable(IDTABLEINPRTRAN);
  TzvTableState state(log);
  state.Index(_TTableInPriceTran::kByItemCodeDateChanged);
  // Date-times count in days, so 15 seconds are 15 / 86400 of one. Log rows written up to 15
  // seconds before the line was created are still found.
  const double from = o.RecordCreated->AsDateTime() - 15 / kSecondsPerDay;
  log.FindNearest({Variant(item), Variant(from)}, true);
  for (; !log.Eof() && StringMin(log.FieldByNameZv("ItemCode")->AsString(), item) == 0; log.Next())
    if (log.FieldByNameZv("PriceType")->AsInteger() == priceType) return log.FieldByNameZv(fieldName)->AsFloat();
  return 0;
}

// Works in stages, each of which may settle the price: the present price kept, the vendor price
// taken over, then cost plus markup, held within the group's limits, with tax added and rounded at
// the end. A cost of 80 with a markup of 25 gives 100 before limits and tax.
double _TTablePOrderJournalLine::CalcPrice(int n, double markup) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  POrderJournalLineObject& o = Obj();
  POrderJournalHeadObject& h = HeadObj();
  InItemObject& item = GetInitemsobj();
  const bool withTax = h.PriceCalcInputWithTax->AsBoolean();
  const int32_t mode = db.GetGeCtrlNumber(kPojCalcPriceMode);
  const int16_t decimals = Decimals(db.GetGeCtrlNumber(kPriceCalcDecimals));
  const double present = Slot(item, N("UnitPrice", n, withTax ? "WithTax" : ""))->AsFloat();
  // An item with a medicine name number that is not a retail drug keeps its present price in every
  // calculation mode, so this test comes before the mode is looked at.
  if (!item.MedicineNameNumber->AsString().empty() && !item.RetailDrug->AsBoolean()) return present;
  if (mode == kCalcFromVendorPriceCost) {
    // The item's latest posted line bought at the same vendor price keeps the price.
    TzvTable& posted = db.SharedTable(IDTABLEPOPOSTEDJLINE);
    TzvTableState state(posted);
    // Only stored fields are read: the posted line's own proposals would ask this again.
    const bool calculating = !posted.DoNotCalcFields;
    // The table is shared with other code, so its calculation flag is put back on the way out,
    // also when the method returns early just below.
    state.OnExit([&posted, calculating] { posted.DoNotCalcFields = !calculating; });
    posted.DoNotCalcFields = true;
    state.Index(_TTablePOrderJournalLine::kByItemDate);
    // The largest possible date aims the search at the end of the item's rows. The nearest row may
    // belong to another item, hence the comparison of codes before its vendor price is trusted.
    posted.FindNearest({o.InputCode->AsVariant(), Variant(INT32_MAX)}, false);
    if (!posted.IsEmpty() && !posted.Bof() && !posted.Eof() &&
        StringMin(posted.FieldByNameZv("InputCode")->AsString(), o.InputCode->AsString()) == 0 &&
        IsEqual(posted.FieldByNameZv("VendorPrice")->AsFloat(), o.VendorPrice->AsFloat()))
      return present;
  }
  // The vendor price is used as it stands on the line: no markup, no group limits and no
  // conversion to stock units, only rounding.
  if (mode == kCalcIsVendorPrice)
    return RoundNumber(withTax ? o.VendorPriceWithTax->AsFloat() : o.VendorPrice->AsFloat(), decimals);
  const GroupLimits group = LimitsOf(db, item.Group->AsString());
  double r = markup, c = 0;
  if (mode == kCalcFromVendorPriceCost) {
    const double quantity = o.Quantity->AsFloat();
    // Customs and WOPCost are totals for the line and are spread over its quantity. A line without
    // quantity gets no addition, which avoids a division by zero.
    const double extra = IsZero(quantity) ? 0 : (o.Customs->AsFloat() + o.WOPCost->AsFloat()) / quantity;
    // The vendor price is per line unit: one stock unit costs the price over the units in it.
    const double ratio = PUnitMapRatio();
    const double perStockUnit = IsZero(ratio) ? o.VendorPrice->AsFloat() : o.VendorPrice->AsFloat() / ratio;
    // The head's rate applies to the vendor price alone; the spread costs are added unscaled. A
    // vendor price of 120 with a ratio of 12 is 10 per stock unit, and a rate of 1.5 makes it 15
    // before the additions.
    c = RoundNumber(h.CostPriceRate->AsFloat() * perStockUnit + extra, Decimals(o.CostPrice->Decimals));
    // In this mode the group's default ratio replaces the markup passed in without asking the
    // setting that the other branch asks.
    if (group.Exists && NotZero(group.DefaultProfitRatio)) r = group.DefaultProfitRatio;
  } else {
    c = MapToUnitCode(Obj().CostPrice->AsFloat());
    // Mode 0 keeps the markup passed in, even when the setting for the group's ratio is on.
    if (mode != 0 && db.GetGeCtrlNumber(kPoProfitFromItemGroup) == 1 && group.Exists &&
        NotZero(group.DefaultProfitRatio))
      r = group.DefaultProfitRatio;
  }
  double price = (1 + r / 100) * c;
  // In calculation state 0 the price is left unlimited, so a markup typed on the line holds as
  // typed.
  if (group.Any && HeadCalcState() != 0) {
    if (NotZero(price)) {
      // The margin is measured on the price, the markup on the cost: a cost of 80 and a price of
      // 100 make a margin of 20 and a markup of 25.
      const double margin = (price - c) / price * 100;
      if (NotZero(margin)) {
        // The price is brought back to the one that gives exactly the highest margin: cost 60 and
        // price 100 make 40 %, and with a maximum of 20 the price becomes 60 / 0.8 = 75. A maximum
        // of 100 is left out because the formula would divide by zero.
        if (NotZero(group.MaxProfitRatio) && !IsEqual(group.MaxProfitRatio, 100) && margin > group.MaxProfitRatio)
          price = c / (1 - group.MaxProfitRatio / 100);
        // The minimum is a markup, as it is compared: taken as a margin, one of 100 % or more
        // gave no price or a negative one, which the minimum profit then cut down to the cost.
        else if (r < group.MinProfitRatio)
          price = c * (1 + group.MinProfitRatio / 100);
      }
    }
    // The limits in money come after the ratio limits and have the last word. A MaxProfit of 0
    // means no maximum, while a MinProfit of 0 still lifts a price below cost up to the cost.
    const double profit = price - c;
    if (NotZero(group.MaxProfit) && profit > group.MaxProfit)
      price = c + group.MaxProfit;
    else if (profit < group.MinProfit)
      price = c + group.MinProfit;
  }
  // Markup and limits work on amounts before tax, so tax is added after them, and rounding comes
  // last so that the price shown is the rounded one.
  if (withTax) price = AmountWithTax(price, o.TaxPercent->AsFloat());
  return RoundNumber(price, decimals);
}

// Fills the comparison fields beside the line: how far purchase price, cost and selected prices
// lie from the earlier ones, in percent, and the calculated prices that DoPriceCalc later reads
// from the CalcPrice fields.
void _TTablePOrderJournalLine::CalcPriceFields() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  POrderJournalLineObject& o = Obj();
  POrderJournalHeadObject& h = HeadObj();
  InItemObject& item = GetInitemsobj();
  // Values are written without the change event, so filling these fields does not start the rules
  // meant for typed values. Fields that are not active are skipped.
  auto set = [this](const std::string& name, double value) {
    TzvField* f = FieldByNameZv(name);
    if (f->Active()) AssignValueNoChangeEvent(f, Variant(value));
  };
  // The difference is in percent of the known purchase price: 110 against 100 gives 10. Without a
  // known price it is 100 when the line has a purchase price and 0 when it has none.
  const double purchase = GetPurchasePrice(db, o.InputCode->AsString(), o.Vendor->AsString(),
                                           h.CurrencyCode->AsString(), static_cast<uint32_t>(o.InvoiceDate->AsInteger()));
  const double perStockUnit = MapToUnitCode(o.AmountInput->AsFloat());
  set("PurchasePriceDiff", NotZero(purchase) ? (perStockUnit / purchase - 1) * 100
                                             : (o.PurchasePrice->IsZero() ? 0 : 100));
  const double costPerStockUnit = MapToUnitCode(Obj().CostPrice->AsFloat());
  // A posted line is compared with the cost logged around its creation, since the item's present
  // cost may have moved on. The item's cost serves when the log gives 0.
  const double loggedCost = FindPricesFromPriceTrans(0, "CostPrice");
  const double itemCost = item.CostPrice->AsFloat();
  set("CostPriceDiff", NotZero(loggedCost) ? (costPerStockUnit / loggedCost - 1) * 100
                       : NotZero(itemCost) ? (costPerStockUnit / itemCost - 1) * 100
                                           : (o.CostPrice->IsZero() ? 0 : 100));
  const bool withTax = h.PriceCalcInputWithTax->AsBoolean();
  const int32_t calcState = HeadCalcState();
  // The third price counts only when the second is visible too. DoPriceCalc and
  // FillMarkupAndMargin use the same count, so a change here belongs in them as well.
  const int prices = !GetPriceVisible(db, 2) ? 1 : GetPriceVisible(db, 3) ? 3 : 2;
  for (int n = 1; n <= prices; ++n) {
    // The flag can only be lowered here: it stays true when it was true already and the item's
    // second price is zero as well.
    if (n == 2)
      AssignValueNoChangeEvent(FieldByNameZv("InItemsPriceZero"),
                               Variant(FieldByNameZv("InItemsPriceZero")->AsBoolean() && IsZero(item.UnitPrice2->AsFloat())));
    const int32_t select = db.GetGeCtrlNumber(kPriceCalcSelect[n - 1]);
    // The markup typed on the line counts only in calculation state 0 and for a price that selects
    // the calculated one. Otherwise the item's profit ratio for that price is used.
    const double markup = calcState == 0 && select == kSelFromCalcInput
                              ? FieldByNameZv(N("Price", n, "MarkupPct"))->AsFloat()
                              : Slot(item, N("ProfitRatio", n))->AsFloat();
    // DiffPrice shows the alternative to the selection: the calculated price when the present one
    // is selected, otherwise the item's present price.
    const double calculated = CalcPrice(n, markup);
    set(N("CalcPrice", n), calculated);
    set(N("DiffPrice", n), select == kSelFromCurrent
                               ? calculated
                               : Slot(item, N("UnitPrice", n, withTax ? "WithTax" : ""))->AsFloat());
    TzvField* selected = Slot(o, N("SelectedPrice", n));
    // The log numbers price types from 0, so price 1 is type 0. A logged price of 0 falls back to
    // the item's price without tax.
    double base = FindPricesFromPriceTrans(n - 1, "Price");
    if (IsZero(base)) base = Slot(item, N("UnitPrice", n))->AsFloat();
    // Both prices are rounded to the selected price's decimals first, so that digits nobody sees
    // make no difference: with two decimals, 100.004 against 100 gives 0 %.
    const int16_t d = Decimals(selected->Decimals);
    set(N("Price", n, "ProsDiff"), IsZero(base) ? (selected->IsZero() ? 0 : 100)
                                                : (RoundNumber(selected->AsFloat(), d) / RoundNumber(base, d) - 1) * 100);
  }
}

// Works out markup and margin from the selected prices without raising change events, which would
// turn the percentages back into prices. With cost 80 and price 100 the markup is 25 and the
// margin 20.
void _TTablePOrderJournalLine::FillMarkupAndMargin() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  POrderJournalLineObject& o = Obj();
  InItemObject& item = GetInitemsobj();
  // With the setting on, VAT is taken out of the selected price before it is compared with the
  // cost: at 25 % the factor is 0.8, and 125 counts as 100.
  const double v = db.GetGeCtrlNumber(kPriceCalcShowWithVat) != 0
                       ? 1 / (1 + GetPurchaseVatPercent(db, item.PurchaseTaxCode->AsString(),
                                                        static_cast<uint32_t>(o.InvoiceDate->AsInteger())) / 100)
                       : 1;
  const double k = MapToUnitCode(o.CostPrice->AsFloat());
  // The cost is tested at the precision of its own field, as both formulas become meaningless
  // without a cost.
  const bool noCost = IsZeroEx(k, static_cast<int16_t>(-o.CostPrice->Decimals));
  const int prices = !GetPriceVisible(db, 2) ? 1 : GetPriceVisible(db, 3) ? 3 : 2;
  for (int n = 1; n <= prices; ++n) {
    const double x = Slot(o, N("SelectedPrice", n, "Input"))->AsFloat() * v;
    if (TzvField* markup = FieldByNameZv(N("Price", n, "MarkupPct")); markup->Active())
      AssignValueNoChangeEvent(markup, Variant(noCost ? 0.0 : (x - k) / k * 100));
    // The margin divides by the selling price, so with a price of zero and a cost present the
    // field is not written.
    if (TzvField* margin = FieldByNameZv(N("Price", n, "MarginPct")); margin->Active()) {
      if (noCost)
        AssignValueNoChangeEvent(margin, Variant(0.0));
      else if (NotZero(x))
        AssignValueNoChangeEvent(margin, Variant((x - k) / x * 100));
    }
  }
}

// ==== the proposal

void _TTablePOrderJournalLine::DoPriceCalc(bool forceAssignment) {
  // Writes the proposals into the selected prices. Without forceAssignment only empty prices are
  // filled, so what the user has entered survives; with it they are overwritten and the cost is
  // worked out again at the end.
  POrderJournalLineObject& o = Obj();
  if (o.LineInputType->AsInteger() != kItemLine) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool withTax = HeadObj().PriceCalcInputWithTax->AsBoolean();
  // Each proposal runs its own rule here, not the field's.
  const bool wasInFieldChange = InFieldChange();
  TzvTableState restore;
  restore.OnExit([&] { SetInFieldChange(wasInFieldChange); });
  SetInFieldChange(true);
  // The proposals read the calculated prices of the line as it stands now.
  DoOnLookupfields();
  InItemObject& item = GetInitemsobj();
  const int prices = !GetPriceVisible(db, 2) ? 1 : GetPriceVisible(db, 3) ? 3 : 2;
  for (int n = 1; n <= prices; ++n) {
    TzvField* input = Slot(o, N("SelectedPrice", n, "Input"));
    if (!forceAssignment && !input->IsZero()) continue;
    const int32_t select = db.GetGeCtrlNumber(kPriceCalcSelect[n - 1]);
    const double present = Slot(item, N("UnitPrice", n, withTax ? "WithTax" : ""))->AsFloat();
    const double calculated = FieldByNameZv(N("CalcPrice", n))->AsFloat();
    double value = 0;
    if (select == kSelFromCurrent) {
      value = present;
    } else if (select == kSelFromCalcInput) {
      value = calculated;
    } else if (select == kSelFromCalcInputIfWithInPercent) {
      // The setting is divided once to get percent and once more to get a fraction: 500 is 5 %, or
      // 0.05. For a present price of 200 that allows 10, so 209 leaves 200 in place and 211 is
      // taken.
      const double threshold = db.GetGeCtrlNumber(kPriceCalcDiffr[n - 1]) / 100.0 / 100.0;
      value = IsGreater(std::fabs(calculated - present), present * threshold) ? calculated : present;
    } else {
      // An unknown selection mode leaves the price as it is.
      continue;
    }
    input->SetAsFloat(value);
    // Called directly because the field's own rule is held off here. It fills the prices with and
    // without tax and may round the input just written.
    SelectedPriceInputChange(n);
  }
  if (forceAssignment) CalcCostPrice();
}

// ==== typed prices, markups and margins

void _TTablePOrderJournalLine::SelectedPriceInputChange(int n) {
  // The input is with or without tax as the head says. The other price is derived from it, both go
  // through the rounding rule, and the result goes back into the input.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  POrderJournalLineObject& o = Obj();
  InItemObject& item = GetInitemsobj();
  const bool withTax = HeadObj().PriceCalcInputWithTax->AsBoolean();
  const double t = GetVatPercent(db, item.SalesTaxCode->AsString(), 0);
  TzvField* input = Slot(o, N("SelectedPrice", n, "Input"));
  TzvField* price = Slot(o, N("SelectedPrice", n));
  TzvField* priceWithTax = Slot(o, N("SelectedPrice", n, "WithTax"));
  if (withTax) {
    priceWithTax->SetAsFloat(input->AsFloat());
    // At 25 % tax, an input of 125 with tax gives 100 without; in the other branch an input of 100
    // gives 125 with tax.
    price->SetAsFloat(AmountWithoutTax(input->AsFloat(), t));
  } else {
    price->SetAsFloat(input->AsFloat());
    priceWithTax->SetAsFloat(AmountWithTax(input->AsFloat(), t));
  }
  // Prices 2 and 3 follow the item's first rounding rule unless the setting gives them rules of
  // their own.
  const int rule = n == 1 || db.GetGeCtrlNumber(setting::kUseRoundingRule23) == 0 ? 1 : n;
  ApplyRoundingRule(db, Slot(item, N("PriceRoundingRule", rule))->AsString(), *priceWithTax, *price, t);
  // Rounding may have changed the prices, so the input is read back from the one it stands for.
  input->SetAsFloat(withTax ? priceWithTax->AsFloat() : price->AsFloat());
}

// Brings the percentages in line with a changed selected price. A markup of zero is left alone;
// one already present is recalculated, so price 100 over cost 80 gives 10000 / 80 - 100 = 25.
void _TTablePOrderJournalLine::CalcProfitFromSelPrice(int n) {
  const double k = MapToUnitCode(Obj().CostPrice->AsFloat());
  const double x = Slot(Obj(), N("SelectedPrice", n, "Input"))->AsFloat();
  if (TzvField* markup = FieldByNameZv(N("Price", n, "MarkupPct")); !markup->IsZero())
    AssignValueNoChangeEvent(markup, Variant(IsZero(k) ? 0.0 : x * 100 / k - 100));
  TzvField* margin = FieldByNameZv(N("Price", n, "MarginPct"));
  if (IsZeroEx(k, static_cast<int16_t>(-Obj().CostPrice->Decimals)))
    AssignValueNoChangeEvent(margin, Variant(0.0));
  else if (NotZero(x))
    AssignValueNoChangeEvent(margin, Variant((x - k) / x * 100));
}

// Turns a typed markup into a selected price: 25 on a cost of 80 gives 100, and 125 when the
// setting adds VAT of 25 %. A markup of zero leaves the price untouched.
void _TTablePOrderJournalLine::CalcSelPriceFromProfit(int n) {
  TzvField* markup = FieldByNameZv(N("Price", n, "MarkupPct"));
  if (markup->IsZero()) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  POrderJournalLineObject& o = Obj();
  const double w = db.GetGeCtrlNumber(kPriceCalcShowWithVat) != 0
                       ? 1 + GetPurchaseVatPercent(db, GetInitemsobj().PurchaseTaxCode->AsString(),
                                                   static_cast<uint32_t>(o.InvoiceDate->AsInteger())) / 100
                       : 1;
  const double k = MapToUnitCode(Obj().CostPrice->AsFloat());
  Slot(o, N("SelectedPrice", n, "Input"))->SetAsFloat((1 + markup->AsFloat() / 100) * k * w);
  // Comes last because the calculated prices may depend on the markup and the comparisons on the
  // price just set.
  CalcPriceFields();
}

// Turns a typed margin into a price as cost × 100 / (100 - margin): cost 80 and margin 20 give
// 100. The unit quantity cancels out and matters only by not being zero. With a margin of 100 or a
// unit quantity of zero the price stays, but the calculated fields are still refreshed.
void _TTablePOrderJournalLine::CalcSelPriceFromMargin(int n) {
  POrderJournalLineObject& o = Obj();
  const double margin = FieldByNameZv(N("Price", n, "MarginPct"))->AsFloat();
  const double u = o.PUnitQuantity->AsFloat();
  const double k = MapToUnitCode(Obj().CostPrice->AsFloat());
  if (NotZero(u * (margin - 100)))
    Slot(o, N("SelectedPrice", n, "Input"))->SetAsFloat(k * u * 100 / (u * (100 - margin)));
  CalcPriceFields();
}

}  // namespace zv
