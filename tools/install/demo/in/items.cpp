// Writes through the tables, so that the item, barcode and vendor rules and the price log agree.
#include "tools/install/demo/in/items.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_customer.h"
#include "tables/in/bom_head.h"
#include "tables/in/currency_prices.h"
#include "tables/in/in_items.h"
#include "tables/in/in_posting_tables.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_groups.h"
#include "tables/in/item_vendors.h"
#include "tables/in/payer_shares.h"
#include "tables/in/unit_tables.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Inserts one record, with fill setting its fields before Post. It looks nothing up, so callers
// test for existing records where these may occur. Barcodes and item vendors are written without
// it because they go through ValidatePost.
template <class T, class Fill>
void Write(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
}

// SalesCode also decides the purchase code and the VAT code of the item, see FillItems.
struct DemoItem {
  const char* Code;
  const char* Description;
  int32_t Class;  // 0 stock item, 1 service, 4 bill of materials
  const char* Group;
  double Price;   // price 1 without VAT
  const char* SalesCode;
};

// Class steers later steps: only class 0 gets vendors, and class 4 gets the bill-of-material flag.
// The two class 4 codes are repeated in the bills list of FillItems.
constexpr DemoItem kItems[] = {
    {"1001", "Skrúfur 5 mm", 0, "JÁRN", 40, "S001"},
    {"1002", "Rær 5 mm", 0, "JÁRN", 25, "S001"},
    {"1003", "Borvél", 0, "JÁRN", 18900, "S001"},
    {"1004", "Hamar", 0, "JÁRN", 3490, "S001"},
    {"1005", "Málband 5 m", 0, "JÁRN", 1290, "S001"},
    {"1006", "Sög", 0, "JÁRN", 4590, "S001"},
    {"1007", "Skrúfjárnasett", 0, "JÁRN", 2990, "S001"},
    {"1008", "Vinnuhanskar", 0, "JÁRN", 890, "S001"},
    {"2001", "Uppþvottalögur", 0, "RÆST", 490, "S001"},
    {"2002", "Gólfsápa", 0, "RÆST", 790, "S001"},
    {"2003", "Svampar, 10 stk", 0, "RÆST", 390, "S001"},
    {"2004", "Ruslapokar", 0, "RÆST", 690, "S001"},
    {"3001", "Kaffibaunir 1 kg", 0, "MATV", 2890, "S002"},
    {"3002", "Súkkulaði", 0, "MATV", 350, "S002"},
    {"5690000000060", "Sódavatn 0,5 l", 0, "MATV", 190, "S002"},
    {"9001", "Uppsetning", 1, "", 9900, "S001"},
    {"9002", "Ráðgjöf, klst.", 1, "", 14900, "S001"},
    {"9003", "Heimsending", 1, "", 1900, "S001"},
    {"4001", "Verkfærataska", 4, "JÁRN", 24900, "S001"},
    {"4002", "Kaffipakki", 4, "MATV", 3990, "S002"},
};

// Units, item groups and the discount group are added only where missing, so records from an
// earlier step keep their own descriptions.
void ItemsFillRegisters(TzvDefaultDatabase& db) {
  const std::pair<const char*, const char*> units[] = {{"stk", "Stykki"}, {"ks", "Kassi"}, {"pal", "Bretti"}};
  for (const auto& [code, description] : units)
    if (!InUnitCodeExists(db, code, false))
      Write<_TTableInUnits>(db, [&](InUnitsObject& o) {
        o.Code->SetAsString(code);
        o.Description->SetAsString(description);
      });
  const std::pair<const char*, const char*> groups[] = {
      {"JÁRN", "Járnvörur"}, {"RÆST", "Ræstivörur"}, {"MATV", "Matvara"}};
  for (const auto& [id, description] : groups)
    if (!ItemGroupExists(db, id, false))
      Write<_TTableInGroup>(db, [&](InGroupObject& o) {
        o.GroupId->SetAsString(id);
        o.Description->SetAsString(description);
      });
  if (!DiscountGroupExists(db, "A1", false))
    Write<_TTableInDiscGroups>(db, [](InDiscountGroupObject& o) {
      o.GroupId->SetAsString("A1");
      o.Description->SetAsString("Magnafsláttur");
    });
}

// Sales on 1000 (24%) and 1100 (11%), exempt sales on 7130; purchases on 2000 and 4100.
void FillPostingGroups(TzvDefaultDatabase& db) {
  // The codes S001, S002, I001 and I002 are the ones FillItems puts on the items, so the two
  // methods must change together. These rows are inserted without a lookup.
  const std::pair<const char*, const char*> sales[] = {{"S001", "1000"}, {"S002", "1100"}};
  for (const auto& [code, account] : sales)
    Write<_TTableInSalesLedgerCodes>(db, [&](InSalesLedgerCodesObject& o) {
      o.SalesLedgerCode->SetAsString(code);
      o.Description->SetAsString(std::string("Sala ") + code);
      o.CustomerLedgerCode->SetAsString("0001");
      o.SalesAccountVSK->SetAsString(account);
      o.SalesAccountNoVSK->SetAsString("7130");
    });
  const std::pair<const char*, const char*> purchases[] = {{"I001", "2000"}, {"I002", "4100"}};
  for (const auto& [code, account] : purchases)
    Write<_TTableINPurchaseLedgerCodes>(db, [&](INPurchaseLedgerCodesObject& o) {
      o.PurchaseLedgerCode->SetAsString(code);
      o.Description->SetAsString(std::string("Innkaup ") + code);
      o.VendorLedgerCode->SetAsString("0001");
      o.PurchaseAccountVSK->SetAsString(account);
    });
}

// Existing items are skipped and take no draw, so whether an item was there already also affects
// which draws the later ones get.
void FillItems(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  for (const DemoItem& item : kItems) {
    if (ItemExists(db, item.Code, false)) continue;
    Write<_TTableINItems>(db, [&](InItemObject& o) {
      o.ItemCode->SetAsString(item.Code);
      o.Description->SetAsString(item.Description);
      o.ItemClass->SetAsInteger(item.Class);
      o.Group->SetAsString(item.Group);
      o.UnitCode->SetAsString("stk");
      o.SalesLedgerCode->SetAsString(item.SalesCode);
      // The std::string makes this a comparison of text; two const char pointers would be compared
      // by address. S001 leads to I001 and S24, anything else to I002 and S11.
      o.PurchaseLedgerCode->SetAsString(item.SalesCode == std::string("S001") ? "I001" : "I002");
      o.SalesTaxCode->SetAsString(item.SalesCode == std::string("S001") ? "S24" : "S11");
      o.UnitPrice1->SetAsFloat(item.Price);
      // Cost is half the price plus the drawn percentage: a draw of 10 on 3490 gives 3490 * 0.6 =
      // 2094. Dividing by 100.0 matters, as a whole-number division would drop the fraction.
      o.CostPrice->SetAsFloat(item.Price * (0.5 + context.Draw(20) / 100.0));
      if (item.Class == 4) o.BillOfMaterial->SetAsBoolean(true);
    });
  }
  // The bills of materials of the two kits: produced ahead and produced at sale.
  const std::pair<const char*, int32_t> boms[] = {{"4001", 0}, {"4002", 1}};
  // Only the heads are written, numbered U-4001 and U-4002, without component lines. They follow
  // the items they name.
  for (const auto& [item, type] : boms)
    Write<_TTableInBOMHead>(db, [&](InBOMHeadObject& o) {
      o.Number->SetAsString(std::string("U-") + item);
      o.ItemCode->SetAsString(item);
      o.BOMType->SetAsInteger(type);
      o.AmountProduced->SetAsFloat(1);
    });
}

// Quantities count the item's base unit: a pallet of 1001 holds 480 pieces, which is 40 boxes of
// 12.
void FillUnitsAndBarcodes(TzvDefaultDatabase& db) {
  const struct {
    const char* Item;
    const char* Unit;
    double Quantity;
  } links[] = {{"1001", "ks", 12}, {"1001", "pal", 480}, {"1002", "ks", 12}, {"2003", "ks", 24}};
  for (const auto& l : links)
    Write<_TTableInItemUnitCodeLink>(db, [&](INItemUnitCodeObject& o) {
      o.ItemCode->SetAsString(l.Item);
      o.UnitCode->SetAsString(l.Unit);
      o.UnitQuantity->SetAsFloat(l.Quantity);
    });
  // The written-out numbers end in an EAN-13 check digit, so a changed one needs a new last digit.
  // For 569000000002 the sum is 14 + 3 * 8 = 38, and 2 more reach the next ten.
  const std::pair<const char*, const char*> barcodes[] = {{"1001", kDemoBoxItemBarcode},
                                                          {"1002", "5690000000022"},
                                                          {"1003", "5690000000039"},
                                                          {"2001", "5690000000046"}};
  // Item 5690000000060 got its number as its barcode when it was posted.
  for (const auto& [item, barCode] : barcodes) {
    _TTableInBarCode t(&db);
    t.Open();
    t.Insert();
    t.Obj().ItemCode->SetAsString(item);
    t.Obj().BarCode->SetAsString(barCode);
    t.Obj().ItemsPerUOM->SetAsFloat(1);
    t.ValidatePost();
  }
}

// Vendors come first, as the item rows name them. Each of the 15 stock items then gets a row for
// both vendors, 30 in all; services and kits get none.
void FillVendors(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const std::pair<const char*, const char*> vendors[] = {{kDemoVendor1, "Heildverslun Jóns ehf."},
                                                         {kDemoVendor2, "Innflutningur og sala hf."}};
  for (const auto& [number, name] : vendors)
    if (!VendorExists(db, number, false))
      Write<_TTableAPVendor>(db, [&](APVendorObject& o) {
        o.Number->SetAsString(number);
        o.Name->SetAsString(name);
      });
  for (const DemoItem& item : kItems) {
    if (item.Class != 0) continue;
    // Tells the first vendor from the second: 0 makes the main supplier and the J- prefix, 1 the
    // I- prefix.
    int n = 0;
    for (const char* vendor : {kDemoVendor1, kDemoVendor2}) {
      _TTableInItemVendor t(&db);
      t.Open();
      t.Insert();
      InItemVendorObject& o = t.Obj();
      o.ItemCode->SetAsString(item.Code);
      o.Vendor->SetAsString(vendor);
      o.VendorItemCode->SetAsString(std::string(n == 0 ? "J-" : "I-") + item.Code);
      o.MainSupplier->SetAsBoolean(n == 0);
      // Both vendors ask 60 % of the list's sales price, 11340 for the drill at 18900. It is taken
      // from kItems, so an item that existed with another price does not change it.
      o.VendorItemPrice->SetAsFloat(item.Price * 0.6);
      // The date is stored packed in an integer field and lies the drawn number of days back from
      // today.
      o.LastPurchaseDate->SetAsInteger(static_cast<int32_t>(DecDay(MachineDate(), static_cast<int>(context.Draw(20)))));
      t.ValidatePost();
      ++n;
    }
  }
}

// Rules for two customers of earlier steps. A missing payer skips just the payer share; a missing
// restricted customer ends the method.
void FillCustomerRules(TzvDefaultDatabase& db) {
  // The last day of next year, not of this one: a demo installed in 2025 has rules running to 31
  // December 2026.
  const uint32_t endOfYear = PackDate(DateYear(MachineDate()) + 1, 12, 31);
  if (CustomerExists(db, kDemoPayer, false))
    Write<_TTableInPayerShare>(db, [&](INPayerShareObject& o) {
      o.Customer->SetAsString(kDemoPayer);
      o.ItemPriceType->SetAsInteger(1);
      o.ItemGroup->SetAsString("RÆST");
      o.PayerSharePercent->SetAsFloat(50);
      o.ToDate->SetAsInteger(static_cast<int32_t>(endOfYear));
    });
  if (!CustomerExists(db, kDemoRestrictedCustomer, false)) return;
  _TTableARCustomer customers(&db);
  customers.Open();
  customers.SetIndexNumber(1);
  // Findkey makes the customer the current record, which Edit and Post then change; without a hit
  // nothing is edited.
  if (customers.Findkey({Variant(kDemoRestrictedCustomer)})) {
    customers.Edit();
    customers.Obj().INARCustomerItems->SetAsBoolean(true);
    customers.Post();
  }
  // Anna may buy the cleaning goods and the box of screws.
  const std::pair<const char*, const char*> rows[] = {{"", "RÆST"}, {"1001", ""}};
  // Each row names either an item or a group and leaves the other empty. The price type follows
  // from that: 1 for a group, as in the payer share above, and 0 for a single item.
  for (const auto& [item, group] : rows)
    Write<_TTableINARCustomerItems>(db, [&](INARCustomerItemsObject& o) {
      o.Customer->SetAsString(kDemoRestrictedCustomer);
      o.Item->SetAsString(item);
      o.ItemGroup->SetAsString(group);
      o.ItemPriceType->SetAsInteger(*group != '\0' ? 1 : 0);
      o.ToDate->SetAsInteger(static_cast<int32_t>(endOfYear));
    });
}

void FillPrices(TzvDefaultDatabase& db) {
  _TTableINItems items(&db);
  items.Open();
  items.SetIndexNumber(1);
  if (CurrencyExists(db, "EUR", false) && items.Findkey({Variant(kDemoEuroItem)})) {
    // The currency price refers to the item by record id, not by item code, so the id is read
    // while the item is current.
    const int32_t id = items.Obj().RecordId->AsInteger();
    Write<_TTableInCurrencyPrice>(db, [&](InCurrencyPriceObject& o) {
      o.InItemRecordId->SetAsInteger(id);
      o.CurrencyCode->SetAsString("EUR");
      o.Price1->SetAsFloat(8.5);
    });
  }
  // Two price edits of one item; each post logs the prices before it.
  for (double price : {27.0, 29.0}) {
    // The item is looked up again before each edit, so that Edit works on the right record. The
    // two prices are posted one by one because one post would leave one log entry; the item ends
    // at 29.
    if (!items.Findkey({Variant(kDemoPriceLogItem)})) return;
    items.Edit();
    items.Obj().UnitPrice1->SetAsFloat(price);
    items.Post();
  }
}

}  // namespace

// The order carries the references: registers and posting groups before the items that use their
// codes, and items before their barcodes, vendor rows and customer rules. The price edits come
// last, on items already posted.
void FillItemsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  ItemsFillRegisters(db);
  FillPostingGroups(db);
  FillItems(context);
  FillUnitsAndBarcodes(db);
  FillVendors(context);
  FillCustomerRules(db);
  FillPrices(db);
}

}  // namespace zv
