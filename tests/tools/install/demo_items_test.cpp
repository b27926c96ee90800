// The items of the demo, the way a new user meets them: a barcode typed as an item number finds
// its item, a box line of 2 "ks" is 24 "stk" once unit codes are in use, the main supplier moves
// from one vendor to the other, the restricted customer buys listed items only, and the price
// edits left their log.
#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/item_lookups.h"
#include "engine/db_error.h"
#include "tables/gl/gl_vat_rates.h"
#include "tables/ge/memo_services.h"
#include "tables/in/in_items.h"
#include "tables/in/item_queries.h"
#include "tables/in/item_vendors.h"
#include "tables/in/stock_services.h"
#include "tables/in/unit_queries.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/items.h"

namespace zv {
namespace {

class DemoItems : public test::InstallationTest {
protected:
  DemoItems() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  std::string Current(int32_t tableId, const char* field) {
    return db_->SharedTable(tableId).FieldByNameZv(field)->AsString();
  }
  // Marks the item's row of the vendor main supplier (or not) through the table and its rules.
  void SetMain(const std::string& item, const std::string& vendor, bool main) {
    _TTableInItemVendor t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(item), Variant(std::string(12 - vendor.size(), ' ') + vendor)}));
    t.Edit();
    t.Obj().MainSupplier->SetAsBoolean(main);
    try {
      t.ValidatePost();
    } catch (...) {
      t.Cancel();
      throw;
    }
  }
};

TEST_F(DemoItems, ABarcodeTypedAsItemNumberFindsItsItem) {
  ASSERT_TRUE(ItemCodeExists(*db_, kDemoBoxItemBarcode, false));
  EXPECT_EQ(Current(IDTABLEINITEMS, "ItemCode"), kDemoBoxItem);
  EXPECT_EQ(ItemCodeName(*db_, kDemoBoxItemBarcode), "Skrúfur 5 mm");
  // An item numbered by its own EAN-13 is found by number.
  ASSERT_TRUE(ItemCodeExists(*db_, kDemoEanItem, false));
  EXPECT_EQ(Current(IDTABLEINITEMS, "ItemCode"), kDemoEanItem);
  EXPECT_EQ(NewestBarcode(*db_, kDemoEanItem), kDemoEanItem);
}

TEST_F(DemoItems, ABoxLineCountsInPiecesOnceUnitCodesAreInUse) {
  db_->SetGeCtrlNumber(25738, 0);
  EXPECT_EQ(GetInItemUnitCodeQuantity(*db_, kDemoBoxItem, "ks", 2), 2);
  db_->SetGeCtrlNumber(25738, 1);
  EXPECT_EQ(GetInItemUnitCodeQuantity(*db_, kDemoBoxItem, "ks", 2), 24);
  EXPECT_EQ(UnitNumberOfPackages(*db_, kDemoBoxItem, "pal", 960), 2);
  EXPECT_TRUE(InItemUnitCodeLinkExists(*db_, kDemoBoxItem, "stk", true));
  EXPECT_FALSE(InItemUnitCodeLinkExists(*db_, "1003", "ks", true));
}

TEST_F(DemoItems, TheMainSupplierMovesToTheSecondVendor) {
  const std::string first = std::string(8, ' ') + kDemoVendor1;
  const std::string second = std::string(8, ' ') + kDemoVendor2;
  EXPECT_EQ(ItemCodeMainSupplier(*db_, kDemoBoxItem, true), first);
  // Two main suppliers are refused; the second becomes main once the first is cleared.
  EXPECT_THROW(SetMain(kDemoBoxItem, kDemoVendor2, true), EzvDatabaseError);
  EXPECT_EQ(ItemCodeMainSupplier(*db_, kDemoBoxItem, true), first);
  SetMain(kDemoBoxItem, kDemoVendor1, false);
  SetMain(kDemoBoxItem, kDemoVendor2, true);
  EXPECT_EQ(ItemCodeMainSupplier(*db_, kDemoBoxItem, true), second);
  ASSERT_TRUE(ItemCodeVendorExistsEx(*db_, kDemoBoxItem, "", false));
  EXPECT_EQ(Current(IDTABLEINITEMVENDOR, "Vendor"), second);
}

TEST_F(DemoItems, TheRestrictedCustomerBuysListedItemsOnly) {
  struct Case {
    const char* Item;
    bool MayBuy;
  };
  const Case cases[] = {{"1001", true}, {"2002", true}, {"1003", false}, {"3001", false}};
  for (const Case& c : cases)
    EXPECT_EQ(INARCustomerItemsValidItem(*db_, kDemoRestrictedCustomer, c.Item), c.MayBuy) << c.Item;
  EXPECT_TRUE(INARCustomerItemsValidItem(*db_, kDemoPayer, "1003"));
}

TEST_F(DemoItems, ThePriceEditsLeftTheirLog) {
  TzvTable& log = db_->SharedTable(IDTABLEINPRTRAN);
  log.SetIndexNumber(1);
  log.SetRange({Variant(kDemoPriceLogItem)});
  std::vector<double> prices;
  for (log.First(); !log.Eof(); log.Next()) prices.push_back(log.FieldByNameZv("Price")->AsFloat());
  log.CancelRange();
  // Two edits of price 1 (25 to 27, then 29); a second edit in the same millisecond is dropped.
  ASSERT_FALSE(prices.empty());
  EXPECT_EQ(prices.front(), 25);
  EXPECT_LE(prices.size(), 2u);
  EXPECT_TRUE(ItemCurrencyPriceExists(*db_, [&] {
    EXPECT_TRUE(ItemExists(*db_, kDemoEuroItem, false));
    return db_->SharedTable(IDTABLEINITEMS).FieldByNameZv("RecordId")->AsInteger();
  }(), "EUR", false));
}

// A user's whole round on the card: a new item priced from its cost, numbered by an EAN-13, its
// price edited, a stock item refused without a purchase posting group, the unused item deleted.
TEST_F(DemoItems, AnItemFromItsCreationToItsDelete) {
  const std::string code = "5690527111119";
  _TTableINItems card(db_.get());
  card.Open();
  card.SetIndexNumber(1);
  card.Insert();
  InItemObject& o = card.Obj();
  o.ItemCode->SetAsString(code);
  o.Description->SetAsString("Hamar");
  o.UnitCode->SetAsString("stk");
  o.SalesTaxCode->SetAsString("S24");
  o.SalesLedgerCode->SetAsString("S001");
  o.PurchaseLedgerCode->SetAsString("I001");
  o.CostPrice->SetAsFloat(1000);
  o.MarginRatio1->SetAsFloat(50);
  EXPECT_NEAR(o.UnitPrice1->AsFloat(), 2000, 1e-6);
  EXPECT_NEAR(o.Margin1->AsFloat(), 1000, 1e-6);
  const double vat = GetVatPercent(*db_, o.SalesTaxCode->AsString(), 0);
  EXPECT_NEAR(o.UnitPrice1WithTax->AsFloat(), 2000 * (1 + vat / 100), 0.5);
  card.FieldByNameZv("Memo")->SetAsString("Sýnishorn");
  card.Post();
  EXPECT_TRUE(BarCodeExists(*db_, code, code, false));
  EXPECT_TRUE(ItemExistsInWarehouse(*db_, code, GetDefaultWareHouse(*db_)));
  const int32_t id = o.RecordId->AsInteger();

  ASSERT_TRUE(card.Findkey({Variant(code)}));
  card.Edit();
  o.UnitPrice1->SetAsFloat(2500);
  card.Post();
  TzvTable& log = db_->SharedTable(IDTABLEINPRTRAN);
  log.SetIndexNumber(1);
  log.SetRange({Variant(code)});
  log.First();
  ASSERT_FALSE(log.Eof());
  EXPECT_EQ(log.FieldByNameZv("Price")->AsFloat(), 2000);
  log.CancelRange();

  card.Edit();
  o.ItemClass->SetAsInteger(0);
  o.PurchaseTaxCode->SetAsString("");
  o.PurchaseLedgerCode->SetAsString("");
  try {
    card.ValidatePost();
    ADD_FAILURE() << "a stock item without a purchase posting group was stored";
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(e.Message.find("Þegar tegund vöru er lagervara verður að tilgreina bókunarflokk innkaupa."),
              std::string::npos)
        << e.Message;
  }
  card.Cancel();

  ASSERT_TRUE(card.Findkey({Variant(code)}));
  std::string refusal;
  ASSERT_TRUE(card.CanDelete(refusal)) << refusal;
  card.Delete();
  EXPECT_FALSE(ItemExists(*db_, code, false));
  EXPECT_FALSE(BarCodeExists(*db_, code, false));
  log.SetRange({Variant(code)});
  log.First();
  EXPECT_TRUE(log.Eof());
  log.CancelRange();
  EXPECT_FALSE(HasGeMemo(*db_, IDTABLEINITEMS, id, 100, 0));
  TzvTable& rows = db_->SharedTable(IDTABLEINITEMWAREHOUSE);
  rows.SetIndexNumber(1);
  rows.SetRange({Variant(code)});
  rows.First();
  EXPECT_TRUE(rows.Eof());
  rows.CancelRange();
}

}  // namespace
}  // namespace zv
