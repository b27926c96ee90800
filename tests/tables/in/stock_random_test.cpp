// Stock transactions under random use: rows written by every kind of writer (stock journals,
// receipts, confirmed orders, invoices), edited in every field that moves stock (item, warehouse,
// sub-group, batch, quantity, weight, date, cost price, origin, transaction code), moved between
// items and warehouses and deleted; items and batches deleted from under them. Each step is followed
// by the stock's invariants: the item-in-warehouse rows, the batch stock and the period totals
// equal their rows, and every row finds its item. Two stations writing the same items at once
// leave the same figures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/record_manager_call.h"
#include "foundation/exception.h"
#include "stock_world.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tests/support/station_refusals.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/in/stock_invariants.h"

namespace zv::testing {
namespace stock_random {
namespace {

constexpr int32_t kUseBatch = 24805;
constexpr int32_t kBatchOnlyInPurchasing = 24645;
constexpr int32_t kCountingSkipsBatch = 24654;
constexpr int32_t kUseTotals = 24685;

template <class T>
const T* PickOne(std::mt19937& random, const std::vector<T>& from) {
  if (from.empty()) return nullptr;
  return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
}

// The stock transactions one user works with.
struct TStockDesk {
  explicit TStockDesk(TzvDefaultDatabase* db) : Rows(db), Db(db) { Rows.Open(); }
  _TTableINTrans Rows;
  TzvDefaultDatabase* Db;
  int32_t NextSeq = 1;
};

void LeaveEdits(TStockDesk& desk) {
  if (desk.Rows.State() == dsEdit || desk.Rows.State() == dsInsert) desk.Rows.Cancel();
}

// On a random stock row; false when there is none.
bool OnRow(TStockDesk& desk, std::mt19937& random) {
  LeaveEdits(desk);
  std::vector<int32_t> ids;
  desk.Rows.SetIndexNumber(0);
  for (desk.Rows.First(); !desk.Rows.Eof(); desk.Rows.Next()) ids.push_back(desk.Rows.Obj().RecordId->AsInteger());
  const int32_t* id = PickOne(random, ids);
  return id != nullptr && desk.Rows.Findkey({Variant(*id)});
}

// The fields a writer sets, each changed at random when `all`, else one or two of them.
void TypeRow(InTransObject& o, std::mt19937& random, bool all) {
  static const std::vector<std::string> kItems{"V1", "V2", "S1", "L1", "L2"};
  static const std::vector<std::string> kWarehouses{"BG1", "BG2"};
  static const std::vector<int32_t> kOrigins{5, 5, 26, 44, 3};
  static const std::vector<uint32_t> kDates{Day(2024, 1, 5), Day(2024, 2, 9), Day(2024, 3, 1)};
  const unsigned which = all ? 0 : 1 + random() % 7;
  auto change = [&](unsigned field) { return which == 0 || which == field || random() % 5 == 0; };
  if (change(1)) {
    o.ItemCode->SetAsString(*PickOne(random, kItems));
    o.Warehouse->SetAsString(*PickOne(random, kWarehouses));
  }
  const std::string item = o.ItemCode->AsString();
  if (change(2)) o.Quantity->SetAsFloat(std::uniform_int_distribution<int>(-8, 10)(random));
  if (change(3)) o.NetWeight->SetAsFloat(std::uniform_int_distribution<int>(0, 3)(random));
  if (change(4)) o.JournalDate->SetAsDate(*PickOne(random, kDates));
  if (change(5)) o.CostPrice->SetAsFloat(std::uniform_int_distribution<int>(1, 4)(random));
  if (change(6)) o.Origin->SetAsInteger(*PickOne(random, kOrigins));
  if (change(7)) o.TransactionCode->SetAsInteger(static_cast<int32_t>(random() % 4));
  // The sub-group and batch belong to the item: set again whenever it may have changed.
  o.SubGroup1->SetAsString(item == "V1" && random() % 3 == 0 ? "M" : "");
  if (item[0] == 'L') {
    if (o.BatchNumber->AsString().empty() || change(1) || random() % 4 == 0)
      o.BatchNumber->SetAsString(random() % 2 == 0 ? "A" : "B");
  } else {
    o.BatchNumber->SetAsString("");
  }
}

std::vector<TRandomOperation> StockOperations(TStockDesk& desk, bool registers) {
  std::vector<TRandomOperation> ops{
      {"new row",
       [&desk](std::mt19937& random) {
         LeaveEdits(desk);
         desk.Rows.Insert();
         InTransObject& o = desk.Rows.Obj();
         o.HeadId->SetAsInteger(1);
         o.SequenceNumber->SetAsInteger(desk.NextSeq++);
         TypeRow(o, random, true);
         desk.Rows.Post();
       },
       4},
      {"edit row",
       [&desk](std::mt19937& random) {
         if (!OnRow(desk, random)) return;
         desk.Rows.Edit();
         TypeRow(desk.Rows.Obj(), random, false);
         desk.Rows.Post();
       },
       4},
      {"move row",
       [&desk](std::mt19937& random) {
         if (!OnRow(desk, random)) return;
         desk.Rows.Edit();
         InTransObject& o = desk.Rows.Obj();
         o.Warehouse->SetAsString(o.Warehouse->AsString() == "BG1" ? "BG2" : "BG1");
         if (o.ItemCode->AsString()[0] == 'L' && random() % 2 == 0)
           o.BatchNumber->SetAsString(o.BatchNumber->AsString() == "A" ? "B" : "A");
         desk.Rows.Post();
       }},
      {"delete row",
       [&desk](std::mt19937& random) {
         if (!OnRow(desk, random)) return;
         desk.Rows.Delete();
       },
       2},
  };
  if (!registers) return ops;
  ops.push_back({"delete item", [&desk](std::mt19937& random) {
                   LeaveEdits(desk);
                   _TTableINItems items(desk.Db);
                   items.Open();
                   items.SetIndexNumber(1);
                   static const std::vector<std::string> kItems{"V2", "L2"};
                   if (items.Findkey({Variant(*PickOne(random, kItems))})) items.Delete();
                 }});
  ops.push_back({"delete batch", [&desk](std::mt19937& random) {
                   LeaveEdits(desk);
                   _TTableInBatchNumber batches(desk.Db);
                   batches.Open();
                   batches.SetIndexNumber(1);
                   if (batches.Findkey({Variant(std::string("L2")), Variant(std::string(random() % 2 ? "A" : "B"))}))
                     batches.Delete();
                 }});
  return ops;
}

// A step the module refuses (a row it cannot book, a record another station changed) raises the
// system's own error.
bool Refused(const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; }

class StockRandom : public StockWorld {
protected:
  // Runs the seeds' sequences on one desk; the first failure's report, or "".
  std::string Run(std::initializer_list<uint32_t> seeds, int stepsEach = 100) {
    const int steps = RandomSteps(stepsEach);
    int refused = 0;
    auto refusals = [&refused](const std::exception& e) {
      if (!Refused(e)) return false;
      ++refused;
      return true;
    };
    TStockInvariants invariants(*db_);
    const std::vector<uint32_t> runs = RandomSeeds(seeds);
    for (uint32_t seed : runs) {
      TStockDesk desk(db_.get());
      desk.NextSeq = 1000 * static_cast<int32_t>(seed);
      const TRandomFailure failure =
          RunRandomSequence(seed, steps, StockOperations(desk, true), [&invariants] { return invariants(); }, refusals);
      if (failure.Failed()) return failure.Report();
    }
      EXPECT_LT(refused, steps * static_cast<int>(runs.size()) / 2) << "most steps must be taken, not refused";
    return {};
  }

  void SetUp() override {
    StockWorld::SetUp();
    db_->SetGeCtrlNumber(kUseBatch, 1);
    db_->SetGeCtrlNumber(kUseTotals, 1);
    for (const char* item : {"L1", "L2"})
      for (const char* batch : {"A", "B"}) AddBatch(item, batch, Day(2030, 1, 1));
    AddStockRow("V1", "BG1", "M");
    AddStockRow("V1", "BG2", "M");
  }
};

TEST_F(StockRandom, EveryFigureEqualsItsRowsAndEveryRowFindsItsItem) {
  EXPECT_EQ(Run({1u, 2u}), "");
}

// Batches kept on purchases only, and counting leaving them alone: which rows move a batch depends
// on origin and transaction code, and an edit of either moves it in or out.
TEST_F(StockRandom, BatchesOnPurchasesOnlyEqualTheirRows) {
  db_->SetGeCtrlNumber(kBatchOnlyInPurchasing, 1);
  db_->SetGeCtrlNumber(kCountingSkipsBatch, 1);
  EXPECT_EQ(Run({3u}, 250), "");
}

// Seed 3 at step 223: a counted row (its batch left alone) edited into a plain one kept its batch
// out of the batch stock, since only the quantity's difference moved.
TEST_F(StockRandom, ARowWhoseCodeChangesMovesItsBatchInOrOut) {
  db_->SetGeCtrlNumber(kBatchOnlyInPurchasing, 1);
  db_->SetGeCtrlNumber(kCountingSkipsBatch, 1);
  _TTableINTrans t(db_.get());
  t.Open();
  t.Insert();
  Fill(t, {.Item = "L1", .Quantity = 5, .Batch = "A"});
  t.Obj().TransactionCode->SetAsInteger(3);  // counting
  t.Post();
  EXPECT_TRUE(std::isnan(BatchStock("L1", "A", "BG1")));
  for (int32_t code : {0, 3}) {
    t.Edit();
    t.Obj().TransactionCode->SetAsInteger(code);
    t.Post();
    EXPECT_EQ(BatchStock("L1", "A", "BG1"), code == 0 ? 5 : 0) << code;
  }
  EXPECT_EQ(TStockInvariants(*db_)(), "");
}

// Seed 1 at step 17: an item deleted under its stock rows left them naming nothing, and its
// warehouse rows, which held their stock, went with it. The delete refuses as CanDelete does.
TEST_F(StockRandom, AnItemItsRowsNameStaysWhoeverDeletesIt) {
  Post({.Item = "V2", .Quantity = 4});
  _TTableINItems items(db_.get());
  items.Open();
  items.SetIndexNumber(1);
  ASSERT_TRUE(items.Findkey({Variant("V2")}));
  std::string refusal;
  try {
    items.Delete();
  } catch (const Exception& e) {
    refusal = e.Message;
  }
  EXPECT_EQ(refusal, "Vörunúmer á sér hreyfingar og því má ekki fella það!");
  EXPECT_TRUE(items.Findkey({Variant("V2")}));
  EXPECT_EQ(Stock("V2", "BG1"), 4);
  Remove(5, 1);
  ASSERT_TRUE(items.Findkey({Variant("V2")}));
  items.Delete();
  EXPECT_FALSE(items.Findkey({Variant("V2")}));
}

// An item deleted while another user's first move of it is not yet committed: the delete looked
// for the item's rows before the move was in, and took the item from under it.
TEST_F(StockRandom, AnItemDeletedWhileAnotherUserMovesItStaysWithItsRow) {
  using namespace testing_company;
  const std::filesystem::path made = dir_ / "move.made";
  const pid_t mover = RunChild([&] {
    const std::unique_ptr<TzvDefaultDatabase> db = Connect("anna");
    db->StartTransaction();
    _TTableINTrans t(db.get());
    t.Open();
    t.Insert();
    Fill(t, {.Item = "V2", .Quantity = 3});
    t.Post();
    Touch(made);
    // Long enough for the delete to have begun; either order must leave the item with its row.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    db->Commit();
    return 0;
  });
  const pid_t deleter = RunChild([&] {
    const std::unique_ptr<TzvDefaultDatabase> db = Connect("bjorn");
    if (!WaitForFile(made, std::chrono::seconds(60))) return 3;
    _TTableINItems items(db.get());
    items.Open();
    items.SetIndexNumber(1);
    if (!items.Findkey({Variant("V2")})) return 4;
    try {
      items.Delete();
    } catch (const Exception& e) {
      if (db->TransactionActive()) db->Rollback();
      return e.Message == "Vörunúmer á sér hreyfingar og því má ekki fella það!" ? 1 : 5;
    }
    return 0;
  });
  EXPECT_EQ(WaitChild(mover, std::chrono::seconds(60)), 0);
  EXPECT_EQ(WaitChild(deleter, std::chrono::seconds(60)), 1);
  EXPECT_EQ(TStockInvariants(*db_)(), "");
  _TTableINItems items(db_.get());
  items.Open();
  items.SetIndexNumber(1);
  EXPECT_TRUE(items.Findkey({Variant("V2")}));
  EXPECT_EQ(Stock("V2", "BG1"), 3);
}

// Seed 112, in about one run of four: a user's edit that leaves the row as that user read it,
// posted after another user changed the row, moved the stock from the other user's row to its own
// and wrote nothing (a record posted unchanged is not written, so no write found the read stale):
// the figures kept the edit that the row did not.
TEST_F(StockRandom, AnEditOfARowAnotherUserChangedSinceItWasReadIsRefused) {
  Post({.Item = "L1", .Quantity = 9, .Batch = "A", .Weight = 1, .CostPrice = 2});
  const std::unique_ptr<TzvDefaultDatabase> other = Connect("anna");
  _TTableINTrans mine(db_.get()), theirs(other.get());
  for (_TTableINTrans* t : {&mine, &theirs}) {
    t->Open();
    t->SetIndexNumber(1);
    ASSERT_TRUE(t->Findkey({Variant(5), Variant(1), Variant(1)}));
  }
  mine.Edit();
  theirs.Edit();
  Fill(theirs, {.Item = "L1", .Quantity = -1, .Batch = "B", .Weight = 1, .CostPrice = 2});
  theirs.Post();
  mine.Obj().CostPrice->SetAsFloat(2);  // as read: the record stays as it was
  int32_t status = 0;
  try {
    mine.Post();
  } catch (const EzvDatabaseError& e) {
    status = e.ErrorNumber;
  }
  EXPECT_EQ(status, rmstatus::Conflict);
  EXPECT_EQ(TStockInvariants(*db_)(), "");
  EXPECT_EQ(Stock("L1", "BG1"), -1);
  EXPECT_EQ(BatchStock("L1", "B", "BG1"), -1);
}

// Two users moving an item in a month nobody had moved it in before: the first makes the period
// total inside its transaction, the second waits until that is committed and adds to it (before,
// both made it and the later commit failed with 5). A service item: no item-in-warehouse row
// stands between them.
TEST_F(StockRandom, TheFirstMoveOfAPeriodByTwoUsersAtOnceCountsBoth) {
  using namespace testing_company;
  const std::filesystem::path made = dir_ / "first.made";
  auto move = [](TzvDefaultDatabase& db, int32_t seq) {
    _TTableINTrans t(&db);
    t.Open();
    t.Insert();
    Fill(t, {.Seq = seq, .Item = "S1", .Quantity = 3, .CostPrice = 2});
    t.Post();
  };
  const pid_t first = RunChild([&] {
    const std::unique_ptr<TzvDefaultDatabase> db = Connect("anna");
    db->StartTransaction();
    move(*db, 1);
    Touch(made);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    db->Commit();
    return 0;
  });
  const pid_t second = RunChild([&] {
    const std::unique_ptr<TzvDefaultDatabase> db = Connect("bjorn");
    if (!WaitForFile(made, std::chrono::seconds(60))) return 3;
    move(*db, 2);
    return 0;
  });
  EXPECT_EQ(WaitChild(first, std::chrono::seconds(60)), 0);
  EXPECT_EQ(WaitChild(second, std::chrono::seconds(60)), 0);
  EXPECT_EQ(TStockInvariants(*db_)(), "");
  EXPECT_EQ(Total(202403, "S1", "BG1"), 6);
}

// Seed 112 (before, seeds 100 to 125 at 60 steps failed one in eight): two stations editing one
// row, or moving one item's stock, at once left figures off their rows; an edit now reverses the
// stored row and every figure is added to under its row's lock. Seed 223 (alike): a figure's row
// left in edit by a move whose transaction was refused was written by the next move. Seed 112 again
// (one run in four): an edit posted as read after the other station changed the row (see
// AnEditOfARowAnotherUserChangedSinceItWasReadIsRefused); and two moves between the same items in
// opposite directions waited on each other for good. No figure row is made first: the stations
// make them.
TEST_F(StockRandom, TwoStationsWritingTheSameItemsKeepEveryFigure) {
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 112, RandomSteps(60),
      [this](int station) {
        struct TStation {
          std::unique_ptr<TzvDefaultDatabase> Db;
          std::unique_ptr<TStockDesk> Desk;
        };
        auto own = std::make_shared<TStation>();
        own->Db = Connect(station == 0 ? "anna" : "bjorn");
        own->Desk = std::make_unique<TStockDesk>(own->Db.get());
        own->Desk->NextSeq = 1 + 100000 * station;
        return TStationOperations{StockOperations(*own->Desk, false), own};
      },
      RefusedWithoutCollision);
  for (const std::string& report : reports) EXPECT_EQ(report, "");
  EXPECT_EQ(TStockInvariants(*db_)(), "");
}

// Two users changing stock rows of the same items at once. A row's post held the item its row
// names now before the row itself, and then the item the row named before; a delete held the row
// and then its item. So a row moved to another item while another user's row moved the other way,
// or a row edited while another user deleted it, waited on each other in a circle and one was
// refused ("Annar notandi er að bóka skjalið..."). Both rows' items, as read and as now, are held
// first, in one order.
TEST_F(StockRandom, TwoUsersChangingRowsOfTheSameItemsTakeTurns) {
  enum TStep { ToTheOtherItem, NewQuantity, Remove };
  struct TCase {
    const char* Name;
    TStep Steps[2];
    int Rows[2];         // the row each station changes: 0 of item V1, 1 of item V2
    bool BothTaken;      // else the later may be refused in words, the row being gone
  };
  const TCase cases[] = {
      {"two rows, each moved to the other's item", {ToTheOtherItem, ToTheOtherItem}, {0, 1}, true},
      {"one row edited and deleted", {NewQuantity, Remove}, {0, 0}, false},
  };
  const char* items[] = {"V1", "V2"};
  constexpr const char* kCircleWords = "Annar notandi er að bóka skjalið.";
  int caseSeq = 0;
  for (const TCase& c : cases) {
    caseSeq += 1000;
    int seq = 0;  // each round's rows: seq + 1 of V1, seq + 2 of V2
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / c.Name, TwoUserRounds(1),
        TTwoUserRound{
            .Prepare =
                [&](int round) {
                  seq = caseSeq + 10 * round;
                  for (int i = 0; i < 2; ++i) Post({.Seq = seq + 1 + i, .Item = items[i], .Quantity = 3});
                },
            .Station = [&](int round, int station, const std::function<void()>& together) {
              const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
              _TTableINTrans t(db.get());
              t.Open();
              t.SetIndexNumber(1);
              const int row = c.Rows[station];
              if (!t.Findkey({Variant(5), Variant(1), Variant(seq + 1 + row)})) return 4;
              together();
              try {
                if (c.Steps[station] == Remove) {
                  t.Delete();
                  return 0;
                }
                t.Edit();
                if (c.Steps[station] == ToTheOtherItem) t.Obj().ItemCode->SetAsString(items[1 - row]);
                else t.Obj().Quantity->SetAsFloat(5);
                t.Post();
              } catch (const Exception& e) {
                if (db->TransactionActive()) db->Rollback();
                if (std::string(e.what()).find(kCircleWords) == std::string::npos) return 1;
                std::fprintf(stderr, "%s, station %d, round %d: %s\n", c.Name, station, round, e.what());
                return 3;
              }
              return 0;
            },
            .Check = [&](int, int first, int second) -> std::string {
              const std::string figures = TStockInvariants(*db_)();
              const bool taken = c.BothTaken ? first == 0 && second == 0 : first <= 1 && second <= 1 && first * second == 0;
              if (taken && figures.empty()) return "";
              return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + "; " + figures;
            }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << c.Name << ": " << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace stock_random
}  // namespace zv::testing
