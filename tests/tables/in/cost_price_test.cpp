// The cost price by method over receipts and sales posted through the stock table (so that on hand
// agrees with the rows), and the item's sales count over the sales totals, the posted lines and
// the older system's history.
#include "tables/in/cost_price.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/table_ids.h"
#include "stock_world.h"
#include "tables/ar/cr_campaign.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_item_sales.h"
#include "tables/so/so_totals.h"

namespace zv::testing {
namespace {

// Key of the control number that, when set to 1, makes the valuation look at one warehouse at a
// time.
constexpr int32_t kWarehouses = 10;

// The card's 11 differs from the receipt prices (10, 12, 20) and from the given price 7, so an
// answer tells which source it came from. Keep these apart when adding cases.
class CostPrice : public StockWorld {
protected:
  // The card's cost price is 11 throughout.
  void SetItem(const std::string& code, int32_t method, int32_t itemClass = 0, bool inputCostOnInvoice = false) {
    _TTableINItems t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    // Edits the card if the code exists and inserts it otherwise, so a test may use items of the
    // stock world as well as new ones.
    if (t.Findkey({Variant(code)})) {
      t.Edit();
    } else {
      t.Insert();
      t.Obj().ItemCode->SetAsString(code);
    }
    t.SetInFieldChange(true);
    t.Obj().ItemClass->SetAsInteger(itemClass);
    t.Obj().CostMethod->SetAsInteger(method);
    t.Obj().CostPrice->SetAsFloat(11);
    t.Obj().InputCostPriceOnInvoice->SetAsBoolean(inputCostOnInvoice);
    t.SetInFieldChange(false);
    t.Post();
  }
  // Quantity is signed: positive comes into stock, negative goes out, whether sold or returned to
  // the vendor.
  struct Move {
    int32_t Origin;
    double Quantity, CostPrice;
    const char* Warehouse = "BG1";
  };
  // Sequence and date both rise with the position in the list, so the list order is the age order
  // that first in first out depends on. Numbering starts again at 1 on each call, and the position
  // is also the day of March, which limits a list to 31 moves.
  void PostMoves(const std::string& item, const std::vector<Move>& moves) {
    int32_t seq = 0;
    for (const Move& m : moves) {
      ++seq;
      Post({.Origin = m.Origin, .Seq = seq, .Item = item, .Warehouse = m.Warehouse, .Quantity = m.Quantity,
            .Date = Day(2024, 3, seq), .CostPrice = m.CostPrice});
    }
  }
};

TEST_F(CostPrice, ByMethodOverReceiptsAndSales) {
  struct Case {
    const char* What;
    int32_t Method;
    std::vector<Move> Moves;
    // OldQuantity is what the line being changed already took out, Quantity what is to be costed
    // now, and Current the price the caller already has.
    double OldQuantity, Quantity, Current;
    double Expected;
    bool FromInventory = false;
  };
  // A receipt of 10 at 10 of which 7 were sold, then a receipt of 10 at 12: 13 on hand.
  const std::vector<Move> partlySold = {{27, 10, 10}, {3, -7, 10}, {27, 10, 12}};
  // A goods receipt of 10 at 10, 4 of it returned to the vendor, a receipt of 10 at 12: 16 on hand.
  const std::vector<Move> returned = {{27, 10, 10}, {27, -4, 10}, {27, 10, 12}};
  // First in first out costs 5 out of 13 as the 3 left at 10 plus 2 at 12, 54 / 5 = 10.8, while
  // the average is 150 / 13. For 20 the missing 7 are costed at the card's 11: 227 / 20 = 11.35.
  // An old quantity of 3 raises the 10 layer from 3 to 6, so 8 cost 84 / 8 = 10.5.
  const Case cases[] = {
      {"average of what is in stock", 1, partlySold, 0, 5, 0, (3 * 10 + 10 * 12) / 13.0},
      {"first in first out over two receipts", 2, partlySold, 0, 5, 0, (3 * 10 + 2 * 12) / 5.0},
      {"the oldest receipt alone covers it", 2, partlySold, 0, 2, 0, 10},
      {"average, more sold than in stock", 1, partlySold, 0, 20, 0, (30 + 120 + 7 * 11) / 20.0},
      {"first in first out, more sold than in stock", 2, partlySold, 0, 20, 0, (30 + 120 + 7 * 11) / 20.0},
      {"a journal counts out with its sign turned", 2, partlySold, 0, -5, 0, (3 * 10 + 2 * 12) / 5.0, true},
      {"the line's old quantity is back in stock", 2, partlySold, 3, 8, 0, (6 * 10 + 2 * 12) / 8.0},
      {"average skips the return to the vendor", 1, returned, 0, 5, 0, (6 * 10 + 10 * 12) / 16.0},
      {"first in first out counts the return", 2, returned, 0, 12, 0, (6 * 10 + 6 * 12) / 12.0},
      {"old quantity beyond the receipts: the card", 2, {{27, 5, 10}}, 3, 2, 0, 11},
      {"nothing on hand: the card", 2, {{27, 5, 10}, {3, -5, 10}}, 0, 2, 7, 11},
      {"a zero quantity costs nothing", 1, partlySold, 0, 0, 7, 0},
      {"a negative quantity keeps the given price", 2, partlySold, 0, -1, 7, 7},
      {"a negative quantity and no given price: the card", 2, partlySold, 0, -1, 0, 11},
      {"the card's method ignores the stock", 0, partlySold, 0, 5, 7, 11},
      {"method 3 keeps the given price", 3, partlySold, 0, 5, 7, 7},
      {"method 3 without a given price: the card", 3, partlySold, 0, 5, 0, 11},
      {"an unknown method keeps the given price as given", 9, partlySold, 0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The item code comes from the case's place in the array (C0, C1 and so on), so no case sees
    // the stock of another.
    const std::string item = "C" + std::to_string(&c - cases);
    SetItem(item, c.Method);
    AddStockRow(item, "BG1", "");
    PostMoves(item, c.Moves);
    // A tolerance is needed because some expected values, such as 150 / 13, have no exact binary
    // form.
    EXPECT_NEAR(CostPriceByMethod(*db_, item, "BG1", c.OldQuantity, c.Quantity, c.Current, c.FromInventory),
                c.Expected, 1e-9);
  }
}

// K1 is excluded by its cost-on-invoice flag, K5 and K7 by item class, and NOSUCH has no card. All
// carry a stock row, so its absence is not what decides.
TEST_F(CostPrice, ItemsOutsideTheValuationAnswerTheGivenPrice) {
  SetItem("K1", 2, 0, true);
  SetItem("K5", 2, 5);
  SetItem("K7", 2, 7);
  for (const char* item : {"K1", "K5", "K7", "NOSUCH"}) {
    SCOPED_TRACE(item);
    AddStockRow(item, "BG1", "");
    EXPECT_EQ(CostPriceByMethod(*db_, item, "BG1", 0, 5, 7, false), 7);
    // A given price of 0 comes back as 0: these items do not fall back on the card's 11 as method
    // 3 does.
    EXPECT_EQ(CostPriceByMethod(*db_, item, "BG1", 0, 5, 0, false), 0);
  }
  // A service item has no stock to walk: the card.
  SetItem("K2", 2, 1);
  EXPECT_EQ(CostPriceByMethod(*db_, "K2", "BG1", 0, 5, 7, false), 11);
}

// The same question for BG2 is asked before and after the control number is set. It first answers
// 10, from the older receipt in BG1, and then 20, from BG2's own.
TEST_F(CostPrice, WithWarehousesOnlyTheWarehousesRowsCount) {
  SetItem("W1", 2);
  for (const char* wh : {"BG1", "BG2"}) AddStockRow("W1", wh, "");
  PostMoves("W1", {{27, 10, 10, "BG1"}, {27, 10, 20, "BG2"}});
  EXPECT_EQ(CostPriceByMethod(*db_, "W1", "BG2", 0, 5, 0, false), 10) << "all warehouses: the oldest receipt";
  db_->SetGeCtrlNumber(kWarehouses, 1);
  EXPECT_EQ(CostPriceByMethod(*db_, "W1", "BG2", 0, 5, 0, false), 20);
  EXPECT_EQ(CostPriceByMethod(*db_, "W1", "BG1", 0, 5, 0, false), 10);
  // The walk leaves no range on the shared stock table.
  TzvTable& trans = db_->SharedTable(IDTABLEINTRANSACTIONS);
  // Both moves must be visible again. A range left over from the last call, which was for BG1,
  // would hide the BG2 row and give 1.
  int rows = 0;
  for (trans.First(); !trans.Eof(); trans.Next()) ++rows;
  EXPECT_EQ(rows, 2);
}

class SalesCount : public StockWorld {
protected:
  // Lines are powers of two, totals are hundreds and history is thousands, so any sum can be taken
  // apart into the rows that made it. January's lines give 3 while its total says 100, which shows
  // which one was read.
  void SetUp() override {
    StockWorld::SetUp();
    // The posted lines, the totals and the history differ on purpose: each sum shows its source.
    for (const auto& [date, quantity] : {std::pair{Day(2024, 1, 10), 1.0}, {Day(2024, 1, 20), 2.0},
                                         {Day(2024, 2, 15), 4.0}, {Day(2024, 3, 5), 8.0}, {Day(2024, 3, 20), 16.0},
                                         {Day(2024, 3, 20), 32.0}}) {
      // The quantity 32 doubles as the mark for the one line of another item; it must not turn up
      // in any sum for V1.
      const std::string item = quantity == 32.0 ? "V2" : "V1";
      _TTableSoPostedLine t(db_.get());
      t.Open();
      t.SkipRefreshHead = true;  // lines alone are enough here
      t.Insert();
      t.Obj().ItemCode->SetAsString(item);
      t.Obj().InvoiceDate->SetAsDate(date);
      t.Obj().Quantity->SetAsFloat(quantity);
      t.Post();
    }
    for (const auto& [period, quantity] : {std::pair{202401, 100.0}, {202402, 200.0}, {202403, 400.0}}) {
      _TTableSOTotals t(db_.get());
      t.Open();
      t.Insert();
      t.Obj().Period->SetAsInteger(period);
      t.Obj().ItemCode->SetAsString("V1");
      t.Obj().Quantity->SetAsFloat(quantity);
      t.Post();
    }
    // The December 2023 row lies before every dated range below, so only the all-time case
    // includes its 2000.
    for (const auto& [date, quantity] : {std::pair{Day(2024, 2, 1), 1000.0}, {Day(2023, 12, 1), 2000.0}}) {
      _TTableCROldSalesHistory t(db_.get());
      t.Open();
      t.Insert();
      t.Obj().ItemCode->SetAsString("V1");
      t.Obj().InvoiceDate->SetAsDate(date);
      t.Obj().Quantity->SetAsFloat(quantity);
      t.Post();
    }
  }
};

// A month wholly inside the range is read from the totals, and a month cut by either end from the
// posted lines by date. History rows are added by their own date.
TEST_F(SalesCount, WholeMonthsFromTheTotalsAndTheEndsFromTheLines) {
  struct Case {
    const char* What;
    uint32_t From, To;
    double Expected;
  };
  // From 15 January to 10 March, January gives 2 from the line of the 20th, February 200 from its
  // total, March 8 from the line of the 5th, and history 1000: 1210. Zero for both dates means no
  // limits, and a reversed range gives 0.
  const Case cases[] = {
      {"all time: every total and all the history", 0, 0, 700 + 3000},
      {"whole months: the totals and the history", Day(2024, 1, 1), Day(2024, 3, 31), 700 + 1000},
      {"broken months at both ends", Day(2024, 1, 15), Day(2024, 3, 10), 2 + 200 + 8 + 1000},
      {"a whole month then a broken one", Day(2024, 1, 1), Day(2024, 3, 10), 100 + 200 + 8 + 1000},
      {"within one month", Day(2024, 1, 5), Day(2024, 1, 25), 1 + 2},
      {"two broken neighbouring months", Day(2024, 1, 15), Day(2024, 2, 20), 2 + 4 + 1000},
      {"the end before the start", Day(2024, 3, 31), Day(2024, 1, 1), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(TotalPeriodSaleForItem(*db_, "V1", c.From, c.To, true), c.Expected);
  }
  // The all-time count without a period takes the totals alone, 100 + 200 + 400, and leaves out
  // the 3000 of history.
  EXPECT_EQ(TotalSaleForItem(*db_, "V1"), 700);
  EXPECT_EQ(TotalPeriodSaleForItem(*db_, "NOSUCH", 0, 0, false), 0);
}

}  // namespace
}  // namespace zv::testing
