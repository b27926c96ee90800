/*
 * Recalculates an item's cost, unit prices, margins and ratios after one of its fields was typed,
 * and rounds the prices by rule. The overload that takes a field pointer does the work: it settles
 * exchange rate and cost, reads the VAT percent, then reprices either the visible levels or only
 * the typed field's level. The other overloads bring a field name, a value object or raw record
 * bytes into that form. A flag on the database object stops a second calculation from starting
 * while fields are being written.
 */
#include "tables/ip/item_price_calc.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "dataset/variant.h"
#include "engine/record_object.h"
#include "engine/zv_field.h"
#include "engine/zv_table_assign.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/tax_codes.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_vat_rates.h"
#include "tables/in/item_layouts.h"
#include "tables/in/item_value_object.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kFixedProfitOnChangeItem = 24784;  // "IN-FIXEDPROFITRATIOONCHANGEITEM"
constexpr int32_t kStaticCostPrice = 25781;          // "INSTATICCOSTPRICE"


// Step, add-on and decimals of Rule 0 to 16; the add-on keeps an always-up or always-down rule
// from moving a price that already lies on a step.
constexpr TzvRoundingStep kSteps[] = {
    {0.01, 0.0049, 2, true},         {0.05, 0.0249, 2, true},        {0.1, 0.049, 1, true},
    {0.5, 0.249, 1, true},           {1, 0.49, 0, true},             {5, 2.49, 0, true},
    {10, 4.99, 0, true},             {50, 24.99, 0, true},           {100, 49.99, 0, true},
    {0.001, 0.00049, 3, true},       {0.005, 0.00249, 3, true},      {0.0001, 0.000049, 4, true},
    {0.0005, 0.000249, 4, true},     {0.00001, 0.0000049, 5, true},  {0.00005, 0.0000249, 5, true},
    {0.000001, 0.00000049, 6, true}, {0.000005, 0.00000249, 6, true},
};

// The price fields whose change starts a calculation, each between stars so that a name is found
// only whole.
constexpr const char* kPriceFields =
    "*SALESTAXCODE*COSTPRICE*UNITPRICE1*UNITPRICE2*UNITPRICE3*MARGINRATIO1*MARGIN1*PROFITRATIO1*"
    "UNITPRICE1WITHTAX*MARGINRATIO2*MARGIN2*PROFITRATIO2*UNITPRICE2WITHTAX*MARGINRATIO3*MARGIN3*"
    "PROFITRATIO3*UNITPRICE3WITHTAX*PURCHASEPRICE*CURRENCYCODE*EXCHANGE*PURCHASEFACTOR*"
    "PRICEROUNDINGRULE1*PRICEROUNDINGRULE2*PRICEROUNDINGRULE3*";

bool Tiny(double x) { return std::fabs(x) <= 1e-12; }

// Puts the shared rounding-rule table on the rule; false for an empty or unknown code.
GeRoundingRuleObject* RuleExists(TzvDefaultDatabase& db, const std::string& code) {
  if (code.empty()) return nullptr;
  _TTableGeRoundingRule* t = GetGeRoundingRuleTable(db);
  // The table is shared, so the index is set on each lookup. The object returned is the table's
  // own, and a later lookup may change it under its holder.
  t->SetIndexNumber(_TTableGeRoundingRule::kByCode);
  if (!t->Findkey({Variant(code)})) return nullptr;
  return &t->Obj();
}

// The five fields of one price level.
struct PriceLevel {
  TzvField* U;  // unit price
  TzvField* W;  // unit price with VAT
  TzvField* M;  // margin
  TzvField* R;  // margin ratio (percent of the price)
  TzvField* P;  // profit ratio (percent of the cost)
};

PriceLevel SetFields(InItemObject& o, int n) {
  switch (n) {
    case 1: return {o.UnitPrice1, o.UnitPrice1WithTax, o.Margin1, o.MarginRatio1, o.ProfitRatio1};
    case 2: return {o.UnitPrice2, o.UnitPrice2WithTax, o.Margin2, o.MarginRatio2, o.ProfitRatio2};
    default: return {o.UnitPrice3, o.UnitPrice3WithTax, o.Margin3, o.MarginRatio3, o.ProfitRatio3};
  }
}

// One run of the calculation: its settings and rules, read once at the start.
class PriceCalculation {
public:
  PriceCalculation(TzvDefaultDatabase& db, InItemObject& o, bool fixedProfit)
      : db_(db), o_(o), fixedProfit_(fixedProfit) {}

  std::string Rules[3];
  double TaxPercent = 0;

  // Margins and ratios of level n around the rounding of its price; priceGiven says the price
  // (or margin) was typed, which in fixed-profit mode moves the profit ratio instead of the price.
  void CalcMarginProfit(int n, bool priceGiven) {
    const PriceLevel l = SetFields(o_, n);
    const double cost = o_.CostPrice->AsFloat();
    const bool keepProfit = fixedProfit_ && !priceGiven;
    if (!Tiny(cost)) {
      l.M->SetAsFloat(l.U->AsFloat() - cost);
      if (!Tiny(l.U->AsFloat())) {
        l.R->SetAsFloat(l.M->AsFloat() * 100 / l.U->AsFloat());
        const double r = l.R->AsFloat();
        // The price is worked out again from the ratio as its field holds it, so the two agree
        // before rounding. Cost 80 and price 100 give margin 20 and ratio 20, and 80 / (1 - 0.2)
        // is 100 again. A ratio of 100 would divide by zero and takes the cost instead.
        l.U->SetAsFloat(std::fabs(r - 100) <= 1e-16 ? cost : cost / (1 - r / 100));
      } else {
        l.R->SetAsFloat(-100);
        if (!fixedProfit_) l.P->SetAsFloat(-100);
      }
    } else {
      if (!Tiny(o_.PurchasePrice->AsFloat()) && !db_.fDisablePurchasefactorCalc)
        o_.Purchasefactor->SetAsFloat(0);
      ClearAllLevels(!fixedProfit_);
    }
    // In fixed-profit mode a new cost moves the price: cost 80 becoming 100 with a profit ratio of
    // 25 takes the price from 100 to 125. This overrides the price worked out above.
    if (keepProfit) l.U->SetAsFloat((1 + l.P->AsFloat() / 100) * cost);
    if (Tiny(TaxPercent)) {
      l.W->SetAsFloat(l.U->AsFloat());
      l.U->SetAsFloat(l.W->AsFloat());
    } else {
      l.W->SetAsFloat(l.U->AsFloat() * (1 + TaxPercent / 100));
      l.U->SetAsFloat(l.W->AsFloat() / (1 + TaxPercent / 100));
    }
    ApplyRoundingRule(db_, Rules[n - 1], *l.W, *l.U, TaxPercent);
    // Rounding may have moved the price, so margin and ratios are taken from it afresh. After a
    // cost change in fixed-profit mode the profit ratio keeps its value, even where the rounded
    // price gives a slightly different one.
    const bool moveProfit = priceGiven || !fixedProfit_;
    if (!Tiny(cost)) {
      l.M->SetAsFloat(l.U->AsFloat() - cost);
      if (!Tiny(l.U->AsFloat())) {
        l.R->SetAsFloat(l.M->AsFloat() * 100 / l.U->AsFloat());
        if (moveProfit) l.P->SetAsFloat(l.M->AsFloat() * 100 / cost);
      } else {
        l.R->SetAsFloat(-100);
        if (moveProfit) l.P->SetAsFloat(-100);
      }
    } else {
      ClearAllLevels(moveProfit);
    }
  }

private:
  // The levels share one cost, so without it the margins and ratios of all three are cleared,
  // whichever level is being worked on; the prices themselves stay.
  void ClearAllLevels(bool profitToo) {
    for (int n = 1; n <= 3; ++n) {
      const PriceLevel l = SetFields(o_, n);
      l.R->SetAsFloat(0);
      l.M->SetAsFloat(0);
      if (profitToo) l.P->SetAsFloat(0);
    }
  }

  TzvDefaultDatabase& db_;
  InItemObject& o_;
  bool fixedProfit_;
};

// A field missing from kPriceFields never starts a calculation, so a new price field needs an
// entry there too.
bool PriceField(TzvField& sender) {
  return std::strstr(kPriceFields, ("*" + ISLUppercaseString(sender.FieldName()) + "*").c_str()) != nullptr;
}

// Clears the re-entry guard on every way out of a calculation.
class PriceChangeGuard {
public:
  explicit PriceChangeGuard(TzvDefaultDatabase& db) : db_(db) { db_.fInPriceChangeField = true; }
  ~PriceChangeGuard() { db_.fInPriceChangeField = false; }
  PriceChangeGuard(const PriceChangeGuard&) = delete;
  PriceChangeGuard& operator=(const PriceChangeGuard&) = delete;

private:
  TzvDefaultDatabase& db_;
};

}  // namespace

TzvRoundingStep RoundingStepOf(int32_t rule) {
  // 16 is the last index of kSteps, so the bound moves with the table. A number outside it gives a
  // default step, which RoundingRuleDecimals tests through Known.
  if (rule < 0 || rule > 16) return {};
  return kSteps[rule];
}

int32_t RoundingRuleDecimals(TzvDefaultDatabase& db, const std::string& rule) {
  if (GeRoundingRuleObject* r = RuleExists(db, rule)) {
    const TzvRoundingStep s = RoundingStepOf(r->Rule->AsInteger());
    if (s.Known) return s.Decimals;
  }
  return SetUnitPriceDecimals(db, nullptr, false);
}

bool CostPriceChangeIsEnabled(TzvDefaultDatabase& db) {
  // Manual edit answers before the setting is read and leaves fInStaticCostPrice as it was;
  // otherwise the call also refreshes that flag, and a value of 1 locks the cost.
  if (db.fINItemManualEdit) return true;
  const int32_t value = db.GetGeCtrlNumber(kStaticCostPrice);
  db.fInStaticCostPrice = value == 1;
  return value != 1;
}

// With a rule, the side to be rounded is read from its own field, so the caller fills both prices
// first. Without one, only the price with VAT is rewritten, rounded to its field's own decimals.
void ApplyRoundingRule(TzvDefaultDatabase& db, const std::string& rule, TzvField& unitPriceWithTax,
                       TzvField& unitPrice, double taxPercent) {
  const double factor = taxPercent / 100 + 1;
  const bool zeroVat = Tiny(taxPercent);
  GeRoundingRuleObject* r = RuleExists(db, rule);
  if (r == nullptr) {
    unitPriceWithTax.SetAsFloat(zeroVat ? unitPrice.AsFloat() : unitPrice.AsFloat() * factor);
    unitPriceWithTax.SetAsFloat(RoundNumber(unitPriceWithTax.AsFloat(), static_cast<int16_t>(unitPriceWithTax.Decimals)));
    return;
  }
  const TzvRoundingStep s = RoundingStepOf(r->Rule->AsInteger());
  const int32_t upDown = r->UpDownRule->AsInteger();
  // For step 10 the add-on is 4.99. Rounding up, 101 becomes 105.99, or 10.599 steps, and ends at
  // 110, while 100 becomes 104.99 and stays at 100. Rounding down, 109 becomes 104.01 and ends at
  // 100.
  const double addOn = upDown == _cbRoundingNext ? 0 : upDown == _cbRoundingDown ? -s.AddOn : s.AddOn;
  const double minAmount = r->MinAmount->AsFloat();
  TzvField& rounded = r->WithVAT->AsBoolean() ? unitPriceWithTax : unitPrice;
  TzvField& follower = r->WithVAT->AsBoolean() ? unitPrice : unitPriceWithTax;
  const double base = rounded.AsFloat();
  // Below the rule's minimum both fields stay as the caller left them; a price equal to the
  // minimum is rounded.
  if (base - minAmount < 0) return;
  rounded.SetAsFloat(RoundNumber((base + addOn) / s.Step, 0) * s.Step);
  const double stored = rounded.AsFloat();
  if (zeroVat) follower.SetAsFloat(stored);
  else follower.SetAsFloat(r->WithVAT->AsBoolean() ? stored / factor : stored * factor);
}

// sender must be a field of o itself, because the tests below compare pointers. False means
// nothing was touched; true says only that the calculation ran, even if no price moved, as when a
// purchase field leaves the cost unchanged.
bool CalculateItemPrices(TzvDefaultDatabase& db, InItemObject& o, TzvField* sender, bool inPrTrItemForm) {
  if (sender == nullptr || db.fInPriceChangeField || !PriceField(*sender)) return false;
  PriceCalculation calc(db, o, inPrTrItemForm && db.GetGeCtrlNumber(kFixedProfitOnChangeItem) == 1);
  calc.Rules[0] = o.PriceRoundingRule1->AsString();
  calc.Rules[1] = calc.Rules[2] = calc.Rules[0];
  if (db.GetGeCtrlNumber(setting::kUseRoundingRule23) == 1) {
    if (!o.PriceRoundingRule2->AsString().empty()) calc.Rules[1] = o.PriceRoundingRule2->AsString();
    if (!o.PriceRoundingRule3->AsString().empty()) calc.Rules[2] = o.PriceRoundingRule3->AsString();
  }
  PriceChangeGuard guard(db);
  bool costChanged = false;

  const double exchange = o.Exchange->AsFloat();
  // A rate of 1 or 0 counts as not set and is fetched again from the currency, even when it was
  // just typed. A rate that is still zero becomes 1, as it is a divisor further down.
  if (sender == o.CurrencyCode || std::fabs(exchange - 1) <= 1e-16 || exchange == 0)
    o.Exchange->SetAsFloat(CurrencyRateSell(db, o.CurrencyCode->AsString(), MachineDate()));
  if (o.Exchange->AsFloat() == 0) o.Exchange->SetAsFloat(1);

  const bool purchaseSender = sender == o.CurrencyCode || sender == o.PurchasePrice ||
                              sender == o.Exchange || sender == o.Purchasefactor;
  // Rate 140, purchase price 10 and factor 1.2 give a cost of 1680. The cost is compared after it
  // was stored, so only a cost that really moved reprices the levels.
  if (purchaseSender && CostPriceChangeIsEnabled(db) && !Tiny(o.PurchasePrice->AsFloat()) &&
      !Tiny(o.Purchasefactor->AsFloat())) {
    const double old = o.CostPrice->AsFloat();
    o.CostPrice->SetAsFloat(o.Exchange->AsFloat() * o.PurchasePrice->AsFloat() * o.Purchasefactor->AsFloat());
    costChanged = std::fabs(o.CostPrice->AsFloat() - old) > 1e-16;
  }

  calc.TaxPercent = GetVatPercent(db, o.SalesTaxCode->AsString(), 0);

  // Cost, VAT and rounding rules can bear on more than one level, so the visible ones are all
  // repriced; level 3 is reached only when level 2 is visible too.
  if (costChanged || sender == o.SalesTaxCode || sender == o.CostPrice || sender == o.PriceRoundingRule1 ||
      sender == o.PriceRoundingRule2 || sender == o.PriceRoundingRule3) {
    // The factor is turned back from the cost so that the product still holds: 1680 / (140 * 10)
    // is 1.2.
    if (!Tiny(o.PurchasePrice->AsFloat()) && !db.fDisablePurchasefactorCalc)
      o.Purchasefactor->SetAsFloat(o.CostPrice->AsFloat() / (o.Exchange->AsFloat() * o.PurchasePrice->AsFloat()));
    calc.CalcMarginProfit(1, false);
    if (GetPriceVisible(db, 2)) {
      calc.CalcMarginProfit(2, false);
      if (GetPriceVisible(db, 3)) calc.CalcMarginProfit(3, false);
    }
    return true;
  }

  int level = 0;
  for (int n = 1; n <= 3 && level == 0; ++n) {
    const PriceLevel l = SetFields(o, n);
    if (sender == l.R || sender == l.M || sender == l.P || sender == l.U || sender == l.W) level = n;
  }
  if (level == 0) return true;
  const PriceLevel l = SetFields(o, level);
  const double cost = o.CostPrice->AsFloat();
  if (sender == l.R) {
    const double ratio = l.R->AsFloat();
    // The price comes from cost / (1 - ratio / 100), which has no usable answer from 100 upward,
    // so such a ratio, or one without a cost, goes back to 0. Cost 80 with ratio 20 gives 100.
    if (ratio < 100 && !Tiny(cost)) {
      l.U->SetAsFloat(std::fabs(ratio - 100) <= 1e-16 ? 0 : cost / (1 - ratio / 100));
      calc.CalcMarginProfit(level, true);
    } else {
      l.R->SetAsFloat(0);
    }
  } else if (sender == l.M) {
    if (!Tiny(cost)) {
      l.U->SetAsFloat(cost + l.M->AsFloat());
      calc.CalcMarginProfit(level, true);
    } else {
      l.M->SetAsFloat(0);
    }
  } else if (sender == l.P) {
    if (!Tiny(cost)) {
      l.U->SetAsFloat(cost * (1 + l.P->AsFloat() / 100));
      // Passing false lets fixed-profit mode keep the ratio as typed; outside that mode it is
      // taken again from the rounded price.
      calc.CalcMarginProfit(level, false);
    } else {
      l.P->SetAsFloat(0);
    }
  } else if (sender == l.U) {
    calc.CalcMarginProfit(level, true);
  } else {
    l.U->SetAsFloat(Tiny(calc.TaxPercent) ? l.W->AsFloat() : l.W->AsFloat() / (1 + calc.TaxPercent / 100));
    calc.CalcMarginProfit(level, true);
  }
  return true;
}

bool CalculateItemPrices(TzvDefaultDatabase& db, InItemObject& obj, const std::string& fieldName,
                         bool inPrTrItemForm) {
  return CalculateItemPrices(db, obj, obj.FieldByName(fieldName, true), inPrTrItemForm);
}

namespace {

// A free-standing item record object with fields of its own, made like the item table's.
std::unique_ptr<InItemObject> FreeItemObject(TzvDefaultDatabase& db) {
  auto item = std::make_unique<InItemObject>();
  AssignFields(*item, kInItemsLayout.PhysicalName, &db);
  return item;
}

// The record's bytes into every field of the object; a record shorter than the item's raises
// before any field is read.
void LoadItemRecord(InItemObject& item, const std::vector<uint8_t>& rec) {
  for (int i = 0; i < item.Count(); ++i) {
    const TzvField* f = item.Fields(i);
    if (static_cast<size_t>(f->RecOffset()) + static_cast<size_t>(f->DataSize()) > rec.size())
      throw Exception("Færsla vörunnar er of stutt til að reikna verð hennar.");
  }
  for (int i = 0; i < item.Count(); ++i) item.Fields(i)->SetInternalBufferValue(rec.data() + item.Fields(i)->RecOffset());
}

}  // namespace

bool CalculateItemPrices(TzvDefaultDatabase& db, InItemValueObject& obj, const std::string& fieldName,
                         bool inPrTrItemForm) {
  std::unique_ptr<InItemObject> item = FreeItemObject(db);
  // Works on a copy, so obj is written only when a calculation ran.
  AssignFieldsValues(obj, *item);
  if (!CalculateItemPrices(db, *item, item->FieldByName(fieldName, true), inPrTrItemForm)) return false;
  AssignFieldsValues(*item, obj);
  return true;
}

bool CalculateItemPrices(TzvDefaultDatabase& db, std::vector<uint8_t>& rec, int32_t senderOfs, bool inPrTrItemForm) {
  std::unique_ptr<InItemObject> item = FreeItemObject(db);
  LoadItemRecord(*item, rec);
  // An offset at which no field starts leaves sender null, so the call returns false and rec stays
  // unchanged.
  TzvField* sender = nullptr;
  for (int i = 0; i < item->Count(); ++i)
    if (static_cast<int32_t>(item->Fields(i)->RecOffset()) == senderOfs) sender = item->Fields(i);
  if (!CalculateItemPrices(db, *item, sender, inPrTrItemForm)) return false;
  AssignFieldsValues(*item, rec.data());
  return true;
}

bool CalculateItemPrices(TzvDefaultDatabase& db, std::vector<uint8_t>& rec, const std::string& fieldName,
                         bool inPrTrItemForm) {
  // This object only turns the name into an offset; the overload above makes its own to calculate
  // on.
  std::unique_ptr<InItemObject> names = FreeItemObject(db);
  return CalculateItemPrices(db, rec, names->FieldByName(fieldName, true)->RecOffset(), inPrTrItemForm);
}

}  // namespace zv
