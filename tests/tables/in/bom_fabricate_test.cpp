// Fabrication at sale, driven the way a sales line drives it: each component validated and taken
// out by its row and stock transaction, the produced item taken in at the summed cost, the sale's
// amounts shared by cost; a quantity change rescales the rows, a delete reverses every part.
// After each step the stock figures must equal a recomputation from the stock transactions, batch
// parts included.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <tuple>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tables/in/bom_fabricate.h"
#include "tables/in/in_trans.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/in/bom_world.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv::testing {
namespace {

// Plays the part of a sales line that produces its item at sale, and checks rows, stock
// transactions and stock figures after each step. Sell takes the components out, takes the
// produced item in at their summed cost and shares the sale's amounts; Refabricate rescales what
// Sell made, and Undo deletes it. These helpers share rows_, the fabrication number and the sale
// key below, so a second Sell in the same test needs an Undo first. Sequence 0 belongs to the
// produced item and components count from 1. The expected figures come from fixed numbers or from
// adding up the transactions again, so a stock figure that drifts from its transactions is caught.
constexpr int32_t kFab = 500;
// Head and sequence number of the sale's line. Undo finds the fabrication's rows by this pair, not
// by the fabrication number.
constexpr int32_t kSaleHead = 77;
constexpr int32_t kSaleSeq = 3;

// Bill S for S9, produced at sale: 2 of V1 from the sale's warehouse and 3 of V2 from BG1. V1 has
// 10 in BG1, V2 20, L1 (batches B1: 3, B2: 5) 8.
class Fabricate : public BomWorld {
protected:
  void SetUp() override {
    BomWorld::SetUp();
    db_->SetGeCtrlNumber(24805, 1);  // batches in use
    AddStockRow("S9", "BG1", "");
    AddHead("S", "S9", 1, 1);
    AddHead("T", "P3", 1, 1);
    ASSERT_EQ(AddLine("S", "V1", 2, ""), "");
    ASSERT_EQ(AddLine("S", "V2", 3, "BG1"), "");
    ASSERT_EQ(AddLine("T", "L1", 2, ""), "");
    AddStockRow("P3", "BG1", "");
    // Opening stock is posted as transactions instead of being written into the stock rows, so
    // that a recount agrees with the figures from the start.
    Post({.Origin = 5, .Seq = 1, .Item = "V1", .Quantity = 10, .CostPrice = 10});
    Post({.Origin = 5, .Seq = 2, .Item = "V2", .Quantity = 20, .CostPrice = 4});
    // The batches are made before the transactions that name them. B1 has the earlier date, and
    // the tests expect it to be emptied before B2.
    AddBatch("L1", "B1", Day(2030, 1, 1));
    AddBatch("L1", "B2", Day(2031, 1, 1));
    Post({.Origin = 5, .Seq = 3, .Item = "L1", .Quantity = 3, .Batch = "B1", .CostPrice = 6});
    Post({.Origin = 5, .Seq = 4, .Item = "L1", .Quantity = 5, .Batch = "B2", .CostPrice = 6});
    rows_ = std::make_unique<_TTableInBOMFabricateItems>(db_.get());
    rows_->Open();
  }
  void TearDown() override {
    // rows_ works on db_, so it has to go before the base class takes its world down.
    rows_.reset();
    BomWorld::TearDown();
  }

  struct Component {
    std::string Item;
    std::string Warehouse;
    double Quantity;
  };
  std::vector<Component> BillOf(const std::string& number) {
    _TTableInBOMHead head(db_.get());
    head.Open();
    head.SetIndexNumber(1);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(head.Findkey({Variant(number)}));
    _TTableInBOMLine lines(db_.get());
    lines.IsStandalone = true;
    lines.Open();
    // No head is attached as master here; the range on the head's record number is what limits the
    // lines to this bill.
    lines.SetRange({Variant(head.Obj().RecordId->AsInteger())});
    std::vector<Component> out;
    for (lines.First(); !lines.Eof(); lines.Next())
      out.push_back({lines.Obj().ItemCode->AsString(), lines.Obj().Warehouse->AsString(), lines.Obj().Quantity->AsFloat()});
    return out;
  }

  // A sale of `q` of the bill's item from BG1 at net 100 a unit (124 with VAT), as the sales line
  // makes it; answers the cost the sale's line gets.
  double Sell(const std::string& bill, const std::string& item, double q, TComboBox_SalesType type = _cbSOSalesOrder) {
    rows_->TransActionDate = Day(2024, 5, 2);
    double total = 0;
    int n = 0;
    for (const Component& c : BillOf(bill)) {
      ++n;
      // A bill line without a warehouse is taken from the sale's own, BG1.
      const std::string wh = c.Warehouse.empty() ? "BG1" : c.Warehouse;
      // The check is given the needed quantity as a positive number, while the call below gets it
      // negative, as stock going out.
      rows_->ValidateLine(type, _cbInProduceOnHandItem, c.Item, wh, bill, q * c.Quantity);
      double cost = 0;
      rows_->MakeFabricateItems(type, item, c.Item, kFab, n, kSaleHead, kSaleSeq, Day(2024, 5, 2), wh, "R1",
                                -q * c.Quantity, cost, 0, false, 0);
      // cost is filled by the call. Selling 2 of S adds 4 × 10 for V1 and 6 × 4 for V2, so total
      // becomes 64.
      total += cost;
    }
    // Only a sale that moves stock brings in the produced item; a back order reserves its
    // components and leaves no transaction under sequence 0.
    if (type == _cbSOSalesOrder || type == _cbSOProject) {
      // Here cost goes in, as the value of the produced item. It is a copy, so total is still
      // intact for UpdateAmounts whatever the call does with it.
      double cost = total;
      rows_->MakeFabricateItems(type, item, item, kFab, 0, kSaleHead, kSaleSeq, Day(2024, 5, 2), "BG1", "", q, cost, 0,
                                false, 0);
    }
    return rows_->UpdateAmounts(kFab, total, 100 * q, 124 * q, 0);
  }
  // The sale's quantity changed by `factor`: the rows rescaled from the last, the produced item again.
  void Refabricate(const std::string& item, double q, double factor) {
    rows_->SetIndexNumber(2);
    // Index 2 is fabrication number, then row sequence; giving the first part alone selects the
    // whole fabrication.
    rows_->SetRange({Variant(kFab)});
    double total = 0;
    for (rows_->Last(); !rows_->Bof(); rows_->Prior()) {
      rows_->Edit();
      rows_->Obj().UsedQuantity->SetAsFloat(rows_->Obj().UsedQuantity->AsFloat() * factor);
      rows_->Post();
      // Read after Post, which works out the cost for the new quantity. The produced item has no
      // row here, so total is the components' cost alone: 60 + 36 = 96 when 2 of S9 become 3.
      total += rows_->Obj().CostAmount->AsFloat();
    }
    rows_->CancelRange();
    double cost = total;
    // The same number and sequence 0 as in Sell, so the produced item's transaction is rewritten
    // and no second one is added.
    rows_->MakeFabricateItems(_cbSOSalesOrder, item, item, kFab, 0, kSaleHead, kSaleSeq, Day(2024, 5, 2), "BG1", "R1",
                              q * factor, cost, 0, false, 0);
    rows_->UpdateAmounts(kFab, total, 100 * q * factor, 124 * q * factor, 0);
  }
  // The sale is undone: its rows, then the produced item's transaction.
  void Undo() {
    rows_->SetIndexNumber(3);
    rows_->SetRange({Variant(kSaleHead), Variant(kSaleSeq)});
    // No Next in the loop: Delete leaves the table on the following row, and a Next would skip
    // every other one.
    for (rows_->First(); !rows_->Eof();) rows_->Delete();
    rows_->CancelRange();
    _TTableINTrans trans(db_.get());
    trans.Open();
    trans.SetIndexNumber(1);
    // The produced item has only a transaction and no row, so it is looked up by origin,
    // fabrication and sequence 0. After a back order there is none to find.
    if (trans.Findkey({Variant(_cbINBOMFabricate), Variant(kFab), Variant(0)})) trans.Delete();
  }

  // The fabrication's stock transactions: sequence -> (item, quantity, cost amount, batch).
  std::map<int32_t, std::tuple<std::string, double, double, std::string>> FabTrans() {
    _TTableINTrans t(db_.get());
    t.Open();
    // Keyed by sequence: 0 is the produced item, 1 and up are components, and a component's second
    // batch part has 1000 added, as 1001 for the first one. A goods fee has an offset of its own.
    std::map<int32_t, std::tuple<std::string, double, double, std::string>> out;
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().Origin->AsInteger() == _cbINBOMFabricate && t.Obj().HeadId->AsInteger() == kFab)
        out[t.Obj().SequenceNumber->AsInteger()] = {t.Obj().ItemCode->AsString(), t.Obj().Quantity->AsFloat(),
                                                    t.Obj().CostAmount->AsFloat(), t.Obj().BatchNumber->AsString()};
    return out;
  }
  // Every item-in-warehouse and batch stock figure of the items equals the sum of their transactions.
  void ExpectStockMatchesTransactions() {
    std::map<std::pair<std::string, std::string>, double> byItem;
    std::map<std::pair<std::string, std::string>, double> byBatch;
    _TTableINTrans t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
      byItem[{t.Obj().ItemCode->AsString(), t.Obj().Warehouse->AsString()}] += t.Obj().Quantity->AsFloat();
      // Transactions without a batch count for the item alone.
      if (!t.Obj().BatchNumber->AsString().empty())
        byBatch[{t.Obj().ItemCode->AsString(), t.Obj().BatchNumber->AsString()}] += t.Obj().Quantity->AsFloat();
    }
    for (const char* item : {"V1", "V2", "L1", "S9"}) {
      // A pair without transactions reads as 0 from the map, so an item that has not moved must
      // show no stock.
      const double sum = byItem[std::make_pair(std::string(item), std::string("BG1"))];
      EXPECT_NEAR(Stock(item, "BG1"), sum, 1e-9) << item;
    }
    // The batch sums are not split by warehouse, so this comparison holds as long as L1 moves in
    // BG1 alone. A test that uses BG2 for batches needs its own recount, as the random one below
    // has.
    for (const char* batch : {"B1", "B2"}) {
      const double sum = byBatch[std::make_pair(std::string("L1"), std::string(batch))];
      EXPECT_NEAR(BatchStock("L1", batch, "BG1"), sum, 1e-9) << batch;
    }
  }

  std::unique_ptr<_TTableInBOMFabricateItems> rows_;
};

// Follows one sale of 2 through a change to 3 and back to nothing, with the stock recounted after
// each step.
TEST_F(Fabricate, SaleRefabricationAndUndoKeepStockInStep) {
  const double cost = Sell("S", "S9", 2);
  EXPECT_DOUBLE_EQ(cost, 4 * 10 + 6 * 4);
  auto trans = FabTrans();
  ASSERT_EQ(trans.size(), 3u);
  // Quantities and costs are negative for what goes out; the produced item comes in at the sum of
  // them, 40 + 24 = 64.
  EXPECT_EQ(trans[1], std::make_tuple(std::string("V1"), -4.0, -40.0, std::string()));
  EXPECT_EQ(trans[2], std::make_tuple(std::string("V2"), -6.0, -24.0, std::string()));
  EXPECT_EQ(trans[0], std::make_tuple(std::string("S9"), 2.0, 64.0, std::string()));
  // The sale's 200 is shared by cost: V1 62.5 %, V2 37.5 %.
  rows_->SetIndexNumber(2);
  ASSERT_TRUE(rows_->Findkey({Variant(kFab), Variant(1)}));
  EXPECT_DOUBLE_EQ(rows_->Obj().ValuePros->AsFloat(), 62.5);
  EXPECT_DOUBLE_EQ(rows_->Obj().Amount->AsFloat(), 125);
  // The share applies to the amount with VAT too: 62.5 % of 248 is 155.
  EXPECT_DOUBLE_EQ(rows_->Obj().AmountWithTax->AsFloat(), 155);
  ASSERT_TRUE(rows_->Findkey({Variant(kFab), Variant(2)}));
  EXPECT_DOUBLE_EQ(rows_->Obj().ValuePros->AsFloat(), 37.5);
  // V2's share is 37.5 % of 200, or 75, and spread over its 6 units that is 12.5 each.
  EXPECT_DOUBLE_EQ(rows_->Obj().UnitPrice1->AsFloat(), 12.5);
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1"), 6);
  EXPECT_DOUBLE_EQ(Stock("S9", "BG1"), 2);
  ExpectStockMatchesTransactions();

  Refabricate("S9", 2, 1.5);
  trans = FabTrans();
  EXPECT_EQ(trans[1], std::make_tuple(std::string("V1"), -6.0, -60.0, std::string()));
  EXPECT_EQ(trans[2], std::make_tuple(std::string("V2"), -9.0, -36.0, std::string()));
  EXPECT_EQ(trans[0], std::make_tuple(std::string("S9"), 3.0, 96.0, std::string()));
  // 20 less 9. The first taking of 6 was replaced, not added to, or 5 would be left.
  EXPECT_DOUBLE_EQ(Stock("V2", "BG1"), 11);
  ExpectStockMatchesTransactions();

  Undo();
  EXPECT_TRUE(FabTrans().empty());
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1"), 10);
  EXPECT_DOUBLE_EQ(Stock("V2", "BG1"), 20);
  EXPECT_DOUBLE_EQ(Stock("S9", "BG1"), 0);
  ExpectStockMatchesTransactions();
}

TEST_F(Fabricate, ABatchSplitComponentGoesWholeOnDeleteAndShrinksOnRepost) {
  Sell("T", "P3", 2);  // 4 of L1: 3 from B1, 1 from B2
  auto trans = FabTrans();
  EXPECT_EQ(trans[1], std::make_tuple(std::string("L1"), -3.0, -18.0, std::string("B1")));
  // The second part of component 1, hence 1000 + 1. One row stands behind both parts.
  EXPECT_EQ(trans[1001], std::make_tuple(std::string("L1"), -1.0, -6.0, std::string("B2")));
  ExpectStockMatchesTransactions();
  // Deleting that single row has to remove both transactions; otherwise the unit from B2 would
  // stay missing from stock.
  Undo();
  EXPECT_TRUE(FabTrans().empty());
  EXPECT_DOUBLE_EQ(Stock("L1", "BG1"), 8);
  ExpectStockMatchesTransactions();

  Sell("T", "P3", 2);
  // 4 × 0.25 leaves 1, which B1 covers alone.
  Refabricate("P3", 2, 0.25);  // 1 of L1 now, from one batch: the second part goes
  trans = FabTrans();
  EXPECT_EQ(trans.count(1001), 0u);
  EXPECT_DOUBLE_EQ(std::get<1>(trans[1]), -1);
  EXPECT_DOUBLE_EQ(Stock("L1", "BG1"), 7);
  ExpectStockMatchesTransactions();
}

// Quantity and cost of zero must give prices and shares of zero instead of a division by zero.
TEST_F(Fabricate, ARowEditedToNothingHasNoCostPrice) {
  Sell("S", "S9", 2);
  rows_->SetIndexNumber(2);
  ASSERT_TRUE(rows_->Findkey({Variant(kFab), Variant(1)}));
  rows_->Edit();
  rows_->Obj().UsedQuantity->SetAsFloat(0);
  rows_->Post();
  EXPECT_DOUBLE_EQ(rows_->Obj().CostAmount->AsFloat(), 0);
  // The produced item brought down to nothing too, and the shares of a sale without cost.
  double cost = 0;
  rows_->MakeFabricateItems(_cbSOSalesOrder, "S9", "S9", kFab, 0, kSaleHead, kSaleSeq, Day(2024, 5, 2), "BG1", "", 0,
                            cost, 0, false, 0);
  // The total cost is passed as 0, so V2's share is 0 although its row still holds 6 units.
  rows_->UpdateAmounts(kFab, 0, 0, 0, 0);
  _TTableINTrans t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  // V1's and the produced item's transactions stay in the file with nothing in them; bringing a
  // quantity to 0 is not a deletion.
  for (int32_t seq : {1, 0}) {
    ASSERT_TRUE(t.Findkey({Variant(_cbINBOMFabricate), Variant(kFab), Variant(seq)})) << seq;
    EXPECT_DOUBLE_EQ(t.Obj().Quantity->AsFloat(), 0) << seq;
    EXPECT_DOUBLE_EQ(t.Obj().CostPrice->AsFloat(), 0) << seq;
  }
  ASSERT_TRUE(rows_->Findkey({Variant(kFab), Variant(2)}));
  EXPECT_DOUBLE_EQ(rows_->Obj().ValuePros->AsFloat(), 0);
  EXPECT_DOUBLE_EQ(rows_->Obj().UnitPrice1->AsFloat(), 0);
  ExpectStockMatchesTransactions();
}

// A back order counts its components in two figures of the stock row, the general back-order
// quantity and the one for bill components, and leaves the stock on hand alone.
TEST_F(Fabricate, ABackOrderReservesComponentsWithoutMovingStock) {
  Sell("S", "S9", 2, _cbSOBackOrder);
  EXPECT_TRUE(FabTrans().empty());
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1", "QuantityOnBackOrders"), 4);
  EXPECT_DOUBLE_EQ(Stock("V2", "BG1", "BomItemsInBackOrders"), 6);
  rows_->SetIndexNumber(2);
  ASSERT_TRUE(rows_->Findkey({Variant(kFab), Variant(1)}));
  rows_->Edit();
  // The row holds its quantity as a positive number although it was made from a negative one, so 6
  // here means 2 more reserved than before.
  rows_->Obj().UsedQuantity->SetAsFloat(6);
  rows_->Post();
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1", "QuantityOnBackOrders"), 6);
  Undo();
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1", "QuantityOnBackOrders"), 0);
  EXPECT_DOUBLE_EQ(Stock("V2", "BG1", "BomItemsInBackOrders"), 0);
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1"), 10);
}

// Edits one row of the fabrication (by FabricationSequenceNumber) and posts it.
void EditRow(_TTableInBOMFabricateItems& rows, int32_t fab, int32_t seq,
             const std::function<void(InBOMFabricateItemsObject&)>& change) {
  rows.SetIndexNumber(2);
  // A failed ASSERT ends only this function; the calling test goes on to its own checks.
  ASSERT_TRUE(rows.Findkey({Variant(fab), Variant(seq)})) << seq;
  rows.Edit();
  change(rows.Obj());
  rows.Post();
}

// Posting a row again must first return what it took. Otherwise its own earlier takes would count
// as used stock, and it would be spread over other batches or refused.
TEST_F(Fabricate, ABatchRowPostedAgainGivesItsOwnTakesBackFirst) {
  // Item, quantity and batch of each part: the cost follows the cost method, not the batch.
  using T = std::tuple<std::string, double, std::string>;
  auto parts = [&] {
    std::map<int32_t, T> out;
    for (const auto& [seq, t] : FabTrans()) out[seq] = T(std::get<0>(t), std::get<1>(t), std::get<3>(t));
    return out;
  };
  // Posted again unchanged, the row keeps its takes: 3 from B1, 1 from B2.
  Sell("T", "P3", 2);
  // After the sale B1 is empty and B2 has 4. Without the return, an unchanged row would now take
  // all 4 from B2.
  EditRow(*rows_, kFab, 1, [](InBOMFabricateItemsObject&) {});
  auto trans = parts();
  EXPECT_EQ(trans[1], T("L1", -3.0, "B1"));
  EXPECT_EQ(trans[1001], T("L1", -1.0, "B2"));
  ExpectStockMatchesTransactions();
  Undo();

  // A sale that took every batch (8) lowered to 6: the batches have room for it again.
  Sell("T", "P3", 4);
  EXPECT_DOUBLE_EQ(BatchStock("L1", "B1", "BG1") + BatchStock("L1", "B2", "BG1"), 0);
  // 8 × 0.75 = 6, which is again all 3 of B1 and then 3 of B2.
  Refabricate("P3", 4, 0.75);
  trans = parts();
  EXPECT_EQ(trans[1], T("L1", -3.0, "B1"));
  EXPECT_EQ(trans[1001], T("L1", -3.0, "B2"));
  ExpectStockMatchesTransactions();
  Undo();

  // A sale of 2 raised to 8, all there is in the batches.
  Sell("T", "P3", 1);
  // The row holds 2 of B1, so only 6 are free. The 8 wanted are there only once its own 2 count as
  // free again.
  Refabricate("P3", 1, 4);
  trans = parts();
  EXPECT_EQ(trans[1], T("L1", -3.0, "B1"));
  EXPECT_EQ(trans[1001], T("L1", -5.0, "B2"));
  EXPECT_DOUBLE_EQ(Stock("L1", "BG1"), 0);
  ExpectStockMatchesTransactions();
}

// An edited row has to be taken off the counters by its old warehouse, kind and quantity, and
// added by its new ones. Using the new values for both would leave the old warehouse with a
// reservation that no row explains.
TEST_F(Fabricate, ABackOrderRowEditedIsCountedWhereAndAsItIsNow) {
  Sell("S", "S9", 2, _cbSOBackOrder);
  // V1's row moves to BG2: BG1 holds none of it on back order any more.
  EditRow(*rows_, kFab, 1, [](InBOMFabricateItemsObject& o) { o.Warehouse->SetAsString("BG2"); });
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1", "QuantityOnBackOrders"), 0);
  EXPECT_DOUBLE_EQ(Stock("V1", "BG2", "QuantityOnBackOrders"), 4);
  EXPECT_DOUBLE_EQ(Stock("V1", "BG2", "BomItemsInBackOrders"), 4);
  // V2's row becomes a sale: it is on back order no longer, and takes its stock.
  EditRow(*rows_, kFab, 2, [](InBOMFabricateItemsObject& o) { o.SalesType->SetAsInteger(_cbSOSalesOrder); });
  EXPECT_DOUBLE_EQ(Stock("V2", "BG1", "QuantityOnBackOrders"), 0);
  // 20 less the 6 that the row now takes as a sale.
  EXPECT_DOUBLE_EQ(Stock("V2", "BG1"), 14);
  // And a sale turned back order counts again.
  EditRow(*rows_, kFab, 2, [](InBOMFabricateItemsObject& o) {
    // Kind and quantity change in a single post: the 6 taken as a sale go back, and 5 are
    // reserved.
    o.SalesType->SetAsInteger(_cbSOBackOrder);
    o.UsedQuantity->SetAsFloat(5);
  });
  EXPECT_DOUBLE_EQ(Stock("V2", "BG1", "BomItemsInBackOrders"), 5);
  Undo();
  for (const char* wh : {"BG1", "BG2"})
    for (const char* item : {"V1", "V2"}) {
      EXPECT_DOUBLE_EQ(Stock(item, wh, "QuantityOnBackOrders"), 0) << item << wh;
      EXPECT_DOUBLE_EQ(Stock(item, wh, "BomItemsInBackOrders"), 0) << item << wh;
    }
}

// Random edits, moves, kind changes and deletes of sale and back-order rows, some refused for want
// of stock: afterwards every stock, batch and back-order figure equals a recount from the stock
// transactions and the rows.
TEST_F(Fabricate, RandomRowChangesKeepEveryCounterEqualToARecount) {
  // BG2 gets some L1 and V1, so that rows made there or moved there can be accepted as well.
  Post({.Origin = 5, .Seq = 5, .Item = "L1", .Warehouse = "BG2", .Quantity = 4, .Batch = "B1", .CostPrice = 6});
  Post({.Origin = 5, .Seq = 6, .Item = "V1", .Warehouse = "BG2", .Quantity = 5, .CostPrice = 10});
  // The fixed seed lets the same build repeat a failing step. Adding or removing a pick changes
  // all the steps after it.
  std::mt19937 random(67);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* items[] = {"V1", "V2", "L1"};
  const char* warehouses[] = {"BG1", "BG2"};
  const TComboBox_SalesType types[] = {_cbSOSalesOrder, _cbSOBackOrder};
  int refused = 0;
  // A number is used up even when its row is refused, so a later row cannot meet leftovers under
  // the same key.
  int nextSeq = 1;
  auto recount = [&](int step) {
    std::map<std::pair<std::string, std::string>, double> onHand, onBackOrder, inBatch;
    _TTableINTrans t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
      const InTransObject& o = t.Obj();
      onHand[{o.ItemCode->AsString(), o.Warehouse->AsString()}] += o.Quantity->AsFloat();
      if (!o.BatchNumber->AsString().empty())
        inBatch[{o.BatchNumber->AsString(), o.Warehouse->AsString()}] += o.Quantity->AsFloat();
    }
    // A table object of its own, so the recount does not move rows_ or change its index.
    _TTableInBOMFabricateItems all(db_.get());
    all.Open();
    for (all.First(); !all.Eof(); all.Next())
      if (all.Obj().SalesType->AsInteger() == _cbSOBackOrder)
        onBackOrder[{all.Obj().ItemCode->AsString(), all.Obj().Warehouse->AsString()}] +=
            all.Obj().UsedQuantity->AsFloat();
    _TTableInItemWarehouse stock(db_.get());
    stock.Open();
    for (const char* item : items)
      for (const char* wh : warehouses) {
        // The extra parentheses round the map lookup are needed: the macro would otherwise split
        // its arguments at the comma inside the braces.
        EXPECT_NEAR(Stock(stock, item, wh), (onHand[{item, wh}]), 1e-9) << "step " << step << " " << item << wh;
        EXPECT_NEAR(Stock(stock, item, wh, "QuantityOnBackOrders"), (onBackOrder[{item, wh}]), 1e-9)
            << "step " << step << " " << item << wh;
        EXPECT_NEAR(Stock(stock, item, wh, "BomItemsInBackOrders"), (onBackOrder[{item, wh}]), 1e-9)
            << "step " << step << " " << item << wh;
      }
    _TTableInItemBatchWarehouse batches(db_.get());
    batches.Open();
    for (const char* batch : {"B1", "B2"})
      for (const char* wh : warehouses) {
        const double stored = BatchStock(batches, "L1", batch, wh);
        // BatchStock can answer with NaN, which counts as nothing in stock here.
        EXPECT_NEAR(std::isnan(stored) ? 0 : stored, (inBatch[{batch, wh}]), 1e-9) << "step " << step << batch << wh;
      }
  };
  std::vector<int32_t> live;
  for (int step = 0; step < 120; ++step) {
    // 0 makes a row, 1 changes the quantity, 2 the warehouse, 3 the kind, and 4 deletes. With no
    // rows left, making one is the only choice.
    const int action = live.empty() ? 0 : pick(5);
    try {
      if (action == 0) {
        double cost = 0;
        rows_->TransActionDate = Day(2024, 5, 2);
        const int32_t seq = nextSeq++;
        rows_->MakeFabricateItems(types[pick(2)], "S9", items[pick(3)], kFab, seq, kSaleHead, kSaleSeq,
                                  Day(2024, 5, 2), warehouses[pick(2)], "R1", -(1 + pick(4)), cost, 0, false, 0);
        // Reached only if the row was accepted; a refused one must not be picked for an edit
        // later.
        live.push_back(seq);
      } else {
        const size_t at = static_cast<size_t>(pick(static_cast<int>(live.size())));
        const int32_t seq = live[at];
        rows_->SetIndexNumber(2);
        ASSERT_TRUE(rows_->Findkey({Variant(kFab), Variant(seq)}));
        if (action == 4) {
          rows_->Delete();
          // Forgotten after Delete has gone through, so a row whose deletion is refused stays
          // among those to pick from.
          live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
          rows_->Edit();
          InBOMFabricateItemsObject& o = rows_->Obj();
          if (action == 1) o.UsedQuantity->SetAsFloat(1 + pick(5));
          if (action == 2) o.Warehouse->SetAsString(warehouses[pick(2)]);
          if (action == 3) o.SalesType->SetAsInteger(types[pick(2)]);
          rows_->Post();
        }
      }
    } catch (const std::exception&) {
      // A refusal is an expected outcome. What matters is the recount below, which shows whether
      // it left something half done.
      ++refused;
    }
    // A refused post leaves the table in edit or insert state, which has to be dropped before the
    // next step can move to another row.
    if (rows_->State() != dsBrowse) rows_->Cancel();
    recount(step);
    // Stops at the first bad step, as the later ones would only repeat the same difference.
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(refused, 0) << "some changes should have wanted more stock than there is";
  // Of 120 steps more than half must get through, or the test would hardly exercise the changes it
  // is meant to.
  EXPECT_LT(refused, 60);
}

TEST_F(Fabricate, CalculatedColumnsCarryTheirCaptions) {
  const std::pair<const char*, const char*> captions[] = {
      {"MarginPercent", "Framlegð %"}, {"TotalAmountWithTax", "Heild m.VSK"}, {"InventToHandle", "Til ráðstöfunar"}};
  for (const auto& [name, caption] : captions) {
    TzvField* f = rows_->FieldByNameZv(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->DisplayLabel(), caption) << name;
  }
}

TEST_F(Fabricate, ComponentChecks) {
  // An empty Refusal means that the check must let the component pass.
  struct Case {
    const char* Item;
    const char* Warehouse;
    double Quantity;
    TComboBox_SalesType Type;
    const char* Refusal;
  };
  const Case cases[] = {
      {"X9", "BG1", 1, _cbSOSalesOrder, "Finn ekki íhlut \"X9\" á uppskrift \"S\"."},
      {"V1", "BG1", 11, _cbSOSalesOrder, "Ekki er nægt magn"},
      {"V1", "BG1", 11, _cbSOQuotation, ""},  // a quotation takes nothing
      {"V1", "BG1", 10, _cbSOSalesOrder, ""},
      {"S1", "BG1", 50, _cbSOSalesOrder, ""},  // not a stock item
  };
  for (const Case& c : cases) {
    std::string message;
    try {
      rows_->ValidateLine(c.Type, _cbInProduceOnHandItem, c.Item, c.Warehouse, "S", c.Quantity);
    } catch (const EzvDatabaseError& e) {
      message = e.Message;
    }
    if (*c.Refusal == 0) EXPECT_EQ(message, "") << c.Item;
    else EXPECT_TRUE(Has(message, c.Refusal)) << c.Item << ": " << message;
  }
  // A row entered by hand.
  const std::pair<const char*, double> rows[] = {{"", 1}, {"X9", 1}, {"V1", 0}};
  // Matched to the rows above by position: no item, an unknown item, a quantity of 0. Both lists
  // must grow together.
  const char* refusals[] = {"þarf að fylla út.", "er ekki til.", "íhluts má ekki vera 0."};
  for (size_t i = 0; i < std::size(rows); ++i) {
    const std::string message = PostNewRow(*rows_, [&](InBOMFabricateItemsObject& o) {
      o.FabricationNumber->SetAsInteger(kFab + 1);
      o.FabricationSequenceNumber->SetAsInteger(1);
      // As a quotation the row takes no stock, which keeps the stock check away from the refusals
      // tested here.
      o.SalesType->SetAsInteger(_cbSOQuotation);
      o.ItemCode->SetAsString(rows[i].first);
      o.UsedQuantity->SetAsFloat(rows[i].second);
    });
    EXPECT_TRUE(Has(message, refusals[i])) << rows[i].first << ": " << message;
  }
  // A component that is itself produced at sale is refused when its row is posted.
  double cost = 0;
  try {
    // S9 is given as a component of P3, but it has a bill of its own that is produced at sale.
    rows_->MakeFabricateItems(_cbSOSalesOrder, "P3", "S9", kFab, 1, kSaleHead, kSaleSeq, Day(2024, 5, 2), "BG1", "", -1,
                              cost, 0, false, 0);
    ADD_FAILURE() << "no error";
  } catch (const EzvDatabaseError& e) {
    EXPECT_TRUE(Has(e.Message, "framleidd við sölu")) << e.Message;
  }
  // The refusal must come before any stock moves, so not even a transaction for S9 may remain.
  EXPECT_TRUE(FabTrans().empty());
}

// The produced item S9 carries a goods fee: 10 a kilo of its 2.5 kg, booked on item FEE5.
class FabricateWithFee : public Fabricate {
protected:
  void SetUp() override {
    Fabricate::SetUp();
    // The fee is reached in steps: S9's import code leads to the customs rate row, and that row's
    // code VG to the fee. A code changed in one place has to be changed in the others.
    Add(IDTABLEADFLUTNINGSGJOLD, {{"Code", Variant("VG")}, {"Gjaldstofn", Variant(3.0)}, {"PaymentType", Variant(1)}});
    Add(IDTABLECUSTCODES, {{"CustNumber", Variant("22030000")}});
    Add(IDTABLECUSTMISC, {{"MiscType", Variant(2)}, {"CustNumber", Variant("22030000")}, {"CustCode", Variant("VG")},
                          {"RateAmount", Variant(10.0)}});
    _TTableINItems items(db_.get());
    items.Open();
    items.Insert();
    items.Obj().ItemCode->SetAsString("FEE5");
    items.Obj().Description->SetAsString("Vörugjald");
    items.Obj().ItemClass->SetAsInteger(5);
    items.Post();
    // The index is chosen after the insert, to find S9 in the same table object and give it its
    // fee item, import code and weight.
    items.SetIndexNumber(1);
    ASSERT_TRUE(items.Findkey({Variant("S9")}));
    items.Edit();
    items.Obj().ExtraFeeItemCode->SetAsString("FEE5");
    items.Obj().ImportCode->SetAsString("22030000");
    items.Obj().NetWeight->SetAsFloat(2.5);
    items.Post();
  }
  void Add(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  }
};

TEST_F(FabricateWithFee, TheProducedItemsFeeFollowsTheSettingAndIsRewrittenOnRepost) {
  // rows_ is already open and stays open while the setting changes, so the setting has to be read
  // when the sale is made.
  db_->SetGeCtrlNumber(25736, 0);
  Sell("S", "S9", 2);
  EXPECT_EQ(FabTrans().count(kFabricationExtraFeeOffset), 0u);
  Undo();
  db_->SetGeCtrlNumber(25736, 1);
  Sell("S", "S9", 2);
  auto trans = FabTrans();
  ASSERT_EQ(trans.count(kFabricationExtraFeeOffset), 1u);
  // 2 units × 2.5 kg × 10 = 50, with the quantity counted in units of S9 and not in kilos.
  EXPECT_EQ(trans[kFabricationExtraFeeOffset], std::make_tuple(std::string("FEE5"), 2.0, 50.0, std::string()));
  // Components carry no fee row of their own.
  EXPECT_EQ(trans.size(), 4u);
  Refabricate("S9", 2, 1.5);
  trans = FabTrans();
  // 3 × 25 = 75 under the same sequence. The count of four below, two components, the produced
  // item and the fee, shows that the old fee row was replaced.
  EXPECT_EQ(trans[kFabricationExtraFeeOffset], std::make_tuple(std::string("FEE5"), 3.0, 75.0, std::string()));
  EXPECT_EQ(trans.size(), 4u);
}


// Two users selling the produced item at the same moment, each on a sale of his own: every
// component's stock and the produced item's stay equal to their transactions, and each sale has
// its own rows.
TEST_F(Fabricate, TwoUsersSellingAProducedItemAtOnceKeepStockEqualToItsTransactions) {
  // Read once before the rounds start; both stations only read it.
  const std::vector<Component> bill = BillOf("S");
  auto sell = [&bill](TzvDefaultDatabase& db, int32_t fabrication, int32_t head) {
    _TTableInBOMFabricateItems rows(&db);
    rows.Open();
    rows.TransActionDate = Day(2024, 5, 2);
    // Components, produced item and amounts go into one transaction, so the other user meets
    // either the whole sale or none of it.
    db.StartTransaction();
    double total = 0;
    int n = 0;
    for (const Component& c : bill) {
      ++n;
      const std::string wh = c.Warehouse.empty() ? "BG1" : c.Warehouse;
      double cost = 0;
      rows.MakeFabricateItems(_cbSOSalesOrder, "S9", c.Item, fabrication, n, head, 1, Day(2024, 5, 2), wh, "R1",
                              -c.Quantity, cost, 0, false, 0);
      total += cost;
    }
    double cost = total;
    rows.MakeFabricateItems(_cbSOSalesOrder, "S9", "S9", fabrication, 0, head, 1, Day(2024, 5, 2), "BG1", "", 1, cost,
                            0, false, 0);
    rows.UpdateAmounts(fabrication, total, 100, 124, 0);
    db.Commit();
  };
  const int rounds = TwoUserRounds();
  const TTwoUserRounds result = RunTwoUserRounds(dir_ / "fabrication_stations", rounds, TTwoUserRound{
      .Prepare = {},
      .Station = [&](int round, int station, const std::function<void()>& together) {
        // Each station connects before it waits for the other, so the time spent connecting does
        // not pull the two sales apart.
        const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
        together();
        try {
          // Round and station together give each sale its own numbers: 1000 and 1001 in round 0,
          // 1002 and 1003 in round 1. The two sales therefore meet only in the stock figures.
          sell(*db, 1000 + round * 2 + station, 2000 + round * 2 + station);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "station %d: %s\n", station, e.what());
          // Any answer but 0 makes Check report the round as failed; the error text itself goes to
          // stderr.
          return 2;
        }
        return 0;
      },
      .Check = [&](int, int first, int second) -> std::string {
        if (first != 0 || second != 0)
          return "stations answered " + std::to_string(first) + " and " + std::to_string(second);
        return "";
      }});
  // The message is built only when the expectation fails, and then there is a first failure to
  // show.
  EXPECT_TRUE(result.Failures.empty()) << result.Failures.front();
  ExpectStockMatchesTransactions();
  // Two sales a round, each of one S9 with 2 of V1 and 3 of V2: after one round 6 of V1, 14 of V2
  // and 2 of S9. The recount alone would not notice a sale that is missing altogether.
  EXPECT_NEAR(Stock("V1", "BG1"), 10 - 2 * 2 * rounds, 1e-9);
  EXPECT_NEAR(Stock("V2", "BG1"), 20 - 3 * 2 * rounds, 1e-9);
  EXPECT_NEAR(Stock("S9", "BG1"), 2 * rounds, 1e-9);
}

}  // namespace
}  // namespace zv::testing
