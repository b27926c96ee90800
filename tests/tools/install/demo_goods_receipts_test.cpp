// The goods-receipt demo, and a buyer's receipt on the demo installation: the costs and the other
// vendor's invoice in the landed cost, a new receipt numbered after the demo's, and deleting the
// linked purchase invoice leaving the cost line unbooked.
#include "tools/install/demo/po/goods_receipts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "lookups/purchase_lookups.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "tools/install/demo/in/items.h"
#include "tools/install/demo/po/purchase_orders.h"
#include "tables/po/po_journal_costs.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

// The tests run on a full demo installation set to "IS", with one receipt-head table kept open in
// heads_ from SetUp to TearDown. The helpers place that table on the demo receipt, read an item's
// waiting quantity and count its stock rows. Each test then opens line, cost, invoice or stock
// tables on the same db_, changes a row through one table and looks for the effect through
// another. Deleting is the common thread: an invoice, a new receipt and a receipt held by a booked
// line.
class DemoGoodsReceipts : public test::InstallationTest {
protected:
  DemoGoodsReceipts() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    // The head table is built on db_, so the base SetUp has to come first.
    heads_ = std::make_unique<_TTablePOrderJournalHead>(db_.get());
    heads_->Open();
  }
  void TearDown() override {
    // The table holds a pointer into db_, so it is released before the base class takes the
    // installation down.
    heads_.reset();
    InstallationTest::TearDown();
  }
  // Moves heads_ and leaves it on the vendor and invoice index, so a test that needs another order
  // sets its index afterwards.
  bool FindReceipt() {
    heads_->SetIndexNumber(_TTablePOrderJournalHead::kByVendorInvoice);
    return heads_->Findkey({Variant(std::string("5101")), Variant(std::string(kDemoReceiptInvoice))});
  }
  // Opens its own table on each call, so calls before and after a deletion compare stored figures.
  // Gives -1 when the item has no row in the warehouse, which keeps a missing row apart from a
  // quantity of zero.
  double Waiting(const char* item) {
    _TTableInItemWarehouse stock(db_.get());
    stock.Open();
    stock.SetIndexNumber(1);
    if (!stock.Findkey({Variant(std::string(item)), Variant(std::string(kDemoOrderWarehouse))})) return -1;
    return stock.Obj().QuantityInPoJournals->AsFloat();
  }
  // The same pair at both ends of the range counts just the rows of one origin and number. Callers
  // pass 26 for the open receipt and 27 for the posted one.
  int StockRows(int32_t origin, int32_t number) {
    _TTableINTrans trans(db_.get());
    trans.Open();
    trans.SetIndexNumber(1);
    trans.SetRange({Variant(origin), Variant(number)}, {Variant(origin), Variant(number)});
    return trans.RecordCount();
  }
  std::unique_ptr<_TTablePOrderJournalHead> heads_;
};

TEST_F(DemoGoodsReceipts, CostTypesAndAReceiptWithItsCostsAndABookedCostLine) {
  EXPECT_TRUE(PojTypesInPriceCalc(*db_, "FLUTN"));
  EXPECT_TRUE(PojTypesInPriceCalc(*db_, "TOLL"));
  EXPECT_FALSE(PojTypesInPriceCalc(*db_, "BANKI"));
  // BANKI does exist, so the false above means it is kept out of the price calculation, not that
  // the type is unknown.
  EXPECT_TRUE(POjTypesExists(*db_, "BANKI", false));
  ASSERT_TRUE(FindReceipt());
  POrderJournalHeadObject& h = heads_->Obj();
  EXPECT_EQ(h.VendorName->AsString().empty(), false);
  EXPECT_GT(h.CustomsCost->AsFloat(), 0);
  EXPECT_GT(h.POJournalFixedNumber->AsInteger(), 0);
  // The attached invoice, less its VAT, is part of the receipt's cost.
  const double attached = heads_->FieldByNameZv("APInvoicesAmount")->AsFloat();
  EXPECT_GT(attached, 0);
  // The bank percentage is taken of invoice plus customs, while the invoice itself is not in the
  // total. With invoice 1000, customs 100, cargo 50, attached 200 and 2 % the base is 1100, the
  // bank's share 22 and the total 372.
  const double base = h.InvoiceAmountInput->AsFloat() + h.CustomsCost->AsFloat();
  EXPECT_NEAR(heads_->CalcTotalCost(),
              h.CustomsCost->AsFloat() + h.PriceCargo->AsFloat() + attached + h.PercentBank->AsFloat() / 100 * base,
              1e-6);

  _TTablePOrderJournalLineApInvoice costs(db_.get());
  costs.Open();
  costs.FieldByNameZv("Booked")->SetActive(true);
  costs.FieldByNameZv("APIHeadId")->SetActive(true);
  // Cost lines hang on the head's RecordId, not on its journal number; one key at both ends keeps
  // to this receipt.
  const std::vector<Variant> key{h.RecordId->AsVariant()};
  costs.SetRange(key, key);
  costs.First();
  ASSERT_FALSE(costs.Eof());
  EXPECT_TRUE(costs.FieldByNameZv("Booked")->AsBoolean());
  // Kept before the deletion, since the cost line shows 0 afterwards.
  const int32_t invoice = costs.FieldByNameZv("APIHeadId")->AsInteger();
  ASSERT_NE(invoice, 0);

  // The linked purchase invoice deleted, the cost line shows unbooked and stays with the receipt.
  _TTableAPInvoiceHead invoices(db_.get());
  invoices.Open();
  invoices.SetIndexNumber(0);
  ASSERT_TRUE(invoices.Findkey({Variant(invoice)}));
  invoices.Delete();
  // Goes back to the first row to read it anew; the range still holds, so reaching the end here
  // would mean the line went with the invoice.
  costs.First();
  ASSERT_FALSE(costs.Eof());
  EXPECT_FALSE(costs.FieldByNameZv("Booked")->AsBoolean());
  EXPECT_EQ(costs.FieldByNameZv("APIHeadId")->AsInteger(), 0);
}

TEST_F(DemoGoodsReceipts, ANewReceiptFollowsTheDemosNumberAndGoesWithAllItHolds) {
  ASSERT_TRUE(FindReceipt());
  const int32_t demoNumber = heads_->Obj().POJournalFixedNumber->AsInteger();
  // The receipts of the demo's received documents were numbered after it: the last one drawn.
  heads_->SetIndexNumber(_TTablePOrderJournalHead::kByFixedNumber);
  // In fixed-number order the last row carries the highest number.
  heads_->Last();
  const int32_t lastNumber = heads_->Obj().POJournalFixedNumber->AsInteger();
  EXPECT_GT(lastNumber, demoNumber);
  _TTablePOrderJournalLine lines(db_.get());
  lines.Open();
  // heads_ outlives this local table, so the detail is taken off again before the test ends.
  heads_->ActiveDetail(&lines);
  heads_->Insert();
  POrderJournalHeadObject& h = heads_->Obj();
  // The number is drawn by Insert already, before a vendor is set or anything is posted: after 7
  // the new head shows 8.
  EXPECT_EQ(h.POJournalFixedNumber->AsInteger(), lastNumber + 1);
  h.Vendor->SetAsString("5101");
  EXPECT_FALSE(h.VendorName->AsString().empty());
  h.InvoiceNumber->SetAsString("VM-NY");
  h.PriceCargo->SetAsFloat(1000);
  heads_->Post();
  const int32_t id = h.RecordId->AsInteger();
  EXPECT_TRUE(PoJournalExists(*db_, "5101", "VM-NY", 0, false));
  _TTablePOrderJournalLineApInvoice costs(db_.get());
  costs.Open();
  // Set before Insert, because this table is not linked to heads_ and nothing else here ties the
  // cost line to the receipt.
  costs.AssignHeadId = id;
  costs.Insert();
  costs.Obj().Vendor->SetAsString("5101");
  costs.Obj().POType->SetAsString("TOLL");
  costs.Obj().InvoiceNumber->SetAsString("T-1");
  costs.Obj().CurAmount->SetAsFloat(500);
  costs.Post();
  heads_->Delete();
  EXPECT_FALSE(PoJournalIDExists(*db_, id, false, false));
  const std::vector<Variant> key{Variant(id)};
  costs.SetRange(key, key);
  costs.First();
  EXPECT_TRUE(costs.Eof());
  heads_->ActiveDetail(nullptr);
}

// The receipt's lines priced at its rate, the box item in stock holding the receipt, and once it
// is taken out of stock the receipt going with its lines, costs and counts; the posted receipt's
// prices on the items.
TEST_F(DemoGoodsReceipts, TheLinesArePricedAtTheRateAndABookedLineHoldsTheReceipt) {
  ASSERT_TRUE(FindReceipt());
  POrderJournalHeadObject& h = heads_->Obj();
  // Both are kept for after the deletion: the id finds lines, the number finds stock rows.
  const int32_t id = h.RecordId->AsInteger(), number = h.POJournalFixedNumber->AsInteger();
  _TTablePOrderJournalLine lines(db_.get());
  lines.Open();
  heads_->ActiveDetail(&lines);
  heads_->SetDetailRange(true);
  EXPECT_NEAR(h.LineAmountInCost->AsFloat(), 2500, 1e-9);
  // The cost rate carries the receipt's costs on top of the exchange rate; equal rates would mean
  // the costs were left out.
  EXPECT_GT(h.CostPriceRate->AsFloat(), h.Exchange->AsFloat());
  int items = 0, booked = 0;
  double boxQuantity = 0, plainQuantity = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    const POrderJournalLineObject& o = lines.Obj();
    // Lines that are not item lines must be freight costs, and are left out of the counts and
    // price checks.
    if (o.LineInputType->AsInteger() != _TTablePOrderJournalLine::kItemLine) {
      EXPECT_EQ(o.InputCode->AsString(), "FLUTN");
      continue;
    }
    ++items;
    // At a purchase price of 10 and a cost rate of 150 the cost price is 1500, and 4 purchase
    // units cost 6000. The total goes by purchase units, not stock quantity: 4 boxes of 12 are 48
    // in Quantity.
    EXPECT_NEAR(o.CostPrice->AsFloat(), o.PurchasePrice->AsFloat() * h.CostPriceRate->AsFloat(), 1e-6);
    EXPECT_NEAR(o.TotalCostAmount->AsFloat(), o.CostPrice->AsFloat() * o.PUnitQuantity->AsFloat(), 1e-6);
    if (o.InputCode->AsString() == kDemoBoxItem) {
      boxQuantity = o.Quantity->AsFloat();
      EXPECT_DOUBLE_EQ(boxQuantity, o.PUnitQuantity->AsFloat() * 12);
    } else {
      plainQuantity = o.Quantity->AsFloat();
    }
    if (o.BookedToIntrans->AsBoolean()) ++booked;
  }
  EXPECT_EQ(items, 2);
  EXPECT_EQ(booked, 1);
  EXPECT_EQ(StockRows(26, number), 1);
  // Read while the receipt still exists, as the starting point for the checks after its deletion.
  // The box quantity is a lower bound, so other receipts may have the same item waiting.
  const double boxWaiting = Waiting(kDemoBoxItem), plainWaiting = Waiting("1002");
  EXPECT_GE(boxWaiting, boxQuantity);
  // One booked line is enough to refuse the deletion. Finding the receipt again shows it is still
  // stored and puts heads_ back on it.
  EXPECT_THROW(heads_->Delete(), Exception);
  ASSERT_TRUE(FindReceipt());

  // Out of stock again, the receipt goes with everything it holds.
  lines.First();
  // The empty body only walks to the first booked line; the end of the table would mean there is
  // none.
  for (; !lines.Eof() && !lines.Obj().BookedToIntrans->AsBoolean(); lines.Next()) {
  }
  ASSERT_FALSE(lines.Eof());
  lines.Edit();
  // Posting the line with the mark off takes its stock row away, and that is what lets the same
  // Delete succeed.
  lines.Obj().BookedToIntrans->SetAsBoolean(false);
  lines.Post();
  EXPECT_EQ(StockRows(26, number), 0);
  heads_->Delete();
  heads_->ActiveDetail(nullptr);
  EXPECT_FALSE(PoJournalIDExists(*db_, id, false, false));
  // The waiting quantity drops by exactly this receipt's share: 60 waiting less 48 on the receipt
  // leaves 12.
  EXPECT_NEAR(Waiting(kDemoBoxItem), boxWaiting - boxQuantity, 1e-9);
  EXPECT_NEAR(Waiting("1002"), plainWaiting - plainQuantity, 1e-9);
  _TTablePOrderJournalLine all(db_.get());
  all.Open();
  // A separate table with no master, ranged on the old head id, would show lines left behind.
  all.SetIndexNumber(0);
  all.SetRange({Variant(id)}, {Variant(id)});
  EXPECT_EQ(all.RecordCount(), 0);

  // The posted receipt: stock rows of its own, the plain item's new price and costs, the vendor's
  // last purchase.
  _TTablePPostedOrderJournalHead posted(db_.get());
  posted.Open();
  posted.SetIndexNumber(_TTablePOrderJournalHead::kByVendorInvoice);
  ASSERT_TRUE(posted.Findkey({Variant(std::string(kDemoVendor1)), Variant(std::string(kDemoPostedReceiptInvoice))}));
  EXPECT_EQ(StockRows(27, posted.Obj().POJournalFixedNumber->AsInteger()), 1);
  _TTableINItems itemCards(db_.get());
  itemCards.Open();
  itemCards.SetIndexNumber(1);
  ASSERT_TRUE(itemCards.Findkey({Variant(std::string(kDemoBoxItem))}));
  EXPECT_DOUBLE_EQ(itemCards.Obj().UnitPrice1->AsFloat(), kDemoPostedReceiptPrice);
  EXPECT_GT(itemCards.Obj().CostPrice->AsFloat(), 0);
  _TTableInItemVendor vendors(db_.get());
  vendors.Open();
  vendors.SetIndexNumber(1);
  // The date is compared only when the item has a row for this vendor.
  if (vendors.Findkey({Variant(std::string(kDemoBoxItem)), Variant(std::string(kDemoVendor1))})) {
    EXPECT_EQ(vendors.Obj().LastPurchaseDate->AsInteger(), posted.Obj().ReceivedDate->AsInteger());
  }
}

}  // namespace
}  // namespace zv
