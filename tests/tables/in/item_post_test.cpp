// The item card's post and delete: the rows they write or remove beside the item, all in the
// item's own transaction.
#include <gtest/gtest.h>

#include <string>

#include "engine/db_error.h"
#include "lookups/item_lookups.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/currency_prices.h"
#include "tables/in/in_items.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_queries.h"
#include "tables/in/item_vendors.h"
#include "tables/in/price_log.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

constexpr const char* kEan = "5690527000017";  // a valid EAN-13

class ItemPost : public ItemTest {
protected:
  int Rows(TzvTable&& t, int index, const std::string& itemCode) {
    t.Open();
    t.SetIndexNumber(index);
    t.SetRange({Variant(itemCode)});
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    t.CancelRange();
    return n;
  }
  int Barcodes(const std::string& item) { return Rows(_TTableInBarCode(db_.get()), 1, item); }
};

TEST_F(ItemPost, AnEanItemNumberBecomesItsBarcodeOnInsertOnly) {
  AddItem(kEan);
  EXPECT_EQ(Barcodes(kEan), 1);
  EXPECT_TRUE(BarCodeExists(*db_, kEan, kEan, false));
  AddItem("1234");  // not a barcode
  EXPECT_EQ(Barcodes("1234"), 0);
  db_->SetGeCtrlNumber(16896, 1);
  AddItem("5690527000024");
  EXPECT_EQ(Barcodes("5690527000024"), 0);
}

TEST_F(ItemPost, ThePostStoresTheLocalCurrencyAndTheCostPriceWithVat) {
  AddItem("A1", "Vara", [](InItemObject& o) { o.CostPrice->SetAsFloat(100); });
  _TTableINItems t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("A1")}));
  EXPECT_EQ(t.Obj().CurrencyCode->AsString(), LocalCurrency(*db_));
  EXPECT_EQ(t.Obj().Exchange->AsFloat(), 1.0);
  EXPECT_EQ(t.Obj().CostPriceWTax->AsFloat(), ItemUnitPriceWithTax(*db_, 100, t.Obj().SalesTaxCode->AsString(), 0));
}

// The record write fails after the barcode row was written: the barcode goes with it.
TEST_F(ItemPost, AFailingPostLeavesNoSatelliteRow) {
  db_->SetGeCtrlNumber(16896, 1);
  AddItem(kEan);  // the number taken, without a barcode
  db_->SetGeCtrlNumber(16896, 0);
  _TTableINItems t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().ItemCode->SetAsString(kEan);
  EXPECT_ANY_THROW(t.Post());
  t.Cancel();
  EXPECT_EQ(Barcodes(kEan), 0);
}

TEST_F(ItemPost, DeleteTakesTheItemsRowsAndNothingElse) {
  AddItem(kEan);
  AddItem("B2");
  AddVendor("V1", "Birgir");
  _TTableINItems t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  int32_t id = 0;
  for (const char* item : {kEan, "B2"}) {
    ASSERT_TRUE(t.Findkey({Variant(item)}));
    id = t.Obj().RecordId->AsInteger();
    _TTableInCurrencyPrice prices(db_.get());
    prices.Open();
    prices.Insert();
    prices.Obj().InItemRecordId->SetAsInteger(id);
    prices.Obj().CurrencyCode->SetAsString("EUR");
    prices.Obj().Price1->SetAsFloat(5);
    prices.Post();
    _TTableInItemVendor vendors(db_.get());
    vendors.Open();
    vendors.Insert();
    vendors.Obj().ItemCode->SetAsString(item);
    vendors.Obj().Vendor->SetAsString("V1");
    vendors.Post();
    InsertUpdateGeMemo(*db_, IDTABLEINITEMS, id, 100, 0, "Athugasemd", 1);
    t.Edit();
    t.Obj().UnitPrice1->SetAsFloat(50);
    t.Post();  // a price-log row
  }
  ASSERT_TRUE(t.Findkey({Variant(kEan)}));
  const int32_t eanId = t.Obj().RecordId->AsInteger();
  t.Delete();
  EXPECT_FALSE(t.Findkey({Variant(kEan)}));
  auto counts = [&](const std::string& item) {
    return std::vector<int>{Rows(_TTableInBarCode(db_.get()), 1, item), Rows(_TTableInItemVendor(db_.get()), 1, item),
                            Rows(_TTableInPriceTran(db_.get()), 1, item)};
  };
  EXPECT_EQ(counts(kEan), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(counts("B2"), (std::vector<int>{0, 1, 1}));
  _TTableInCurrencyPrice prices(db_.get());
  prices.Open();
  prices.SetIndexNumber(1);
  EXPECT_FALSE(prices.Findkey({Variant(eanId), Variant("EUR")}));
  EXPECT_TRUE(prices.Findkey({Variant(id), Variant("EUR")}));
  EXPECT_FALSE(HasGeMemo(*db_, IDTABLEINITEMS, eanId, 100, 0));
  EXPECT_TRUE(HasGeMemo(*db_, IDTABLEINITEMS, id, 100, 0));
}

}  // namespace
}  // namespace zv::testing
