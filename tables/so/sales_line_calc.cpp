/*
 * Keeps a sales line's quantities, prices, discount, tax, cost and dimensions in step after one of
 * its fields changes. The record form loads raw bytes into temporary objects, copies the item card
 * and calls the object form, which raises a guard on the database and runs one calculation object.
 * Run picks a path by calculation type; the general path treats the sender as the entered value
 * and derives the others from it. The steps share the line's fields as their working state, so
 * order matters: tax percent before prices with tax, unit prices before prices per price unit, and
 * CalcLine last where amounts are recomputed.
 */
#include "tables/so/sales_line_calc.h"

#include <cmath>
#include <memory>
#include <optional>

#include "dataset/variant.h"
#include "engine/record_object.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "tables/in/hotel_stay_fee.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_dimensions.h"
#include "tables/gl/gl_tax.h"
#include "tables/gl/gl_vat_rates.h"
#include "tables/in/cost_price.h"
#include "tables/in/currency_prices.h"
#include "tables/in/in_items.h"
#include "tables/in/item_layouts.h"
#include "tables/in/stock_services.h"
#include "tables/in/unit_queries.h"
#include "tables/ip/price_search.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_settings.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_types_0990_9999.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kBackOrderZeroInQuantDel = 24649;    // "SO-BACKORDERDEFAULTZEROINQUANTDEL"

double Get(TzvField* f) { return f->AsFloat(); }
void Set(TzvField* f, double value) { f->SetAsFloat(value); }
std::string Str(TzvField* f) { return f->AsString(); }
bool SalesLineCalcBlank(const std::string& code) { return BOff(code).empty(); }
// Only the low seven bits count: a stored 131 (0x83) compares as 3.
int32_t SalesTypeOf(TzvField* f) { return f->AsInteger() & 0x7F; }

// The old values of the line, read once from the line's table when its fields belong to one.
class TzvLineOldValues {
public:
  // Old values exist only while the table behind the Quantity field is being edited or inserted.
  // In other cases fValues stays empty and the readers below use their fallbacks.
  explicit TzvLineOldValues(SOLineObject& line) {
    fTable = dynamic_cast<TzvTable*>(line.Quantity->DataSet());
    if (fTable && (fTable->State() == dsEdit || fTable->State() == dsInsert)) fValues = fTable->OldFieldValues();
  }
  bool Inserting() const { return fTable && fTable->State() == dsInsert; }
  // The old value of the field, or nothing when it cannot be read.
  std::optional<Variant> Of(TzvField* field) const {
    if (!fValues) return std::nullopt;
    const int n = fTable->FieldNumber(*field);
    // A field that has no place in the snapshot counts as unreadable instead of indexing outside
    // the vector.
    if (n < 0 || n >= static_cast<int>(fValues->size())) return std::nullopt;
    return (*fValues)[static_cast<size_t>(n)];
  }
  // Falls back to the current value, so a difference taken against an unreadable old value comes
  // out as zero, meaning no change.
  double Float(TzvField* field) const {
    auto v = Of(field);
    return v ? v->ToDouble() : field->AsFloat();
  }
  // Whether the field differs from its old value; never when the old value cannot be read.
  bool Changed(TzvField* field) const {
    auto v = Of(field);
    // Comparing as text lets one test serve strings such as TaxCode and dates such as InvoiceDate.
    return v && v->ToString() != field->AsVariant().ToString();
  }

private:
  TzvTable* fTable = nullptr;
  std::optional<std::vector<Variant>> fValues;
};

// One calculation over borrowed objects. It owns none of them and holds references to the
// caller's, so it must not outlive the call that made it.
class TzvSalesLineCalculation {
public:
  TzvSalesLineCalculation(TzvDefaultDatabase& db, SOHeadObject& head, SOLineObject& line, InItemObject& item,
                          TzvField* sender, bool findNewPrice, TCalcLineType type, bool oldValueCheck)
      : fDb(db), h(head), o(line), it(item), fSender(sender), fFindNewPrice(findNewPrice), fType(type),
        fOldValueCheck(oldValueCheck), fOld(line) {}

  void Run();

private:
  // Built anew on each call so that it gets the current fSender, which the general path may have
  // replaced since the start.
  TzvSalesLineAmounts Amounts() { return TzvSalesLineAmounts(fDb, h, o, it, fSender, fType); }
  void CalcLine() { Amounts().CalcLine(); }
  void CalcDiscountsFromPercent() { Amounts().CalcDiscounts(false); }
  bool Is(TzvField* field) const { return fSender == field; }
  bool UnitCodes() { return InItemUnitCodesVisible(fDb); }
  bool Foreign() { return IsForeignCurrency(fDb, Str(o.CurrencyCode)); }
  // Turns x packages of the line's UnitCode into a quantity in INItemUnitCode. If one package
  // holds 12, Q(3) is 36, and dividing a quantity by Q(1) goes back to packages.
  double Q(double x) {
    return GetInItemUnitCodeQuantity(fDb, Str(o.ItemCode), Str(o.INItemUnitCode), Str(o.UnitCode), x);
  }
  // A blank price unit means the price is quoted per UnitCode of the line.
  std::string PriceUnit() {
    const std::string unit = Str(o.INItemPriceUnitCode);
    return SalesLineCalcBlank(unit) ? Str(o.UnitCode) : unit;
  }
  // Used for the price search only; conversions between the line's own prices go by the line's
  // Exchange.
  double HeadExchange() {
    const double exchange = Get(h.Exchange);
    return exchange == 0 ? 1 : exchange;
  }
  int32_t OrderType() { return h.TypeOfSalesOrder->AsInteger(); }
  // These two order types take the purchase tax code, ledger code and VAT percent from the item
  // side; the others take the sales ones.
  bool PurchaseSide() { return OrderType() == _cbAfreikningur || OrderType() == _cbBakfaerdurAfreikningur; }
  // WithTax and WithoutTax are inverses: at 24 percent, 100 becomes 124, and 124 / 1.24 is 100
  // again. Both read the line's TaxPercent, so that must be settled first.
  double WithTax(double price) { return price * Get(o.TaxPercent) / 100 + price; }
  double WithoutTax(double price) { return price / (1 + Get(o.TaxPercent) / 100); }

  void GeneralPath();
  void PriceReaction(TzvField* typed);
  void CheckHeadChange();
  void SetDefaultSender();
  void SetTaxPercent(bool takeItemTaxCode);
  void ResetSoLine();
  void RefreshItemBaseFields();
  void DoTheDims();
  void ResetItemPrices();
  void CheckForeignFee();
  void CalcForeignUnitPrices();
  void CalcUnitPrices();
  void CalcUnitCodePrices(bool applyRatio);
  void CalcUnitPriceFromUnitCodePrices();
  void CalcUnitPriceFromMargin();
  void FindPriceAndDiscount();
  void FindCostPrice();
  void CheckQuantityLinkFields(bool fromUnitCodeDelivered);
  void CheckInItemObjValid();
  void SyncHeadLineFields();

  TzvDefaultDatabase& fDb;
  SOHeadObject& h;
  SOLineObject& o;
  InItemObject& it;
  // Compared by address with the line's fields. The general path replaces it when it is null or
  // when a rental field stands in for the quantity.
  TzvField* fSender;
  bool fFindNewPrice;
  TCalcLineType fType;
  bool fOldValueCheck;
  TzvLineOldValues fOld;
  // Decides whether the general path ends with CalcLine. CheckHeadChange assigns it outright, so
  // it has to run before the steps that raise it.
  bool fRecalculate = false;
};

void TzvSalesLineCalculation::Run() {
  // A rate of 0 would divide the foreign prices into infinities before any head check ran.
  if (Get(o.Exchange) == 0) Set(o.Exchange, 1);
  switch (fType) {
    case _cltSyncHeadLineFields:
      SyncHeadLineFields();
      break;
    case _cltRefreshItemBaseFields:
      CheckInItemObjValid();
      RefreshItemBaseFields();
      break;
    case _cltRefreshCostPrice:
      fFindNewPrice = false;
      CheckInItemObjValid();
      FindCostPrice();
      CheckHeadChange();
      CalcLine();
      break;
    case _cltRefreshPrices:
      fFindNewPrice = true;
      CheckInItemObjValid();
      // The item's tax code and percent go in first, because the prices with tax set by the next
      // two steps are built from the percent.
      SetTaxPercent(true);
      ResetItemPrices();
      FindPriceAndDiscount();
      FindCostPrice();
      CheckHeadChange();
      CalcLine();
      break;
    case _cltJustLine:
      // Run here for the tax percent it settles; the flag it leaves is not consulted, since the
      // amounts are recomputed in any case.
      CheckHeadChange();
      CalcLine();
      break;
    case _cltConvert:
      Amounts().ConvertLine();
      break;
    case _cltRefreshTax:
      // The price without tax is held and the price with tax moves: 100 at 24 percent gives 124,
      // and after a change to 11 percent gives 111.
      SetTaxPercent(true);
      Set(o.UnitPriceWithTax, WithTax(Get(o.UnitPrice)));
      CalcForeignUnitPrices();
      CalcUnitCodePrices(false);
      CalcLine();
      break;
    case _cltBasic:
    case _cltzvPosDiscountFix:
    default:
      GeneralPath();
      break;
  }
}

void TzvSalesLineCalculation::SyncHeadLineFields() {
  o.HeadId->SetAsInteger(h.RecordId->AsInteger());
  o.SalesType->SetAsInteger(h.SalesType->AsInteger());
  o.InvoiceNumber->SetAsInteger(h.InvoiceNumber->AsInteger());
  o.RefCreditInvoiceNumber->SetAsInteger(h.RefCreditInvoiceNumber->AsInteger());
  o.InvoiceDate->SetAsDate(h.InvoiceDate->AsDate());
  o.Customer->SetAsString(Str(h.Customer));
  o.ItemReceiver->SetAsString(Str(h.ItemReceiver));
  o.SalesPerson->SetAsString(Str(h.SalesPerson));
  // The line's own warehouse wins, then the head's, then the default. The other head fields
  // overwrite the line unconditionally.
  if (!Str(h.Warehouse).empty() && Str(o.Warehouse).empty()) o.Warehouse->SetAsString(Str(h.Warehouse));
  if (SalesLineCalcBlank(Str(o.Warehouse))) o.Warehouse->SetAsString(GetDefaultWareHouse(fDb));
}

// Runs before anything is copied from the item, so on a mismatch the line has changed at most in
// its zero rate having become 1.
void TzvSalesLineCalculation::CheckInItemObjValid() {
  if (StringMin(Str(o.ItemCode), Str(it.ItemCode)) != 0)
    throw Exception("CalculateSalesLine: InitemsObj.ItemCode <> Obj.ItemCode");
}

// First brings the sender into a usable form, then takes one of two roads: a change of date,
// quantity, item or customer on a line with an item searches price and cost again, and other
// senders go to PriceReaction.
void TzvSalesLineCalculation::GeneralPath() {
  CheckHeadChange();
  if (fSender == nullptr) SetDefaultSender();
  if (!Is(o.CurrencyCode)) {
    if (Is(o.Exchange)) {
      fRecalculate = true;
      // A new rate keeps the price in the line's own currency and moves the other one. A foreign
      // price of 10 goes from 1400 to 1500 when the rate goes from 140 to 150; a local line keeps
      // its local price.
      if (Foreign())
        CalcUnitPrices();
      else
        CalcForeignUnitPrices();
      CalcUnitCodePrices(false);
    } else if (Is(o.ItemCode)) {
      // The line is refilled from the item before the search below, which starts from the
      // quantity, price and discount found on the line.
      ResetSoLine();
      fRecalculate = true;
    } else if (it.IsSORentItem->AsBoolean() && (Is(o.RentDays) || Is(o.RentQuantity))) {
      // 3 days of 2 units make a quantity of 6. Quantity then becomes the sender, so the block
      // below treats it as if it had been typed.
      Set(o.Quantity, Get(o.RentDays) * Get(o.RentQuantity));
      fSender = o.Quantity;
    }
  }
  const bool hasItem = !SalesLineCalcBlank(Str(o.ItemCode));
  if (hasItem && (Is(o.InvoiceDate) || Is(o.Quantity) || Is(o.ItemCode) || Is(o.Customer))) {
    if (Is(o.Quantity) || Is(o.ItemCode)) CheckQuantityLinkFields(false);
    if (UnitCodes()) {
      // With 12 to a package, a quantity of 36 is 3 packages. The delivered count is then capped
      // by magnitude, which also works for negative lines.
      Set(o.NumberOfPackages, Get(o.Quantity) / Q(1));
      if (std::fabs(Get(o.INItemUNCQuantityDel)) > std::fabs(Get(o.NumberOfPackages)))
        Set(o.INItemUNCQuantityDel, Get(o.NumberOfPackages));
    }
    FindPriceAndDiscount();
    FindCostPrice();
    fRecalculate = true;
  } else if (fSender != nullptr) {
    PriceReaction(fSender);
  }
  // A line without an item is not recalculated, unless the item code is the field that changed, as
  // when it has just been cleared.
  if (fRecalculate && (Is(o.ItemCode) || hasItem)) CalcLine();
}

// Takes one changed field as the source and derives its companions from it. The branches exclude
// each other, and those that change price, discount, quantity or tax ask for CalcLine through
// fRecalculate.
void TzvSalesLineCalculation::PriceReaction(TzvField* s) {
  // With this setting at 1 the delivered quantity cannot be entered apart: it is put back to the
  // ordered one.
  const bool dontEnterDelivered = fDb.GetGeCtrlNumber(kSoBackorderDontEnterDelQuantity) == 1;
  // Marks the price as changed on the line and asks for new amounts. Discounts and margins go
  // through it as well as prices.
  auto typedPrice = [&] { o.PriceOrigin->SetAsInteger(_cbSoLineChange); fRecalculate = true; };
  if (s == o.QuantityDelivered) {
    if (dontEnterDelivered)
      Set(o.QuantityDelivered, Get(o.Quantity));
    else if (std::fabs(Get(o.QuantityDelivered)) > std::fabs(Get(o.Quantity)))
      Set(o.QuantityDelivered, Get(o.Quantity));
    Set(o.INItemUNCQuantityDel, UnitCodes() ? Get(o.QuantityDelivered) / Q(1) : Get(o.QuantityDelivered));
  } else if (s == o.INItemUNCQuantityDel) {
    // The mirror of the branch above: the package count is capped first, and the delivered
    // quantity then follows from it.
    if (dontEnterDelivered)
      Set(o.INItemUNCQuantityDel, Get(o.NumberOfPackages));
    else if (std::fabs(Get(o.INItemUNCQuantityDel)) > std::fabs(Get(o.NumberOfPackages)))
      Set(o.INItemUNCQuantityDel, Get(o.NumberOfPackages));
    Set(o.QuantityDelivered, Q(Get(o.INItemUNCQuantityDel)));
  } else if (s == o.NumberOfPackages || s == o.UnitCode) {
    if (UnitCodes()) {
      // Packages lead here and Quantity follows. The card price is put back before the price
      // search, so the search does not start from a price left by the former unit or quantity.
      Set(o.Quantity, Q(Get(o.NumberOfPackages)));
      ResetItemPrices();
    } else if (s == o.NumberOfPackages && !o.NumberOfPackages->IsZero()) {
      // Without unit codes the card's UnitQuantity does the conversion: 4 packages of 6 give 24.
      // If the card has none, the package count fills only an empty Quantity and leaves an entered
      // one alone.
      if (NotZero(Get(it.UnitQuantity)))
        Set(o.Quantity, Get(o.NumberOfPackages) * Get(it.UnitQuantity));
      else if (o.Quantity->IsZero())
        Set(o.Quantity, Get(o.NumberOfPackages));
    }
    // After a change of unit the delivered package count is kept and the delivered quantity
    // rebuilt from it; after a change of package count the delivered side follows the ordered
    // quantity.
    CheckQuantityLinkFields(s == o.UnitCode);
    FindPriceAndDiscount();
    FindCostPrice();
    fRecalculate = true;
  } else if (s == o.Discount || s == o.DiscountWithTax) {
    TzvSalesLineAmounts amounts = Amounts();
    o.DiscountAmountEntered->SetAsBoolean(fDb.GetGeCtrlNumber(kSoEnterDiscountAmount) != 0);
    if (s == o.Discount) {
      Set(o.DiscountWithTax, WithTax(Get(o.Discount)));
      const double gross = amounts.BruttoAmount(false);
      // An amount becomes a percent of the gross: 300 of 2000 gives 100 - 1700 * 100 / 2000 = 15.
      // A gross of zero yields 100 instead of a division by zero.
      Set(o.DiscountPercent, std::fabs(gross) <= 1e-12 ? 100 : 100 - (gross - Get(o.Discount)) * 100 / gross);
    } else {
      Set(o.Discount, WithoutTax(Get(o.DiscountWithTax)));
      // A discount typed with tax is measured against the gross with tax, so the percent agrees
      // with the other branch: 372 of 2480 is also 15.
      const double gross = amounts.BruttoAmount(true);
      Set(o.DiscountPercent,
          std::fabs(gross) <= 1e-12 ? 100 : 100 - (gross - Get(o.DiscountWithTax)) * 100 / gross);
    }
    typedPrice();
  } else if (s == o.DiscountPercent) {
    typedPrice();
  } else if (s == o.UnitPrice || s == o.UnitPriceWithTax) {
    if (s == o.UnitPrice)
      Set(o.UnitPriceWithTax, WithTax(Get(o.UnitPrice)));
    else
      Set(o.UnitPrice, WithoutTax(Get(o.UnitPriceWithTax)));
    // The foreign price must come before the price per price unit, which is built from the foreign
    // price on a foreign line.
    CalcForeignUnitPrices();
    CalcUnitCodePrices(false);
    typedPrice();
  } else if (s == o.UnitPriceForeign || s == o.UnitPriceForeignWithTax) {
    if (s == o.UnitPriceForeign)
      Set(o.UnitPriceForeignWithTax, WithTax(Get(o.UnitPriceForeign)));
    else
      Set(o.UnitPriceForeign, WithoutTax(Get(o.UnitPriceForeignWithTax)));
    // The hotel-stay fee leaves the typed foreign price first, so the local price derived next is
    // without it too.
    if (Foreign()) CheckForeignFee();
    CalcUnitPrices();
    CalcUnitCodePrices(false);
    typedPrice();
  } else if (s == o.INItemUNCUnitPrice || s == o.INItemUNCUnitPriceTax) {
    if (s == o.INItemUNCUnitPrice)
      Set(o.INItemUNCUnitPriceTax, WithTax(Get(o.INItemUNCUnitPrice)));
    else
      Set(o.INItemUNCUnitPrice, WithoutTax(Get(o.INItemUNCUnitPriceTax)));
    // Works back from the typed figure to the unit prices. CalcUnitCodePrices is not called, so
    // the typed figure stays exactly as entered.
    CalcUnitPriceFromUnitCodePrices();
    typedPrice();
  } else if (s == o.INItemPriceUnitCode) {
    // The number in the price field stays and is read per the new unit: 1200 for a box of 12 is
    // 100 each, but 1200 each once the price unit is the single piece.
    CalcUnitPriceFromUnitCodePrices();
    typedPrice();
  } else if (s == o.MarginRatioPercent || s == o.MarginRatio) {
    CalcUnitPriceFromMargin();
    Set(o.UnitPriceWithTax, WithTax(Get(o.UnitPrice)));
    CalcForeignUnitPrices();
    CalcUnitCodePrices(false);
    typedPrice();
  } else if (s == o.CostPrice) {
    Amounts().CalcCostVaribles();
  } else if (s == o.Warehouse) {
    // Both the cost lookup and the dimension lookup take the warehouse as input, so both are
    // repeated.
    FindCostPrice();
    DoTheDims();
    fRecalculate = true;
  } else if (s == o.TaxCode) {
    // Passing false keeps the typed tax code; true would overwrite it with the item's.
    SetTaxPercent(false);
    fRecalculate = true;
  } else if (s == o.PayerPercentAmount || s == o.PayerShareAmountUsed) {
    fRecalculate = true;
  }
}

void TzvSalesLineCalculation::CheckHeadChange() {
  if (Get(o.Exchange) == 0) Set(o.Exchange, 1);
  // Must be judged before SetTaxPercent overwrites the percent. A taxed head with a zero percent
  // on the line, or an untaxed head with a percent left there, means the amounts rest on the wrong
  // tax state.
  fRecalculate = h.TaxEnabled->AsBoolean() ? o.TaxPercent->IsZero() : !o.TaxPercent->IsZero();
  SetTaxPercent(false);
  if (fOldValueCheck && !fRecalculate) fRecalculate = NotZero(Get(o.TaxPercent) - fOld.Float(o.TaxPercent));
}

// Chooses among four price fields: with or without tax by the price entry setting, local or
// foreign by the line's currency. A null sender thus acts like typing that price again,
// PriceOrigin included.
void TzvSalesLineCalculation::SetDefaultSender() {
  const bool local = IsLocalCurrency(fDb, Str(o.CurrencyCode));
  if (GetSalesOrdersUnitPrice(fDb) == _ctSalesOrdersUnitPriceWithTax)
    fSender = local ? o.UnitPriceWithTax : o.UnitPriceForeignWithTax;
  else
    fSender = local ? o.UnitPrice : o.UnitPriceForeign;
}

void TzvSalesLineCalculation::SetTaxPercent(bool takeItemTaxCode) {
  if (PurchaseSide()) {
    if (takeItemTaxCode) o.TaxCode->SetAsString(Str(it.PurchaseTaxCode));
    // On this side the percent is looked up again only when the tax code or date differs from its
    // old value; otherwise the percent on the line stands.
    if (fOld.Changed(o.TaxCode) || fOld.Changed(o.InvoiceDate))
      Set(o.TaxPercent, GetPurchaseVatPercent(fDb, Str(o.TaxCode), o.InvoiceDate->AsDate()));
  } else {
    if (takeItemTaxCode) o.TaxCode->SetAsString(Str(it.SalesTaxCode));
    const uint32_t date = SalesTypeOf(h.SalesType) == 3 ? 0 : o.InvoiceDate->AsDate();
    Set(o.TaxPercent, GetVatPercent(fDb, Str(o.TaxCode), date));
  }
  // These overrides come after the lookup so they have the last word. A filled Dim1 on the line
  // decides alone; the head's Dim1 is asked only when the line has none.
  if (!h.TaxEnabled->AsBoolean()) {
    Set(o.TaxPercent, 0);
  } else if (!Str(o.Dim1).empty()) {
    if (SkipTaxInDim(fDb, Str(o.Dim1))) Set(o.TaxPercent, 0);
  } else if (!Str(h.Dim1).empty() && SkipTaxInDim(fDb, Str(h.Dim1))) {
    Set(o.TaxPercent, 0);
  }
}

// Refills the line for a new item. Units come before the quantity that depends on them, the
// warehouse before the dimensions, and the tax percent before the prices.
void TzvSalesLineCalculation::ResetSoLine() {
  const std::string saleUnit = Str(it.SaleUnitCode);
  o.UnitCode->SetAsString(saleUnit.empty() ? Str(it.UnitCode) : saleUnit);
  o.INItemUnitCode->SetAsString(Str(it.UnitCode));
  o.INItemPriceUnitCode->SetAsString(Str(it.InputPriceUnitCode));

  // The starting quantity is the default of the sale unit, then the card's DefaultSaleQuantity,
  // then 1.
  Set(o.Quantity, GetInItemUnitCodeDefaultSaleQuantity(fDb, Str(o.ItemCode), Str(o.UnitCode)));
  // Batch data belongs to the item that stood here before.
  o.BatchNumber->SetAsString("");
  o.BatchExpiryDate->SetAsDate(0);
  if (o.Quantity->IsZero()) Set(o.Quantity, Get(it.DefaultSaleQuantity));
  if (o.Quantity->IsZero()) Set(o.Quantity, 1);
  // Up to here the quantity counts packages. With 12 to a package, a default of 2 becomes 24.
  if (UnitCodes()) Set(o.Quantity, Q(1) * Get(o.Quantity));

  Set(o.UnitQuantity, Get(it.UnitQuantity));
  Set(o.CostPrice, Get(it.CostPrice));
  RefreshItemBaseFields();

  // A warehouse already on the line is kept. Otherwise the head's is taken, then the default, and
  // as a last resort the one the item lookup gives.
  if (Str(o.Warehouse).empty()) {
    const std::string headWarehouse = Str(h.Warehouse);
    o.Warehouse->SetAsString(!headWarehouse.empty() ? headWarehouse : GetDefaultWareHouse(fDb));
    if (Str(o.Warehouse).empty()) o.Warehouse->SetAsString(ItemExistsInOneWarehouse(fDb, Str(o.ItemCode)));
  }
  DoTheDims();

  o.TaxCode->SetAsString(PurchaseSide() ? Str(it.PurchaseTaxCode) : Str(it.SalesTaxCode));
  SetTaxPercent(false);
  ResetItemPrices();

  // These order types carry negative quantities: a default of 2 becomes -2.
  if (OrderType() == _cbCreditSale || OrderType() == _cbReturnSale || OrderType() == _cbBakfaerdurAfreikningur)
    Set(o.Quantity, -Get(o.Quantity));
  // The head's discount reaches the line only when the item allows discounts. A fixed price, or a
  // call that does not look for new prices, keeps the percent already there.
  if (fFindNewPrice && !o.KeepPriceFixed->AsBoolean())
    Set(o.DiscountPercent, it.AllowDiscount->AsBoolean() ? Get(h.DiscountPercent) : 0);
  CalcDiscountsFromPercent();
  o.FabricationNumber->SetAsInteger(0);
}

void TzvSalesLineCalculation::RefreshItemBaseFields() {
  o.ItemDescription->SetAsString(Str(it.Description));
  o.ItemDescription2->SetAsString(Str(it.Description2));
  o.ItemGroup->SetAsString(Str(it.Group));
  const std::string code = Str(it.ItemCode);
  // A code that passes both tests ends up with the weight form, written last; one that passes
  // neither leaves BarCode as it was.
  if (IsBarcode(code)) o.BarCode->SetAsString(code);
  if (IsWeightBarcode(code)) o.BarCode->SetAsString(ReturnWeightBarcode(code));
  o.SalesLedgerCode->SetAsString(PurchaseSide() ? Str(it.PurchaseLedgerCode) : Str(it.SalesLedgerCode));
}

// Needs customer, item and warehouse to be settled, since the lookup takes all three along with
// the head's dimension and the line's current one.
void TzvSalesLineCalculation::DoTheDims() {
  TzvField* lineDims[] = {o.Dim1, o.Dim2, o.Dim3};
  TzvField* headDims[] = {h.Dim1, h.Dim2, h.Dim3};
  const int32_t types[] = {_cbDim1, _cbDim2, _cbDim3};
  for (int n = 0; n < 3; ++n) {
    const std::string current = Str(lineDims[n]);
    lineDims[n]->SetAsString(DimForItem(fDb, types[n], Str(h.Customer), Str(o.ItemCode), Str(o.Warehouse), "",
                                        Str(headDims[n]), true, current));
  }
}

// Puts the card's price for the head's price group on the line, converts it, and then lets a price
// kept for the line's currency replace the converted one.
void TzvSalesLineCalculation::ResetItemPrices() {
  if (o.KeepPriceFixed->AsBoolean()) return;
  const int32_t group = h.PriceGroup->AsInteger();
  if (group == 1) {
    Set(o.UnitPrice, Get(it.UnitPrice2));
    Set(o.UnitPriceWithTax, Get(it.UnitPrice2WithTax));
  } else if (group == 2) {
    Set(o.UnitPrice, Get(it.UnitPrice3));
    Set(o.UnitPriceWithTax, Get(it.UnitPrice3WithTax));
  } else if (SalesTypeOf(h.SalesType) != 3 || !it.UnitPrice1->IsZero()) {
    Set(o.UnitPrice, Get(it.UnitPrice1));
    Set(o.UnitPriceWithTax, Get(it.UnitPrice1WithTax));
  }
  CalcForeignUnitPrices();
  CalcUnitCodePrices(true);
  if (!Foreign()) return;
  TzvTable& prices = fDb.SharedTable(&k_TTableInCurrencyPriceClass);
  prices.SetIndexNumber(_TTableInCurrencyPrice::kByInItemRecordIdCurrencyCode);
  // Without a row for this item and currency, or with a zero price in it, the price converted from
  // the local one stands.
  if (!prices.Findkey({Variant(it.RecordId->AsInteger()), Variant(Str(o.CurrencyCode))})) return;
  const char* field = group == 1 ? "Price2" : group == 2 ? "Price3" : "Price1";
  const double price = prices.FieldByNameZv(field)->AsFloat();
  if (!NotZero(price)) return;
  Set(o.UnitPriceForeign, price);
  Set(o.UnitPriceForeignWithTax, Get(o.TaxPercent) / 100 * price + price);
  // The fee must go before the local price is derived. The unit price ratio is not applied to a
  // price given in the currency itself, hence false below.
  CheckForeignFee();
  CalcUnitPrices();
  CalcUnitCodePrices(false);
}

// Subtracts the fee from the foreign price when every condition on item, settings and head origin
// holds: 100 less a fee worth 4 leaves 96. Each call subtracts again, so it belongs only directly
// after a fresh foreign price has been set.
void TzvSalesLineCalculation::CheckForeignFee() {
  const std::string feeItem = Str(it.ExtraFeeItemCode);
  if (it.ItemClass->AsInteger() != _cbHotelStayItem || SalesLineCalcBlank(feeItem) || !InHotelStayFeeVisible(fDb) ||
      fDb.GetGeCtrlNumber(setting::kSoHotelStayFeeInclInForeignPrice) != 1 || h.HeadOriginType->AsInteger() == _cbSOHeadOriginGoDo)
    return;
  double fee = 0, feeWithTax = 0;
  GetEMHotelStayFeePrices(fDb, feeItem, fee, feeWithTax);
  const std::string local = LocalCurrency(fDb), currency = Str(o.CurrencyCode);
  Set(o.UnitPriceForeign, Get(o.UnitPriceForeign) - ConvertCurrencyBuy(fDb, fee, local, currency));
  Set(o.UnitPriceForeignWithTax, Get(o.UnitPriceForeignWithTax) - ConvertCurrencyBuy(fDb, feeWithTax, local, currency));
}

// Divides by the line's rate, 1400 at 140 giving 10, and relies on Run and CheckHeadChange having
// turned a zero rate into 1.
void TzvSalesLineCalculation::CalcForeignUnitPrices() {
  Set(o.UnitPriceForeign, Get(o.UnitPrice) / Get(o.Exchange));
  Set(o.UnitPriceForeignWithTax, WithTax(Get(o.UnitPriceForeign)));
}

void TzvSalesLineCalculation::CalcUnitPrices() {
  Set(o.UnitPrice, Get(o.UnitPriceForeign) * Get(o.Exchange));
  Set(o.UnitPriceWithTax, WithTax(Get(o.UnitPrice)));
}

// Price per price unit is ratio * per * unit price. With a price of 100, 12 per box and a ratio of
// 0.9, the box costs 1080; with applyRatio the unit price is then worked back to 90. Repeating
// that would take the ratio off again and give 81, so callers pass true only after a fresh price.
void TzvSalesLineCalculation::CalcUnitCodePrices(bool applyRatio) {
  const std::string unit = PriceUnit();
  double ratio = 1, per = 1;
  if (UnitCodes()) {
    ratio = GetInItemUnitCodeUnitPriceRatio(fDb, Str(o.ItemCode), unit);
    per = GetInItemUnitCodeQuantity(fDb, Str(o.ItemCode), Str(o.INItemUnitCode), unit, 1);
  }
  const bool foreign = Foreign();
  Set(o.INItemUNCUnitPrice, ratio * per * Get(foreign ? o.UnitPriceForeign : o.UnitPrice));
  Set(o.INItemUNCUnitPriceTax, ratio * per * Get(foreign ? o.UnitPriceForeignWithTax : o.UnitPriceWithTax));
  if (applyRatio && ratio != 1) CalcUnitPriceFromUnitCodePrices();
}

// The unit-code prices are in the line's currency, so a foreign line fills its foreign prices
// first and converts those to local ones, and a local line goes the other way.
void TzvSalesLineCalculation::CalcUnitPriceFromUnitCodePrices() {
  const double per = GetInItemUnitCodeQuantity(fDb, Str(o.ItemCode), Str(o.INItemUnitCode), PriceUnit(), 1);
  if (!Foreign()) {
    Set(o.UnitPrice, Get(o.INItemUNCUnitPrice) / per);
    Set(o.UnitPriceWithTax, Get(o.INItemUNCUnitPriceTax) / per);
    CalcForeignUnitPrices();
  } else {
    Set(o.UnitPriceForeign, Get(o.INItemUNCUnitPrice) / per);
    Set(o.UnitPriceForeignWithTax, Get(o.INItemUNCUnitPriceTax) / per);
    CalcUnitPrices();
  }
}

void TzvSalesLineCalculation::CalcUnitPriceFromMargin() {
  // Both formulas divide by the quantity, so the price of an empty line is left alone.
  if (o.Quantity->IsZero()) return;
  const double q = Get(o.Quantity), c = Get(o.CostPrice) * q, d = Get(o.Discount);
  if (Is(o.MarginRatioPercent)) {
    const double m = Get(o.MarginRatioPercent);
    // Solves the price for a margin on sales after discount. With cost 60, quantity 2, discount 10
    // and margin 40: (12000 + 600) / 120 = 105; 210 less 10 is 200, and 80 over the cost of 120 is
    // 40 percent. A margin of 100 has no solution and keeps the price.
    if (NotZero(q * (m - 100))) Set(o.UnitPrice, (100 * c + d * (100 - m)) / (q * (100 - m)));
  } else {
    // The same case by amount: (10 + 120 + 80) / 2 = 105.
    Set(o.UnitPrice, (d + c + Get(o.MarginRatio)) / q);
  }
}

// Sends the line's present price, discount and payer share into the search and takes back what the
// search changed in the query. Does nothing for a fixed price, a head of point-of-sale origin or a
// call that wants no new price.
void TzvSalesLineCalculation::FindPriceAndDiscount() {
  if (!fFindNewPrice || o.KeepPriceFixed->AsBoolean() || h.Origin->AsInteger() == _cbOriginzvPosInvoice) return;
  TzvPriceQuery q;
  q.Customer = Str(o.Customer);
  q.Item = Str(o.ItemCode);
  q.Exchange = HeadExchange();
  q.SoHeadDiscount = Get(h.DiscountPercent);
  q.Date = o.InvoiceDate->AsDate();
  q.Quantity = Get(o.Quantity);
  q.UnitPrice = Get(o.UnitPrice);
  q.UnitPriceWithTax = Get(o.UnitPriceWithTax);
  q.DiscountPerCent = Get(o.DiscountPercent);
  q.PayerSharePercentAmount = Get(o.PayerPercentAmount);
  q.UsePayerShareAmount = o.PayerShareAmountUsed->AsBoolean();
  o.PriceOrigin->SetAsInteger(SOGetPricesOrDiscount(fDb, q));
  o.PayerShareAmountUsed->SetAsBoolean(q.UsePayerShareAmount);

  // The smallest step of the price field: 0.01 with two decimals. Smaller differences count as
  // rounding and do not rewrite the prices.
  const double unit = PowerOfTen(static_cast<int16_t>(-o.UnitPrice->Decimals));
  if (NotZero(HeadExchange() - 1) || std::fabs(q.UnitPrice - Get(o.UnitPrice)) >= unit) {
    // A price below one step counts as no price found, and the line keeps its own. The price with
    // tax is rebuilt from the line's percent, not taken from the query.
    if (std::fabs(q.UnitPrice) >= unit) Set(o.UnitPrice, q.UnitPrice);
    Set(o.UnitPriceWithTax, WithTax(Get(o.UnitPrice)));
    CalcForeignUnitPrices();
    CalcUnitCodePrices(true);
  }
  if (std::fabs(q.DiscountPerCent - Get(o.DiscountPercent)) >= 0.01) {
    Set(o.DiscountPercent, q.DiscountPerCent);
    CalcDiscountsFromPercent();
  }
  if (std::fabs(q.PayerSharePercentAmount - Get(o.PayerPercentAmount)) >= 0.01)
    Set(o.PayerPercentAmount, q.PayerSharePercentAmount);
}

void TzvSalesLineCalculation::FindCostPrice() {
  const int32_t salesType = SalesTypeOf(o.SalesType);
  const bool counts = salesType == _cbSOSalesOrder || salesType == _cbSOzvPosInvoice ||
                      salesType == _cbSOUndispatchedSalesOrder || salesType == _cbSOPrescription;
  // Only an existing line of these sales types passes its earlier quantity: a change from 5 to 8
  // sends 5 and 8. New lines and calls without old values send 0.
  const double oldQuantity = fOldValueCheck && !fOld.Inserting() && counts ? fOld.Float(o.Quantity) : 0;
  Set(o.CostPrice, CostPriceByMethod(fDb, Str(o.ItemCode), Str(o.Warehouse), oldQuantity, Get(o.Quantity),
                                     Get(o.CostPrice), false));
}

// Brings the delivered quantity, its package count and the net weight in line with Quantity, which
// must already hold its new value.
void TzvSalesLineCalculation::CheckQuantityLinkFields(bool fromUnitCodeDelivered) {
  const double per = UnitCodes() ? Q(1) : 1;
  if (fDb.GetGeCtrlNumber(kSoBackorderDontEnterDelQuantity) == 1) {
    Set(o.QuantityDelivered, Get(o.Quantity));
  } else {
    if (fromUnitCodeDelivered) Set(o.QuantityDelivered, Get(o.INItemUNCQuantityDel) * per);
    if (std::fabs(Get(o.QuantityDelivered)) > std::fabs(Get(o.Quantity))) Set(o.QuantityDelivered, Get(o.Quantity));
    // Without old values the two quantities are equal, so the delivered one is only capped. With
    // them, a change from 5 to 8 sets delivered to 8, or to 0 when the back-order setting is on.
    const double old = fOldValueCheck ? fOld.Float(o.Quantity) : Get(o.Quantity);
    if (!fromUnitCodeDelivered && Get(o.Quantity) != old)
      Set(o.QuantityDelivered, fDb.GetGeCtrlNumber(kBackOrderZeroInQuantDel) == 0 ? Get(o.Quantity) : 0);
  }
  // Derived last, so the package count reflects the capped or reset quantity.
  Set(o.INItemUNCQuantityDel, Get(o.QuantityDelivered) / per);
  if (NotZero(Get(it.NetWeight))) Set(o.NetWeight, Get(o.Quantity) * Get(it.NetWeight));
}

// Clears the guard on every way out.
class TzvCalcGuard {
public:
  // Does not look at the earlier value of the flag and leaves it false afterwards, so the flag
  // must be tested before a guard is made.
  explicit TzvCalcGuard(bool& flag) : fFlag(flag) { fFlag = true; }
  ~TzvCalcGuard() { fFlag = false; }
  // A copy would clear the flag in its destructor while the calculation was still running.
  TzvCalcGuard(const TzvCalcGuard&) = delete;
  TzvCalcGuard& operator=(const TzvCalcGuard&) = delete;

private:
  bool& fFlag;
};

void LoadFields(TFieldsBaseObject& object, const std::vector<uint8_t>& rec, const char* what) {
  LoadRecordFields(object, rec, "CalculateSalesLine", what);
}

}  // namespace

void LoadRecordFields(TFieldsBaseObject& object, const std::vector<uint8_t>& rec, const char* operation,
                      const char* what) {
  for (int i = 0; i < object.Count(); ++i) {
    TzvField* f = object.Fields(i);
    // Checked field by field, so when this throws the earlier fields of the object are already
    // loaded.
    if (static_cast<size_t>(f->RecOffset()) + static_cast<size_t>(f->DataSize()) > rec.size())
      throw Exception(std::string(operation) + ": the " + what + " record is too short");
    f->SetInternalBufferValue(rec.data() + f->RecOffset());
  }
}

void CalculateSalesLine(TzvDefaultDatabase& db, SOHeadObject& head, SOLineObject& line, InItemObject& item,
                        TzvField* sender, bool findNewPrice, TCalcLineType calcLineType, bool oldValueCheck) {
  // The flag sits on the database, not on the line, so a nested call for a different line is
  // skipped as well and leaves that line unchanged.
  if (db.fInCalculateSalesLine) return;
  TzvCalcGuard guard(db.fInCalculateSalesLine);
  TzvSalesLineCalculation(db, head, line, item, sender, findNewPrice, calcLineType, oldValueCheck).Run();
}

void CalculateSalesLine(TzvDefaultDatabase& db, const std::vector<uint8_t>& headRec, std::vector<uint8_t>& lineRec,
                        int32_t senderOfs, bool findNewPrice) {
  auto head = std::make_unique<SOHeadObject>();
  auto line = std::make_unique<SOLineObject>();
  AssignFields(*head, kSOHeadLayout.PhysicalName, &db);
  AssignFields(*line, kSOLineLayout.PhysicalName, &db);
  LoadFields(*head, headRec, "head");
  LoadFields(*line, lineRec, "line");
  TzvField* sender = nullptr;
  // Zero stands for no sender, so the field at the very start of the record cannot be named as
  // one.
  if (senderOfs != 0) {
    for (int i = 0; i < line->Count() && !sender; ++i)
      if (line->Fields(i)->RecOffset() == senderOfs) sender = line->Fields(i);
    if (!sender) throw Exception("Reiturinn sem kallaði á útreikning sölulínunnar er ekki reitur línunnar.");
  }
  TzvTable& items = db.SharedTable(&k_TTableINItemsClass);
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  // The calculation reads the item after lookups that move the item tables (the cost and the
  // hotel-stay fee read other items), so it works on a copy of the card. A line whose item does
  // not exist must not take another item's data from wherever the table stood: an empty card.
  auto item = std::make_unique<InItemObject>();
  AssignFields(*item, kInItemsLayout.PhysicalName, &db);
  const std::string code = line->ItemCode->AsString();
  if (items.Findkey({Variant(code)}) && StringMin(items.FieldByNameZv("ItemCode")->AsString(), code) == 0) {
    for (int i = 0; i < item->SlotCount(); ++i) {
      TzvField* to = item->SlotField(i);
      if (to == nullptr) continue;
      TzvField* from = items.FieldByNameZv(to->FieldName());
      const std::vector<uint8_t> bytes = from->ReadBytes();
      // A field whose size differs from the table's keeps its empty-card value, since copying it
      // would read the wrong number of bytes.
      if (static_cast<int>(bytes.size()) == to->DataSize()) to->SetInternalBufferValue(bytes.data());
    }
  }
  CalculateSalesLine(db, *head, *line, *item, sender, findNewPrice, _cltBasic, false);
  // LoadFields has already checked these offsets and sizes against the record, so they fit here.
  // An exception before this point leaves lineRec as it came.
  for (int i = 0; i < line->Count(); ++i) {
    TzvField* f = line->Fields(i);
    f->GetInternalBufferValue(lineRec.data() + f->RecOffset());
  }
}

}  // namespace zv
