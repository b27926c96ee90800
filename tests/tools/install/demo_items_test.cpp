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
#include "tables/in/item_queries.h"
#include "tables/in/item_vendors.h"
#include "tables/in/unit_queries.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo_items.h"

namespace zv {
namespace {

class DemoItems : public test::InstallationTest {
protected:
  DemoItems() : InstallationTest(test::InstallationShape{test::CompanyVH(), true, 1, {}}) {}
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

}  // namespace
}  // namespace zv
