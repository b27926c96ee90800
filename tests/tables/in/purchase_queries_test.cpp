// The purchase price in a wanted currency, the vendor of the newest receipt and what was last paid
// him, the main supplier, and the price-info object that owns its resource price rows.
#include "tables/in/purchase_queries.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ge/currency_tables.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_price_info.h"
#include "tables/in/item_vendors.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

// Runs the price, vendor and supplier queries against a small set of currencies, vendors and items
// written through the real tables, so that each expected figure can be worked out from the buying
// rates 150 and 120. The fixture seeds that set, and the database tests then add item-vendor rows
// and stock transactions of their own. Within a test the order counts, because an answer depends
// on the rows and switches written before the call. The last test needs no database and checks
// ownership and bounds of the price-info object alone.
constexpr int32_t kVendorAsPublisher = 158;

class PurchaseQueries : public ItemTest {
protected:
  // The price cases expect ISK to act as the local currency, although SetUp adds no currency of
  // that code.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // The base SetUp has to run first, since the Add helpers write through db_. Vendor 502 and item
  // 1001 are left without a currency and so count as local, while item 1003 has a cost price and
  // no purchase price.
  void SetUp() override {
    ItemTest::SetUp();
    AddCurrency("EUR", 150);
    AddCurrency("USD", 120);
    AddVendor("500", "Heildsalan", "EUR");
    AddVendor("501", "Innflutningur", "USD");
    AddVendor("502", "Smiðjan");
    AddItem("1001", "Skrúfa", [](InItemObject& o) {
      o.PurchasePrice->SetAsFloat(1500);
      o.SalesTaxCode->SetAsString("S24");
    });
    AddItem("1002", "Ró", [](InItemObject& o) {
      o.PurchasePrice->SetAsFloat(12);
      o.CurrencyCode->SetAsString("USD");
    });
    AddItem("1003", "Bolti", [](InItemObject& o) { o.CostPrice->SetAsFloat(800); });
  }
  // The selling rate is set two above the buying rate so that a query picking the wrong one shows:
  // 1500 in euros is 10 at 150, but about 9.87 at 152.
  void AddCurrency(const char* code, double buy) {
    _TTableCurrencyHead h(db_.get());
    _TTableCurrencyLine l(db_.get());
    h.Open();
    l.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString(code);
    h.Obj().NumberOfDecimals->SetAsInteger(2);
    h.Post();
    // The line gets no currency code of its own, so the link to the head just posted must stand
    // before the line is inserted.
    h.ActiveDetail(&l);
    h.SetDetailRange(true);
    l.Insert();
    // The rate's date lies before 1 March 2024, the day the price test asks for.
    l.Obj().CurrencyDate->SetAsDate(PackDate(2024, 1, 1));
    l.Obj().RateSell->SetAsFloat(buy + 2);
    l.Obj().RateBuy->SetAsFloat(buy);
    l.Obj().RateCust->SetAsFloat(buy);
    l.Obj().RateAverage->SetAsFloat(buy);
    l.Post();
  }
  // Writes through the connection's shared table object, so a caller that holds the same shared
  // table finds its current row changed afterwards.
  void Add(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  }
  // Pads the vendor to twelve characters, the form the queries are asked with and are expected to
  // answer in. A lastDate of 0 stands for no purchase date.
  void VendorRow(const std::string& item, const std::string& vendor, double lastPrice, uint32_t lastDate = 0,
                 bool main = false, double lastDiscount = 0) {
    _TTableInItemVendor t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().ItemCode->SetAsString(item);
    t.Obj().Vendor->SetAsString(Rjust(vendor, 12));
    t.Obj().LastPurchasePrice->SetAsFloat(lastPrice);
    t.Obj().LastPurchaseDiscount->SetAsFloat(lastDiscount);
    t.Obj().LastPurchaseDate->SetAsDate(lastDate);
    t.Obj().MainSupplier->SetAsBoolean(main);
    t.Post();
  }
};

// The card's purchase price is in the item's currency (none: the local one); another currency
// gets it converted through the local currency at the buying rates, not multiplied by one rate.
TEST_F(PurchaseQueries, PurchasePriceInTheWantedCurrency) {
  // One vendor row has a real last price and the other has 0, to tell a price that is used from
  // one that is passed over.
  VendorRow("1001", "500", 9.5);
  VendorRow("1001", "502", 0);
  const std::string eurVendor = Rjust("500", 12), localVendor = Rjust("502", 12);
  const uint32_t day = PackDate(2024, 3, 1);
  struct Case {
    const char* What;
    const char* Item;
    std::string Vendor;
    const char* Currency;
    double Expected;
  };
  // The dollar item in euros goes through the local currency: 12 * 120 = 1440, then 1440 / 150 =
  // 9.6. Asking vendor 500 for dollars leaves his 9.5 unused and converts the card: 1500 / 120 =
  // 12.5.
  const Case cases[] = {
      {"the vendor's last price in its currency", "1001", eurVendor, "EUR", 9.5},
      {"another currency than the vendor's: the card converted", "1001", eurVendor, "USD", 1500.0 / 120},
      {"a local item in euros", "1001", "", "EUR", 1500.0 / 150},
      {"a last price of 0 falls through to the card", "1001", localVendor, "ISK", 1500},
      {"no currency: the card as it is", "1001", eurVendor, "", 1500},
      {"a dollar item in euros", "1002", "", "EUR", 12.0 * 120 / 150},
      {"a dollar item in krónur", "1002", "", "ISK", 12.0 * 120},
      {"a dollar item in its own currency", "1002", "", "USD", 12},
      {"an unknown item", "9999", "", "EUR", 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(GetPurchasePrice(*db_, c.Item, c.Vendor, c.Currency, day), c.Expected, 1e-9) << c.What;
  // For an unknown item these queries answer an empty text or 0 and do not throw.
  EXPECT_EQ(ItemSalesTaxCode(*db_, "1001"), "S24");
  EXPECT_EQ(ItemSalesTaxCode(*db_, "9999"), "");
  EXPECT_EQ(ItemCurrentCostPrice(*db_, "1003"), 800);
  EXPECT_EQ(ItemCurrentCostPrice(*db_, "9999"), 0);
}

TEST_F(PurchaseQueries, TheLastVendorIsTheNewestReceiptsAndHisRowGivesPriceAndDiscount) {
  Add(IDTABLEINWAREHOUSE, {{"Code", Variant("BG1")}});
  TzvTable& stock = db_->SharedTable(IDTABLEINITEMWAREHOUSE);
  stock.SetIndexNumber(1);
  // The row is added only when the item has none in this warehouse yet, so the setup does not
  // insert the same key twice.
  if (!stock.Findkey({Variant("1001"), Variant("BG1")}))
    Add(IDTABLEINITEMWAREHOUSE, {{"ItemCode", Variant("1001")}, {"Warehouse", Variant("BG1")}});
  struct Row {
    int32_t Seq, Code;
    const char* Vendor;
    double Quantity;
    uint32_t Date;
  };
  EXPECT_EQ(GetLastVendorPurchasedBy(*db_, "1001"), "") << "no rows";
  // Both rows that must be passed over are newer than the right one and name 502. A query that
  // ignored either the sign or the transaction code would therefore answer 502 and not 501.
  for (const Row& r : {Row{1, 8, "500", 5, PackDate(2024, 1, 1)}, Row{2, 8, "501", 5, PackDate(2024, 2, 1)},
                       Row{3, 8, "502", -2, PackDate(2024, 3, 1)}, Row{4, 2, "502", 5, PackDate(2024, 4, 1)}}) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Origin->SetAsInteger(27);
    t.Obj().HeadId->SetAsInteger(1);
    t.Obj().SequenceNumber->SetAsInteger(r.Seq);
    t.Obj().ItemCode->SetAsString("1001");
    t.Obj().Warehouse->SetAsString("BG1");
    t.Obj().TransactionCode->SetAsInteger(r.Code);
    // The vendor goes in unpadded here, while the answer is expected padded to twelve.
    t.Obj().Vendor->SetAsString(r.Vendor);
    t.Obj().Quantity->SetAsFloat(r.Quantity);
    t.Obj().JournalDate->SetAsDate(r.Date);
    t.Post();
  }
  // The return (negative) and the transfer (code 2) are passed over.
  EXPECT_EQ(GetLastVendorPurchasedBy(*db_, "1001"), Rjust("501", 12));
  // The vendor himself is known from the transactions by now, but price and discount come from his
  // item-vendor row, so without one the object is null and the price 0.
  EXPECT_EQ(GetLastVendorObj(*db_, "1001"), nullptr) << "no item-vendor row";
  EXPECT_EQ(LastVendorsPurchasePrice(*db_, "1001"), 0);
  // The row has no purchase date, which does no harm: the transactions pick the vendor, and this
  // row only supplies his figures.
  VendorRow("1001", "501", 14.5, 0, false, 3);
  ASSERT_NE(GetLastVendorObj(*db_, "1001"), nullptr);
  EXPECT_EQ(GetLastVendorObj(*db_, "1001")->Vendor->AsString(), Rjust("501", 12));
  EXPECT_EQ(LastVendorsPurchasePrice(*db_, "1001"), 14.5);
  EXPECT_EQ(LastVendorsDiscount(*db_, "1001"), 3);
  // Item 1002 has no transactions, hence no last vendor and a price of 0.
  EXPECT_EQ(LastVendorsPurchasePrice(*db_, "1002"), 0);
}

// Pins the order of choice: an existing vendor on the item card, then the row marked main
// supplier, then the row with the latest purchase date.
TEST_F(PurchaseQueries, MainSupplier) {
  EXPECT_EQ(PrimarySupplier(*db_, "1001", true), "") << "no vendor rows";
  AddItem("2001", "Lím", [](InItemObject& o) { o.PrimarySupplier->SetAsString(Rjust("502", 12)); });
  // No vendor 777 is ever added, so the card's entry cannot be used and the vendor rows decide.
  AddItem("2002", "Tvinni", [](InItemObject& o) { o.PrimarySupplier->SetAsString(Rjust("777", 12)); });
  VendorRow("2002", "500", 1);
  VendorRow("1001", "500", 1, PackDate(2024, 1, 5));
  VendorRow("1001", "501", 1, PackDate(2024, 3, 5));
  VendorRow("1001", "502", 1, PackDate(2024, 3, 5));
  VendorRow("1003", "500", 1, PackDate(2024, 1, 5));
  VendorRow("1003", "501", 1, PackDate(2024, 3, 5));
  // The marked row has the oldest date of the three, so it can win by its mark alone.
  VendorRow("1003", "502", 1, PackDate(2023, 1, 5), true);
  EXPECT_EQ(PrimarySupplier(*db_, "2001", false), Rjust("502", 12)) << "the card's existing vendor";
  EXPECT_EQ(PrimarySupplier(*db_, "2002", false), Rjust("500", 12)) << "one row, the card's vendor unknown";
  EXPECT_EQ(PrimarySupplier(*db_, "1001", false), Rjust("501", 12)) << "the latest date, first among equals";
  EXPECT_EQ(PrimarySupplier(*db_, "1003", false), Rjust("502", 12)) << "the row marked main supplier";
  EXPECT_EQ(PrimarySupplier(*db_, "9999", false), "");
  // Switched on last because the cases above count on the card being read. Item 2001 has a vendor
  // on its card but no vendor rows, so its answer turns from 502 to empty.
  db_->SetGeCtrlNumber(kVendorAsPublisher, 1);
  EXPECT_EQ(PrimarySupplier(*db_, "2001", false), "") << "publisher mode reads the vendor rows only";
}

TEST(ItemPriceInfo, OwnsItsResourcePricesAndFreesAReplacedOne) {
  TItemPriceInfo info;
  EXPECT_EQ(info.ResourcePricesCount(), 0);
  EXPECT_EQ(info.TotalAmountWithTax, 0);
  auto first = std::make_unique<TzvEMResourcePrice>();
  first->ItemCode = "HERB1";
  first->NumberOfDays = 2;
  // The move hands the row over and leaves first null, so from here on it is reached through info
  // only.
  info.AddResourcePrice(std::move(first));
  auto second = std::make_unique<TzvEMResourcePrice>();
  second->ItemCode = "HERB2";
  info.AddResourcePrice(std::move(second));
  EXPECT_EQ(info.ResourcePricesCount(), 2);
  EXPECT_EQ(info.GetResourcePrice(0).NumberOfDays, 2);
  // The replaced row is freed (the leak checker of the test build holds the rest).
  auto third = std::make_unique<TzvEMResourcePrice>();
  third->ItemCode = "HERB3";
  info.SetResourcePrice(0, std::move(third));
  EXPECT_EQ(info.GetResourcePrice(0).ItemCode, "HERB3");
  EXPECT_EQ(info.ResourcePricesCount(), 2);
  // With two rows the valid indexes are 0 and 1, so 2 is the first one past the end. The null is
  // offered at valid index 1, which shows that the null itself is refused.
  EXPECT_THROW(info.GetResourcePrice(2), Exception);
  EXPECT_THROW(info.SetResourcePrice(-1, std::make_unique<TzvEMResourcePrice>()), Exception);
  EXPECT_THROW(info.SetResourcePrice(1, nullptr), Exception);
}

}  // namespace
}  // namespace zv::testing
