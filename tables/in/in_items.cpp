/*
 * Shapes the item card for the company and user at hand and answers for its prices. DoCreateFields
 * builds the fields, then ties them to their lookup tables, hides what settings, country and user
 * rights rule out, and sets labels and decimals. New records get their defaults in DoOnNewRecord.
 * The currency price methods depend on HasCurrencyPrice having placed the shared price table on
 * the right row. HoldItemRows locks a set of items in a fixed order for the rest of a transaction.
 */
#include "tables/in/in_items.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "tables/base/field_views.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_tax.h"
#include "tables/gl/gl_vat_rates.h"
#include "tables/in/currency_prices.h"
#include "tables/system/user_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

ZV_TABLE_CLASS(_TTableINItems, kTzvTableClass);

namespace {

// Company settings the card's field set follows.

// View ids of the tables the card's codes point at.

constexpr std::array<uint8_t, 3> kPriceIndexes{1, 2, 3};


// Pairs a code field with the table it is looked up in. Fields whose target depends on a setting
// or needs a group kind are not here; SetLookupTargets adds them after this list.
constexpr TzvFieldView kINItemsLookupTargets[] = {
    {"Group", IDTABLEINGROUPS},
    {"SalesTaxCode", IDTABLEGETAXCODES},
    {"PurchaseTaxCode", IDTABLEGETAXCODES},
    {"SalesLedgerCode", IDTABLEINSALESLEDGERCODES},
    {"PurchaseLedgerCode", IDTABLEINPURCHASELEDGERCODES},
    {"Dim1", IDTABLEGEDIMENSION1},
    {"Dim2", IDTABLEGEDIMENSION2},
    {"Dim3", IDTABLEGEDIMENSION3},
    {"SubstituteItemCode", IDTABLEINITEMS},
    {"AttachmentItemCode", IDTABLEINITEMS},
    {"ExtraFeeItemCode", IDTABLEINITEMS},
    {"UnitCode", IDTABLEINUNITS},
    {"PackageCode", IDTABLEINUNITS},
    {"ImportCode", IDTABLECUSTCODES},
    {"OriginCountry", IDTABLECOUNTRY},
    {"CurrencyCode", IDTABLECURRENCYHEADS},
    {"DiscountGroupId", IDTABLEINDISCGROUPS},
    {"PrimarySupplier", IDTABLEAPVENDORS},
    {"Variation", IDTABLEINVARIATIONGROUP},
    {"PriceRoundingRule1", IDTABLEGEROUNDINGRULES},
    {"PriceRoundingRule2", IDTABLEGEROUNDINGRULES},
    {"PriceRoundingRule3", IDTABLEGEROUNDINGRULES},
    {"JobLedgerCode", IDTABLEINJOBACCOUNTINGLEDGERCODES},
};

// The unit fields that, with unit-code links in use, offer only the item's own units.
constexpr const char* kItemUnitFields[] = {"EdiBackorderUnitCode", "PurchaseUnitCode", "SaleUnitCode",
                                           "InputPriceUnitCode", "zvPosUnitCode"};

// Group kinds of the general groups the web condition and the UN group come from.

}  // namespace

_TTableINItems::_TTableINItems(TzvDatabase* database) : TzvRecordTable(database, kInItemsLayout) {
  UseDefaultRec = true;
}

// The index runs from 1 to 3 and is checked first, because the array access has no bounds check of
// its own. Index 2 reads prices[1].
TzvField& _TTableINItems::GetUnitPrice(int32_t index) {
  CheckRange(index, *Obj().UnitPrice1, kPriceIndexes);
  TzvField* prices[] = {Obj().UnitPrice1, Obj().UnitPrice2, Obj().UnitPrice3};
  return *prices[index - 1];
}

TzvField& _TTableINItems::GetUnitPriceWithTax(int32_t index) {
  CheckRange(index, *Obj().UnitPrice1WithTax, kPriceIndexes);
  TzvField* prices[] = {Obj().UnitPrice1WithTax, Obj().UnitPrice2WithTax, Obj().UnitPrice3WithTax};
  return *prices[index - 1];
}

// Adds VAT to the card's own unit price; the currency decides only the number of decimals, and no
// exchange rate is applied. A price of 100 at 24 percent gives 24 + 100 = 124.
double _TTableINItems::GetCalcPriceWithTax(const std::string& currency, int32_t index) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const double price = GetUnitPrice(index).AsFloat();
  const double vat = GetVatPercent(db, Obj().SalesTaxCode->AsString(), 0);
  return RoundNumber(vat / 100 * price + price, static_cast<int16_t>(CurrencyDecimals(db, currency)));
}

double _TTableINItems::GetCurrencyUnitPrice(const std::string& currency, int32_t index) {
  // Checked before the search, so a wrong index is met even when the item has no price in the
  // currency.
  CheckRange(index, *Obj().UnitPrice1, kPriceIndexes);
  // On success the shared price table stands on the row read below. The 0 for a missing row looks
  // the same as a stored price of 0; callers that must tell them apart ask HasCurrencyPrice.
  if (!HasCurrencyPrice(currency)) return 0;
  const char* prices[] = {"Price1", "Price2", "Price3"};
  return GetDefaultDatabase(*this).SharedTable(&k_TTableInCurrencyPriceClass).FieldByNameZv(prices[index - 1])->AsFloat();
}

double _TTableINItems::GetCurrencyUnitPriceWithTax(const std::string& currency, int32_t index) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // A missing currency price comes back as 0 and stays 0 with VAT. A price of 10 at 24 percent
  // gives 10 + 2.4 = 12.4 before rounding to the currency's decimals.
  const double price = GetCurrencyUnitPrice(currency, index);
  const double vat = GetVatPercent(db, Obj().SalesTaxCode->AsString(), 0);
  return RoundNumber(price + price * (vat / 100), static_cast<int16_t>(CurrencyDecimals(db, currency)));
}

// More than a test: when it answers true, the shared price table is left on the row of this item
// and currency. The item is the one this table stands on now, known by its record id.
bool _TTableINItems::HasCurrencyPrice(const std::string& currency) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!CurrencyVisible(db)) return false;
  TzvTable& prices = db.SharedTable(&k_TTableInCurrencyPriceClass);
  prices.SetIndexNumber(_TTableInCurrencyPrice::kByInItemRecordIdCurrencyCode);
  return prices.Findkey({Variant(Obj().RecordId->AsInteger()), Variant(currency)});
}

void _TTableINItems::DoCreateFields() {
  // The base call must come first, since it creates the fields that the steps below change.
  TzvRecordTable::DoCreateFields();
  const bool unitCodeLinks = GetDefaultDatabase(*this).GetGeCtrlNumber(setting::kInItemUnitCodes) != 0;
  SetLookupTargets(unitCodeLinks);
  HideFieldsBySettings(unitCodeLinks);
  SetLabelsAndDecimals();
  // Callers that narrow the active fields still need to know which item they stand on and whether
  // it may be used.
  for (TzvField* f : {Obj().ItemCode, Obj().Inactive, Obj().ItemClass})
    f->OnActivate = [](TzvField& field) {
      // Undoes a switch-off as soon as it happens. The test keeps the handler from setting a field
      // that is already active, so it does not go round in circles.
      if (!field.Active()) field.SetActive(true);
    };
  // Switching this field on brings six other fields with it: group, package, form and strength.
  // Code that narrows the active fields therefore need not name them.
  if (TzvField* medicine = FieldByNameZv("MedicineInfoText"))
    medicine->OnActivate = [this](TzvField& field) {
      // Switching the field off does nothing more; the six fields stay as they are.
      if (!field.Active()) return;
      InItemObject& o = Obj();
      for (TzvField* f : {o.ATCGroup, o.PackageCode, o.PackageQuantity, o.MedicineForm, o.StrengthCode,
                          o.StrengthQuantity})
        if (!f->Active()) f->SetActive(true);
    };
}

void _TTableINItems::SetLabelsAndDecimals() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemObject& o = Obj();
  o.InputPriceUnitCode->SetDisplayLabel("Price unit");
  o.ZeroPriceForNegativeQuantity->SetDisplayLabel(zvFormatString("Ekkert verð fyrir neikvætt magn", {}, 3045991));
  o.zvPosBookSaleImmediately->SetDisplayLabel(zvFormatString("Bóka sölu strax og vöru bætt við", {}, 3045992));
  SetCostPriceDecimals(db, o.CostPrice, false);
  for (TzvField* f : {o.UnitPrice1, o.UnitPrice2, o.UnitPrice3, o.DirectUnitPrice, o.PropositionPrice})
    SetUnitPriceDecimals(db, f, false);
  for (TzvField* f : {o.MarginRatio1, o.MarginRatio2, o.MarginRatio3, o.ProfitRatio1, o.ProfitRatio2, o.ProfitRatio3})
    SetPercentDecimals(f);
  for (TzvField* f : {o.Margin1, o.Margin2, o.Margin3}) SetAmountDecimals(db, f, false);
  // The prices with tax pass true where the margins above pass false; a new amount field has to go
  // into the matching list.
  for (TzvField* f : {o.UnitPrice1WithTax, o.UnitPrice2WithTax, o.UnitPrice3WithTax, o.CostPriceWTax})
    SetAmountDecimals(db, f, true);
  SetPurchaseDecimals(db, o.PurchasePrice);
  SetExchangeDecimals(o.Exchange);
  SetExchangeDecimals(o.Purchasefactor);
  for (TzvField* f : {o.NetWeight, o.CustomPPWeight, o.CustomPLWeight}) SetNetWeightDecimals(db, f);
  SetNumberOfPackagesDecimals(db, o.UnitVolume);
  SetQuantityDecimals(db, o.PurchaseUnitQuantity);
  SetQuantityDecimals(db, o.DefaultSaleQuantity);
  // Figures no code of the card computes stay out of sight until a caller asks for them.
  for (const char* name : {"GroupName", "SubGroupName", "SoTotalSale", "VendorLastPurchasedFrom", "PriceWithDiscount"})
    if (TzvField* f = FieldByNameZv(name)) {
      HideField(f);
      f->SetActive(false);
    }
  // These are only made inactive, not hidden as well, unlike the figures above. The null test lets
  // the loop pass over a name the table does not have.
  for (const char* name : {"HasImage", "OldISBN", "OldISBNDesc"})
    if (TzvField* f = FieldByNameZv(name)) f->SetActive(false);
}

void _TTableINItems::DoOnNewRecord() {
  // The base call runs first, so the defaults below win over what it sets in the same fields.
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemObject& o = Obj();
  o.UnitQuantity->SetAsFloat(1);
  o.AllowDiscount->SetAsBoolean(true);
  o.DefaultSaleQuantity->SetAsFloat(1);
  o.NegativeInventory->SetAsBoolean(true);
  o.CostMethod->SetAsInteger(_cbFIFO);
  std::string taxCode;
  std::string ledgerCode;
  // The tax code and the ledger code are taken together or not at all. Without a default pair only
  // the ledger code is filled, with S001, and the tax code is not set here.
  if (DefaultTaxAndSalesLedgerCode(db, taxCode, ledgerCode)) {
    o.SalesTaxCode->SetAsString(taxCode);
    o.SalesLedgerCode->SetAsString(ledgerCode);
  } else {
    o.SalesLedgerCode->SetAsString("S001");
  }
  // Emptied so that the sales codes cannot be carried over into the purchase fields.
  taxCode.clear();
  ledgerCode.clear();
  if (DefaultTaxAndPurchaseLedgerCode(db, taxCode, ledgerCode)) {
    o.PurchaseTaxCode->SetAsString(taxCode);
    o.PurchaseLedgerCode->SetAsString(ledgerCode);
  } else {
    o.PurchaseLedgerCode->SetAsString("I001");
  }
  o.Purchasefactor->SetAsFloat(1);
  // With unit-code links a unit must be one of the item's own, and a new item starts without a
  // choice, so whatever the base call put there is removed.
  if (db.GetGeCtrlNumber(setting::kInItemUnitCodes) != 0)
    for (TzvField* f : {o.zvPosUnitCode, o.EdiBackorderUnitCode, o.InputPriceUnitCode, o.SaleUnitCode,
                        o.PurchaseUnitCode})
      f->Clear();
}

void _TTableINItems::SetLookupTargets(bool unitCodeLinks) {
  SetFieldViews(*this, kINItemsLookupTargets);
  for (const char* name : kItemUnitFields) {
    TzvField* f = FieldByNameZv(name);
    if (unitCodeLinks) {
      // The link to ItemCode ties the choice to the item on the card. Both link properties are set
      // together with the view, and the general units table in the other branch needs neither.
      f->Viewid = IDTABLEINITEMUNITCODELINK;
      f->LinkToField = Obj().ItemCode;
      f->LinkToFieldRangeIndex = 1;
    } else {
      f->Viewid = IDTABLEINUNITS;
    }
  }
  // The net-weight unit is always one of the item's own units.
  Obj().NetWeightUnitCode->Viewid = IDTABLEINITEMUNITCODELINK;
  Obj().NetWeightUnitCode->LinkToField = Obj().ItemCode;
  Obj().NetWeightUnitCode->LinkToFieldRangeIndex = 1;
  Obj().WebCondition->Viewid = IDTABLEGEGROUPS;
  // The web condition and the UN group are looked up in the same groups table; the sub-view keeps
  // the two kinds apart.
  Obj().WebCondition->SubViewid = _cbGroupWebCondition;
  Obj().WebCondition->FieldOptions = foFieldWithColorLink;
  Obj().UnGroup->Viewid = IDTABLEGEGROUPS;
  Obj().UnGroup->SubViewid = _cbGroupUnGroup;
}

// Each rule here only hides and none shows a field again, so the rules can overlap and their order
// does not change which fields end up hidden.
void _TTableINItems::HideFieldsBySettings(bool unitCodeLinks) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemObject& o = Obj();
  auto hide = [](std::initializer_list<TzvField*> fields) {
    for (TzvField* f : fields) HideField(f);
  };
  // Hidden whatever the settings are.
  hide({o.String1Field, o.String2Field, o.String3Field, o.String4Field, o.Double1Field,
        o.UseSpecialPriceCalulation});
  if (!Dim1Visible(db)) hide({o.Dim1});
  if (!Dim2Visible(db)) hide({o.Dim2});
  if (!Dim3Visible(db)) hide({o.Dim3});
  if (UserNoCostPriceInfoRights(db))
    hide({o.PurchasePrice, o.CurrencyCode, o.Exchange, o.Purchasefactor, o.CostPrice, o.MarginRatio1, o.MarginRatio2,
          o.MarginRatio3, o.Margin1, o.Margin2, o.Margin3, o.ProfitRatio1, o.ProfitRatio2, o.ProfitRatio3});
  if (db.GetGeCtrlNumber(setting::kPjUseGlBooking) != 1) hide({o.JobLedgerCode});
  if (db.GetGeCtrlNumber(setting::kInWarehouses) != 0) hide({o.ItemLocationInWarehouse});
  // Value 1 shows price 2, value 2 shows prices 2 and 3, and other values leave price 1 alone. A
  // price level's margin, profit, VAT price and rounding rule are hidden along with it.
  const int32_t prices = db.GetGeCtrlNumber(setting::kInInventoryPriceSelection);
  // Rounding rules 2 and 3 need both their price level and this setting. With value 1 and the
  // setting off, price 2 is shown but its rounding rule is not.
  const bool roundingRules23 = db.GetGeCtrlNumber(setting::kUseRoundingRule23) != 0;
  if (prices != 1 && prices != 2)
    hide({o.UnitPrice2, o.MarginRatio2, o.Margin2, o.ProfitRatio2, o.UnitPrice2WithTax, o.PriceRoundingRule2});
  else if (!roundingRules23)
    hide({o.PriceRoundingRule2});
  if (prices != 2)
    hide({o.UnitPrice3, o.MarginRatio3, o.Margin3, o.ProfitRatio3, o.UnitPrice3WithTax, o.PriceRoundingRule3});
  else if (!roundingRules23)
    hide({o.PriceRoundingRule3});
  if (db.GetGeCtrlNumber(setting::kInUseBatchInCompany) == 0) hide({o.UseBatchStock});
  const TzvSupportedCountries country = db.SystemCountry();
  if (country != _scIceland)
    hide({o.CustomPPCode, o.CustomPPWeight, o.CustomPLCode, o.CustomPLWeight, o.PrimarySupplier});
  if (country == _scUSA)
    hide({o.SalesTaxCode, o.PurchaseTaxCode, o.UnitPrice1WithTax, o.UnitPrice2WithTax, o.UnitPrice3WithTax,
          o.CostPriceWTax});
  // The two ways of handling units exclude each other: with links the quantity fields go, without
  // them the extra unit codes go.
  if (unitCodeLinks)
    hide({o.UnitQuantity, o.PurchaseUnitQuantity});
  else
    hide({o.zvPosUnitCode, o.NetWeightUnitCode, o.EdiBackorderUnitCode});
  // In this mode the publisher, author and publish date fields are given new labels for vendor
  // data, and the publisher is looked up among the vendors. Code reading these fields must know
  // the setting to tell what they hold.
  if (db.GetGeCtrlNumber(setting::kInUseIsbnAs) == 1) {
    hide({o.ISBN, o.PrimarySupplier});
    // The publisher fields hold the item's vendor: its number, name and last purchase.
    o.Publisher->SetDisplayLabel(zvFormatString("Birgi", {}, 3040828));
    o.Publisher->Viewid = IDTABLEAPVENDORS;
    o.Publisher->MaxInputLength = 12;
    o.Author->SetDisplayLabel(zvFormatString("Nafn birgis", {}, 3040829));
    o.PublishDate->SetDisplayLabel(zvFormatString("Síðustu innkaup", {}, 3040830));
  }
  // Adds the user's own limits to those of the company.
  HideClosedPrices();
}

// A salesperson may be kept from seeing some of the price levels. A user without an employee has
// no salesperson, even when a salesperson row carries no employee.
void _TTableINItems::HideClosedPrices() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string employee = Employee(db, {});
  if (employee.empty()) return;
  const std::string salesPerson = SalesPersonsNumber(db, employee);
  // The existence test also places the shared salesperson table on the row whose flags are read
  // below, so it cannot be left out.
  if (salesPerson.empty() || !SalesPersonExists(db, salesPerson, false)) return;
  TzvTable& person = db.SharedTable(IDTABLEGESALESPERSONS);
  InItemObject& o = Obj();
  // Each flag covers the price without VAT and the price with VAT, since either one would give the
  // other away.
  const std::array<std::pair<const char*, std::array<TzvField*, 2>>, 3> levels{{
      {"SPPrice1Closed", {o.UnitPrice1, o.UnitPrice1WithTax}},
      {"SPPrice2Closed", {o.UnitPrice2, o.UnitPrice2WithTax}},
      {"SPPrice3Closed", {o.UnitPrice3, o.UnitPrice3WithTax}},
  }};
  for (const auto& [closed, fields] : levels)
    if (person.FieldByNameZv(closed)->AsBoolean())
      for (TzvField* f : fields) HideField(f);
}

// Takes the list by value because it is sorted and shortened here; the caller's own list is
// unchanged.
void HoldItemRows(_TTableINItems& items, std::vector<std::string> itemCodes) {
  // Sorting gives each caller the same locking order, so two transactions that share items do not
  // each hold a row the other waits for. It also puts equal codes side by side, which std::unique
  // needs: B, A, B becomes A, B.
  std::sort(itemCodes.begin(), itemCodes.end());
  itemCodes.erase(std::unique(itemCodes.begin(), itemCodes.end()), itemCodes.end());
  for (const std::string& code : itemCodes) {
    // Lines without an item have an empty code and nothing to lock.
    if (code.empty()) continue;
    items.SetIndexNumber(_TTableINItems::kByItemCode);
    // A code the register does not hold (a sale written without a stock row) has no row to lock:
    // its code is locked instead, until the transaction ends.
    if (!FindkeyLockedUntilTransactionEnds(items, {Variant(code)})) {
      const TKeyValueHold missing(items, code);
    }
  }
}

}  // namespace zv
