// Purchase orders as a buyer works them: a new order and its vendor's terms, lines priced and
// converted between the stock and the purchase unit, the quantity on order kept by every post and
// delete, the line rules with their texts, deliveries into posted orders, and the totals and
// quantities on order recomputed after a random run of work.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/company_services.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/ge/feature_switches.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_layouts.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "tables/po/po_delivery.h"
#include "tables/po/po_head.h"
#include "tables/po/po_line.h"
#include "tables/so/so_misc.h"
#include "tests/support/two_stations.h"
#include "tests/tables/ip/pricing_fixture.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv::testing {
namespace {

// Works purchase orders through a linked pair of head and line tables and checks what their field
// assignments, posts and deletes do to prices, totals and the stored quantity on order. Assigning
// a field recalculates the fields that depend on it at once, while the head's totals and the
// warehouse rows change when a line is posted or deleted. PoOrderTest writes the currency,
// vendors, items and warehouse rows; PoDeliveryTest builds on it, handing an edited line to
// CreateDeliveryPoLine and reading the posted tables back. The head must stand on the right order
// before its lines are used, because line work follows the head's position.
constexpr const char* kOrderWarehouse = "BG1";
// With 1 a line may hold an item that has no link to the order's vendor; with 0 posting such a
// line is refused.
constexpr int32_t kAllowItemNotConnectedToVendor = 17426;
// With 1 a delivery also leaves a line of its own on the purchase order.
constexpr int32_t kOrderUseDeliveryFields = 24634;
constexpr int32_t kCurrencies = 5;  // "GE-CURRENCY"
// With 1 an order takes over the quality check boxes of its vendor.
constexpr int32_t kQualityControl = 25765;

// Holds the company data the order tests share and the linked tables they work on. The helpers
// leave the head standing on the order just made, so lines added next belong to it.
class PoOrderTest : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    Rate("EUR", 150);
    db_->ClearStoreValue();
    VatCode("S", 24);
    // 5101 trades in the local currency and 5102 in euros, so a test chooses by vendor whether
    // prices are converted.
    Vendor("5101", "");
    Vendor("5102", "EUR");
    // Bought by the box of 12, sold by the piece.
    Item("1001", [](InItemObject& o) {
      o.Description->SetAsString("Penni");
      // Prices on the item are per piece and on the order line per box: 5 × 12 = 60 to buy and 10
      // × 12 = 120 to sell.
      o.PurchaseUnitQuantity->SetAsFloat(12);
      o.PurchasePrice->SetAsFloat(5);
      o.UnitPrice1->SetAsFloat(10);
    });
    Item("1002", [](InItemObject& o) {
      o.Description->SetAsString("Blokk");
      o.PurchasePrice->SetAsFloat(40);
      o.UnitPrice1->SetAsFloat(90);
    });
    Item("1003", [](InItemObject& o) {
      o.Description->SetAsString("Evrublýantur");
      // The purchase price of 2 is in euros, so an order in euros takes it unchanged.
      o.CurrencyCode->SetAsString("EUR");
      o.PurchasePrice->SetAsFloat(2);
    });
    // A line can be posted only if its item has a row in the line's warehouse, so the rows are
    // made before any order.
    for (const char* item : {"1001", "1002", "1003"}) Stock(item);
    // The one link between an item and a vendor. Items 1002 and 1003 have none, which is why
    // unlinked items are allowed just below.
    Write<_TTableInItemVendor>([](InItemVendorObject& o) {
      o.ItemCode->SetAsString("1001");
      o.Vendor->SetAsString("5102");
      o.VendorItemCode->SetAsString("V-1001");
      o.VendorItemPrice->SetAsFloat(20);
      o.VendorItemDiscount->SetAsFloat(10);
    });
    db_->SetGeCtrlNumber(kAllowItemNotConnectedToVendor, 1);
    db_->SetGeCtrlNumber(kCurrencies, 1);
    heads_ = std::make_unique<_TTablePOHead>(db_.get());
    lines_ = std::make_unique<_TTablePOLine>(db_.get());
    heads_->Open();
    lines_->Open();
    heads_->ActiveDetail(lines_.get());
  }
  // Closes the order tables while the base class still has its company open.
  void TearDown() override {
    lines_.reset();
    heads_.reset();
    PricingTest::TearDown();
  }
  // Writes a currency with a single rate. The head is posted and the detail range set before the
  // rate line is inserted, so that the line falls under this currency.
  void Rate(const std::string& code, double rate) {
    _TTableCurrencyHead h(db_.get());
    _TTableCurrencyLine l(db_.get());
    h.Open();
    l.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString(code);
    h.Obj().NumberOfDecimals->SetAsInteger(2);
    h.Post();
    h.ActiveDetail(&l);
    h.SetDetailRange(true);
    l.Insert();
    CurLineObject& o = l.Obj();
    // Old enough to be in force for orders dated today, so the tests need no rate of their own.
    o.CurrencyDate->SetAsDate(PackDate(2020, 1, 1));
    // The four rates are the same, so no result depends on which of them a purchase uses.
    for (TzvField* f : {o.RateSell, o.RateBuy, o.RateCust, o.RateAverage}) f->SetAsFloat(rate);
    l.Post();
  }
  void Vendor(const char* number, const char* currency) {
    Write<_TTableAPVendor>([&](APVendorObject& o) {
      o.Number->SetAsString(number);
      o.Name->SetAsString(std::string("Birgir ") + number);
      o.Address1->SetAsString("Laugavegi 1");
      o.CurrencyCode->SetAsString(currency);
      // No payment term of this name is written, which lets a test see how an order treats a term
      // that does not exist.
      o.PaymentTerm->SetAsString("NOPE");
      o.PaymentMode->SetAsString("M");
    });
  }
  void Stock(const char* item) {
    _TTableInItemWarehouse stock(db_.get());
    stock.Open();
    stock.SetIndexNumber(1);
    // A row that already exists is left as it is, so calling this twice for an item makes no
    // duplicate.
    if (stock.Findkey({Variant(std::string(item)), Variant(std::string(kOrderWarehouse))})) return;
    stock.Insert();
    stock.Obj().ItemCode->SetAsString(item);
    stock.Obj().Warehouse->SetAsString(kOrderWarehouse);
    stock.Post();
  }
  // Reads the quantity through a table opened for the purpose, so it sees what is stored. It gives
  // -1 when the item has no row, which keeps a missing row apart from an order quantity of 0.
  double OnOrder(const char* item) {
    _TTableInItemWarehouse stock(db_.get());
    stock.Open();
    stock.SetIndexNumber(1);
    if (!stock.Findkey({Variant(std::string(item)), Variant(std::string(kOrderWarehouse))})) return -1;
    return stock.Obj().QuantityPoOrders->AsFloat();
  }
  // A new order of the vendor, posted.
  int32_t NewOrder(const char* vendor) {
    heads_->Insert();
    heads_->Obj().Vendor->SetAsString(vendor);
    heads_->Obj().Warehouse->SetAsString(kOrderWarehouse);
    heads_->Post();
    // The record id, not the order number: it is what the tests search by when they go back to an
    // order.
    return heads_->Obj().RecordId->AsInteger();
  }
  // A line of the order the head stands on: the item, then boxes (purchase units).
  void AddLine(const char* item, double units) {
    // On a new line choosing the item sets one purchase unit, so the quantity has to follow the
    // item or it would be overwritten.
    lines_->Insert();
    PurchaseOrderLineObject& o = lines_->Obj();
    o.Warehouse->SetAsString(kOrderWarehouse);
    o.ItemCode->SetAsString(item);
    o.PUnitQuantity->SetAsFloat(units);
    lines_->Post();
  }

  std::unique_ptr<_TTablePOHead> heads_;
  std::unique_ptr<_TTablePOLine> lines_;
};

TEST_F(PoOrderTest, ANewOrderTakesTheNextNumberAndTheVendorsTermsAndRate) {
  // Read before the insert, since the number is drawn when the head is inserted and not when it is
  // posted.
  const int32_t series = GetGeNumbers(*db_, 25);
  heads_->Insert();
  PurchaseOrderHeadObject& h = heads_->Obj();
  EXPECT_EQ(h.PurchaseOrderNumber->AsInteger(), series + 1);
  EXPECT_EQ(h.CurrencyCode->AsString(), LocalCurrency(*db_));
  EXPECT_DOUBLE_EQ(h.Exchange->AsFloat(), 1);
  EXPECT_EQ(h.PurchaseOrderPerson->AsString(), UserPurchasePersonNumber(*db_));
  // Assigning the vendor is enough to bring in his name, address, currency and rate; no post is
  // needed.
  h.Vendor->SetAsString("5102");
  EXPECT_EQ(h.VName->AsString(), "Birgir 5102");
  EXPECT_EQ(h.VAddress1->AsString(), "Laugavegi 1");
  EXPECT_EQ(h.CurrencyCode->AsString(), "EUR");
  EXPECT_DOUBLE_EQ(h.Exchange->AsFloat(), 150);
  EXPECT_NE(h.PurchaseOrderDate->AsInteger(), 0);
  // The vendor's payment term does not exist: it takes his payment mode with it.
  EXPECT_EQ(h.PaymentTerm->AsString(), "");
  EXPECT_EQ(h.PaymentMode->AsString(), "");
  // A vendor in the local currency brings back rate 1.
  h.Vendor->SetAsString("5101");
  EXPECT_EQ(h.CurrencyCode->AsString(), LocalCurrency(*db_));
  EXPECT_DOUBLE_EQ(h.Exchange->AsFloat(), 1);
  heads_->Post();

  // A posted head draws no number.
  _TTablePOPHead posted(db_.get());
  posted.Open();
  posted.Insert();
  EXPECT_EQ(posted.Obj().PurchaseOrderNumber->AsInteger(), 0);
  posted.Cancel();

  // An unknown vendor stops the post with the vendor's, the table's and the record's names.
  heads_->Insert();
  // The assignment itself is accepted. The vendor is checked when the head is posted, which is
  // where the exception comes from.
  heads_->Obj().Vendor->SetAsString("9999");
  try {
    heads_->Post();
    FAIL() << "posted an order of an unknown vendor";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Birgi \"9999\" er ekki til."), std::string::npos) << e.what();
  }
  // The failed post leaves the new head unposted, so it is dropped here.
  heads_->Cancel();
}

// The steps run on one line and build on each other, so moving or removing one changes what the
// later ones find.
TEST_F(PoOrderTest, UnitsQuantitiesAndPricesOfALine) {
  NewOrder("5101");
  // Field is set to Value, then Expected is read and compared with Want. The two may be the same
  // field, which shows a value being cut back.
  struct Step {
    const char* Field;
    double Value;
    const char* Expected;
    double Want;
  };
  // One line of item 1001 (a box holds 12), each step changing one field after the other.
  const Step steps[] = {
      {"PUnitQuantity", 3, "Quantity", 36},
      {"Quantity", 30, "PUnitQuantity", 2.5},
      {"Quantity", 30, "UnitPrice", 120},  // the selling price per box
      {"QuantityDelivered", 50, "QuantityDelivered", 30},  // cut back to the ordered quantity
      {"QuantityDelivered", 24, "PUnitQuantityDelivered", 2},
      {"PUnitQuantityDelivered", 9, "PUnitQuantityDelivered", 2.5},
      {"VendorListPrice", 200, "ForeignPrice", 200},
      {"VendorDiscount", 25, "ForeignPrice", 150},
      {"ForeignPrice", 150, "VendorListPrice", 200},
      {"ForeignPrice", 150, "CostAmount", 375},  // 150 a box, 2.5 boxes
      {"VendorDiscount", 100, "ForeignPrice", 0},
      {"ForeignPrice", 80, "VendorListPrice", 80},  // no discount left to take off
  };
  lines_->Insert();
  PurchaseOrderLineObject& o = lines_->Obj();
  o.ItemCode->SetAsString("1001");
  // Choosing the item sets one box, which is 12 pieces.
  EXPECT_DOUBLE_EQ(o.PUnitQuantity->AsFloat(), 1);
  EXPECT_DOUBLE_EQ(o.Quantity->AsFloat(), 12);
  EXPECT_DOUBLE_EQ(o.ForeignPrice->AsFloat(), 60);  // the item's purchase price of 5 a piece
  EXPECT_EQ(o.ItemDescription->AsString(), "Penni");
  // 30 pieces are 2.5 boxes, so a delivery of 50 pieces is cut to 30 and one of 9 boxes to 2.5. A
  // list price of 200 less 25 % gives 150, and entering 150 leads back to 150 / 0.75 = 200. After
  // a discount of 100 % nothing is left to divide by, so the entered 80 becomes the list price as
  // it is.
  for (const Step& s : steps) {
    lines_->FieldByNameZv(s.Field)->SetAsFloat(s.Value);
    EXPECT_DOUBLE_EQ(lines_->FieldByNameZv(s.Expected)->AsFloat(), s.Want) << s.Field << " " << s.Value;
  }
  lines_->Cancel();
}

// The order's currency decides: a price in local money is divided by the rate, 40 / 150, while a
// price already in euros is kept and its cost becomes 2 × 150 = 300.
TEST_F(PoOrderTest, ThePriceOfALocalItemOnAForeignOrderIsConvertedToTheOrderCurrency) {
  NewOrder("5102");  // a EUR order at 150
  struct Case {
    const char* Item;
    double ForeignPrice;
    double CostPrice;
  };
  const Case cases[] = {
      {"1002", 40.0 / 150, 40},  // 40 ISK is 0.27 EUR, at cost 40 ISK
      {"1003", 2, 300},          // the item's own currency is the order's
  };
  for (const Case& c : cases) {
    lines_->Insert();
    lines_->Obj().ItemCode->SetAsString(c.Item);
    EXPECT_NEAR(lines_->Obj().ForeignPrice->AsFloat(), c.ForeignPrice, 1e-9) << c.Item;
    EXPECT_NEAR(lines_->Obj().CostPrice->AsFloat(), c.CostPrice, 1e-9) << c.Item;
    // Each case starts from a fresh line, so nothing of the previous item's prices carries over.
    lines_->Cancel();
  }
  // The vendor's own price list goes first: 20 a piece less 10 %, by the box.
  lines_->Insert();
  lines_->Obj().ItemCode->SetAsString("1001");
  EXPECT_EQ(lines_->Obj().VendorItemCode->AsString(), "V-1001");
  EXPECT_DOUBLE_EQ(lines_->Obj().VendorDiscount->AsFloat(), 10);
  lines_->Cancel();
}

// The quantity on order is kept in pieces: three boxes of item 1001 count as 36.
TEST_F(PoOrderTest, TheQuantityOnOrderFollowsEveryPostAndDelete) {
  NewOrder("5101");
  AddLine("1001", 3);
  EXPECT_DOUBLE_EQ(OnOrder("1001"), 36);
  // Posting a changed line has to take back what it counted before: going from 3 boxes to 2 must
  // leave 24, not 36 + 24.
  lines_->Edit();
  lines_->Obj().PUnitQuantity->SetAsFloat(2);
  lines_->Post();
  EXPECT_DOUBLE_EQ(OnOrder("1001"), 24);
  // Another item on the same line moves the quantity from one row to the other.
  lines_->Edit();
  // The 24 pieces must leave item 1001 and 5 go to item 1002, whose purchase unit is a single
  // piece.
  lines_->Obj().ItemCode->SetAsString("1002");
  lines_->Obj().PUnitQuantity->SetAsFloat(5);
  lines_->Post();
  EXPECT_DOUBLE_EQ(OnOrder("1001"), 0);
  EXPECT_DOUBLE_EQ(OnOrder("1002"), 5);
  lines_->Delete();
  EXPECT_DOUBLE_EQ(OnOrder("1002"), 0);
  // A line of an item without a row in its warehouse stores nothing.
  lines_->Insert();
  lines_->Obj().ItemCode->SetAsString("1002");
  lines_->Obj().Warehouse->SetAsString("XX");
  lines_->Obj().PUnitQuantity->SetAsFloat(1);
  try {
    // The missing row must stop the post before anything is counted; the check after the cancel
    // shows item 1002 still at 0.
    lines_->Post();
    FAIL() << "posted a line without its stock row";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Finn ekki birgðageymslu \"XX\" fyrir vörunúmer \"1002\""),
              std::string::npos)
        << e.what();
  }
  lines_->Cancel();
  EXPECT_DOUBLE_EQ(OnOrder("1002"), 0);
}

// Each case posts a new line that breaks one rule, or sits exactly on its limit, and compares the
// message of the refused post.
TEST_F(PoOrderTest, TheLineRulesWithTheirTexts) {
  NewOrder("5101");
  struct Case {
    const char* What;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The warehouse
    // is set by the caller before Fill runs.
    void (*Fill)(PurchaseOrderLineObject&);
    const char* Message;  // nullptr: the line passes
  };
  const Case cases[] = {
      {"no item", [](PurchaseOrderLineObject&) {}, "Vörunúmer má ekki vera tómt!"},
      {"unknown item", [](PurchaseOrderLineObject& o) { o.ItemCode->SetAsString("404"); },
       "Vörunúmer \"404\" er ekki til!"},
      {"no quantity",
       [](PurchaseOrderLineObject& o) {
         o.ItemCode->SetAsString("1002");
         o.PUnitQuantity->SetAsFloat(0);
       },
       "Skrá verður inn magn!"},
      {"a discount of 100 passes",
       [](PurchaseOrderLineObject& o) {
         o.ItemCode->SetAsString("1002");
         // The upper limit is part of the range: 100 passes here and 100.5 fails in the next case.
         o.VendorDiscount->SetAsFloat(100);
       },
       nullptr},
      {"a discount over 100",
       [](PurchaseOrderLineObject& o) {
         o.ItemCode->SetAsString("1002");
         o.VendorDiscount->SetAsFloat(100.5);
       },
       "Afsláttur þarf að vera á bilinu 0..100!"},
      {"a negative quantity",
       [](PurchaseOrderLineObject& o) {
         o.ItemCode->SetAsString("1002");
         o.Quantity->SetAsFloat(-2);
       },
       "Ekki má skrá minna magn 0."},
      {"unknown job",
       [](PurchaseOrderLineObject& o) {
         o.ItemCode->SetAsString("1002");
         o.Jobnumber->SetAsString("J-1");
       },
       "Verknúmer J-1 finnst ekki í verknúmeraskrá."},
  };
  for (const Case& c : cases) {
    // PostNew gives back the text of the refused post, and an empty text when the line was posted.
    const std::string message = PostNew(*lines_, [&](PurchaseOrderLineObject& o) {
      o.Warehouse->SetAsString(kOrderWarehouse);
      c.Fill(o);
    });
    // A passing line must give no text at all. For a refused one it is enough that the expected
    // sentence occurs somewhere in the message.
    if (c.Message == nullptr)
      EXPECT_EQ(message, "") << c.What;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
  }
  // While an item must be linked to the vendor, an item he does not sell fails.
  db_->SetGeCtrlNumber(kAllowItemNotConnectedToVendor, 0);
  // The same item was posted in the discount case above; with the switch off, its missing vendor
  // link now stops it.
  const std::string message = PostNew(*lines_, [](PurchaseOrderLineObject& o) {
    o.Warehouse->SetAsString(kOrderWarehouse);
    o.ItemCode->SetAsString("1002");
  });
  EXPECT_NE(message.find("Vörunúmer birgis \"\" er ekki tengt vörunúmeri \"1002\"!"), std::string::npos) << message;
}

// A new exchange rate on the head must reach lines already stored. The price in euros stays and
// the cost follows the rate: 2 × 150 = 300 becomes 2 × 160 = 320 a piece, and the total for two
// pieces goes from 600 to 640.
TEST_F(PoOrderTest, ANewRateOnTheHeadPricesTheLinesAgain) {
  NewOrder("5102");  // EUR at 150
  AddLine("1003", 2);  // 2 EUR a piece
  // A reference to the head table's current record, so the later reads show the totals as the
  // posts have updated them.
  PurchaseOrderHeadObject& h = heads_->Obj();
  EXPECT_DOUBLE_EQ(h.TotalCostAmount->AsFloat(), 600);
  heads_->Edit();
  h.Exchange->SetAsFloat(160);
  heads_->Post();
  // The head's post has rewritten the line, so the line is read again before its prices are
  // checked.
  lines_->First();
  EXPECT_DOUBLE_EQ(lines_->Obj().ForeignPrice->AsFloat(), 2);
  EXPECT_DOUBLE_EQ(lines_->Obj().CostPrice->AsFloat(), 320);
  EXPECT_DOUBLE_EQ(h.TotalCostAmount->AsFloat(), 640);
  EXPECT_DOUBLE_EQ(h.TotalForeignAmount->AsFloat(), 4);
}

// Types bar codes into the item field and checks what the line makes of them. A code may name the
// item alone, or carry a quantity, a unit, a variation, a weight or a price.
TEST_F(PoOrderTest, ABarCodeTypedAsTheItemBringsItsUnitQuantityVariationAndWeight) {
  Item("1004", [](InItemObject& o) {
    o.Description->SetAsString("Ýsa");
    o.IsWeightItem->SetAsBoolean(true);
    // Needed to turn a price code into a weight: 1,250 kr. divided by 2,500 a kilo is 0.5 kilo.
    o.UnitPrice1->SetAsFloat(2500);  // a kilo
  });
  Item("1005", [](InItemObject& o) { o.Description->SetAsString("Ostur"); });
  // The item and code are set before fill runs, and fill adds what is special to one bar code.
  auto barcode = [&](const char* item, const char* code, auto fill) {
    Write<_TTableInBarCode>([&](InBarCodeObject& o) {
      o.ItemCode->SetAsString(item);
      o.BarCode->SetAsString(code);
      fill(o);
    });
  };
  auto none = [](InBarCodeObject&) {};
  // 24 pieces under one code make two boxes of 12 on the line.
  barcode("1001", "KASSI24", [](InBarCodeObject& o) { o.ItemsPerUOM->SetAsFloat(24); });
  barcode("1001", "STK1001", [](InBarCodeObject& o) { o.UnitCode->SetAsString("stk"); });
  barcode("1001", "RAUTT-L", [](InBarCodeObject& o) {
    o.SubGroup1->SetAsString("RAUTT");
    o.SubGroup2->SetAsString("L");
  });
  // Stored with zeros where a typed code carries its amount. In 2345678015009 the first seven
  // digits find this record, the next five, 01500, are the grams, and the last digit is not part
  // of the weight.
  barcode("1004", "2345678000000", none);  // the fish's weight code
  barcode("1004", "2112345000000", none);  // and its price code
  barcode("1005", "2356789000000", none);  // a cheese, not sold by weight
  NewOrder("5101");
  struct Case {
    const char* Typed;
    const char* Item;
    const char* BarCode;
    double Quantity;
    double Units;  // purchase units
    double Delivered;
    const char* Unit;
    int Variations;
  };
  const Case cases[] = {
      {"KASSI24", "1001", "KASSI24", 24, 2, 0, "", 0},  // two boxes of 12
      {"STK1001", "1001", "STK1001", 12, 1, 0, "stk", 0},
      {"RAUTT-L", "1001", "RAUTT-L", 12, 1, 0, "", 1},
      // A weight entry counts as delivered.
      {"2345678015009", "1004", "2345678000000", 1.5, 1.5, 1.5, "", 0},  // 1,500 g
      {"2112345012509", "1004", "2112345000000", 0.5, 0.5, 0.5, "", 0},  // 1,250 kr. at 2,500 a kilo
      // Not a weight item: the code is no item at all.
      {"2356789015003", "2356789015003", "", 0, 0, 0, "", 0},
  };
  for (const Case& c : cases) {
    lines_->Insert();
    PurchaseOrderLineObject& o = lines_->Obj();
    o.ItemCode->SetAsString(c.Typed);
    EXPECT_EQ(o.ItemCode->AsString(), c.Item) << c.Typed;
    EXPECT_EQ(o.BarCode->AsString(), c.BarCode) << c.Typed;
    EXPECT_DOUBLE_EQ(o.Quantity->AsFloat(), c.Quantity) << c.Typed;
    EXPECT_DOUBLE_EQ(o.PUnitQuantity->AsFloat(), c.Units) << c.Typed;
    EXPECT_DOUBLE_EQ(o.QuantityDelivered->AsFloat(), c.Delivered) << c.Typed;
    // The unit is compared only in the case that names one.
    if (*c.Unit != 0) {
      EXPECT_EQ(o.UnitCode->AsString(), c.Unit) << c.Typed;
    }
    EXPECT_EQ(lines_->Variations().Count(), c.Variations) << c.Typed;
    // The count check above does not stop the test, so the count is looked at again before the
    // first variation is read.
    if (c.Variations > 0 && lines_->Variations().Count() > 0) {
      EXPECT_EQ(lines_->Variations().GetVariationItems(0)->SubGroup1(), "RAUTT");
      EXPECT_EQ(lines_->Variations().GetVariationItems(0)->SubGroup2(), "L");
      // The single variation takes the line's whole quantity, one box of 12.
      EXPECT_DOUBLE_EQ(lines_->Variations().GetVariationItems(0)->Quantity(), 12);
    }
    lines_->Cancel();
  }
}

// Fields of the head can be shown on its lines, but they stay inactive until ActiveHeadFields is
// called. They then carry the head's labels and, once a line is read, its values.
TEST_F(PoOrderTest, HeadFieldsOnTheLinesAndTheLocationLabel) {
  NewOrder("5102");
  AddLine("1002", 1);
  TzvField* vendorName = lines_->FieldByNameZv("VendorName");
  EXPECT_FALSE(vendorName->Active());
  lines_->ActiveHeadFields();
  const PurchaseOrderHeadObject& h = heads_->Obj();
  struct Pair {
    const char* Line;
    TzvField* Head;
  };
  for (const Pair& p : {Pair{"VendorName", h.VName}, Pair{"HeadWarehouse", h.Warehouse},
                        Pair{"ShipToName", h.ShipToName}}) {
    TzvField* f = lines_->FieldByNameZv(p.Line);
    EXPECT_TRUE(f->Active()) << p.Line;
    EXPECT_EQ(f->DisplayLabel(), p.Head->DisplayLabel()) << p.Line;
  }
  // Reads the line again now that the head fields are active, so that they have values to compare.
  lines_->First();
  EXPECT_EQ(vendorName->AsString(), "Birgir 5102");
  EXPECT_EQ(lines_->FieldByNameZv("HeadWarehouse")->AsString(), kOrderWarehouse);

  // The location is labelled as where it is kept: the item's warehouse row, or the item.
  _TTableInItemWarehouse stock(db_.get());
  stock.Open();
  _TTableINItems items(db_.get());
  items.Open();
  // Both sides are cast to the common base because a conditional expression cannot find one type
  // for two different table classes by itself.
  TzvTable& keeper = InWarehouseVisible(*db_) ? static_cast<TzvTable&>(stock) : static_cast<TzvTable&>(items);
  const std::string label = keeper.FieldByNameZv("ItemLocationInWarehouse")->DisplayLabel();
  // Guards the comparison below, which two empty labels would pass.
  EXPECT_FALSE(label.empty());
  EXPECT_EQ(lines_->FieldByNameZv("Location")->DisplayLabel(), label);
}

TEST_F(PoOrderTest, AVendorAskingForQualityChecksGivesTheOrderHisBoxes) {
  db_->SetGeCtrlNumber(kQualityControl, 1);
  // Run once on the spot, so the vendor table is closed again when the id is known. It uses EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  const int32_t vendorId = [&] {
    _TTableAPVendor vendors(db_.get());
    vendors.Open();
    vendors.SetIndexNumber(1);
    EXPECT_TRUE(vendors.Findkey({Variant(std::string("5102"))}));
    return vendors.Obj().RecordId->AsInteger();
  }();
  Write<_TTableSOMisc>([&](SOMiscObject& o) {
    // A row belongs to its owner through table id, record id and sequence number; this one carries
    // the vendor's boxes, and boxOfOrder looks for the order's row by the same three.
    o.TableId->SetAsInteger(IDTABLEAPVENDORS);
    o.HeadRecordId->SetAsInteger(vendorId);
    o.SequenceNumber->SetAsInteger(_TTableSOMisc::kQualityRow);
    o.QualityCheckBox2->SetAsBoolean(true);
  });
  // A head table of its own, opened after the switch was turned on; the fixture's was opened
  // before.
  _TTablePOHead heads(db_.get());
  heads.Open();
  heads.Insert();
  heads.Obj().Vendor->SetAsString("5102");
  // The boxes come over when the vendor is assigned, before the order is posted.
  EXPECT_TRUE(heads.FieldByNameZv("QualityCheckBox2")->AsBoolean());
  EXPECT_FALSE(heads.FieldByNameZv("QualityCheckBox1")->AsBoolean());
  heads.Post();
  const int32_t id = heads.Obj().RecordId->AsInteger();
  // Gives no value when the order has no row, which keeps a removed row apart from a row whose box
  // is off.
  auto boxOfOrder = [&]() -> std::optional<bool> {
    _TTableSOMisc misc(db_.get());
    misc.Open();
    misc.SetIndexNumber(_TTableSOMisc::kByOwner);
    if (!misc.Findkey({Variant(IDTABLEPOHEAD), Variant(id), Variant(_TTableSOMisc::kQualityRow)})) return std::nullopt;
    return misc.Obj().QualityCheckBox2->AsBoolean();
  };
  EXPECT_EQ(boxOfOrder(), std::optional<bool>(true));
  // Another vendor without checks takes the boxes off.
  heads.Edit();
  heads.Obj().Vendor->SetAsString("5101");
  EXPECT_FALSE(heads.FieldByNameZv("QualityCheckBox2")->AsBoolean());
  heads.Post();
  // Posting removes the order's row instead of leaving one with its boxes cleared.
  EXPECT_EQ(boxOfOrder(), std::nullopt);
  heads.Delete();
  EXPECT_EQ(boxOfOrder(), std::nullopt);
}

// The posted order of an order number and vendor, its line count and totals.
struct Posted {
  // More than one when several posted orders share the number; the line count and the sums then
  // cover them together.
  int32_t Heads = 0;
  int32_t Lines = 0;
  double Cost = 0, Foreign = 0;
};

// Adds the two steps the delivery tests share: delivering part of an order line, and adding up
// what was posted for an order number.
class PoDeliveryTest : public PoOrderTest {
protected:
  // Walks the whole posted tables and picks heads by order number alone, so orders of different
  // vendors with the same number are counted together. Lines are matched by their HeadId, since
  // the two tables are not linked here.
  Posted PostedOf(int32_t number) {
    _TTablePOPHead heads(db_.get());
    _TTablePOPLine lines(db_.get());
    heads.Open();
    lines.Open();
    Posted p;
    for (heads.First(); !heads.Eof(); heads.Next()) {
      if (heads.Obj().PurchaseOrderNumber->AsInteger() != number) continue;
      ++p.Heads;
      p.Cost += heads.Obj().TotalCostAmount->AsFloat();
      p.Foreign += heads.Obj().TotalForeignAmount->AsFloat();
      // Checked on each matching head, so a posted order with another status fails whichever test
      // is counting.
      EXPECT_EQ(heads.Obj().Status->AsInteger(), _cbPOSHandled);
      for (lines.First(); !lines.Eof(); lines.Next())
        if (lines.Obj().HeadId->AsInteger() == heads.Obj().RecordId->AsInteger()) ++p.Lines;
    }
    return p;
  }
  // Delivers units purchase units of the line the line table stands on.
  void Deliver(double units) {
    PurchaseOrderLineObject& o = lines_->Obj();
    // Pieces per purchase unit, taken from the line: 36 / 3 = 12 for item 1001. A line with no
    // purchase units gets 1, which avoids dividing by zero.
    const double factor = o.PUnitQuantity->AsFloat() == 0 ? 1 : o.Quantity->AsFloat() / o.PUnitQuantity->AsFloat();
    lines_->Edit();
    // A delivered quantity above the ordered one is cut back by the line, so callers must stay
    // within what was ordered.
    o.PUnitQuantityDelivered->SetAsFloat(units);
    o.QuantityDelivered->SetAsFloat(units * factor);
    // Works from the record as edited here, which has not been posted.
    CreateDeliveryPoLine(*db_, o, nullptr, 0);
    // Drops the edit, so the next call starts again from the stored line.
    lines_->Cancel();
  }
};

// The second delivery must find the posted order the first one made and add a line to it, giving
// one head with two lines.
TEST_F(PoDeliveryTest, TwoDeliveriesOfAnOrderMakeOnePostedOrderCountingPurchaseUnits) {
  NewOrder("5101");
  const int32_t number = heads_->Obj().PurchaseOrderNumber->AsInteger();
  AddLine("1001", 3);  // 3 boxes of 12 at 60 a box
  Deliver(1);
  Deliver(1);
  const Posted p = PostedOf(number);
  EXPECT_EQ(p.Heads, 1);
  EXPECT_EQ(p.Lines, 2);
  // Two boxes at 60, not 24 boxes.
  EXPECT_DOUBLE_EQ(p.Cost, 120);
  EXPECT_DOUBLE_EQ(p.Foreign, 120);
  // The delivered line stays on order in full until its status changes.
  EXPECT_DOUBLE_EQ(OnOrder("1001"), 36);
}

// Two users deliver lines of one order at once, each his own line a box at a time, the first
// deliveries making the posted order: every delivery is posted, the second user waiting for the
// first, and the one posted order counts them all.
TEST_F(PoDeliveryTest, TwoUsersDeliveringLinesOfOneOrderAtOnceAreAllPosted) {
  constexpr int kDeliveries = 4;
  NewOrder("5101");
  const int32_t number = heads_->Obj().PurchaseOrderNumber->AsInteger();
  const int32_t headId = heads_->Obj().RecordId->AsInteger();
  // Twenty on each line leaves ample room for the four single deliveries a user makes.
  AddLine("1002", 20);
  AddLine("1002", 20);
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int user, const auto& together) {
    // Each user has a connection and tables of his own; the fixture's head and line tables are not
    // used inside the stations.
    auto db = Connect(user == 0 ? "anna" : "bjorn");
    _TTablePOHead heads(db.get());
    _TTablePOLine lines(db.get());
    heads.Open();
    lines.Open();
    heads.ActiveDetail(&lines);
    // A result of 3 means the order or line was not found, 1 that a delivery was refused, and 0
    // that everything was posted.
    if (!heads.Findkey({Variant(headId)})) return 3;
    heads.SetDetailRange(true);
    lines.First();
    // The first user takes the first line and the second user the next, so they do not edit the
    // same line and meet at the posted order.
    if (user == 1) lines.Next();
    if (lines.Eof()) return 3;
    // Called after the line is found, so that the deliveries overlap rather than the opening of
    // the tables.
    together();
    int refused = 0;
    for (int i = 0; i < kDeliveries; ++i) {
      PurchaseOrderLineObject& o = lines.Obj();
      lines.Edit();
      o.PUnitQuantityDelivered->SetAsFloat(1);
      o.QuantityDelivered->SetAsFloat(1);
      try {
        CreateDeliveryPoLine(*db, o, nullptr, 0);
      } catch (const std::exception& e) {
        // The reason is printed here, since the station hands back no more than a number. The loop
        // goes on, so one refusal does not hide the next.
        std::fprintf(stderr, "delivery refused: %s\n", e.what());
        ++refused;
      }
      // Cancelling is meant for a line still being edited, so the state is looked at first.
      if (lines.State() == dsEdit) lines.Cancel();
    }
    return refused == 0 ? 0 : 1;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  const Posted p = PostedOf(number);
  EXPECT_EQ(p.Heads, 1);
  EXPECT_EQ(p.Lines, 2 * kDeliveries);
  // Eight deliveries of one piece at 40 make 320.
  EXPECT_DOUBLE_EQ(p.Cost, 40.0 * 2 * kDeliveries);
}

// The posted order is found by number and vendor together. The first delivery must pass over the
// other vendor's head and make a new one, and the second must then find that one.
TEST_F(PoDeliveryTest, AnotherVendorsPostedOrderOfTheSameNumberIsNotTaken) {
  NewOrder("5102");
  const int32_t number = heads_->Obj().PurchaseOrderNumber->AsInteger();
  // A posted order of that number from vendor 5101 sorts before 5102's.
  {
    _TTablePOPHead other(db_.get());
    other.Open();
    other.Insert();
    other.Obj().PurchaseOrderNumber->SetAsInteger(number);
    other.Obj().Vendor->SetAsString("5101");
    other.Obj().Status->SetAsInteger(_cbPOSHandled);
    other.Post();
  }
  AddLine("1002", 1);
  Deliver(1);
  Deliver(1);
  const Posted p = PostedOf(number);
  EXPECT_EQ(p.Heads, 2);  // 5101's and one of 5102
  // Both lines hang on the one head made for 5102, as the other head was posted without lines.
  EXPECT_EQ(p.Lines, 2);
}

// With the delivery switch on, the order gains a line for the delivery. That line must change
// neither the order's total nor the quantity on order, and the order's memo must follow to the
// posted order.
TEST_F(PoDeliveryTest, DeliveryLinesStayOnTheOrderOnlyWhenAskedAndCountNothing) {
  db_->SetGeCtrlNumber(kOrderUseDeliveryFields, 1);
  NewOrder("5101");
  AddLine("1002", 4);
  const double cost = heads_->Obj().TotalCostAmount->AsFloat();
  InsertUpdateGeMemo(*db_, IDTABLEPOHEAD, heads_->Obj().RecordId->AsInteger(), 300, 0, "Afhendist fyrir hádegi", 0);
  Deliver(1);
  // Reads the head again, so the total compared below is the stored one after the delivery.
  heads_->Refresh();
  int32_t lines = 0;
  for (lines_->First(); !lines_->Eof(); lines_->Next()) ++lines;
  // The ordered line and the one left by the delivery.
  EXPECT_EQ(lines, 2);
  EXPECT_DOUBLE_EQ(heads_->Obj().TotalCostAmount->AsFloat(), cost);
  EXPECT_DOUBLE_EQ(OnOrder("1002"), 4);
  _TTablePOPHead posted(db_.get());
  posted.Open();
  // The first posted head is the right one because this test has made a single delivery.
  posted.First();
  // The memo comes back with a line end behind the text that was written.
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEPOPHEAD, posted.Obj().RecordId->AsInteger(), 300, 0), "Afhendist fyrir hádegi\r\n");
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEPOPHEAD, posted.Obj().RecordId->AsInteger(), 301, 0), "");
}

// Adds, changes, deletes and delivers lines in a random order on three orders, then works the
// totals out again from the stored lines and compares them with what the posts kept up to date.
TEST_F(PoDeliveryTest, AfterRandomWorkTheTotalsAndQuantitiesOnOrderMatchTheLines) {
  // A fixed seed, so a failure comes back with the same steps when the same build is run again.
  std::mt19937 random(77);
  // Gives 0 up to n - 1, so n must be above 0.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* const items[] = {"1001", "1002", "1003"};
  std::vector<int32_t> orders;
  // The third order is in euros, which brings conversion into the totals.
  for (int i = 0; i < 3; ++i) orders.push_back(NewOrder(i == 2 ? "5102" : "5101"));
  for (int step = 0; step < 60; ++step) {
    const int32_t order = orders[static_cast<size_t>(pick(3))];
    // Findkey searches by the index in use, so the record-id index is chosen before the id is
    // looked up.
    heads_->SetIndexNumber(_TTablePOHead::kByRecordId);
    ASSERT_TRUE(heads_->Findkey({Variant(order)}));
    heads_->SetDetailRange(true);
    int32_t count = 0;
    for (lines_->First(); !lines_->Eof(); lines_->Next()) ++count;
    // An order without lines gets one, whatever was drawn; this also keeps pick from being called
    // with 0 below.
    const int action = count == 0 ? 0 : pick(4);
    if (action == 0) {
      AddLine(items[pick(3)], 1 + pick(5));
      continue;
    }
    lines_->First();
    for (int k = pick(count); k > 0; --k) lines_->Next();
    // Lines that are no longer simply on order are left alone, and the step passes without work.
    if (lines_->Obj().DeliveryStatus->AsInteger() != _TTablePOLine::kOnOrder) continue;
    if (action == 1) {
      lines_->Edit();
      if (pick(2) == 0) lines_->Obj().ItemCode->SetAsString(items[pick(3)]);
      // Set after the item, because a new item brings its own quantity with it.
      lines_->Obj().PUnitQuantity->SetAsFloat(1 + pick(6));
      lines_->Post();
    } else if (action == 2) {
      lines_->Delete();
    } else {
      Deliver(1);
    }
  }
  // Recomputed from the lines: what is on order per item, and each head's totals.
  std::map<std::string, double> onOrder;
  for (int32_t order : orders) {
    heads_->SetIndexNumber(_TTablePOHead::kByRecordId);
    ASSERT_TRUE(heads_->Findkey({Variant(order)}));
    heads_->SetDetailRange(true);
    double cost = 0, foreign = 0, unit = 0;
    for (lines_->First(); !lines_->Eof(); lines_->Next()) {
      PurchaseOrderLineObject& l = lines_->Obj();
      // Summed over the three orders, since the warehouse row of an item counts them together. It
      // comes before the check for delivery lines, which concerns the head's totals alone.
      if (l.DeliveryStatus->AsInteger() == _TTablePOLine::kOnOrder) onOrder[l.ItemCode->AsString()] += l.Quantity->AsFloat();
      // Lines left by deliveries stay out of the totals, just as the head leaves them out.
      if (lines_->LineFlag() == _TTablePOLine::kDeliveryLineFlag) continue;
      cost += l.CostAmount->AsFloat();
      foreign += l.ForeignAmount->AsFloat();
      unit += l.UnitAmount->AsFloat();
    }
    PurchaseOrderHeadObject& h = heads_->Obj();
    EXPECT_NEAR(h.TotalCostAmount->AsFloat(), cost, 1e-6) << order;
    EXPECT_NEAR(h.TotalForeignAmount->AsFloat(), foreign, 1e-6) << order;
    EXPECT_NEAR(h.TotalUnitAmount->AsFloat(), unit, 1e-6) << order;
  }
  // An item with no open lines gets 0 from the map, which is what its warehouse row must then
  // hold.
  for (const char* item : items) EXPECT_NEAR(OnOrder(item), onOrder[item], 1e-9) << item;
  // Each posted head's totals are the sums of its lines.
  _TTablePOPHead posted(db_.get());
  _TTablePOPLine postedLines(db_.get());
  posted.Open();
  postedLines.Open();
  for (posted.First(); !posted.Eof(); posted.Next()) {
    double cost = 0;
    for (postedLines.First(); !postedLines.Eof(); postedLines.Next())
      if (postedLines.Obj().HeadId->AsInteger() == posted.Obj().RecordId->AsInteger())
        cost += postedLines.Obj().CostAmount->AsFloat();
    EXPECT_NEAR(posted.Obj().TotalCostAmount->AsFloat(), cost, 1e-6);
  }
}

// Deleting the head must take its dependent records with it: the lines, the memo, and the 24
// pieces the lines had on order.
TEST_F(PoOrderTest, DeletingAnOrderTakesItsLinesMemosAndQuantityOnOrder) {
  NewOrder("5101");
  const int32_t id = heads_->Obj().RecordId->AsInteger();
  AddLine("1001", 2);
  heads_->Edit();
  // A field of the head table that is stored as a memo: after the post its text is found under the
  // order's record id with number 300.
  heads_->FieldByNameZv("Text1")->SetAsString("Til afgreiðslu");
  heads_->Post();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEPOHEAD, id, 300, 0), "Til afgreiðslu\r\n");
  EXPECT_DOUBLE_EQ(OnOrder("1001"), 24);
  heads_->Delete();
  EXPECT_DOUBLE_EQ(OnOrder("1001"), 0);
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEPOHEAD, id, 300, 0), "");
  _TTablePOLine all(db_.get());
  // Set before opening, so the table shows lines without a head to follow. As this test makes a
  // single order, finding no line at all proves that its lines are gone.
  all.IsStandalone = true;
  all.Open();
  all.First();
  EXPECT_TRUE(all.Eof());
}

}  // namespace
}  // namespace zv::testing
