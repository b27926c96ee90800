// Two stations receiving goods on one receipt at once: each line keeps a number of its own, and
// with it its own stock row and its own part of the stock. Two stations entering one vendor's
// invoice at once: one receipt holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "foundation/exception.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tests/support/two_station_rounds.h"
#include "tests/support/two_stations.h"
#include "tests/tables/po/po_receipt_fixture.h"

namespace zv::testing {
namespace {

using PoReceiptStations = PoReceiptTest;

// A line of `quantity` of item 1001 at a cost price of 12.
void FillItemLine(POrderJournalLineObject& o, double quantity) {
  o.InputCode->SetAsString("1001");
  o.Quantity->SetAsFloat(quantity);
  o.PUnitQuantity->SetAsFloat(quantity);
  o.AmountInput->SetAsFloat(10);
  o.CostPrice->SetAsFloat(12);
  o.TotalCostAmount->SetAsFloat(12 * quantity);
}

TEST_F(PoReceiptStations, TwoStationsBookingLinesOnOneReceiptKeepEveryLineAndItsStock) {
  const int32_t headId = NewReceipt("R-41");
  const int32_t number = heads_->Obj().POJournalFixedNumber->AsInteger();
  constexpr int kLines = 3;
  const double quantities[] = {2, 5};
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    _TTablePOrderJournalHead heads(db.get());
    _TTablePOrderJournalLine lines(db.get());
    heads.Open();
    lines.Open();
    heads.ActiveDetail(&lines);
    heads.SetIndexNumber(0);
    if (!heads.Findkey({Variant(headId)})) return 3;
    together();
    for (int i = 0; i < kLines; ++i) {
      lines.BookToInTrans = true;
      lines.Insert();
      FillItemLine(lines.Obj(), quantities[station]);
      lines.Post();
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);

  // Every line has its number and a stock row under it of its own quantity.
  _TTablePOrderJournalLine lines(db_.get());
  lines.Open();
  lines.SetIndexNumber(0);
  lines.SetRange({Variant(headId)}, {Variant(headId)});
  _TTableINTrans trans(db_.get());
  trans.Open();
  trans.SetIndexNumber(1);
  std::vector<uint32_t> numbers;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    numbers.push_back(lines.LineFixedSeq());
    ASSERT_TRUE(trans.Findkey({Variant(26), Variant(number), Variant(static_cast<int32_t>(lines.LineFixedSeq()))}))
        << lines.LineFixedSeq();
    EXPECT_DOUBLE_EQ(trans.Obj().Quantity->AsFloat(), lines.Obj().Quantity->AsFloat());
  }
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
  trans.SetRange({Variant(26)}, {Variant(26)});
  EXPECT_EQ(trans.RecordCount(), 2 * kLines);
  const double total = kLines * (quantities[0] + quantities[1]);
  EXPECT_DOUBLE_EQ(StockOf("1001").OnHand, total);
  EXPECT_DOUBLE_EQ(StockOf("1001").Waiting, total);
  EXPECT_DOUBLE_EQ(StockOf("1001").Booked, total);
}

// A booked receipt line and another user's stock move of the same item and warehouse: the line holds
// its item before its item-warehouse row, as every stock move does, so the two wait for each other
// in turn. Before, the line took the row first and then waited for the item the other held, while
// the other waited for the row: a circle, and the other's move was refused. The other user holds
// the item in a transaction of his own until the line waits, then moves the stock.
TEST_F(PoReceiptStations, AReceiptLineAndAStockMoveOfItsItemWaitForEachOtherInTurn) {
  NewReceipt("R-42");
  const int32_t headId = heads_->Obj().RecordId->AsInteger();
  const std::filesystem::path held = dir_ / "item.held";
  const auto [line, move] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    if (station == 0) {
      _TTablePOrderJournalHead heads(db.get());
      _TTablePOrderJournalLine lines(db.get());
      heads.Open();
      lines.Open();
      heads.ActiveDetail(&lines);
      heads.SetIndexNumber(0);
      if (!heads.Findkey({Variant(headId)})) return 3;
      together();
      if (!testing_company::WaitForFile(held, std::chrono::seconds(60))) return 4;
      lines.BookToInTrans = true;
      lines.Insert();
      FillItemLine(lines.Obj(), 2);
      lines.Post();
      return 0;
    }
    _TTableINItems items(db.get());
    _TTableINTrans rows(db.get());
    items.Open();
    rows.Open();
    together();
    db->StartTransaction();
    HoldItemRows(items, {"1001"});
    testing_company::Touch(held);
    // Long enough for the line to reach its wait on a loaded machine; a line not there yet only
    // makes the run pass without showing the order.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    try {
      rows.Insert();
      InTransObject& o = rows.Obj();
      o.HeadId->SetAsInteger(1);
      o.SequenceNumber->SetAsInteger(1);
      o.ItemCode->SetAsString("1001");
      o.Warehouse->SetAsString(kWarehouse);
      o.Quantity->SetAsFloat(5);
      o.Origin->SetAsInteger(5);
      o.CostPrice->SetAsFloat(12);
      rows.Post();
      db->Commit();
    } catch (const EzvDatabaseError& e) {
      return e.ErrorNumber == rmstatus::DeadLock ? 5 : 6;
    }
    return 0;
  });
  EXPECT_EQ(line, 0);
  EXPECT_EQ(move, 0);
  EXPECT_DOUBLE_EQ(StockOf("1001").OnHand, 7);
  EXPECT_DOUBLE_EQ(StockOf("1001").Waiting, 2);
  EXPECT_DOUBLE_EQ(StockOf("1001").Booked, 2);
}

// One user's transaction holds a receipt, then posts a new line of item 1001 to it; meanwhile
// another user deletes or edits the receipt's line of 1001. The delete or edit takes the receipt
// first and waits behind the post; both users' work goes through. Before, it held the item and
// then waited for the receipt, the post waited for the item, and one of them was refused for the
// circle of waits.
TEST_F(PoReceiptStations, WorkOnALineWhileAnotherUserPostsToItsReceiptWaitsForTheReceiptFirst) {
  struct Case {
    const char* What;
    std::function<void(_TTablePOrderJournalLine&)> Act;
    double Waiting;  // of 1001 afterwards: the new line's 2 and what is left of the line of 5
  };
  const Case cases[] = {
      {"delete", [](_TTablePOrderJournalLine& l) { l.Delete(); }, 2},
      {"edit",
       [](_TTablePOrderJournalLine& l) {
         l.Edit();
         l.Obj().Quantity->SetAsFloat(3);
         l.Obj().PUnitQuantity->SetAsFloat(3);
         l.Post();
       },
       5},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const double before = StockOf("1001").Waiting;
    const int32_t headId = NewReceipt(("R-5" + std::to_string(round)).c_str());
    lines_->Insert();
    FillItemLine(lines_->Obj(), 5);
    lines_->Post();
    const std::filesystem::path dir = dir_ / c.What;
    std::filesystem::create_directories(dir);
    const std::filesystem::path held = dir / "receipt.held";
    const auto [poster, other] = testing_company::RunTwoStations(dir, [&](int station, const auto& together) {
      auto db = Connect(station == 0 ? "anna" : "bjorn");
      _TTablePOrderJournalHead heads(db.get());
      _TTablePOrderJournalLine lines(db.get());
      heads.Open();
      lines.Open();
      heads.ActiveDetail(&lines);
      heads.SetIndexNumber(0);
      if (!heads.Findkey({Variant(headId)})) return 3;
      together();
      try {
        if (station == 0) {
          db->StartTransaction();
          heads.LockForNewLine();
          testing_company::Touch(held);
          // Long enough for the other to reach its wait on a loaded machine; one not there yet
          // only makes the run pass without showing the order.
          std::this_thread::sleep_for(std::chrono::milliseconds(1500));
          lines.Insert();
          FillItemLine(lines.Obj(), 2);
          lines.Post();
          db->Commit();
          return 0;
        }
        if (!testing_company::WaitForFile(held, std::chrono::seconds(60))) return 4;
        lines.First();
        if (lines.Eof()) return 7;
        c.Act(lines);
      } catch (const EzvDatabaseError& e) {
        return e.ErrorNumber == rmstatus::DeadLock ? 5 : 6;
      } catch (const Exception&) {
        return 8;
      }
      return 0;
    });
    EXPECT_EQ(poster, 0);
    EXPECT_EQ(other, 0);
    EXPECT_DOUBLE_EQ(StockOf("1001").Waiting - before, c.Waiting);
    ++round;
  }
}

TEST_F(PoReceiptStations, OneInvoiceOfAVendorEnteredAtTwoStationsIsOneReceipt) {
  auto invoice = [](int round) { return "TV-" + std::to_string(round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "invoice", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTablePOrderJournalHead heads(db.get());
               heads.Open();
               heads.Insert();
               heads.Obj().Vendor->SetAsString("5101");
               heads.Obj().InvoiceNumber->SetAsString(invoice(round));
               heads.Obj().Warehouse->SetAsString(kWarehouse);
               heads.Validate(nullptr);
               together();
               heads.Post();
               return 0;
             } catch (const std::exception& e) {
               if (db->TransactionActive()) db->Rollback();
               if (std::string(e.what()).find("er þegar til hjá þessu lánardrottni") != std::string::npos) return 1;
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int round, int first, int second) {
             _TTablePOrderJournalHead heads(db_.get());
             heads.Open();
             int stored = 0;
             for (heads.First(); !heads.Eof(); heads.Next())
               stored += heads.Obj().InvoiceNumber->AsString() == invoice(round) ? 1 : 0;
             return OneTakenOneRefused(first, second, stored, 1);
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
