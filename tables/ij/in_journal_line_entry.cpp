// Inventory journal lines as they are typed: what each field brings with it, and the rules a line
// must meet before it is stored.
#include <cmath>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/variations.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_periods.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tables/in/cost_price.h"
#include "tables/in/in_items.h"
#include "tables/in/item_queries.h"
#include "tables/in/stock_services.h"
#include "tables/in/unit_queries.h"
#include "tables/ip/item_price_calc.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Line entry works as a cascade: DoFieldChange takes the typed field, runs the private helpers
// that depend on it, and ends with the profit ratios. The helpers pass values on only through the
// current record, so those that set quantity, rate or purchase price must run before those that
// read them. The head's journal kind decides most branches, since stock movements take vendor and
// purchase prices while transfers and counts work at cost in local currency. Validate is the later
// gate: it changes no field of the line and turns broken rules into errors, or a warning for a
// transfer the stock does not cover.
constexpr double kTolerance = 0.0001;
// Amounts closer to zero than the tolerance count as zero: 0.00005 does, 0.0001 itself does not.
bool Zero(double x) { return std::fabs(x) < kTolerance; }
bool Blank(const std::string& s) { return BOff(s).empty(); }
// Rounds to the decimals of the field that will receive the value, so the target field is passed
// and must not be null.
double Round(double x, const TzvField* field) { return RoundNumber(x, static_cast<int16_t>(field->Decimals)); }

}  // namespace

// Transfers and counts never use vendor prices, even with the company setting on. The three vendor
// price helpers return at once when this is false, leaving the price fields as they are.
bool _TTableInJournalLine::VendorInfoActive() {
  const int32_t kind = HeadKind();
  return fVendorInfo && kind != _cbTransfer && kind != _cbInventoryCount;
}

// Reacts to one typed field by refreshing what depends on it. Each branch calls its helpers in
// dependency order: quantity first, then cost, weight and packages, which all read it. A field
// without a branch still gets the profit ratios.
void _TTableInJournalLine::DoFieldChange(TzvField& typed) {
  TzvRecordTable::DoFieldChange(typed);
  InJournalLineObject& o = *fObj;
  TzvField* field = &typed;
  // The calculated input quantity is not handled itself: its value goes to the linked field, and
  // the rest of the method runs as if that field had been typed.
  if (field == fInputQuantity && fQuantityLink != nullptr) {
    fQuantityLink->SetAsFloat(fInputQuantity->AsFloat());
    field = fQuantityLink;
  }
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);

  if (field == o.ItemCode) {
    ItemDefaults();
    // Must follow the item defaults, because the stock lookup reads the warehouse and unit code
    // they have just set.
    StockOnHand();
  } else if (field == o.JournalDate) {
    ExchangeRate();
    StockOnHand();
  } else if (field == o.Warehouse) {
    StockOnHand();
  } else if (field == o.UnitCode) {
    StockOnHandInPackages();
  } else if (field == o.NumberOfPackages) {
    // With unit codes visible the packages are converted to base units, otherwise packages and
    // quantity are the same number. Packages() is not called in this branch, so the typed number
    // is not recalculated from the quantity it produced.
    o.Qantity->SetAsFloat(fUnitCodesVisible ? GetInItemUnitCodeQuantity(db, o.ItemCode->AsString(),
                                                                        o.UnitCode->AsString(),
                                                                        o.NumberOfPackages->AsFloat())
                                            : o.NumberOfPackages->AsFloat());
    CostPrice();
    NetWeight();
  } else if (field == o.CountedPackages) {
    CountedQuantityFromPackages();
    // A count line's quantity is the correction to stock, not the count: 36 counted against 40 on
    // hand gives -4. CountedQuantity must therefore be worked out first.
    o.Qantity->SetAsFloat(o.CountedQuantity->AsFloat() - o.InventOnHand->AsFloat());
    o.Counted->SetAsBoolean(true);
    CostPrice();
    NetWeight();
    Packages();
  } else if (field == o.CountedQuantity) {
    o.Qantity->SetAsFloat(o.CountedQuantity->AsFloat() - o.InventOnHand->AsFloat());
    o.Counted->SetAsBoolean(true);
    CostPrice();
    NetWeight();
    Packages();
  } else if (field == o.Qantity) {
    CostPrice();
    NetWeight();
    Packages();
  } else if (field == o.VendorPrice) {
    PurchasePriceFromVendorPrice();
  } else if (field == o.VendorDiscount) {
    PurchasePriceFromVendorDiscount();
  } else if (field == o.CurrencyCode) {
    ExchangeRate();
  } else if (field == o.Exchange) {
    // A rate of zero would make the derived cost price zero, so it is replaced by 1 before the
    // cost is worked out.
    if (o.Exchange->AsFloat() == 0) o.Exchange->SetAsFloat(1);
    DefaultCostPrice();
  } else if (field == o.PurchasePrice) {
    VendorDiscountFromPurchasePrice();
    // A price typed before a rate is known fetches the rate, which also brings the default cost
    // price. With a rate already present the cost price is left alone here.
    if (o.Exchange->AsFloat() == 0) ExchangeRate();
  }

  // A counted line whose count is cleared counts none of its variations either.
  if ((field == o.CountedPackages || field == o.CountedQuantity || field == o.Counted) && VariationsActive() &&
      o.Counted->AsBoolean() && o.CountedQuantity->AsFloat() == 0) {
    for (int i = 0; i < Variations().Count(); ++i) Variations().VariationItems(i)->SetQuantity(0);
  }
  // Runs last because the branches above may have changed the cost price or the sales prices that
  // the ratios are built on.
  ProfitRatios();
  // Refreshes the lookup fields after a quantity change, whether it was typed in the linked field
  // itself or came through the input quantity.
  if (field == fQuantityLink) DoOnLookupfields();
}

// Fills the line from the item card according to the journal kind. A stock movement gets prices,
// ratios and currency; a transfer or count gets the item's cost in local currency; another kind
// gets just the warehouse, unit code, first dimension and cleared variation.
void _TTableInJournalLine::ItemDefaults() {
  InJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t kind = HeadKind();
  InItemObject& item = Initemsobj();
  const std::string itemCode = o.ItemCode->AsString();
  std::string headWarehouse;
  if (MasterActive() || !IsStandalone) headWarehouse = GetMasterTable()->Obj().Warehouse->AsString();
  // The head's warehouse wins. When it is empty, or no head is at hand, the result of the
  // single-warehouse lookup is used.
  o.Warehouse->SetAsString(!headWarehouse.empty() ? headWarehouse : ItemExistsInOneWarehouse(db, itemCode));

  if (kind == _cbInventory) {
    o.PurchasePrice->SetAsFloat(item.PurchasePrice->AsFloat());
    o.CurrencyCode->SetAsString(item.CurrencyCode->AsString());
    o.Exchange->SetAsFloat(item.Exchange->AsFloat());
    o.Price1->SetAsFloat(item.UnitPrice1->AsFloat());
    o.Price2->SetAsFloat(item.UnitPrice2->AsFloat());
    o.Price3->SetAsFloat(item.UnitPrice3->AsFloat());
    o.ProfitRatio1->SetAsFloat(item.ProfitRatio1->AsFloat());
    o.ProfitRatio2->SetAsFloat(item.ProfitRatio2->AsFloat());
    o.ProfitRatio3->SetAsFloat(item.ProfitRatio3->AsFloat());
    o.CostPrice->SetAsFloat(item.CostPrice->AsFloat());
    double p = 0;
    // The find also places the shared vendor-item table on the row, and the prices below are read
    // from there. Another lookup on that table in between would change what is read.
    const bool hasRow = VendorItemCodeExistsEx(db, o.Vendor->AsString(), itemCode, false);
    TzvTable& vendorItems = db.SharedTable(IDTABLEINITEMVENDOR);
    if (hasRow) {
      const double price = vendorItems.FieldByNameZv("VendorItemPrice")->AsFloat();
      const double discount = vendorItems.FieldByNameZv("VendorItemDiscount")->AsFloat();
      if (fVendorInfo) {
        o.VendorPrice->SetAsFloat(price);
        o.VendorDiscount->SetAsFloat(discount);
        // The discount is a percentage: a price of 200 with a discount of 10 gives 180. With
        // vendor info off, the vendor's price is taken without its discount and the vendor fields
        // are not filled.
        p = Round(price * (1 - discount / 100), o.PurchasePrice);
      } else {
        p = price;
      }
    }
    // A failed find leaves the vendor-item record empty, so there is no last price then.
    if (p == 0) p = hasRow ? vendorItems.FieldByNameZv("LastPurchasePrice")->AsFloat() : 0;
    // The purchase price is the first of these that is not zero: the vendor's price, the vendor's
    // last purchase price, the item's own purchase price.
    if (p == 0) p = item.PurchasePrice->AsFloat();
    o.PurchasePrice->SetAsFloat(p);
    o.CurrencyCode->SetAsString(item.CurrencyCode->AsString());
    // Called once the final purchase price and currency are in place. It replaces the rate copied
    // from the item with the one for the journal date, and where cost changes are enabled also
    // recalculates the cost price.
    ExchangeRate();
  } else if (kind == _cbTransfer || kind == _cbInventoryCount) {
    o.CostPrice->SetAsFloat(item.CostPrice->AsFloat());
    o.CurrencyCode->SetAsString(LocalCurrency(db));
    o.Exchange->SetAsFloat(1);
  }
  o.UnitCode->SetAsString(item.UnitCode->AsString());
  o.Dim1->SetAsString(item.Dim1->AsString());
  // A new item makes the old variation choice meaningless, but a count line keeps its variations.
  if (kind != _cbInventoryCount) ClearVariation();
}

// Looks up the buying rate for the line's currency on the journal date, so both must be set before
// the call. An empty currency becomes the local one, and the cost price is refreshed from the new
// rate.
void _TTableInJournalLine::ExchangeRate() {
  InJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (o.CurrencyCode->AsString().empty()) o.CurrencyCode->SetAsString(LocalCurrency(db));
  o.Exchange->SetAsFloat(CurrencyRateBuy(db, o.CurrencyCode->AsString(), o.JournalDate->AsDate()));
  DefaultCostPrice();
}

void _TTableInJournalLine::DefaultCostPrice() {
  InJournalLineObject& o = *fObj;
  const int32_t kind = HeadKind();
  // When cost changes are disabled, or the line is a transfer or count, neither the cost price nor
  // the total is touched.
  if (!CostPriceChangeIsEnabled(GetDefaultDatabase(*this)) || kind == _cbTransfer || kind == _cbInventoryCount)
    return;
  const double factor = Initemsobj().Purchasefactor->AsFloat();
  const double purchase = o.PurchasePrice->AsFloat();
  const double exchange = o.Exchange->AsFloat();
  // The item's purchase factor raises the price before conversion, and zero means no factor. For
  // example 100 with factor 1.1 at rate 130 gives 14300, and without a factor 13000.
  o.CostPrice->SetAsFloat(Round(factor != 0 ? purchase * factor * exchange : purchase * exchange, o.CostPrice));
  // The total of a new purchase is its purchase price times the quantity, not its cost.
  o.TotalCostPrice->SetAsFloat(Round(purchase * o.Qantity->AsFloat(), o.TotalCostPrice));
}

// Costs the line by the item's cost method for the current warehouse and quantity, then extends it
// to the total. The quantity must already be set, as both steps read it.
void _TTableInJournalLine::CostPrice() {
  InJournalLineObject& o = *fObj;
  const int32_t kind = HeadKind();
  // A stock movement is costed as stock taken in or out; a transfer or count at the stock's own
  // cost; a bill-of-material journal keeps the cost it was given.
  if (kind != _cbBillOfMaterial) {
    const double itemCost = Initemsobj().CostPrice->AsFloat();
    o.CostPrice->SetAsFloat(CostPriceByMethod(GetDefaultDatabase(*this), o.ItemCode->AsString(),
                                              o.Warehouse->AsString(), 0, o.Qantity->AsFloat(), itemCost,
                                              kind == _cbInventory));
  }
  // The total takes the sign of the quantity: cost 250 with quantity -4 gives -1000.
  o.TotalCostPrice->SetAsFloat(Round(o.CostPrice->AsFloat() * o.Qantity->AsFloat(), o.TotalCostPrice));
}

// Finds the stock a count is compared with, as of the journal date and in the line's warehouse.
// Other journal kinds end with zero.
void _TTableInJournalLine::StockOnHand() {
  InJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Cleared first so that each early return below leaves zero instead of the stock of the previous
  // item, date or warehouse.
  o.InventOnHand->SetAsFloat(0);
  if (HeadKind() != _cbInventoryCount) return;
  const std::string itemCode = o.ItemCode->AsString();
  const std::string warehouse = o.Warehouse->AsString();
  const uint32_t date = o.JournalDate->AsDate();
  if (itemCode.empty() || date == 0 || warehouse.empty()) return;
  // Stock is looked up per batch when the item uses batches, the company does too, and batches are
  // not limited to purchases.
  const bool batchStock = Initemsobj().UseBatchStock->AsBoolean() && InUseBatch(db) && !fBatchOnlyInPurchase;
  if (!batchStock) {
    o.InventOnHand->SetAsFloat(InVentOnHandForItem(db, itemCode, date, warehouse));
  } else if (fBatchInputType != 0) {
    // With this input type an empty batch number leaves the stock at zero; with type 0 the lookup
    // runs even for an empty batch.
    if (!o.BatchNumber->AsString().empty())
      o.InventOnHand->SetAsFloat(InVentOnHandInBatch(db, itemCode, o.BatchNumber->AsString(), date, warehouse));
  } else {
    o.InventOnHand->SetAsFloat(InVentOnHandInBatch(db, itemCode, o.BatchNumber->AsString(), date, warehouse));
  }
  StockOnHandInPackages();
}

void _TTableInJournalLine::StockOnHandInPackages() {
  InJournalLineObject& o = *fObj;
  const double unit = GetInItemUnitCodeQuantity(GetDefaultDatabase(*this), o.ItemCode->AsString(),
                                                o.UnitCode->AsString(), 1);
  // Expresses the stock in the line's unit: 24 on hand with 12 to the unit gives 2. A unit
  // quantity of zero gives zero rather than a division by zero.
  o.InventOnHandPackages->SetAsFloat(unit == 0 ? 0 : Round(o.InventOnHand->AsFloat() / unit, o.InventOnHandPackages));
}

void _TTableInJournalLine::CountedQuantityFromPackages() {
  InJournalLineObject& o = *fObj;
  const double packages = o.CountedPackages->AsFloat();
  if (!fUnitCodesVisible) {
    o.CountedQuantity->SetAsFloat(packages);
    return;
  }
  const double ratio = UnitCodeRatio(GetDefaultDatabase(*this), o.ItemCode->AsString(), o.UnitCode->AsString());
  // Converts counted packages to base units: 3 packages at ratio 12 become 36.
  o.CountedQuantity->SetAsFloat(Round(packages * ratio, o.CountedQuantity));
}

void _TTableInJournalLine::Packages() {
  InJournalLineObject& o = *fObj;
  const double ratio = UnitCodeRatio(GetDefaultDatabase(*this), o.ItemCode->AsString(), o.UnitCode->AsString());
  const double quantity = o.Qantity->AsFloat();
  // The reverse conversion, from base units to packages: 30 at ratio 12 gives 2.5. Without a ratio
  // the quantity itself serves as the number of packages.
  o.NumberOfPackages->SetAsFloat(ratio == 0 ? quantity : Round(quantity / ratio, o.NumberOfPackages));
}

void _TTableInJournalLine::NetWeight() {
  InJournalLineObject& o = *fObj;
  o.NetWeight->SetAsFloat(
      Round(o.Qantity->AsFloat() * GetNetWeightPerBaseUnit(GetDefaultDatabase(*this), o.ItemCode->AsString()),
            o.NetWeight));
}

// Recalculates the purchase price when a vendor price is typed on a line that has a discount: 200
// less 10 percent gives 180. Without a discount the purchase price stays as it was.
void _TTableInJournalLine::PurchasePriceFromVendorPrice() {
  if (!VendorInfoActive()) return;
  InJournalLineObject& o = *fObj;
  const double discount = o.VendorDiscount->AsFloat();
  if (discount != 0)
    o.PurchasePrice->SetAsFloat(Round(o.VendorPrice->AsFloat() * (1 - discount / 100), o.PurchasePrice));
}

void _TTableInJournalLine::PurchasePriceFromVendorDiscount() {
  if (!VendorInfoActive()) return;
  InJournalLineObject& o = *fObj;
  const double discount = o.VendorDiscount->AsFloat();
  const double price = o.VendorPrice->AsFloat();
  // Clearing the discount brings the purchase price back to the full vendor price.
  o.PurchasePrice->SetAsFloat(discount == 0 ? price : Round(price * (1 - discount / 100), o.PurchasePrice));
}

// Works backwards from a typed purchase price to the discount it implies. A vendor price of zero
// returns early, since it is the divisor.
void _TTableInJournalLine::VendorDiscountFromPurchasePrice() {
  if (!VendorInfoActive()) return;
  InJournalLineObject& o = *fObj;
  const double vendorPrice = o.VendorPrice->AsFloat();
  if (vendorPrice == 0) return;
  const double purchase = o.PurchasePrice->AsFloat();
  // A vendor price of 200 and a purchase price of 150 give 25 percent. A purchase price at or
  // above the vendor price gives 0, so the discount is never negative.
  o.VendorDiscount->SetAsFloat(vendorPrice - purchase > 0 ? (1 - purchase / vendorPrice) * 100 : 0);
}

void _TTableInJournalLine::ProfitRatios() {
  InJournalLineObject& o = *fObj;
  const double cost = o.CostPrice->AsFloat();
  // The ratio is the markup on cost in percent: price 125 on cost 100 gives 25. A cost of zero
  // gives 0 instead of dividing by it.
  auto ratio = [&](TzvField* price) { return cost != 0 ? RoundNumber((price->AsFloat() - cost) / cost * 100, 6) : 0.0; };
  o.ProfitRatio1->SetAsFloat(ratio(o.Price1));
  // The second and third ratios are refreshed just when their prices are visible; hidden ones keep
  // the value they have.
  if (fPrice2Visible) o.ProfitRatio2->SetAsFloat(ratio(o.Price2));
  if (fPrice3Visible) o.ProfitRatio3->SetAsFloat(ratio(o.Price3));
}

void _TTableInJournalLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  // While the head is updating its lines, the line's own rules below are skipped and only the base
  // validation has run.
  if (MasterUpdating() || (MasterTable() != nullptr && MasterTable()->UpdatingDetail())) return;
  InJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* last = nullptr;
  // Remembers the field of the latest error and reports it. When errors are gathered the call
  // returns, so later checks must cope with values that have already failed.
  auto fail = [&](TzvField* field, const std::string& text, int number) {
    last = field;
    ThrowOrAddValidateMessage(zvFormatString(text, {}, number), field, messages);
  };

  const std::string variationText = VariationValidateMessage(warningMessage, false, false, false);
  if (!variationText.empty()) {
    last = o.Qantity;
    ThrowOrAddValidateMessage(variationText, o.Qantity, messages);
  }

  const int32_t kind = HeadKind();
  // The period comes from the head and the date from the line, so a line can fall outside its
  // head's period.
  const std::string period = GetMasterTable()->Obj().AccountPeriod->AsString();
  const uint32_t date = o.JournalDate->AsDate();
  if (date == 0) fail(o.JournalDate, "Dagsetningu má ekki vanta", 3000865);
  if (!DateWihinAccountPeriod(db, period, date)) fail(o.JournalDate, "Dagsetning er utan bókhaldstímabils", 3000866);
  if (!AccountPeriodExists(db, period, false))
    fail(o.JournalDate, "Innslegið bókhaldstímabil er ekki til", 3000867);
  if (AccountPeriodClosed(db, date)) fail(o.JournalDate, "Bókhaldstímabil er lokað", 3000868);
  if (MonthClosedInAccountPeriod(db, period, date))
    fail(o.JournalDate, "Mánuður er lokaður samkvæmt bókhaldstímabili", 3000869);

  InItemObject& item = Initemsobj();
  const std::string itemCode = o.ItemCode->AsString();
  const std::string batch = o.BatchNumber->AsString();
  // The item card is empty for an unknown code as well as for a missing one, so both end here and
  // the remaining item checks are skipped.
  if (item.ItemCode->AsString().empty()) {
    fail(o.ItemCode, "Vörunúmer má ekki vanta", 3000812);
  } else {
    // The item's values, read before the lookups below move the shared tables.
    const bool inactive = item.Inactive->AsBoolean();
    const int32_t itemClass = item.ItemClass->AsInteger();
    const bool useBatch = item.UseBatchStock->AsBoolean();
    const std::string purchaseTax = item.PurchaseTaxCode->AsString();
    if (inactive) fail(o.ItemCode, "Vörunúmer er óvirkt", 3000814);
    // Counts are exempt from the item class rule; the other journal kinds must pass it.
    if (kind != _cbInventoryCount && !LegalInputJournalItem(db, itemCode, itemClass))
      fail(o.ItemCode, "Tegund vöru er ekki lagervara eða framleiðsluvara", 3000969);
    TzvTable& batches = db.SharedTable(IDTABLEINBATCHNUMBERS);
    if (kind == _cbInventoryCount) {
      if (itemClass == _cbBOMItem && InBomType(db, itemCode) == _cbInBOMHeadProduceOnHandItem &&
          !Zero(o.CountedPackages->AsFloat()))
        fail(o.ItemCode, "Einungis má telja uppskrift af tegundinni framleitt við sölu niður á 0", 3047563);
      // For a count the batch check can be switched off by a company setting; the branch for other
      // kinds does not read that setting.
      if (InUseBatch(db) && useBatch && db.GetGeCtrlNumber(setting::kInBatchWhenCountingSkipBatch) == 0) {
        // The find leaves the shared batch table on the batch found, and the Closed flag is read
        // from that row.
        if (INBatchNumberExists(db, itemCode, batch)) {
          if (batches.FieldByNameZv("Closed")->AsBoolean()) fail(o.BatchNumber, "Lota er lokuð", 3011892);
        } else {
          fail(o.BatchNumber, "Lota finnst ekki", 3011891);
        }
      }
    } else if (useBatch && InUseBatch(db) && !fBatchOnlyInPurchase) {
      if (INBatchNumberExists(db, itemCode, batch)) {
        if (batches.FieldByNameZv("Closed")->AsBoolean()) fail(o.BatchNumber, "Lota er lokuð", 3011892);
        // Expiry is tested just for lines whose transaction type is not defined. A batch expiring
        // on the journal date itself still passes.
        if (o.TypeOfInTransaction->AsInteger() == _cbTOfInTtransNotDefined &&
            batches.FieldByNameZv("ExpiryDate")->AsDate() < date)
          fail(o.BatchNumber, "Lota er komin fram yfir fyrningardag", 3011893);
      } else {
        fail(o.BatchNumber, "Lota finnst ekki", 3011891);
      }
    }
    if (!Blank(purchaseTax) && !GeTaxCodeExists(db, purchaseTax))
      fail(o.ItemCode, "Innkaupa VSK flokkur er ekki til", 3000815);
  }

  const std::string warehouse = o.Warehouse->AsString();
  if (Blank(warehouse)) fail(o.Warehouse, "Birgðageymslu má ekki vanta", 3000817);
  if (!WarehouseExists(db, warehouse, false)) fail(o.Warehouse, "Birgðageymsla er ekki til", 3000818);
  if (!ItemCodeInWarehouseExists(db, itemCode, warehouse, false))
    fail(o.ItemCode, "Vörunúmer er ekki til í birgðageymslu", 3000837);

  if (kind == _cbTransfer) {
    const bool hasVariation = !Blank(item.Variation->AsString());
    const bool negativeAllowed = item.NegativeInventory->AsBoolean();
    const std::string toWarehouse = o.ToWarehouse->AsString();
    if (Blank(toWarehouse)) fail(o.ToWarehouse, "Birgðageymslu sem millifæra á til má ekki vanta", 3000998);
    if (!WarehouseExists(db, toWarehouse, false))
      fail(o.ToWarehouse, "Birgðageymslu sem millifæra á til er ekki til í skrá", 3000999);
    if (!ItemCodeInWarehouseExists(db, itemCode, toWarehouse, false))
      fail(o.ToWarehouse, "Vörunúmer er ekki til í birgðageymslu", 3000837);
    // StringMin gives 0 for equal codes. An item with variations may have the same warehouse on
    // both sides.
    if (StringMin(toWarehouse, warehouse) == 0 && !hasVariation)
      fail(o.ToWarehouse, "Birgðageymsla frá og til sú sama", 3001000);
    const double input = fInputQuantity != nullptr ? fInputQuantity->AsFloat()
                                                   : (fQuantityLink != nullptr ? fQuantityLink->AsFloat() : 0);
    // An item without variations needs a positive quantity. One with variations may have zero
    // here, but a negative beyond the tolerance is refused for both.
    if ((Zero(input) && !hasVariation) || input < -kTolerance)
      fail(fInputQuantity != nullptr ? fInputQuantity : o.Qantity, "Mínus magn ekki leyfilegt í millifærslu", 3001001);
    // Compares in base units with the stock of the sending warehouse: 10 against 8 is short by 2
    // and caught, while a shortage within the tolerance passes.
    if (o.Qantity->AsFloat() - GetInventOnHand(db, itemCode, warehouse) > kTolerance) {
      const char* text = "Ekki til nægt magn í birgðageymslu frá til millifærslu";
      // A shortage is an error when the item forbids negative stock. Otherwise it is at most a
      // warning, given when the setting does not suppress it and the caller passed a list.
      if (!negativeAllowed)
        fail(o.ItemCode, text, 3029726);
      else if (db.GetGeCtrlNumber(setting::kInSkipWarningOnNegativeItem) == 0 && warningMessage != nullptr)
        warningMessage->push_back(zvFormatString(text, {}, 3029726));
    }
  }

  const std::string vendor = o.Vendor->AsString();
  if (!Blank(vendor)) {
    // The vendor must be found first, because the Blocked flag is read from the shared vendor
    // record that the lookup leaves in place.
    if (!VendorExists(db, vendor, false))
      fail(o.Vendor, "Birgi/lánardrottinn er ekki til", 3000819);
    else if (db.SharedTable(IDTABLEAPVENDORS).FieldByNameZv("Blocked")->AsBoolean())
      fail(o.Vendor, "Lánardrottinn er lokaður og því má ekki bóka á hann", 3001008);
  }
  // Dimensions are optional: a blank one passes, and a filled one must exist.
  if (!Blank(o.Dim1->AsString()) && !Dim1Exists(db, o.Dim1->AsString(), false))
    fail(o.Dim1, "Deild er ekki til.", 3006441);
  if (!Blank(o.Dim2->AsString()) && !Dim2Exists(db, o.Dim2->AsString(), false))
    fail(o.Dim2, "Verkefni er ekki til.", 3006442);
  if (!Blank(o.Dim3->AsString()) && !Dim3Exists(db, o.Dim3->AsString(), false))
    fail(o.Dim3, "Viðfangsefni er ekki til.", 3006443);
  // Gathered messages are handed over together at the end, with the field of the last error.
  ThrowValidateMessageIfNeeded(messages, last);
}

}  // namespace zv
