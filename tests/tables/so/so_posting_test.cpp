// Storing and deleting sales heads and lines as a user does: the stock row, reserved stock, sales
// totals, memo and extended values a line writes and takes back, the fee lines and project rows
// it releases, and what a head checks, keeps and takes with it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <stdexcept>
#include <thread>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_balance_queries.h"
#include "tables/ar/ar_giro_factoring.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/memo_services.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/warehouses.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_line_extended.h"
#include "tables/so/so_misc.h"
#include "tables/so/so_payments.h"
#include "tables/so/so_totals.h"
#include "tables/so/so_totals_rebuild.h"
#include "tests/facade/company_processes.h"
#include "tests/support/raised_message.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

constexpr int kInTransByOrigin = 1;

class SoPostingTest : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    {
      _TTableInWarehouse w(db_.get());
      w.Open();
      w.Insert();
      w.Obj().Code->SetAsString("BG1");
      w.Post();
    }
    VatCode("S", 24);
    Customer("100", "", 0);
    Customer("200", "", 0);
    for (const char* code : {"A1", "B2"})
      Item(code, [](InItemObject& o) {
        o.CostPrice->SetAsFloat(40);
        o.UnitPrice1->SetAsFloat(100);
      });
  }
  // An open head of the type (and kind of sale) for customer 100, its lines linked.
  void OpenDocument(int32_t salesType, int32_t kindOfSale = 0, bool posted = false) {
    lines_.reset();
    head_.reset();
    if (posted) {
      head_ = std::make_unique<_TTableSoPostedHead>(db_.get());
      lines_ = std::make_unique<_TTableSoPostedLine>(db_.get());
    } else {
      head_ = std::make_unique<_TTableSoHead>(db_.get());
      lines_ = std::make_unique<_TTableSoLine>(db_.get());
    }
    head_->SetWorkingSalesType(static_cast<uint8_t>(salesType));
    head_->Open();
    lines_->Open();
    head_->ActiveDetail(lines_.get());
    head_->Insert();
    head_->Obj().SalesType->SetAsInteger(salesType);
    head_->Obj().TypeOfSalesOrder->SetAsInteger(kindOfSale);
    head_->Obj().Customer->SetAsString("100");
    head_->Obj().InvoiceDate->SetAsDate(PackDate(2024, 3, 15));
    head_->Post();
  }
  void AddLine(const char* item, double quantity) {
    lines_->Insert();
    SOLineObject& o = lines_->Obj();
    o.ItemCode->SetAsString(item);
    o.Quantity->SetAsFloat(quantity);
    o.CostPrice->SetAsFloat(40);
    o.UnitPrice->SetAsFloat(100);
    o.NetAmount->SetAsFloat(100 * quantity);
    lines_->Post();
  }
  int32_t HeadId() { return head_->Obj().RecordId->AsInteger(); }
  int32_t LineId() { return lines_->Obj().LineIdentifier->AsInteger(); }
  struct Row {
    double Quantity = 0, SalesAmount = 0, CostAmount = 0;
    int32_t TransactionCode = 0, JournalDate = 0;
  };
  // The stock row of the origin and line; false when there is none.
  bool StockRow(int32_t origin, int32_t lineId, Row* copy = nullptr) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(kInTransByOrigin);
    if (!t.Findkey({Variant(origin), Variant(HeadId()), Variant(lineId)})) return false;
    if (copy != nullptr)
      *copy = {t.Obj().Quantity->AsFloat(), t.Obj().SalesAmount->AsFloat(), t.Obj().CostAmount->AsFloat(),
               t.Obj().TransactionCode->AsInteger(), t.Obj().JournalDate->AsInteger()};
    return true;
  }
  double OnBackOrder(const char* item) {
    _TTableInItemWarehouse w(db_.get());
    w.Open();
    w.SetIndexNumber(1);
    if (!w.Findkey({Variant(item), Variant("BG1")})) return -1;
    return w.Obj().QuantityOnBackOrders->AsFloat();
  }

  std::unique_ptr<_TTableSoHead> head_;
  std::unique_ptr<_TTableSoLine> lines_;
};

TEST_F(SoPostingTest, AnInvoiceLinesStockRowFollowsItsPostsAndDeleteAndASettlementCountsTheOtherWay) {
  struct Case {
    int32_t KindOfSale;
    double Quantity, SalesAmount;
    int32_t TransactionCode;
  };
  for (const Case& c : {Case{0, -5, 500, 4}, Case{3, 5, 0, 7}}) {
    OpenDocument(0, c.KindOfSale);
    AddLine("A1", 5);
    Row row;
    ASSERT_TRUE(StockRow(7, LineId(), &row)) << c.KindOfSale;
    EXPECT_EQ(row.Quantity, c.Quantity);
    EXPECT_EQ(row.SalesAmount, c.SalesAmount);
    EXPECT_EQ(row.TransactionCode, c.TransactionCode);
    EXPECT_EQ(row.CostAmount, 40 * c.Quantity);
    EXPECT_EQ(row.JournalDate, static_cast<int32_t>(PackDate(2024, 3, 15)));
    // An edit rewrites the same row.
    lines_->Edit();
    lines_->Obj().Quantity->SetAsFloat(2);
    lines_->Post();
    ASSERT_TRUE(StockRow(7, LineId(), &row));
    EXPECT_EQ(std::abs(row.Quantity), 2);
    const int32_t id = LineId();
    lines_->Delete();
    EXPECT_FALSE(StockRow(7, id)) << c.KindOfSale;
  }
  // A quote moves no stock.
  OpenDocument(2);
  AddLine("A1", 5);
  for (int32_t origin : {3, 7, 11, 44, 50}) EXPECT_FALSE(StockRow(origin, LineId())) << origin;
}

TEST_F(SoPostingTest, APrescriptionLineTakesOnlyItsOwnOldRowAndLeavesAProjectJournalsRow) {
  OpenDocument(8);
  AddLine("A1", 1);
  const int32_t lineId = LineId();
  struct Old {
    const char* Customer;
    const char* Item;
    bool Stays;
  };
  // The line's own old row has its customer and item; a project journal's row under the same
  // numbers has others.
  for (const Old& old : {Old{"200", "A1", true}, Old{"100", "B2", true}, Old{"100", "A1", false}}) {
    {
      _TTableINTrans t(db_.get());
      t.Open();
      t.Insert();
      t.Obj().Origin->SetAsInteger(8);
      t.Obj().HeadId->SetAsInteger(HeadId());
      t.Obj().SequenceNumber->SetAsInteger(lineId);
      t.Obj().ItemCode->SetAsString(old.Item);
      t.Obj().Warehouse->SetAsString("BG1");
      t.Obj().Customer->SetAsString(old.Customer);
      t.Post();
    }
    lines_->Edit();
    lines_->Obj().Quantity->SetAsFloat(2);
    lines_->Post();
    EXPECT_EQ(StockRow(8, lineId), old.Stays) << old.Customer << " " << old.Item;
    EXPECT_TRUE(StockRow(50, lineId));
    if (old.Stays) {
      _TTableINTrans t(db_.get());
      t.Open();
      t.SetIndexNumber(kInTransByOrigin);
      ASSERT_TRUE(t.Findkey({Variant(8), Variant(HeadId()), Variant(lineId)}));
      t.Delete();
    }
  }
}

TEST_F(SoPostingTest, AnOrderLineReservesStockWhileItCounts) {
  struct Case {
    int DeliveryFields;
    int32_t FirstStatus;
    double AfterInsert;
  };
  for (const Case& c : {Case{0, 1, 3}, Case{1, 1, 0}, Case{1, 0, 3}}) {
    db_->SetGeCtrlNumber(24633, c.DeliveryFields);
    const double before = OnBackOrder("A1");
    OpenDocument(1);
    lines_->Insert();
    lines_->Obj().ItemCode->SetAsString("A1");
    lines_->Obj().Quantity->SetAsFloat(3);
    lines_->Obj().DeliveryStatus->SetAsInteger(c.FirstStatus);
    lines_->Post();
    EXPECT_EQ(OnBackOrder("A1") - before, c.AfterInsert) << c.DeliveryFields << " " << c.FirstStatus;
    // Edited to another status and quantity 5, the line counts 5 whatever the setting.
    lines_->Edit();
    lines_->Obj().DeliveryStatus->SetAsInteger(2);
    lines_->Obj().Quantity->SetAsFloat(5);
    lines_->Post();
    EXPECT_EQ(OnBackOrder("A1") - before, 5) << c.DeliveryFields << " " << c.FirstStatus;
    EXPECT_EQ(lines_->Obj().OrderedQuantity->AsFloat(), 5);
    lines_->Delete();
    EXPECT_EQ(OnBackOrder("A1") - before, 0);
  }
}

TEST_F(SoPostingTest, APostedInvoiceLineMovesItsSalesTotalsWithItsItem) {
  db_->SetGeCtrlNumber(25868, 1);
  OpenDocument(0, 0, true);
  AddLine("A1", 2);
  auto totalOf = [&](const char* item) {
    _TTableSOTotals t(db_.get());
    t.Open();
    double sum = 0;
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().ItemCode->AsString() == item) sum += t.Obj().NetAmount->AsFloat();
    return sum;
  };
  EXPECT_EQ(totalOf("A1"), 200);
  lines_->Edit();
  lines_->Obj().ItemCode->SetAsString("B2");  // a typed item starts the line anew, at quantity 1
  lines_->Obj().Quantity->SetAsFloat(2);
  lines_->Post();
  EXPECT_EQ(totalOf("A1"), 0);
  EXPECT_EQ(totalOf("B2"), 200);
  // Delivered (status 1) the line counts nothing; leaving status 1 it counts again, and takes off
  // nothing it never added.
  for (int32_t status : {1, 0}) {
    lines_->Edit();
    lines_->Obj().DeliveryStatus->SetAsInteger(status);
    lines_->Post();
    EXPECT_EQ(totalOf("B2"), status == 1 ? 0 : 200) << status;
  }
  // A posted invoice line goes only in repair mode, and takes its totals with it.
  EXPECT_THROW(lines_->Delete(), Exception);
  lines_->fFixMode = true;
  lines_->Delete();
  EXPECT_EQ(totalOf("B2"), 0);
}

// Two users selling an item to one customer in a month nobody had sold it in before: the first
// makes the totals row inside its transaction, the second waits until that is committed and adds
// to it (before, both made it and the later commit failed on its key; and two sales of a row that
// was there read it without a lock, so that one of them was lost). It also failed about one run in
// fifteen with status 2: a process's first log of a commit over several files was deleted by the
// other's replay of the folder before it was locked.
TEST_F(SoPostingTest, TwoUsersSellingAnItemInAMonthAtOnceBothCountInItsTotals) {
  using namespace testing_company;
  db_->SetGeCtrlNumber(25868, 1);
  // Each user sells on an invoice of his own, made first.
  int32_t heads[2] = {};
  for (int32_t& id : heads) {
    OpenDocument(0, 0, true);
    id = HeadId();
  }
  auto sell = [](TzvDefaultDatabase& db, int32_t headId, double quantity) {
    _TTableSoPostedHead head(&db);
    _TTableSoPostedLine lines(&db);
    head.SetWorkingSalesType(0);
    head.Open();
    lines.Open();
    head.ActiveDetail(&lines);
    head.SetIndexNumber(0);
    if (!head.Findkey({Variant(headId)})) throw std::runtime_error("no invoice");
    lines.Insert();
    lines.Obj().ItemCode->SetAsString("A1");
    lines.Obj().Quantity->SetAsFloat(quantity);
    lines.Obj().CostPrice->SetAsFloat(40);
    lines.Obj().UnitPrice->SetAsFloat(100);
    lines.Obj().NetAmount->SetAsFloat(100 * quantity);
    lines.Post();
  };
  // The first round makes the row, the second adds to it.
  for (int round = 0; round < 2; ++round) {
    const std::filesystem::path made = dir_ / ("sold" + std::to_string(round) + ".made");
    const pid_t first = RunChild([&] {
      const std::unique_ptr<TzvDefaultDatabase> db = Connect("anna");
      db->StartTransaction();
      sell(*db, heads[0], 1);
      Touch(made);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      db->Commit();
      return 0;
    });
    const pid_t second = RunChild([&] {
      const std::unique_ptr<TzvDefaultDatabase> db = Connect("bjorn");
      if (!WaitForFile(made, std::chrono::seconds(60))) return 3;
      sell(*db, heads[1], 2);
      return 0;
    });
    EXPECT_EQ(WaitChild(first, std::chrono::seconds(60)), 0) << round;
    EXPECT_EQ(WaitChild(second, std::chrono::seconds(60)), 0) << round;
  }
  _TTableSOTotals t(db_.get());
  t.Open();
  int rows = 0;
  double quantity = 0, net = 0;
  for (t.First(); !t.Eof(); t.Next(), ++rows) {
    quantity += t.Obj().Quantity->AsFloat();
    net += t.Obj().NetAmount->AsFloat();
  }
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(quantity, 6);
  EXPECT_EQ(net, 600);
}

// Two users adding a line to one sales invoice at the same moment, each from the head as it read
// it: both lines are stored under numbers of their own, and the head's totals and counters are
// those of its two lines.
TEST_F(SoPostingTest, TwoUsersAddingLinesToOneInvoiceAtOnceBothCountInItsTotals) {
  int32_t headId = 0;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "lines", TwoUserRounds(1),
      {.Prepare =
           [&](int) {
             OpenDocument(0);
             headId = HeadId();
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableSoHead head(db.get());
               _TTableSoLine lines(db.get());
               head.SetWorkingSalesType(0);
               head.Open();
               lines.Open();
               head.ActiveDetail(&lines);
               head.SetIndexNumber(0);
               if (!head.Findkey({Variant(headId)})) return 4;
               const double quantity = station + 1;
               lines.Insert();
               SOLineObject& o = lines.Obj();
               o.ItemCode->SetAsString(station == 0 ? "A1" : "B2");
               o.Quantity->SetAsFloat(quantity);
               o.CostPrice->SetAsFloat(40);
               o.UnitPrice->SetAsFloat(100);
               o.NetAmount->SetAsFloat(100 * quantity);
               together();
               lines.Post();
               return 0;
             } catch (const std::exception& e) {
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             _TTableSoHead head(db_.get());
             head.Open();
             head.SetIndexNumber(0);
             if (!head.Findkey({Variant(headId)})) return "head gone";
             _TTableSoLine lines(db_.get());
             lines.IsStandalone = true;
             lines.Open();
             lines.SetRange({Variant(headId)}, {Variant(headId)});
             double net = 0, tax = 0;
             int count = 0;
             for (lines.First(); !lines.Eof(); lines.Next(), ++count) {
               net += lines.Obj().NetAmount->AsFloat();
               tax += lines.Obj().Tax->AsFloat();
             }
             const SOHeadObject& h = head.Obj();
             if (first == 0 && second == 0 && count == 2 && h.LineCounter->AsInteger() == 2 &&
                 h.LineIdentifier->AsInteger() == 2 && std::fabs(h.NetAmount->AsFloat() - net) < 1e-9 &&
                 std::fabs(h.TotalTax->AsFloat() - tax) < 1e-9 && net == 300)
               return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(count) + " lines of net " + std::to_string(net) + ", head net " +
                    std::to_string(h.NetAmount->AsFloat()) + " counter " + std::to_string(h.LineCounter->AsInteger()) +
                    " identifier " + std::to_string(h.LineIdentifier->AsInteger());
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// Two users at once, each in a transaction of its own that stays open a moment: storing the first
// posted invoices of a series for one customer (both drew the number 1 and made the series' row,
// and the later commit failed on its key), and selling on their own project invoices (which write
// no stock row) an item the register does not hold, where there is no item row to hold (both
// made the item's totals row). Both are stored, numbered apart, and the totals count both sales.
TEST_F(SoPostingTest, TwoUsersStoringPostedInvoicesOfOneCustomerAtOnceBothStore) {
  db_->SetGeCtrlNumber(25868, 1);
  constexpr int32_t kProjectInvoice = 4;
  auto openHead = [](_TTableSoPostedHead& head, _TTableSoPostedLine& lines) {
    head.SetWorkingSalesType(0);
    head.Open();
    lines.Open();
    head.ActiveDetail(&lines);
  };
  auto newHead = [](_TTableSoPostedHead& head, int32_t origin) {
    head.Insert();
    head.Obj().SalesType->SetAsInteger(0);
    head.Obj().Customer->SetAsString("100");
    head.Obj().InvoiceDate->SetAsDate(PackDate(2024, 3, 15));
    head.Obj().Origin->SetAsInteger(origin);
    head.Post();
  };
  auto itemOf = [](int round) { return "N" + std::to_string(round); };
  std::map<int, std::pair<int32_t, int32_t>> projectHeads;  // round: the two stations' invoices
  struct Case {
    const char* Name;
    bool Sells;  // on an invoice made before, else a new invoice
  };
  for (const Case& c : {Case{"the first invoices of a series", false}, Case{"the first sale of an unknown item", true}}) {
    const testing::TTwoUserRounds rounds = testing::RunTwoUserRounds(
        dir_ / (c.Sells ? "sale" : "head"), testing::TwoUserRounds(),
        {.Prepare =
             [&](int round) {
               if (c.Sells) {
                 _TTableSoPostedHead head(db_.get());
                 _TTableSoPostedLine lines(db_.get());
                 openHead(head, lines);
                 newHead(head, kProjectInvoice);
                 const int32_t first = head.Obj().RecordId->AsInteger();
                 newHead(head, kProjectInvoice);
                 projectHeads[round] = {first, head.Obj().RecordId->AsInteger()};
                 return;
               }
               _TTableGeNumbers numbers(db_.get());
               numbers.Open();
               for (numbers.First(); !numbers.Eof();) numbers.Delete();
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
               _TTableSoPostedHead head(db.get());
               _TTableSoPostedLine lines(db.get());
               openHead(head, lines);
               if (c.Sells) {
                 head.SetIndexNumber(0);
                 const auto [first, second] = projectHeads.at(round);
                 if (!head.Findkey({Variant(station == 0 ? first : second)})) return 4;
               }
               together();
               try {
                 db->StartTransaction();
                 if (!c.Sells) newHead(head, 0);
                 if (c.Sells) {
                   lines.Insert();
                   lines.Obj().ItemCode->SetAsString(itemOf(round));
                   lines.Obj().Quantity->SetAsFloat(1);
                   lines.Obj().CostPrice->SetAsFloat(40);
                   lines.Obj().UnitPrice->SetAsFloat(100);
                   lines.Obj().NetAmount->SetAsFloat(100);
                   lines.Post();
                 }
                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
                 db->Commit();
               } catch (const std::exception& e) {
                 std::fprintf(stderr, "%s, station %d: %s\n", c.Name, station, e.what());
                 return 3;
               }
               return 0;
             },
         .Check = [&](int round, int first, int second) -> std::string {
           if (first != 0 || second != 0)
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second);
           if (c.Sells) {
             _TTableSOTotals t(db_.get());
             t.Open();
             double quantity = 0;
             for (t.First(); !t.Eof(); t.Next())
               if (t.Obj().ItemCode->AsString() == itemOf(round)) quantity += t.Obj().Quantity->AsFloat();
             return quantity == 2 ? "" : "the totals count " + std::to_string(quantity) + " sold";
           }
           _TTableSoPostedHead heads(db_.get());
           heads.SetWorkingSalesType(0);
           heads.Open();
           heads.SetIndexNumber(0);
           heads.Last();
           const int32_t later = heads.Obj().InvoiceNumber->AsInteger();
           heads.Prior();
           const int32_t earlier = heads.Obj().InvoiceNumber->AsInteger();
           return later != earlier ? "" : "both invoices have the number " + std::to_string(later);
         }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << c.Name << ": " << ::testing::PrintToString(rounds.Failures);
  }
}

TEST_F(SoPostingTest, TheLinesMemoIsKeptAndAFailedPostLeavesNothing) {
  OpenDocument(0);
  lines_->Insert();
  lines_->Obj().ItemCode->SetAsString("A1");
  lines_->Obj().Quantity->SetAsFloat(1);
  lines_->FieldByNameZv("MemoText")->SetAsString("Afhent í anddyri");
  lines_->Post();
  const int32_t lineId = LineId();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLESOLINE, HeadId(), lineId, 101), "Afhent í anddyri\r\n");
  lines_->Delete();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLESOLINE, HeadId(), lineId, 101), "");

  // With warehouses in use a line without one is refused, and its memo and stock row are not
  // written.
  db_->SetGeCtrlNumber(10, 1);
  lines_->Insert();
  lines_->Obj().ItemCode->SetAsString("A1");
  lines_->Obj().Quantity->SetAsFloat(1);
  lines_->Obj().Warehouse->SetAsString("");
  lines_->FieldByNameZv("MemoText")->SetAsString("Týnist");
  EXPECT_THROW(lines_->Post(), Exception);
  lines_->Cancel();
  const int32_t next = lineId + 1;
  EXPECT_EQ(GetGeMemo(*db_, IDTABLESOLINE, HeadId(), next, 101), "");
  EXPECT_FALSE(StockRow(7, next));
  EXPECT_EQ(head_->Obj().LineCounter->AsInteger(), 0);
}

TEST_F(SoPostingTest, DeletingALineLeavesTheOrdinaryLinesRightBehindIt) {
  OpenDocument(2);
  auto sequences = [&] {
    std::string text;
    for (lines_->First(); !lines_->Eof(); lines_->Next()) text += lines_->Obj().SequenceNumber->AsString() + " ";
    return text;
  };
  // A copied document numbers its lines densely: the lines right after a deleted line are lines of
  // their own and stay (before, the next three went with it as if they were its fee lines).
  for (int i = 0; i < 5; ++i) {
    lines_->Insert();
    lines_->Obj().ItemCode->SetAsString("A1");
    lines_->Obj().Quantity->SetAsFloat(1);
    lines_->Obj().SequenceNumber->SetAsInteger(i + 1);
    lines_->Post();
  }
  lines_->First();
  lines_->Delete();
  EXPECT_EQ(sequences(), "2 3 4 5 ");
  EXPECT_EQ(head_->Obj().LineCounter->AsInteger(), 4);
}

TEST_F(SoPostingTest, DeletingAProjectInvoiceLineReleasesTheProjectRowsItBilled) {
  OpenDocument(4);
  AddLine("A1", 1);
  const int32_t seq = lines_->Obj().SequenceNumber->AsInteger();
  _TTablePJTrans rows(db_.get());
  rows.Open();
  for (int32_t lineId : {seq, seq, seq + 50}) {
    rows.Insert();
    rows.Obj().HasBeenBilled->SetAsBoolean(true);
    rows.Obj().InvoiceHeadId->SetAsInteger(HeadId());
    rows.Obj().InvoiceLineId->SetAsInteger(lineId);
    rows.Post();
  }
  lines_->Delete();
  int released = 0, billed = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (rows.Obj().HasBeenBilled->AsBoolean()) {
      ++billed;
      EXPECT_EQ(rows.Obj().InvoiceLineId->AsInteger(), seq + 50);
    } else {
      ++released;
      EXPECT_EQ(rows.Obj().InvoiceHeadId->AsInteger(), 0);
      EXPECT_EQ(rows.Obj().InvoiceLineId->AsInteger(), 0);
    }
  }
  EXPECT_EQ(released, 2);
  EXPECT_EQ(billed, 1);
}

TEST_F(SoPostingTest, AHeadNeedsItsCustomerAndKeepsCurrencyAndOrderReference) {
  OpenDocument(0);
  head_->Edit();
  head_->Obj().Customer->SetAsString("999");
  try {
    head_->Post();
    ADD_FAILURE() << "a head of a customer that does not exist was stored";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Skuldunautur \"         999\" er ekki til. \"Sölureikningar, hausar\" auðkenni \"" +
                                         std::to_string(HeadId()) + "\""),
              std::string::npos)
        << e.what();
  }
  head_->Cancel();
  head_->OKToCreateEmptyRecord = true;
  head_->Edit();
  head_->Obj().Customer->SetAsString("999");
  head_->Obj().CurrencyCode->SetAsString("EUR");
  head_->Obj().Exchange->SetAsFloat(0);
  head_->Post();
  EXPECT_EQ(head_->Obj().Exchange->AsFloat(), 1);

  // A sales order's reference counts once per visit when a line's delivered quantity changed.
  struct Case {
    const char* Before;
    const char* After;
  };
  for (const Case& c : {Case{"", "1"}, Case{"A9", "A10"}}) {
    OpenDocument(1);
    head_->SOIncReferenceOnQtyDelChangeActive = true;
    head_->Edit();
    head_->Obj().Reference->SetAsString(c.Before);
    head_->Post();
    lines_->Insert();
    lines_->Obj().ItemCode->SetAsString("A1");
    lines_->Obj().Quantity->SetAsFloat(2);
    lines_->Obj().QuantityDelivered->SetAsFloat(1);
    lines_->Post();
    EXPECT_EQ(head_->Obj().Reference->AsString(), c.After) << c.Before;
    lines_->Edit();
    lines_->Obj().QuantityDelivered->SetAsFloat(2);
    lines_->Post();
    EXPECT_EQ(head_->Obj().Reference->AsString(), c.After) << "the same visit counts once";
  }
}

TEST_F(SoPostingTest, DeletingAHeadTakesWhatHangsOnItByItsType) {
  struct Case {
    int32_t SalesType;
    bool LedgerGoes;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    OpenDocument(c.SalesType);
    head_->Edit();
    head_->Obj().InvoiceNumber->SetAsInteger(4711);
    head_->FieldByNameZv("Text1")->SetAsString("Takk fyrir viðskiptin");
    head_->FieldByNameZv("QualityCheckBox1")->SetAsBoolean(true);
    head_->Post();
    AddLine("A1", 1);
    const int32_t id = HeadId();
    _TTableARTrans ledger(db_.get());
    ledger.Open();
    ledger.Insert();
    ledger.Obj().Origin->SetAsInteger(7);
    ledger.Obj().HeadId->SetAsInteger(4711);
    ledger.Obj().Customer->SetAsString("100");
    ledger.Post();
    _TTableSORUPayment payments(db_.get());
    payments.Open();
    payments.Insert();
    payments.Obj().HeadId->SetAsInteger(id);
    payments.Post();
    EXPECT_EQ(GetGeMemo(*db_, IDTABLESOHEAD, id, 300, 0), "Takk fyrir viðskiptin\r\n");

    ledger.SetIndexNumber(1);
    head_->Delete();
    EXPECT_EQ(GetGeMemo(*db_, IDTABLESOHEAD, id, 300, 0), "");
    _TTableSoLine lines(db_.get());
    lines.Open();
    lines.SetRange({Variant(id)}, {Variant(id)});
    EXPECT_EQ(lines.RecordCount(), 0);
    _TTableSOMisc misc(db_.get());
    misc.Open();
    misc.SetIndexNumber(_TTableSOMisc::kByOwner);
    EXPECT_FALSE(misc.Findkey({Variant(IDTABLESOHEAD), Variant(id), Variant(_TTableSOMisc::kQualityRow)}));
    ledger.SetIndexNumber(1);
    EXPECT_EQ(!ledger.Findkey({Variant(7), Variant(4711), Variant(0)}), c.LedgerGoes) << c.SalesType;
    payments.SetIndexNumber(_TTableSORUPayment::kByHeadId);
    EXPECT_EQ(!payments.Findkey({Variant(id), Variant(0)}), c.LedgerGoes) << c.SalesType;
    EXPECT_FALSE(StockRow(7, 1));
    // What stayed goes before the next case.
    for (ledger.First(); !ledger.Eof();) ledger.Delete();
    for (payments.First(); !payments.Eof();) payments.Delete();
  }
  // A head from the booking system gives its sale lines back to the bookings and goes.
  OpenDocument(0);
  head_->Edit();
  head_->Obj().Origin->SetAsInteger(10);
  head_->Post();
  const int32_t bookingHead = head_->Obj().RecordId->AsInteger();
  head_->Delete();
  head_->SetIndexNumber(0);
  EXPECT_FALSE(head_->Findkey({Variant(bookingHead)}));
}

// A head deleted from a screen read before another user changed it (here numbered and printed):
// the delete meets the head as stored now, and is refused in words, leaving the head whole.
TEST_F(SoPostingTest, AHeadAnotherUserChangedMeanwhileIsNotDeletedFromAStaleScreen) {
  OpenDocument(0);
  head_->Edit();
  head_->Obj().InvoiceNumber->SetAsInteger(0);
  head_->Post();
  AddLine("A1", 1);
  const int32_t id = HeadId();
  {
    auto other = Connect("bjorn");
    _TTableSoHead heads(other.get());
    heads.SetWorkingSalesType(0);
    heads.Open();
    heads.SetIndexNumber(0);
    ASSERT_TRUE(heads.Findkey({Variant(id)}));
    heads.Edit();
    heads.Obj().InvoiceNumber->SetAsInteger(4712);
    heads.Obj().Printed->SetAsBoolean(true);
    heads.Post();
  }
  std::string refusal;
  try {
    head_->Delete();
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  EXPECT_NE(refusal, "");
  EXPECT_EQ(refusal.find("Database error number"), std::string::npos) << refusal;
  _TTableSoHead heads(db_.get());
  heads.Open();
  heads.SetIndexNumber(0);
  EXPECT_TRUE(heads.Findkey({Variant(id)}));
  _TTableSoLine lines(db_.get());
  lines.Open();
  lines.SetRange({Variant(id)}, {Variant(id)});
  EXPECT_EQ(lines.RecordCount(), 1);
}

TEST_F(SoPostingTest, APostedInvoicesLedgerEntriesFollowItsAmountAndDate) {
  OpenDocument(0, 0, true);
  head_->Edit();
  head_->Obj().InvoiceNumber->SetAsInteger(900);
  head_->Obj().TotalCurAmount->SetAsFloat(100);
  head_->Post();
  struct Entry {
    int32_t Sequence;
    double CurAmount, After;
  };
  // The invoice's own entry takes the new total; a payment at sale that offset the old one
  // exactly offsets the new one; one that did not keeps its amount.
  const Entry entries[] = {{0, 100, 120}, {1, -100, -120}, {4, 55, 55}};
  _TTableARTrans ledger(db_.get());
  ledger.Open();
  for (const Entry& e : entries) {
    ledger.Insert();
    ledger.Obj().Origin->SetAsInteger(3);
    ledger.Obj().HeadId->SetAsInteger(900);
    ledger.Obj().SequenceNumber->SetAsInteger(e.Sequence);
    ledger.Obj().Customer->SetAsString("100");
    ledger.Obj().Exchange->SetAsFloat(1);
    ledger.Obj().CurAmount->SetAsFloat(e.CurAmount);
    ledger.Post();
  }
  head_->DoUpdateArtrans = true;
  head_->Edit();
  head_->Obj().TotalCurAmount->SetAsFloat(120);
  head_->Obj().InvoiceDate->SetAsDate(PackDate(2024, 4, 2));
  head_->Post();
  ledger.SetIndexNumber(1);
  for (const Entry& e : entries) {
    ASSERT_TRUE(ledger.Findkey({Variant(3), Variant(900), Variant(e.Sequence)}));
    EXPECT_NEAR(ledger.Obj().CurAmount->AsFloat(), e.After, 1e-9) << e.Sequence;
    EXPECT_EQ(ledger.Obj().JournalDate->AsInteger(), static_cast<int32_t>(PackDate(2024, 4, 2)));
  }
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

using zv::test::RaisedMessage;

// The totals rebuild and the customer balance repair close every table of the database; a sales
// line table opened again makes its companions (item, stock rows, totals) open again with it
// (before, its next line failed with "Error _TTableSoLine.GetInitemsobj").
TEST_F(SoPostingTest, ALineTableOpenedAgainAfterTheTablesWereClosedWorksOn) {
  struct Case {
    const char* Name;
    std::function<void()> CloseAll;
    bool Posted;
  };
  const Case cases[] = {
      {"totals", [&] { CreateSoTotals(*db_); }, true},
      {"balances", [&] { FixCustomerBalanceTable(*db_, {"100"}); }, false},
  };
  for (const Case& c : cases) {
    OpenDocument(0, 0, c.Posted);
    AddLine("A1", 1);
    const int32_t headId = HeadId();
    c.CloseAll();
    if (!lines_->Active()) lines_->Open();
    if (!head_->Active()) head_->Open();
    ASSERT_TRUE(head_->Findkey({Variant(headId)})) << c.Name;
    head_->SetDetailRange(true);
    AddLine("B2", 2);
    const int32_t lineId = LineId();
    if (!c.Posted) EXPECT_TRUE(StockRow(7, lineId)) << c.Name;
    lines_->Edit();
    lines_->Obj().Quantity->SetAsFloat(3);
    lines_->Post();
    if (c.Posted) continue;  // posted lines are never deleted
    lines_->Delete();
    EXPECT_FALSE(StockRow(7, lineId)) << c.Name;
  }
}

TEST_F(SoPostingTest, ALineOfAnItemWithAFeeKeepsItsFeeLineBehindIt) {
  Item("GJALD", [](InItemObject& o) {
    o.ItemClass->SetAsInteger(7);  // an overnight-stay fee
    o.UnitPrice1->SetAsFloat(300);
  });
  Item("GIST", [](InItemObject& o) { o.ExtraFeeItemCode->SetAsString("GJALD"); });
  OpenDocument(0);
  AddLine("GIST", 2);
  const int32_t seq = lines_->Obj().SequenceNumber->AsInteger();
  auto feeLine = [&](double* quantity = nullptr, double* price = nullptr) {
    _TTableSoLine all(db_.get());
    all.Open();
    all.IsStandalone = true;
    if (!all.Findkey({Variant(HeadId()), Variant(seq + 1)})) return false;
    EXPECT_EQ(all.Obj().LineType->AsInteger(), 1);
    EXPECT_EQ(all.Obj().ItemCode->AsString(), "GJALD");
    if (quantity) *quantity = all.Obj().Quantity->AsFloat();
    if (price) *price = all.Obj().UnitPrice->AsFloat();
    return true;
  };
  double quantity = 0, price = 0;
  ASSERT_TRUE(feeLine(&quantity, &price));
  EXPECT_EQ(quantity, 2);
  EXPECT_EQ(price, 300);
  EXPECT_TRUE(lines_->fExtraLineWasPosted);
  // Posted again the parent updates the same fee line.
  lines_->Edit();
  lines_->Obj().Quantity->SetAsFloat(3);
  lines_->Post();
  ASSERT_TRUE(feeLine(&quantity));
  EXPECT_EQ(quantity, 3);
  EXPECT_TRUE(lines_->fExtraLineWasChanged);
  // The fee gone, the next edit takes the fee line away.
  {
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    ASSERT_TRUE(items.Findkey({Variant("GJALD")}));
    items.Edit();
    items.Obj().UnitPrice1->SetAsFloat(0);
    items.Post();
  }
  lines_->Edit();
  lines_->Obj().Quantity->SetAsFloat(4);
  lines_->Post();
  EXPECT_FALSE(feeLine());
  // With its fee back the parent gets its fee line again, and deleting the parent takes it along.
  {
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    ASSERT_TRUE(items.Findkey({Variant("GJALD")}));
    items.Edit();
    items.Obj().UnitPrice1->SetAsFloat(300);
    items.Post();
  }
  lines_->Edit();
  lines_->Obj().Quantity->SetAsFloat(5);
  lines_->Post();
  ASSERT_TRUE(feeLine());
  ASSERT_TRUE(lines_->Findkey({Variant(HeadId()), Variant(seq)}));
  lines_->Delete();
  EXPECT_FALSE(feeLine());
}

// A line another user changed since this screen read it is neither stored nor deleted from the
// screen, and the stock the order reserves stays that of the stored line.
TEST_F(SoPostingTest, AnOrderLineFromAStaleScreenIsRefusedAndItsReservationStands) {
  OpenDocument(1);
  const double before = OnBackOrder("A1");
  AddLine("A1", 5);
  const int32_t headId = HeadId();
  const int32_t seq = lines_->Obj().SequenceNumber->AsInteger();
  auto otherStores = [&](double quantity) {
    auto other = Connect("bjorn");
    _TTableSoHead heads(other.get());
    _TTableSoLine lines(other.get());
    heads.SetWorkingSalesType(1);
    heads.Open();
    lines.Open();
    heads.ActiveDetail(&lines);
    heads.SetIndexNumber(0);
    ASSERT_TRUE(heads.Findkey({Variant(headId)}));
    ASSERT_TRUE(lines.Findkey({Variant(headId), Variant(seq)}));
    lines.Edit();
    lines.Obj().Quantity->SetAsFloat(quantity);
    lines.Post();
  };
  otherStores(8);
  EXPECT_EQ(RaisedMessage([&] {
              lines_->Edit();
              lines_->Obj().Quantity->SetAsFloat(6);
              lines_->Post();
            }),
            "Skjalinu hefur verið breytt af öðrum notanda. Skrá: Sölureikningar, línur.");
  lines_->Cancel();
  EXPECT_EQ(OnBackOrder("A1") - before, 8);
  otherStores(9);
  EXPECT_EQ(RaisedMessage([&] { lines_->Delete(); }), "Skjalinu hefur verið breytt af öðrum notanda. Skrá: Sölureikningar, línur.");
  EXPECT_EQ(OnBackOrder("A1") - before, 9);
}

TEST_F(SoPostingTest, APostedInvoiceLineIsNotDeletedAndALocationNeedsTheItemInTheWarehouse) {
  OpenDocument(0, 0, true);
  AddLine("A1", 2);
  const int32_t id = LineId();
  try {
    lines_->Delete();
    ADD_FAILURE() << "a posted invoice line deleted";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "System error. Can not delete from Posted-SoLine!");
  }
  EXPECT_TRUE(StockRow(3, id));
  EXPECT_EQ(lines_->RecordCount(), 1);

  // A location typed on a line goes to the item's row of the line's warehouse; a warehouse
  // without the item refuses it and the line is not stored.
  db_->SetGeCtrlNumber(10, 1);
  db_->SetGeCtrlNumber(17467, 1);  // locations may be changed from the line
  {
    _TTableInWarehouse w(db_.get());
    w.Open();
    w.Insert();
    w.Obj().Code->SetAsString("BG2");
    w.Post();
  }
  OpenDocument(0);
  for (const char* warehouse : {"BG1", "BG2"}) {
    lines_->Insert();
    lines_->Obj().ItemCode->SetAsString("B2");
    lines_->Obj().Warehouse->SetAsString(warehouse);
    lines_->Obj().Quantity->SetAsFloat(1);
    lines_->FieldByNameZv("Location")->SetAsString("H-12");
    std::string refusal;
    try {
      lines_->Post();
    } catch (const Exception& e) {
      refusal = e.what();
      lines_->Cancel();
    }
    if (std::string(warehouse) == "BG1")
      EXPECT_EQ(refusal, "");
    else
      EXPECT_NE(refusal.find("Finn ekki birgðageymslu \"BG2\" fyrir vörunúmer \"B2\""), std::string::npos) << refusal;
  }
  EXPECT_EQ(lines_->RecordCount(), 1);
  _TTableInItemWarehouse w(db_.get());
  w.Open();
  w.SetIndexNumber(1);
  ASSERT_TRUE(w.Findkey({Variant("B2"), Variant("BG1")}));
  EXPECT_EQ(w.FieldByNameZv("ItemLocationInWarehouse")->AsString(), "H-12");
}

// Under the default setting 17467 (0) the line's item tables are opened read-only, and a line with
// a location typed on it was refused for them ("Aðgangur að skránni er ekki leyfður"), the location
// not written. It is stored now, its location on the item's row of its warehouse, or on the item
// without warehouses.
TEST_F(SoPostingTest, ALocationTypedOnALineIsWrittenUnderTheDefaultSetting) {
  ASSERT_EQ(db_->GetGeCtrlNumber(17467), 0);
  for (const bool warehouses : {false, true}) {
    SCOPED_TRACE(warehouses);
    db_->SetGeCtrlNumber(10, warehouses ? 1 : 0);
    const std::string location = warehouses ? "H-12" : "G-3";
    OpenDocument(0);
    lines_->Insert();
    lines_->Obj().ItemCode->SetAsString("B2");
    lines_->Obj().Warehouse->SetAsString("BG1");
    lines_->Obj().Quantity->SetAsFloat(1);
    lines_->FieldByNameZv("Location")->SetAsString(location);
    ASSERT_NO_THROW(lines_->Post());
    EXPECT_EQ(lines_->RecordCount(), 1);
    if (warehouses) {
      _TTableInItemWarehouse w(db_.get());
      w.Open();
      w.SetIndexNumber(1);
      ASSERT_TRUE(w.Findkey({Variant("B2"), Variant("BG1")}));
      EXPECT_EQ(w.FieldByNameZv("ItemLocationInWarehouse")->AsString(), location);
    } else {
      _TTableINItems items(db_.get());
      items.Open();
      items.SetIndexNumber(_TTableINItems::kByItemCode);
      ASSERT_TRUE(items.Findkey({Variant("B2")}));
      EXPECT_EQ(items.Obj().ItemLocationInWarehouse->AsString(), location);
    }
  }
}

// The customer's item code of a line is kept beside it while it holds anything.
TEST_F(SoPostingTest, ALinesExtendedValuesComeAndGoWithWhatTheyHold) {
  OpenDocument(0);
  auto stored = [&] {
    _TTableSoLineExtended ext(db_.get());
    ext.Open();
    return ext.RecordCount();
  };
  lines_->Insert();
  lines_->Obj().ItemCode->SetAsString("A1");
  lines_->Obj().Quantity->SetAsFloat(1);
  for (const char* code : {"K-77", "", "K-78"}) {
    if (lines_->State() != dsInsert) lines_->Edit();
    lines_->FieldByNameZv("CustItemCode")->SetAsString(code);
    lines_->Post();
    EXPECT_EQ(stored(), *code ? 1 : 0) << code;
  }
  lines_->Delete();
  EXPECT_EQ(stored(), 0);
}

// No fee line over an ordinary line right behind the parent, and none on a point-of-sale document.
TEST_F(SoPostingTest, AFeeLineTakesNoOrdinaryLinesPlaceAndIsNotMadeAtThePointOfSale) {
  Item("GJALD", [](InItemObject& o) {
    o.ItemClass->SetAsInteger(7);
    o.UnitPrice1->SetAsFloat(300);
  });
  Item("GIST", [](InItemObject& o) { o.ExtraFeeItemCode->SetAsString("GJALD"); });
  OpenDocument(0);
  for (int seq : {11, 10}) {
    lines_->Insert();
    lines_->Obj().ItemCode->SetAsString(seq == 11 ? "A1" : "GIST");
    lines_->Obj().Quantity->SetAsFloat(2);
    lines_->Obj().SequenceNumber->SetAsInteger(seq);
    lines_->Post();
  }
  EXPECT_FALSE(lines_->fExtraLineWasPosted);
  _TTableSoLine all(db_.get());
  all.Open();
  all.IsStandalone = true;
  ASSERT_TRUE(all.Findkey({Variant(HeadId()), Variant(11)}));
  EXPECT_EQ(all.Obj().ItemCode->AsString(), "A1");
  EXPECT_EQ(all.Obj().LineType->AsInteger(), 0);
  EXPECT_EQ(all.Obj().Quantity->AsFloat(), 2);

  OpenDocument(0);
  head_->Edit();
  head_->Obj().Origin->SetAsInteger(5);
  head_->Post();
  AddLine("GIST", 2);
  EXPECT_EQ(lines_->RecordCount(), 1);
}


// Posted lines of each sales type against the sales totals: invoices (0) and till invoices (5)
// add to the row of their month, item, customer (right-justified, as stored), salesperson and
// warehouse, other types add nothing; the row keeps the last sale's price and quantity.
TEST_F(SoPostingTest, OnlyPostedInvoicesAndTillInvoicesCountInTheSalesTotals) {
  db_->SetGeCtrlNumber(25868, 1);
  struct Case {
    int32_t SalesType;
    bool Counts;
  };
  double counted = 0;
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}, Case{4, false}, Case{5, true}}) {
    OpenDocument(c.SalesType, 0, true);
    AddLine("A1", 3);
    _TTableSOTotals t(db_.get());
    t.Open();
    double quantity = 0;
    int rows = 0;
    std::string customer;
    int32_t period = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      ++rows;
      quantity += t.Obj().Quantity->AsFloat();
      customer = t.Obj().Customer->AsString();
      period = t.Obj().Period->AsInteger();
      EXPECT_EQ(t.Obj().CostAmount->AsFloat(), t.Obj().Quantity->AsFloat() * 40);
      EXPECT_EQ(t.Obj().LastQuantity->AsFloat(), 3);
      EXPECT_EQ(t.Obj().LastPrice->AsFloat(), 100);
      EXPECT_EQ(static_cast<uint32_t>(t.Obj().LastDate->AsInteger()), PackDate(2024, 3, 15));
    }
    if (c.Counts) counted += 3;
    EXPECT_EQ(quantity, counted) << c.SalesType;
    if (rows > 0) {
      EXPECT_EQ(period, 202403);
      EXPECT_EQ(customer, "         100");
    }
  }
}


// The totals rebuilt from the posted lines hold what storing the lines left in them (before, the
// rebuild added the posted orders, quotes and delivered lines too, which storing them never does).
TEST_F(SoPostingTest, ARebuildGivesTheSalesTotalsThatStoringTheLinesKept) {
  db_->SetGeCtrlNumber(25868, 1);
  for (int32_t type : {0, 1, 2, 5}) {
    OpenDocument(type, 0, true);
    AddLine("A1", 3);
  }
  OpenDocument(0, 0, true);
  AddLine("B2", 2);
  lines_->Edit();
  lines_->Obj().DeliveryStatus->SetAsInteger(1);
  lines_->Post();
  lines_.reset();
  head_.reset();
  auto totals = [&] {
    std::map<std::string, double> sums;
    _TTableSOTotals t(db_.get());
    t.Open();
    // A row whose sales all went keeps its zero sums; a rebuild makes none for it.
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().Quantity->AsFloat() != 0)
        sums[t.Obj().ItemCode->AsString() + "/" + std::to_string(t.Obj().Period->AsInteger())] +=
            t.Obj().Quantity->AsFloat();
    return sums;
  };
  const std::map<std::string, double> kept = totals();
  CreateSoTotals(*db_);
  EXPECT_EQ(totals(), kept);
}

}  // namespace
}  // namespace zv::testing
