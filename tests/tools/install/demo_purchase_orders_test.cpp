// The purchase-order demo, and a buyer's day on the demo installation: a new order of the euro
// vendor priced by the box, its quantity on order through an edit, two deliveries into one posted
// order, and the order deleted with everything hanging on it.
#include "tools/install/demo/po/purchase_orders.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/ge/company_services.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "tables/po/po_customs_codes.h"
#include "tables/po/po_delivery.h"
#include "tables/po/po_head.h"
#include "tables/po/po_line.h"
#include "tables/so/so_misc.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/items.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {
namespace {

// Works on purchase orders through one head table and one line table, linked as master and detail,
// and checks what their posts leave elsewhere: stock on order, posted orders, memos and totals.
// Most steps act on the current row, so the order of calls matters: FindOrder places heads_ for
// what follows, and Deliver takes whichever line lines_ stands on. OnOrder reads the stored stock
// figure and OnOrderByTheLines works it out afresh, so the two can be held against each other.
class DemoPurchaseOrders : public test::InstallationTest {
protected:
  DemoPurchaseOrders() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    heads_ = std::make_unique<_TTablePOHead>(db_.get());
    lines_ = std::make_unique<_TTablePOLine>(db_.get());
    heads_->Open();
    lines_->Open();
    // The tests insert lines without giving a head id, so they rely on this link to the current
    // head.
    heads_->ActiveDetail(lines_.get());
  }
  void TearDown() override {
    // Both tables were built on db_, so they go before the base class tears down, the detail ahead
    // of its master.
    lines_.reset();
    heads_.reset();
    InstallationTest::TearDown();
  }
  // Walks the heads from the first and stops at the match, leaving heads_ on that order for the
  // caller to read. When nothing matches, heads_ is left at the end.
  bool FindOrder(const char* reference) {
    for (heads_->First(); !heads_->Eof(); heads_->Next())
      if (heads_->Obj().Reference->AsString() == reference) return true;
    return false;
  }
  // Returns -1 when the item has no row for the warehouse, so a missing row is not mistaken for
  // zero on order.
  double OnOrder(const char* item) {
    _TTableInItemWarehouse stock(db_.get());
    stock.Open();
    stock.SetIndexNumber(1);
    if (!stock.Findkey({Variant(std::string(item)), Variant(std::string(kDemoOrderWarehouse))})) return -1;
    return stock.Obj().QuantityPoOrders->AsFloat();
  }
  // The quantity of the item on order by the open lines, recomputed.
  double OnOrderByTheLines(const char* item) {
    _TTablePOLine all(db_.get());
    // Standalone, the table gives the lines of all orders instead of following one head; the flag
    // is set before Open.
    all.IsStandalone = true;
    all.Open();
    double sum = 0;
    for (all.First(); !all.Eof(); all.Next())
      if (all.Obj().ItemCode->AsString() == item && all.Obj().DeliveryStatus->AsInteger() == _TTablePOLine::kOnOrder &&
          all.Obj().Warehouse->AsString() == kDemoOrderWarehouse)
        sum += all.Obj().Quantity->AsFloat();
    return sum;
  }
  // Counts the posted orders made from one purchase order, and checks on the way that each has the
  // handled status.
  int PostedHeadsOf(int32_t number) {
    _TTablePOPHead posted(db_.get());
    posted.Open();
    int n = 0;
    for (posted.First(); !posted.Eof(); posted.Next())
      if (posted.Obj().PurchaseOrderNumber->AsInteger() == number) {
        ++n;
        EXPECT_EQ(posted.Obj().Status->AsInteger(), _cbPOSHandled);
      }
    return n;
  }
  // Delivers from the current line, whose box quantity must not be zero. The stock quantity
  // follows the line's own ratio: 24 pieces in 2 boxes is 12 to the box, so delivering 1 box
  // delivers 12 pieces.
  void Deliver(double boxes) {
    PurchaseOrderLineObject& o = lines_->Obj();
    const double perBox = o.Quantity->AsFloat() / o.PUnitQuantity->AsFloat();
    // The edit only lets the delivered quantities be typed into the record that
    // CreateDeliveryPoLine is handed; the Cancel below drops them from the order line again.
    lines_->Edit();
    o.PUnitQuantityDelivered->SetAsFloat(boxes);
    o.QuantityDelivered->SetAsFloat(boxes * perBox);
    CreateDeliveryPoLine(*db_, o, nullptr, 0);
    lines_->Cancel();
  }

  std::unique_ptr<_TTablePOHead> heads_;
  std::unique_ptr<_TTablePOLine> lines_;
};

TEST_F(DemoPurchaseOrders, OrdersWithTotalsTheirLinesKeepAndAPartDelivery) {
  for (const char* reference : {kDemoLocalOrderReference, kDemoEuroOrderReference, kDemoQualityOrderReference}) {
    ASSERT_TRUE(FindOrder(reference)) << reference;
    // Narrows lines_ to the order just found, before its lines are walked.
    heads_->SetDetailRange(true);
    double cost = 0, foreign = 0;
    int n = 0;
    for (lines_->First(); !lines_->Eof(); lines_->Next(), ++n) {
      // Delivery rows sit among the order's lines and are left out of the sums compared with the
      // head's totals. The continue still runs the loop's step, so n counts them too.
      if (lines_->LineFlag() == _TTablePOLine::kDeliveryLineFlag) continue;
      cost += lines_->Obj().CostAmount->AsFloat();
      foreign += lines_->Obj().ForeignAmount->AsFloat();
      EXPECT_GT(lines_->Obj().CostAmount->AsFloat(), 0) << reference;
    }
    EXPECT_GT(n, 0) << reference;
    EXPECT_NEAR(heads_->Obj().TotalCostAmount->AsFloat(), cost, 1e-6) << reference;
    EXPECT_NEAR(heads_->Obj().TotalForeignAmount->AsFloat(), foreign, 1e-6) << reference;
    EXPECT_EQ(GetGeMemo(*db_, IDTABLEPOHEAD, heads_->Obj().RecordId->AsInteger(), 300, 0).empty(), false) << reference;
  }
  ASSERT_TRUE(FindOrder(kDemoEuroOrderReference));
  EXPECT_EQ(heads_->Obj().CurrencyCode->AsString(), "EUR");
  EXPECT_GT(heads_->Obj().Exchange->AsFloat(), 1);
  ASSERT_TRUE(FindOrder(kDemoLocalOrderReference));
  EXPECT_EQ(PostedHeadsOf(heads_->Obj().PurchaseOrderNumber->AsInteger()), 1);
  for (const char* item : {kDemoBoxItem, "1002", kDemoEuroItem}) EXPECT_DOUBLE_EQ(OnOrder(item), OnOrderByTheLines(item)) << item;
  // The order of the vendor asking for checks carries his boxes.
  ASSERT_TRUE(FindOrder(kDemoQualityOrderReference));
  _TTableSOMisc misc(db_.get());
  misc.Open();
  misc.SetIndexNumber(_TTableSOMisc::kByOwner);
  // The key is the owner's table, the owner's record and the kind of row, so all three are needed
  // to reach this order's quality row.
  ASSERT_TRUE(misc.Findkey({Variant(IDTABLEPOHEAD), heads_->Obj().RecordId->AsVariant(), Variant(_TTableSOMisc::kQualityRow)}));
  EXPECT_TRUE(misc.Obj().QualityCheckBox1->AsBoolean());
  // The customs codes and their mapping.
  _TTablePOCompanyCustCode codes(db_.get());
  _TTablePOCustomCodeMapping mapping(db_.get());
  codes.Open();
  mapping.Open();
  int nCodes = 0, nMapping = 0;
  for (codes.First(); !codes.Eof(); codes.Next()) ++nCodes;
  for (mapping.First(); !mapping.Eof(); mapping.Next()) ++nMapping;
  EXPECT_EQ(nCodes, 2);
  EXPECT_EQ(nMapping, 1);
}

TEST_F(DemoPurchaseOrders, ABuyersOrderFromNumberToDelete) {
  // Read before the insert, which takes the next number: a series standing at 5 gives order 6.
  const int32_t series = GetGeNumbers(*db_, 25);
  // The demo already has orders of this item, so later checks measure the change from this figure.
  const double before = OnOrder(kDemoBoxItem);
  heads_->Insert();
  PurchaseOrderHeadObject& h = heads_->Obj();
  EXPECT_EQ(h.PurchaseOrderNumber->AsInteger(), series + 1);
  EXPECT_EQ(h.CurrencyCode->AsString(), LocalCurrency(*db_));
  EXPECT_DOUBLE_EQ(h.Exchange->AsFloat(), 1);
  EXPECT_EQ(h.PurchaseOrderPerson->AsString(), UserPurchasePersonNumber(*db_));
  h.Vendor->SetAsString(kDemoVendor2);
  EXPECT_EQ(h.VName->AsString(), "Innflutningur og sala hf.");
  EXPECT_EQ(h.CurrencyCode->AsString(), "EUR");
  // The expected rate is looked up for the order's own date, as rates depend on the day.
  const double rate = CurrencyRateSell(*db_, "EUR", static_cast<uint32_t>(h.PurchaseOrderDate->AsInteger()));
  EXPECT_GT(rate, 1);
  EXPECT_DOUBLE_EQ(h.Exchange->AsFloat(), rate);
  h.Warehouse->SetAsString(kDemoOrderWarehouse);
  heads_->FieldByNameZv("Text2")->SetAsString("Sendist með næsta skipi.");
  heads_->Post();
  // Kept as plain values because the checks after the delete still need them, when h no longer
  // shows this order.
  const int32_t id = h.RecordId->AsInteger();
  const int32_t number = h.PurchaseOrderNumber->AsInteger();

  lines_->Insert();
  PurchaseOrderLineObject& o = lines_->Obj();
  o.Warehouse->SetAsString(kDemoOrderWarehouse);
  o.ItemCode->SetAsString(kDemoBoxItem);
  o.PUnitQuantity->SetAsFloat(3);
  EXPECT_DOUBLE_EQ(o.Quantity->AsFloat(), 36);
  _TTableInItemVendor vendorRows(db_.get());
  vendorRows.Open();
  vendorRows.SetIndexNumber(1);
  ASSERT_TRUE(vendorRows.Findkey({Variant(std::string(kDemoBoxItem)), Variant(std::string(kDemoVendor2))}));
  const double listPrice = vendorRows.Obj().VendorItemPrice->AsFloat();
  const double discount = vendorRows.Obj().VendorItemDiscount->AsFloat();
  EXPECT_DOUBLE_EQ(o.VendorListPrice->AsFloat(), listPrice);
  // The discount is a percentage off the list price: 200 less 10 % is 180 in the vendor's
  // currency, and at a rate of 150 the cost price becomes 27000.
  EXPECT_DOUBLE_EQ(o.ForeignPrice->AsFloat(), listPrice * (1 - discount / 100));
  EXPECT_DOUBLE_EQ(o.CostPrice->AsFloat(), o.ForeignPrice->AsFloat() * rate);
  lines_->FieldByNameZv("MemoText")->SetAsString("Merkt lager 2.");
  lines_->Post();
  EXPECT_DOUBLE_EQ(OnOrder(kDemoBoxItem), before + 36);
  lines_->Edit();
  o.PUnitQuantity->SetAsFloat(2);
  lines_->Post();
  // The edit must replace the old quantity: 2 boxes of 12 leave 24 on order, where adding them to
  // the earlier 36 would give 60.
  EXPECT_DOUBLE_EQ(OnOrder(kDemoBoxItem), before + 24);

  Deliver(1);
  // The second box completes the line and must join the posted order the first one opened, so the
  // count below stays at 1.
  Deliver(1);
  EXPECT_EQ(PostedHeadsOf(number), 1);

  heads_->SetIndexNumber(_TTablePOHead::kByRecordId);
  ASSERT_TRUE(heads_->Findkey({Variant(id)}));
  heads_->Delete();
  // With the order delivered and deleted, the stock figure must be back where it began, with
  // nothing subtracted twice.
  EXPECT_DOUBLE_EQ(OnOrder(kDemoBoxItem), before);
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEPOHEAD, id, 301, 0), "");
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEPOLINE, id, 1, 101), "");
  // A fresh standalone table sees the lines of all orders, so a line left behind by the deleted
  // head would turn up here.
  _TTablePOLine all(db_.get());
  all.IsStandalone = true;
  all.Open();
  for (all.First(); !all.Eof(); all.Next()) EXPECT_NE(all.Obj().HeadId->AsInteger(), id);
}

}  // namespace
}  // namespace zv
