// Receipt lines as goods arrive: the landed cost price under the company's cost settings and back
// again, the quantity waiting in open receipts, booking to stock and what a booked line refuses,
// the posted line's item card and item vendor, and the line found by its receipt and fixed number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "lookups/purchase_lookups.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_vendors.h"
#include "tables/po/po_journal_line_settings.h"
#include "tests/tables/po/po_receipt_fixture.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

class PoReceiptLineTest : public PoReceiptTest {
protected:
  // An item line of 1001 on the receipt the head stands on.
  void AddItemLine(double quantity, double purchasePrice, double costPrice, bool book) {
    lines_->BookToInTrans = book;
    lines_->Insert();
    POrderJournalLineObject& o = lines_->Obj();
    o.InputCode->SetAsString("1001");
    o.Quantity->SetAsFloat(quantity);
    o.PUnitQuantity->SetAsFloat(quantity);
    o.AmountInput->SetAsFloat(purchasePrice);
    o.CostPrice->SetAsFloat(costPrice);
    o.TotalCostAmount->SetAsFloat(costPrice * quantity);
    lines_->Post();
    lines_->BookToInTrans = false;
  }
  // The stock row of a receipt line: found, its quantity and its kind.
  struct Row {
    bool Found = false;
    double Quantity = 0, CostPrice = 0;
    int32_t Type = -1;
    std::string Reference;
  };
  Row StockRow(int32_t origin, int32_t number, int32_t line) {
    _TTableINTrans trans(db_.get());
    trans.Open();
    trans.SetIndexNumber(1);
    if (!trans.Findkey({Variant(origin), Variant(number), Variant(line)})) return {};
    const InTransObject& t = trans.Obj();
    return {true, t.Quantity->AsFloat(), t.CostPrice->AsFloat(), t.TypeOfInTransaction->AsInteger(),
            t.Reference->AsString()};
  }
  int32_t LineNo() { return static_cast<int32_t>(lines_->LineFixedSeq()); }

  void ExpectRecomputed() { EXPECT_EQ(ReceiptInvariants(), ""); }
};

TEST_F(PoReceiptLineTest, TheCostPriceFollowsTheRateTheWeightOrThePurchaseFactorAndGoesBack) {
  NewReceipt("R-20");
  struct Case {
    const char* What;
    int32_t ByWeight, ByFactor;
    double Quantity, Customs, WOP, NetWeight, TotalWeight;
    const char* Item;
    double Cost;
  };
  // Purchase price 10 at exchange 2 and rate 3; head costs 300 and 100 of cost lines in the
  // invoice currency: a pool of 500 by weight.
  const Case cases[] = {
      {"rate with the line's own extra", 0, 0, 4, 8, 4, 0, 0, "1001", 10 * 3 + 12.0 / 4},
      {"no quantity: no extra", 0, 0, 0, 8, 4, 0, 0, "1001", 30},
      {"by weight", 1, 0, 4, 0, 0, 10, 50, "1001", 10 * 2 + 10 * 500.0 / 50 / 4},
      {"by weight without a total weight", 1, 0, 4, 8, 4, 10, 0, "1001", 20 + 3},
      {"purchase factor 0: the rate only", 0, 1, 4, 8, 4, 0, 0, "1001", 20},
      {"purchase factor", 1, 1, 4, 8, 4, 10, 50, "1003", 2 * 1.25 * 10},
  };
  Item("1003", [](InItemObject& o) { o.Purchasefactor->SetAsFloat(1.25); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    db_->SetGeCtrlNumber(kPojCostByWeight, c.ByWeight);
    db_->SetGeCtrlNumber(kPojCostByPurchaseFactor, c.ByFactor);
    heads_->Edit();
    POrderJournalHeadObject& h = heads_->Obj();
    h.Exchange->SetAsFloat(2);
    h.PriceCargo->SetAsFloat(300);
    h.LineAmountInCost->SetAsFloat(100);
    h.TotalWeight->SetAsFloat(c.TotalWeight);
    h.CostPriceRate->SetAsFloat(3);
    lines_->Insert();
    POrderJournalLineObject& o = lines_->Obj();
    o.InputCode->SetAsString(c.Item);
    o.PUnitQuantity->SetAsFloat(c.Quantity);
    o.Customs->SetAsFloat(c.Customs);
    o.WOPCost->SetAsFloat(c.WOP);
    o.NetWeight->SetAsFloat(c.NetWeight);
    o.PurchasePrice->SetAsFloat(10);
    lines_->CalcCostPrice();
    EXPECT_NEAR(o.CostPrice->AsFloat(), c.Cost, 1e-9);
    EXPECT_NEAR(o.TotalCostAmount->AsFloat(), c.Cost * c.Quantity, 1e-9);
    EXPECT_DOUBLE_EQ(o.TotalAmountInCost->AsFloat(), 0);
    // Back from the cost price to the purchase price it came from.
    o.PurchasePrice->SetAsFloat(0);
    lines_->ReversedCostPrice(c.Cost);
    EXPECT_NEAR(o.PurchasePrice->AsFloat(), 10, 1e-9);
    lines_->Cancel();
    heads_->Cancel();
  }
  db_->SetGeCtrlNumber(kPojCostByWeight, 0);
  db_->SetGeCtrlNumber(kPojCostByPurchaseFactor, 0);
  // Cost lines: the price at the exchange rate, their amount in the cost only while their type is
  // in the price calculation; the way back ignores the price given.
  heads_->Edit();
  heads_->Obj().Exchange->SetAsFloat(2);
  heads_->Obj().CostPriceRate->SetAsFloat(0);
  for (const char* type : {"FLUTN", "BANKI"}) {
    lines_->Insert();
    POrderJournalLineObject& o = lines_->Obj();
    o.LineInputType->SetAsInteger(_TTablePOrderJournalLine::kCostLine);
    o.InputCode->SetAsString(type);
    o.PurchasePrice->SetAsFloat(10);
    o.TotalAmountInput->SetAsFloat(49.6);  // typed with VAT: the cost takes the amount without
    o.TotalPurchasePrice->SetAsFloat(40);
    lines_->CalcCostPrice();
    EXPECT_DOUBLE_EQ(o.CostPrice->AsFloat(), 20) << type;
    EXPECT_DOUBLE_EQ(o.TotalCostAmount->AsFloat(), 0) << type;
    EXPECT_DOUBLE_EQ(o.TotalAmountInCost->AsFloat(), std::string(type) == "FLUTN" ? 40 : 0) << type;
    lines_->ReversedCostPrice(999);
    EXPECT_DOUBLE_EQ(o.PurchasePrice->AsFloat(), 10) << type;
    lines_->Cancel();
  }
  // An item line with no rate to go back by keeps its purchase price.
  lines_->Insert();
  lines_->Obj().InputCode->SetAsString("1001");
  lines_->Obj().PurchasePrice->SetAsFloat(7);
  lines_->ReversedCostPrice(50);
  EXPECT_DOUBLE_EQ(lines_->Obj().CostPrice->AsFloat(), 50);
  EXPECT_DOUBLE_EQ(lines_->Obj().PurchasePrice->AsFloat(), 7);
  // The full calculation prices the cost again and proposes the item's present price (mode 0).
  lines_->Calulate();
  EXPECT_DOUBLE_EQ(lines_->Obj().SelectedPrice1Input->AsFloat(), 100);
  lines_->Cancel();
  heads_->Cancel();
}

TEST_F(PoReceiptLineTest, AnItemLineWaitsInOpenReceiptsUntilBookedAndABookedOneStays) {
  const int32_t headId = NewReceipt("R-21");
  heads_->Edit();
  heads_->Obj().Reference->SetAsString("SEND-7");
  heads_->Post();
  const int32_t number = heads_->Obj().POJournalFixedNumber->AsInteger();
  AddItemLine(5, 10, 12, false);
  const int32_t line = LineNo();
  EXPECT_GT(line, 0);
  EXPECT_FALSE(lines_->Obj().BookedToIntrans->AsBoolean());
  EXPECT_FALSE(StockRow(26, number, line).Found);
  EXPECT_DOUBLE_EQ(StockOf("1001").Waiting, 5);
  EXPECT_TRUE(PoJournalLineExists(*db_, number, line, false, false));
  EXPECT_FALSE(PoJournalLineExists(*db_, number, line + 1, false, false));
  try {
    PoJournalLineExists(*db_, number, line + 1, true, true);
    FAIL() << "no raise for a missing posted line";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Posted Vörumóttaka"), std::string::npos) << e.what();
  }

  // Booked: one stock row under the receipt's number and the line's, the head's reference, and the
  // line's prices on the item card (not its cost price: that waits for the posted receipt).
  lines_->Edit();
  lines_->Obj().Quantity->SetAsFloat(6);
  lines_->Obj().CostPrice->SetAsFloat(12);
  lines_->BookToInTrans = true;
  lines_->Post();
  lines_->BookToInTrans = false;
  EXPECT_TRUE(lines_->Obj().BookedToIntrans->AsBoolean());
  const Row row = StockRow(26, number, line);
  ASSERT_TRUE(row.Found);
  EXPECT_DOUBLE_EQ(row.Quantity, 6);
  EXPECT_DOUBLE_EQ(row.CostPrice, 12);
  EXPECT_EQ(row.Type, 0);
  EXPECT_EQ(row.Reference, "SEND-7");
  EXPECT_DOUBLE_EQ(StockOf("1001").Waiting, 6);
  EXPECT_DOUBLE_EQ(StockOf("1001").OnHand, 6);
  EXPECT_DOUBLE_EQ(StockOf("1001").Booked, 6);
  {
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    ASSERT_TRUE(items.Findkey({Variant(std::string("1001"))}));
    EXPECT_DOUBLE_EQ(items.Obj().PurchasePrice->AsFloat(), 10);
    EXPECT_NE(items.Obj().CostPrice->AsFloat(), 12);
  }
  // Saved again, the row keeps its day.
  lines_->Edit();
  lines_->Obj().Text->SetAsString("Penni, blár");
  lines_->Post();
  EXPECT_TRUE(StockRow(26, number, line).Found);

  // A booked line is neither changed nor deleted without leave, nor its receipt.
  lines_->Edit();
  try {
    lines_->CheckBookedToInventory();
    FAIL() << "a booked line let itself be changed";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Ekki má breyta henni."), std::string::npos) << e.what();
  }
  lines_->Cancel();
  try {
    lines_->Delete();
    FAIL() << "deleted a booked line";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("[" + std::to_string(number) + "," + std::to_string(line) + "]"),
              std::string::npos)
        << e.what();
  }
  EXPECT_THROW(heads_->Delete(), Exception);

  // Turned into a cost line: out of stock and out of the open receipts' count.
  lines_->AllowEditOnBookedToIntrans = true;
  lines_->Edit();
  lines_->Obj().LineInputType->SetAsInteger(_TTablePOrderJournalLine::kCostLine);
  lines_->Post();
  EXPECT_FALSE(lines_->Obj().BookedToIntrans->AsBoolean());
  EXPECT_FALSE(StockRow(26, number, line).Found);
  EXPECT_DOUBLE_EQ(StockOf("1001").Waiting, 0);
  EXPECT_DOUBLE_EQ(StockOf("1001").OnHand, 0);
  // An item line again, booked, then deleted with leave: nothing of it stays.
  lines_->Edit();
  // (a change of kind empties the line: it is typed again)
  lines_->Obj().LineInputType->SetAsInteger(_TTablePOrderJournalLine::kItemLine);
  lines_->Obj().InputCode->SetAsString("1001");
  lines_->Obj().Quantity->SetAsFloat(6);
  lines_->BookToInTrans = true;
  lines_->Post();
  lines_->BookToInTrans = false;
  EXPECT_DOUBLE_EQ(StockOf("1001").OnHand, 6);
  lines_->Delete();
  EXPECT_FALSE(StockRow(26, number, line).Found);
  EXPECT_DOUBLE_EQ(StockOf("1001").Waiting, 0);
  EXPECT_DOUBLE_EQ(StockOf("1001").OnHand, 0);
  EXPECT_DOUBLE_EQ(StockOf("1001").Booked, 0);
  EXPECT_TRUE(PoJournalIDExists(*db_, headId, false, false));
}

// A receipt turned into a credit note after its lines were booked: every line is counted again
// under the new sign, so deleting one afterwards leaves nothing behind.
TEST_F(PoReceiptLineTest, ATurnedReceiptKeepsTheCountOfOpenReceipts) {
  NewReceipt("R-22");
  const int32_t number = heads_->Obj().POJournalFixedNumber->AsInteger();
  AddItemLine(5, 10, 12, true);
  const int32_t line = LineNo();
  EXPECT_DOUBLE_EQ(StockOf("1001").Waiting, 5);
  heads_->Edit();
  heads_->Obj().DebCred->SetAsInteger(_cbCredit);
  heads_->Post();
  EXPECT_DOUBLE_EQ(StockOf("1001").Waiting, -5);
  const Row row = StockRow(26, number, line);
  EXPECT_DOUBLE_EQ(row.Quantity, -5);
  EXPECT_EQ(row.Type, 2);
  EXPECT_DOUBLE_EQ(StockOf("1001").OnHand, -5);
  lines_->AllowEditOnBookedToIntrans = true;
  lines_->First();
  lines_->Delete();
  EXPECT_DOUBLE_EQ(StockOf("1001").Waiting, 0);
  EXPECT_DOUBLE_EQ(StockOf("1001").OnHand, 0);
}

// The posted line brings its prices to the item (a selling price left at 0 keeps the item's own)
// and its purchase to the item vendor; an item bought again later keeps its newer prices.
TEST_F(PoReceiptLineTest, APostedLineSetsTheItemsPricesAndTheVendorsLastPurchase) {
  Write<_TTableInItemVendor>([](InItemVendorObject& o) {
    o.ItemCode->SetAsString("1001");
    o.Vendor->SetAsString("5101");
  });
  Item("1002", [](InItemObject& o) { o.PurchasePrice->SetAsFloat(3); });
  Stock("1002");
  const uint32_t received = DecDay(MachineDate(), 10);
  {
    // 1002 came in again after the receipt's day.
    _TTableINTrans trans(db_.get());
    trans.Open();
    trans.Insert();
    InTransObject& t = trans.Obj();
    t.Origin->SetAsInteger(27);
    t.HeadId->SetAsInteger(999);
    t.ItemCode->SetAsString("1002");
    t.Warehouse->SetAsString(kWarehouse);
    t.JournalDate->SetAsInteger(static_cast<int32_t>(IncDay(received, 3)));
    t.TransactionCode->SetAsInteger(5);
    t.Quantity->SetAsFloat(1);
    trans.Post();
  }
  _TTablePPostedOrderJournalHead heads(db_.get());
  _TTablePPostedOrderJournalLine lines(db_.get());
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  POrderJournalHeadObject& h = heads.Obj();
  h.Vendor->SetAsString("5101");
  h.InvoiceNumber->SetAsString("R-23");
  h.POJournalFixedNumber->SetAsInteger(4242);
  h.Warehouse->SetAsString(kWarehouse);
  h.ReceivedDate->SetAsInteger(static_cast<int32_t>(received));
  heads.Post();
  for (const char* item : {"1001", "1002"}) {
    lines.Insert();
    POrderJournalLineObject& o = lines.Obj();
    o.InputCode->SetAsString(item);
    o.Quantity->SetAsFloat(4);
    o.PUnitQuantity->SetAsFloat(4);
    o.VendorDiscount->SetAsFloat(5);
    o.PurchasePrice->SetAsFloat(20);
    o.CostPrice->SetAsFloat(25);
    o.TotalCostAmount->SetAsFloat(100);
    o.SelectedPrice2->SetAsFloat(150);
    lines.Post();
    EXPECT_TRUE(o.BookedToIntrans->AsBoolean()) << item;
    EXPECT_TRUE(StockRow(27, 4242, static_cast<int32_t>(lines.LineFixedSeq())).Found) << item;
  }
  _TTableINItems items(db_.get());
  items.Open();
  items.SetIndexNumber(1);
  ASSERT_TRUE(items.Findkey({Variant(std::string("1001"))}));
  EXPECT_DOUBLE_EQ(items.Obj().PurchasePrice->AsFloat(), 20);
  EXPECT_DOUBLE_EQ(items.Obj().CostPrice->AsFloat(), 25);
  EXPECT_DOUBLE_EQ(items.Obj().UnitPrice1->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(items.Obj().UnitPrice2->AsFloat(), 150);
  ASSERT_TRUE(items.Findkey({Variant(std::string("1002"))}));
  EXPECT_DOUBLE_EQ(items.Obj().PurchasePrice->AsFloat(), 3);
  _TTableInItemVendor vendors(db_.get());
  vendors.Open();
  vendors.SetIndexNumber(1);
  ASSERT_TRUE(vendors.Findkey({Variant(std::string("1001")), Variant(std::string("5101"))}));
  EXPECT_DOUBLE_EQ(vendors.Obj().LastPurchasePrice->AsFloat(), 20);
  EXPECT_DOUBLE_EQ(vendors.Obj().LastPurchaseQuantity->AsFloat(), 4);
  EXPECT_DOUBLE_EQ(vendors.Obj().LastPurchaseDiscount->AsFloat(), 5);
  EXPECT_EQ(vendors.Obj().LastPurchaseDate->AsInteger(), static_cast<int32_t>(received));
  // Posted lines never count in open receipts.
  EXPECT_DOUBLE_EQ(StockOf("1001").Waiting, 0);
  EXPECT_DOUBLE_EQ(StockOf("1001").OnHand, 4);
  EXPECT_TRUE(PoJournalLineExists(*db_, 4242, 1, true, false));
}

TEST_F(PoReceiptLineTest, AfterAnyRunTheCountsStockAndTotalsAgreeWithTheLines) {
  NewReceipt("R-24");
  AddItemLine(5, 10, 12, false);
  AddItemLine(3, 10, 12, true);
  AddLine(50, 50, 62, 50, _TTablePOrderJournalLine::kCostLine);
  ExpectRecomputed();
  // Edits: more of the unbooked line, the booked one moved to a new quantity, the unbooked one
  // booked.
  lines_->AllowEditOnBookedToIntrans = true;
  lines_->First();
  lines_->Edit();
  lines_->Obj().Quantity->SetAsFloat(7);
  lines_->Obj().TotalAmountInput->SetAsFloat(70);
  lines_->Post();
  lines_->Next();
  lines_->Edit();
  lines_->Obj().Quantity->SetAsFloat(4);
  lines_->Post();
  ExpectRecomputed();
  lines_->First();
  lines_->Edit();
  lines_->BookToInTrans = true;
  lines_->Post();
  lines_->BookToInTrans = false;
  ExpectRecomputed();
  // A second receipt, turned into a credit note with a line in stock and one not (the latter
  // turns its sign each time), and turned back.
  NewReceipt("R-25");
  AddItemLine(2, 10, 12, true);
  AddItemLine(4, 10, 12, false);
  for (int32_t debCred : {_cbCredit, _cbDebet, _cbCredit}) {
    heads_->Edit();
    heads_->Obj().DebCred->SetAsInteger(debCred);
    heads_->Post();
    ExpectRecomputed();
  }
  // Unbooked again, then deleted, line by line and with its receipt.
  lines_->First();
  lines_->Edit();
  lines_->Obj().BookedToIntrans->SetAsBoolean(false);
  lines_->Post();
  ExpectRecomputed();
  lines_->Delete();
  ExpectRecomputed();
  heads_->Delete();
  heads_->SetIndexNumber(0);
  heads_->First();
  lines_->Last();
  lines_->Delete();
  ExpectRecomputed();
  lines_->First();
  lines_->Delete();
  ExpectRecomputed();
}

}  // namespace
}  // namespace zv::testing
