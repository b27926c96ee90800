// The stock bookkeeping of stock transactions: what post, edit and delete move in the
// item-in-warehouse rows, the batch stock and the period totals, the messages of a movement that
// cannot be booked, and a long run of random edits that must leave every figure equal to a
// recomputation from the rows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <tuple>

#include "foundation/exception.h"
#include "stock_world.h"
#include "tables/in/stock_services.h"

namespace zv::testing {
namespace {

// Numbers of the settings the tests turn on with SetGeCtrlNumber; a test that does not turn one on
// runs without it, which the period totals test relies on for its first row.
constexpr int32_t kUseBatch = 24805;
constexpr int32_t kBatchOnlyInPurchasing = 24645;
constexpr int32_t kUseTotals = 24685;

// The row with Seq 9 stays throughout, so the figures are checked against a base of 2 and a step
// that overwrote the stock instead of adding to it would show.
TEST_F(StockWorld, PostEditDeleteMoveOnHand) {
  Post({.Seq = 9, .Quantity = 2});
  struct Step {
    const char* What;
    std::function<void()> Do;
    // What V1 must have in each warehouse once the step is done, also when the step concerns
    // another item.
    double BG1, BG2;
  };
  // The steps build on each other and must keep their order: 2 + 5 = 7, the edit to 3 gives 5, the
  // move leaves 2 and 3, the delete leaves 2, and -10 gives -8. The two steps naming warehouse XX
  // must neither move V1 nor be refused, since a service item and a quantity of 0.00001 book no
  // stock.
  const Step steps[] = {
      {"insert 5", [&] { Post({.Quantity = 5}); }, 7, 0},
      {"edit to 3", [&] { Change(5, 1, {.Quantity = 3}); }, 5, 0},
      {"move to BG2", [&] { Change(5, 1, {.Warehouse = "BG2", .Quantity = 3}); }, 2, 3},
      {"delete", [&] { Remove(5, 1); }, 2, 0},
      {"service item, unknown warehouse", [&] { Post({.Seq = 2, .Item = "S1", .Warehouse = "XX", .Quantity = 4}); }, 2, 0},
      {"zero quantity, unknown warehouse", [&] { Post({.Seq = 3, .Warehouse = "XX", .Quantity = 0.00001}); }, 2, 0},
      {"below zero is accepted", [&] { Post({.Seq = 4, .Quantity = -10}); }, -8, 0},
  };
  for (const Step& s : steps) {
    s.Do();
    EXPECT_EQ(Stock("V1", "BG1"), s.BG1) << s.What;
    EXPECT_EQ(Stock("V1", "BG2"), s.BG2) << s.What;
  }
}

TEST_F(StockWorld, MovementsThatCannotBeBookedFailAndWriteNothing) {
  struct Case {
    // Fields a case leaves out take the defaults of Row, item V1 in warehouse BG1 among them, so
    // each case is wrong in one respect only.
    Row Written;
    const char* Message;
  };
  db_->SetGeCtrlNumber(kUseBatch, 1);
  const Case cases[] = {
      {{.Item = "NONE", .Quantity = 1}, "Vörunúmer \"NONE\" finnst ekki í birgðaskrá."},
      {{.Warehouse = "BG9", .Quantity = 1}, "Birgðageymsla \"BG9\" er ekki til."},
      {{.Quantity = 1, .Sub1 = "RAUÐ"}, "Vörunúmer \"V1\" er ekki til birgðageymslu \"BG1\"."},
      {{.Item = "L1", .Quantity = 1, .Batch = "X9"}, "Lota \"X9\" er ekki til fyrir vörunúmer \"L1\"."},
  };
  for (const Case& c : cases) {
    try {
      Post(c.Written);
      // Reached only when the post went through; ADD_FAILURE does not throw, so the remaining
      // cases still run.
      ADD_FAILURE() << c.Message;
    } catch (const EzvDatabaseError& e) {
      // Only the end is compared, so text in front of the message does not matter.
      EXPECT_TRUE(e.Message.ends_with(c.Message)) << e.Message;
      EXPECT_EQ(e.ErrorNumber, 10033);
    }
  }
  // Read through a table opened after the refusals: Eof straight after First means that none of
  // the cases left a row behind.
  _TTableINTrans t(db_.get());
  t.Open();
  t.First();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(Stock("V1", "BG1"), 0);
}

// A row's quantity goes with its sign both to the stock, 4 - 3 = 1, and to the figure of its
// origin: 4 for origin 26 and -3 for origin 44.
TEST_F(StockWorld, ReceiptsAndConfirmedOrdersMoveTheirOwnFigures) {
  Post({.Origin = 26, .Quantity = 4});
  Post({.Origin = 44, .Quantity = -3});
  EXPECT_EQ(Stock("V1", "BG1"), 1);
  EXPECT_EQ(Stock("V1", "BG1", "QuantityBookedInPoJournals"), 4);
  EXPECT_EQ(Stock("V1", "BG1", "QuantityUndispatchedSalesOrder"), -3);
  _TTableINTrans t(db_.get());
  t.Open();
  // These calls move a figure directly, with no stock row posted; the type number chooses the
  // figure, and 5 is QuantityWOPPending.
  t.UpdateWarehouseTableForBackOrder("V1", "BG1", 2);
  t.UpdateWarehouseTableForQuantityType("V1", "BG1", 5, 1.5);
  t.UpdateWarehouseTableForQuantityType("S1", "XX", 1, 9);  // a service item moves nothing
  EXPECT_EQ(Stock("V1", "BG1", "QuantityOnBackOrders"), 2);
  EXPECT_EQ(Stock("V1", "BG1", "QuantityWOPPending"), 1.5);
  try {
    // An unknown type must raise an error that names it, not be passed over.
    t.UpdateWarehouseTableForQuantityType("V1", "BG1", 6, 1);
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_TRUE(e.Message.ends_with("Röng tegund í UpdateWarehouseTableForQuantityType 6")) << e.Message;
  }
}

TEST_F(StockWorld, BatchStockFollowsTheBatchOfTheRow) {
  db_->SetGeCtrlNumber(kUseBatch, 1);
  AddBatch("L1", "A1", Day(2030, 1, 1));
  Post({.Item = "L1", .Quantity = 5, .Batch = "a1"});
  Post({.Seq = 2, .Item = "L1", .Quantity = 2, .Batch = "<dont_check>"});
  // The stored spelling of the batch is booked, and the marker books to a row of its own.
  EXPECT_EQ(BatchStock("L1", "A1", "BG1"), 5);
  EXPECT_EQ(BatchStock("L1", "<dont_check>", "BG1"), 2);
  // From here a row of origin 3 leaves the batch alone but still moves the item: the batch stays
  // at 5 while the stock becomes 5 + 2 - 1 = 6.
  db_->SetGeCtrlNumber(kBatchOnlyInPurchasing, 1);
  Post({.Origin = 3, .Seq = 3, .Item = "L1", .Quantity = -1, .Batch = "A1"});
  EXPECT_EQ(BatchStock("L1", "A1", "BG1"), 5);
  EXPECT_EQ(Stock("L1", "BG1"), 6);
}

// A row moved to another item reverses the old item's stock and batch under the old item, not
// under the new one's code or class.
TEST_F(StockWorld, ChangedItemReversesTheOldItemsOwnStock) {
  db_->SetGeCtrlNumber(kUseBatch, 1);
  AddBatch("L1", "A1", Day(2030, 1, 1));
  // Both items have a batch A1, so only the item code tells which batch stock the reversal must
  // reach.
  AddBatch("L2", "A1", Day(2030, 1, 1));
  Post({.Item = "L1", .Quantity = 5, .Batch = "A1"});
  Change(5, 1, {.Item = "L2", .Quantity = 5, .Batch = "A1"});
  EXPECT_EQ(Stock("L1", "BG1"), 0);
  EXPECT_EQ(Stock("L2", "BG1"), 5);
  EXPECT_EQ(BatchStock("L1", "A1", "BG1"), 0);
  EXPECT_EQ(BatchStock("L2", "A1", "BG1"), 5);
  // From a stock item to a service item: the stock item's 5 still leaves.
  Post({.Seq = 2, .Item = "V1", .Quantity = 5});
  Change(5, 2, {.Seq = 2, .Item = "S1", .Quantity = 5});
  EXPECT_EQ(Stock("V1", "BG1"), 0);
}

// Sub-groups choose the item-in-warehouse row; the weight follows the rows, not every edit.
TEST_F(StockWorld, SubGroupsAndWeightStayWithTheirRows) {
  // A sub-group needs its own item-in-warehouse row before anything is posted to it; otherwise the
  // post is refused.
  AddStockRow("V1", "BG1", "RAUÐ");
  AddStockRow("V1", "BG1", "BLÁ");
  Post({.Quantity = 4, .Sub1 = "RAUÐ", .Weight = 2});
  Change(5, 1, {.Quantity = 4, .Sub1 = "BLÁ", .Weight = 2});
  EXPECT_EQ(Stock("V1", "BG1", "Quantity", "RAUÐ"), 0);
  EXPECT_EQ(Stock("V1", "BG1", "Quantity", "BLÁ"), 4);
  EXPECT_EQ(Stock("V1", "BG1", "NetWeight", "RAUÐ"), 0);
  // The old weight is taken out before the new one goes in, so 2 becomes 3 and not 5.
  Change(5, 1, {.Quantity = 6, .Sub1 = "BLÁ", .Weight = 3});
  EXPECT_EQ(Stock("V1", "BG1", "NetWeight", "BLÁ"), 3);
  // Sub1 is left out, so the row leaves BLÁ as well as BG1. A negative quantity counts its weight
  // as negative, hence -3.
  Change(5, 1, {.Warehouse = "BG2", .Quantity = -6, .Weight = 3});
  EXPECT_EQ(Stock("V1", "BG1", "NetWeight", "BLÁ"), 0);
  EXPECT_EQ(Stock("V1", "BG2", "NetWeight"), -3);
  Remove(5, 1);
  EXPECT_EQ(Stock("V1", "BG2", "NetWeight"), 0);
}

TEST_F(StockWorld, PeriodTotalsOnlyWhenSwitchedOn) {
  Post({.Quantity = 5, .Date = Day(2024, 1, 20)});
  // Total gives NaN when there is no row for the period, which differs from a row standing at 0.
  EXPECT_TRUE(std::isnan(Total(202401, "V1", "BG1")));
  db_->SetGeCtrlNumber(kUseTotals, 1);
  Post({.Seq = 2, .Quantity = 5, .CostPrice = 2});
  EXPECT_EQ(Total(202403, "V1", "BG1"), 5);
  // Moving the date takes the 5 out of March and into April; the March row remains, at 0.
  Change(5, 2, {.Seq = 2, .Quantity = 5, .Date = Day(2024, 4, 1)});
  EXPECT_EQ(Total(202403, "V1", "BG1"), 0);
  EXPECT_EQ(Total(202404, "V1", "BG1"), 5);
  // A removal never makes a period row of its own.
  Remove(5, 1);
  // Row 1 was posted before totals were switched on, so January had nothing to reverse.
  EXPECT_TRUE(std::isnan(Total(202401, "V1", "BG1")));
  EXPECT_EQ(Total(202403, "V1", "BG1"), 0);
  struct Case {
    int32_t Period, Count, Inc, Dec;
  };
  // Periods are year * 100 + month and must carry over the year: 202403 plus 14 months is 202505,
  // and minus 14 is 202301. A count of 0 changes nothing.
  for (const Case& c : {Case{202412, 1, 202501, 202411}, Case{202401, 1, 202402, 202312}, Case{202405, 0, 202405, 202405},
                        Case{202403, 14, 202505, 202301}}) {
    EXPECT_EQ(_TTableINTotals::IncPeriod(c.Period, c.Count), c.Inc) << c.Period;
    EXPECT_EQ(_TTableINTotals::DecPeriod(c.Period, c.Count), c.Dec) << c.Period;
  }
  // With 1 as second argument the period 202403 comes back with 10000000 added.
  EXPECT_EQ(_TTableINTotals::AJustPeriod(Day(2024, 3, 15), 1), 10202403);
}

// Random inserts, edits and deletes over items, warehouses, sub-groups and batches; afterwards
// every kept figure must equal the sum over the rows that remain.
TEST_F(StockWorld, RandomEditsKeepEveryFigureEqualToTheRows) {
  db_->SetGeCtrlNumber(kUseBatch, 1);
  db_->SetGeCtrlNumber(kUseTotals, 1);
  for (const char* item : {"L1", "L2"})
    for (const char* batch : {"A", "B"}) AddBatch(item, batch, Day(2030, 1, 1));
  AddStockRow("V1", "BG1", "M");
  AddStockRow("V1", "BG2", "M");
  // A fixed seed makes each run take the same steps, so a failure can be repeated.
  std::mt19937 rng(47);
  auto pick = [&](auto& options) { return options[rng() % std::size(options)]; };
  const char* items[] = {"V1", "V2", "L1", "L2"};
  const char* warehouses[] = {"BG1", "BG2"};
  const char* batches[] = {"A", "B"};
  const uint32_t dates[] = {Day(2024, 1, 5), Day(2024, 2, 9), Day(2024, 3, 1)};
  // The expected rows by Seq, changed alongside each call below; the sums at the end are taken
  // from these, not from the table.
  std::map<int32_t, Row> rows;
  auto randomRow = [&](int32_t seq) {
    Row r;
    r.Seq = seq;
    r.Item = pick(items);
    r.Warehouse = pick(warehouses);
    // From -10 to 10, zero included; the cast comes before the subtraction because rng() is
    // unsigned.
    r.Quantity = static_cast<int>(rng() % 21) - 10;
    r.Date = pick(dates);
    r.Weight = static_cast<int>(rng() % 4);
    r.CostPrice = 2;
    if (r.Item[0] == 'L') r.Batch = pick(batches);
    if (r.Item == "V1" && rng() % 3 == 0) r.Sub1 = "M";
    return r;
  };
  for (int step = 0; step < 150; ++step) {
    const int action = static_cast<int>(rng() % 3);
    // An empty map forces an insert, which also keeps the modulo by rows.size() below from
    // dividing by zero.
    if (action == 0 || rows.empty()) {
      // Taken from the step, so a number is not used again after its row is deleted.
      const int32_t seq = step + 1;
      rows[seq] = randomRow(seq);
      Post(rows[seq]);
    } else {
      auto it = std::next(rows.begin(), static_cast<long>(rng() % rows.size()));
      if (action == 1) {
        Row r = randomRow(it->first);
        if (rng() % 2 == 0) {  // often only the quantity or weight changes
          r = it->second;
          r.Quantity += static_cast<int>(rng() % 5) - 2;
          r.Weight = static_cast<int>(rng() % 4);
        }
        Change(5, it->first, r);
        it->second = r;
      } else {
        Remove(5, it->first);
        rows.erase(it);
      }
    }
  }
  std::map<std::tuple<std::string, std::string, std::string>, double> quantity, weight;
  std::map<std::tuple<std::string, std::string, std::string>, double> batch;
  // Period totals are kept without sub-group, so rows with and without M add up under one key.
  std::map<std::tuple<int32_t, std::string, std::string>, double> total;
  for (const auto& [seq, r] : rows) {
    quantity[{r.Item, r.Warehouse, r.Sub1}] += r.Quantity;
    // Weight takes the sign of the quantity, and a row with quantity 0 adds none.
    if (r.Quantity != 0) weight[{r.Item, r.Warehouse, r.Sub1}] += r.Quantity < 0 ? -r.Weight : r.Weight;
    if (r.Item[0] == 'L') batch[{r.Item, r.Batch, r.Warehouse}] += r.Quantity;
    // The date holds the year above bit 16 and the month in the next eight bits: 1 March 2024
    // gives 2024 * 100 + 3 = 202403.
    total[{static_cast<int32_t>((r.Date >> 16) * 100 + ((r.Date >> 8) & 0xFF)), r.Item, r.Warehouse}] += r.Quantity;
  }
  for (const char* item : items)
    for (const char* wh : warehouses)
      for (const char* sub : {"", "M"}) {
        if (std::string(sub) == "M" && std::string(item) != "V1") continue;
        // Looking up a missing key yields 0, so figures whose rows have all gone are checked too.
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        EXPECT_DOUBLE_EQ(Stock(item, wh, "Quantity", sub), (quantity[{item, wh, sub}])) << item << wh << sub;
        EXPECT_DOUBLE_EQ(Stock(item, wh, "NetWeight", sub), (weight[{item, wh, sub}])) << item << wh << sub;
      }
  for (const auto& [key, q] : batch) {
    const double kept = BatchStock(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    // NaN means no batch row is kept, which is right only if the remaining rows add up to 0.
    EXPECT_DOUBLE_EQ(std::isnan(kept) ? 0 : kept, q);
  }
  for (const auto& [key, q] : total) {
    const double kept = Total(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    EXPECT_DOUBLE_EQ(std::isnan(kept) ? 0 : kept, q);
  }
}

}  // namespace
}  // namespace zv::testing
