// Inventory journals under random use: open and posted journals of the kinds made, lines added,
// edited (item, warehouse, quantity, cost, text, location in the warehouse), deleted, heads edited
// (warehouses, which the lines follow) and deleted, each step followed by the module's invariants:
// a head's line counter equals its lines and its next line number stands past every line's, no
// line without its journal, no stock row of an open line, and the stock on hand equals the stock
// rows and the posted lines behind them. Two users adding, editing and deleting lines of the same
// journals on the same items leave the same.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "tables/base/base_transaction.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tests/support/station_refusals.h"
#include "tests/tables/ij/journal_world.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

constexpr const char* kItems[] = {"V1", "V2"};
constexpr const char* kWarehouses[] = {"BG1", "BG2"};

struct Head {
  int32_t Id;
  bool Posted;
};

template <class T>
const T* Pick(std::mt19937& random, const std::vector<T>& from) {
  if (from.empty()) return nullptr;
  return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
}
const char* OneOf(std::mt19937& random, const char* const (&from)[2]) { return from[random() % 2]; }

// The head and line tables of the open or the posted journals, linked.
struct Tables {
  std::unique_ptr<_TTableInJournalHead> Head;
  std::unique_ptr<_TTableInJournalLine> Lines;
};

// The journals and stock rows one user works with, on the user's own connection.
class TJournalDesk {
public:
  explicit TJournalDesk(TzvDatabase* db) : db_(db) {}

  TzvDatabase* Db() const { return db_; }
  // Alone, a head or line just listed is there to be found; beside another user it may be gone.
  bool Alone = true;
  bool Find(TzvTable& table, const std::vector<Variant>& key) const {
    const bool found = table.Findkey(key);
    if (Alone) EXPECT_TRUE(found) << table.TableName();
    return found;
  }
  // The linked tables of the open or posted journals, kept open across the steps (an open costs
  // far more than a step's reads) and out of any edit a refused step left.
  Tables& Open(bool posted) {
    Tables& t = linked_[posted];
    if (!t.Head) {
      t = Make(posted);
      t.Lines->ActiveMaster(t.Head.get());
    }
    if (t.Lines->State() == dsEdit || t.Lines->State() == dsInsert) t.Lines->Cancel();
    if (t.Head->State() == dsEdit || t.Head->State() == dsInsert) t.Head->Cancel();
    return t;
  }
  // The same tables unlinked, for reading every head and line.
  Tables& Read(bool posted) {
    Tables& t = plain_[posted];
    if (!t.Head) t = Make(posted);
    return t;
  }
  std::vector<Head> Heads() {
    std::vector<Head> heads;
    for (bool posted : {false, true}) {
      Tables& t = Read(posted);
      for (t.Head->First(); !t.Head->Eof(); t.Head->Next()) heads.push_back({t.Head->Obj().RecordId->AsInteger(), posted});
    }
    return heads;
  }
  // The head's lines, by sequence number.
  std::vector<int32_t> Lines(const Head& h) {
    Tables& t = Read(h.Posted);
    t.Lines->SetRange({Variant(h.Id)}, {Variant(h.Id)});
    std::vector<int32_t> seqs;
    for (t.Lines->First(); !t.Lines->Eof(); t.Lines->Next()) seqs.push_back(t.Lines->Obj().SequenceNumber->AsInteger());
    t.Lines->CancelRange();
    return seqs;
  }
  // The tables on the head and, when it has any, one of its lines; nullptr when there is none.
  Tables* OnLine(std::mt19937& random, bool postedToo) {
    std::vector<Head> heads = Heads();
    if (!postedToo) std::erase_if(heads, [](const Head& h) { return h.Posted; });
    const Head* h = Pick(random, heads);
    if (h == nullptr) return nullptr;
    const auto seqs = Lines(*h);
    const int32_t* seq = Pick(random, seqs);
    if (seq == nullptr) return nullptr;
    Tables& t = Open(h->Posted);
    if (!Find(*t.Head, {Variant(h->Id)}) || !Find(*t.Lines, {Variant(h->Id), Variant(*seq)})) return nullptr;
    return &t;
  }
  _TTableINTrans& Rows() {
    if (!rows_) {
      rows_ = std::make_unique<_TTableINTrans>(db_);
      rows_->AllowNegativeInventory = true;
      rows_->Open();
    }
    return *rows_;
  }
  // Writes the stock rows of the current posted line, as the posting run does; stock may run
  // below nothing here, as a count or a movement out may take it.
  void PostStockRows(_TTableInJournalLine& line) {
    _TTableINTrans& t = Rows();
    const bool transfer = line.GetMasterTable()->Obj().InventoryCode->AsInteger() == _cbTransfer;
    const double quantity = line.Obj().Qantity->AsFloat();
    t.Insert();
    line.AssignTo(t);
    if (transfer) t.Obj().Quantity->SetAsFloat(-quantity);
    t.Post();
    if (!transfer) return;
    t.Insert();
    line.AssignTo(t);
    t.Obj().SequenceNumber->SetAsInteger(line.Obj().SequenceNumber->AsInteger() + 1);
    t.Obj().Warehouse->SetAsString(line.Obj().ToWarehouse->AsString());
    t.Post();
  }

private:
  Tables Make(bool posted) {
    Tables t;
    if (posted) {
      t.Head = std::make_unique<_TTableInPostedJournalHead>(db_);
      t.Lines = std::make_unique<_TTableInPostedJournalLine>(db_);
    } else {
      t.Head = std::make_unique<_TTableInJournalHead>(db_);
      t.Lines = std::make_unique<_TTableInJournalLine>(db_);
    }
    t.Head->Open();
    t.Lines->Open();
    return t;
  }

  TzvDatabase* db_;
  Tables linked_[2], plain_[2];
  std::unique_ptr<_TTableINTrans> rows_;
};

std::vector<TRandomOperation> JournalOperations(TJournalDesk& desk) {
  TJournalDesk* d = &desk;
  return {
      {"new journal",
       [d](std::mt19937& random) {
         const bool posted = random() % 3 == 0;
         const int32_t kinds[] = {_cbInventory, _cbTransfer, _cbInventoryCount};
         const int32_t kind = posted ? kinds[random() % 2] : kinds[random() % 3];
         Tables& t = d->Open(posted);
         const char* from = OneOf(random, kWarehouses);
         JournalWorld::AddHead(*t.Head, kind, [&](InJournalHeadObject& h) {
           h.Warehouse->SetAsString(from);
           if (kind == _cbTransfer) h.ToWareHouse->SetAsString(std::string(from) == "BG1" ? "BG2" : "BG1");
         });
       }},
      {"add line",
       [d](std::mt19937& random) {
         const auto heads = d->Heads();
         const Head* h = Pick(random, heads);
         if (h == nullptr) return;
         Tables& t = d->Open(h->Posted);
         if (!d->Find(*t.Head, {Variant(h->Id)})) return;
         const double quantity = std::uniform_int_distribution<int>(-3, 6)(random);
         const char* item = OneOf(random, kItems);
         // A posted line comes with its stock rows, in one transaction, as the posting run writes
         // them: a line without its rows is never stored for another user to see or delete.
         RunInTransaction(d->Db(), [&] {
           JournalWorld::AddLine(*t.Lines, quantity, [&](InJournalLineObject& l) { l.ItemCode->SetAsString(item); });
           if (h->Posted) d->PostStockRows(*t.Lines);
         });
       },
       4},
      {"edit line",
       [d](std::mt19937& random) {
         Tables* t = d->OnLine(random, false);
         if (t == nullptr) return;
         _TTableInJournalLine& lines = *t->Lines;
         lines.Edit();
         InJournalLineObject& l = lines.Obj();
         switch (random() % 5) {
           case 0: l.ItemCode->SetAsString(OneOf(random, kItems)); break;
           case 1: l.Warehouse->SetAsString(OneOf(random, kWarehouses)); break;
           case 2: l.CostPrice->SetAsFloat(std::uniform_int_distribution<int>(0, 500)(random)); break;
           case 3: l.Text->SetAsString("Breytt " + std::to_string(random() % 100)); break;
           // Written into the item's row in the warehouse.
           default:
             lines.FieldByNameZv("LocationInWarehouse")->SetAsString("Hilla " + std::to_string(random() % 10));
             break;
         }
         l.Qantity->SetAsFloat(std::uniform_int_distribution<int>(-3, 6)(random));
         lines.Post();
       },
       3},
      {"edit journal",
       [d](std::mt19937& random) {
         auto heads = d->Heads();
         std::erase_if(heads, [](const Head& h) { return h.Posted; });
         const Head* h = Pick(random, heads);
         if (h == nullptr) return;
         Tables& t = d->Open(false);
         if (!d->Find(*t.Head, {Variant(h->Id)})) return;
         t.Head->Edit();
         InJournalHeadObject& o = t.Head->Obj();
         const char* from = OneOf(random, kWarehouses);
         o.Warehouse->SetAsString(from);
         if (o.InventoryCode->AsInteger() == _cbTransfer)
           o.ToWareHouse->SetAsString(std::string(from) == "BG1" ? "BG2" : "BG1");
         o.Description->SetAsString("Breytt " + std::to_string(random() % 100));
         t.Head->Post();
       }},
      {"delete line",
       [d](std::mt19937& random) {
         Tables* t = d->OnLine(random, true);
         if (t == nullptr) return;
         t->Lines->Delete();
       },
       2},
      {"delete journal",
       [d](std::mt19937& random) {
         auto heads = d->Heads();
         std::erase_if(heads, [](const Head& h) { return h.Posted; });
         const Head* h = Pick(random, heads);
         if (h == nullptr) return;
         Tables& t = d->Read(false);
         if (!d->Find(*t.Head, {Variant(h->Id)})) return;
         t.Head->Delete();
       }},
  };
}

class IjRandom : public JournalWorld {
protected:
  TJournalDesk& Desk() {
    if (!desk_) desk_ = std::make_unique<TJournalDesk>(db_.get());
    return *desk_;
  }
  Tables& Read(bool posted) { return Desk().Read(posted); }
  _TTableINTrans& Rows() { return Desk().Rows(); }

  std::pair<int, int> ActWhileAnotherUserPostsToTheJournal(const std::function<void(Tables&)>& act);

  std::unique_ptr<TJournalDesk> desk_;
  std::unique_ptr<_TTableInItemWarehouse> stock_;

  // What broke, '' when every invariant holds.
  std::string Invariants() {
    // (item, warehouse) -> quantity the posted lines put there.
    std::map<std::pair<std::string, std::string>, double> expected;
    for (bool posted : {false, true}) {
      const std::string what = posted ? "posted journal " : "journal ";
      Tables& t = Read(posted);
      std::map<int32_t, int> counts;
      std::map<int32_t, uint32_t> highest;
      std::map<int32_t, int32_t> kinds;
      for (t.Head->First(); !t.Head->Eof(); t.Head->Next())
        kinds[t.Head->Obj().RecordId->AsInteger()] = t.Head->Obj().InventoryCode->AsInteger();
      for (t.Lines->First(); !t.Lines->Eof(); t.Lines->Next()) {
        const InJournalLineObject& l = t.Lines->Obj();
        const int32_t id = l.HeadId->AsInteger();
        if (!kinds.contains(id))
          return "line " + l.SequenceNumber->AsString() + " of " + what + std::to_string(id) + ", which is gone";
        ++counts[id];
        highest[id] = std::max(highest[id], t.Lines->LineFixedSeqNumber());
        if (!posted) continue;
        const double q = l.Qantity->AsFloat();
        const std::string item = BOff(l.ItemCode->AsString());
        if (kinds[id] == _cbTransfer) {
          expected[{item, BOff(l.Warehouse->AsString())}] -= q;
          expected[{item, BOff(l.ToWarehouse->AsString())}] += q;
        } else {
          expected[{item, BOff(l.Warehouse->AsString())}] += q;
        }
      }
      for (t.Head->First(); !t.Head->Eof(); t.Head->Next()) {
        const int32_t id = t.Head->Obj().RecordId->AsInteger();
        if (t.Head->Obj().LineCounter->AsInteger() != counts[id])
          return what + std::to_string(id) + " counts " + t.Head->Obj().LineCounter->AsString() + " lines of " +
                 std::to_string(counts[id]);
        if (t.Head->LineNextSeqNumber() <= highest[id])
          return what + std::to_string(id) + " hands out line number " + std::to_string(t.Head->LineNextSeqNumber()) +
                 ", its lines reach " + std::to_string(highest[id]);
      }
    }
    std::map<std::pair<std::string, std::string>, double> rows;
    {
      _TTableINTrans& t = Rows();
      for (t.First(); !t.Eof(); t.Next()) {
        if (t.Obj().Origin->AsInteger() == _cbInOpenJournal)
          return "a stock row of open journal " + t.Obj().HeadId->AsString();
        rows[{BOff(t.Obj().ItemCode->AsString()), BOff(t.Obj().Warehouse->AsString())}] += t.Obj().Quantity->AsFloat();
      }
    }
    for (const char* item : kItems)
      for (const char* wh : kWarehouses) {
        if (!stock_) {
          stock_ = std::make_unique<_TTableInItemWarehouse>(db_.get());
          stock_->Open();
        }
        const double onHand = Stock(*stock_, item, wh);
        const double want = expected[{item, wh}], have = rows[{item, wh}];
        if (!IsEqual(onHand, have) || !IsEqual(have, want))
          return std::string(item) + " in " + wh + ": on hand " + std::to_string(onHand) + ", stock rows " +
                 std::to_string(have) + ", posted lines " + std::to_string(want);
      }
    return {};
  }
};

TEST_F(IjRandom, CountersLinesAndStockFollowTheJournals) {
  const int steps = RandomSteps(80);
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, JournalOperations(Desk()), [this] { return Invariants(); });
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

// Two users on the same journals and items at once: lines added (a posted one with its stock
// rows), edited and deleted, and the open journals' warehouses changed, on journals of every kind
// made beforehand; the journals themselves stay, so that both users work on the same ones.
TEST_F(IjRandom, TwoStationsOnTheSameJournalsAndItemsKeepCountersLinesAndStock) {
  {
    TJournalDesk& desk = Desk();
    for (bool posted : {false, true})
      for (int32_t kind : {_cbInventory, _cbTransfer, _cbInventoryCount})
        if (!posted || kind != _cbInventoryCount) AddHead(*desk.Open(posted).Head, kind);
  }
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 41, RandomSteps(25),
      [this](int station) {
        struct TStation {
          std::unique_ptr<TzvDefaultDatabase> Db;
          std::unique_ptr<TJournalDesk> Desk;
        };
        auto own = std::make_shared<TStation>();
        own->Db = Connect(station == 0 ? "anna" : "bjorn");
        own->Desk = std::make_unique<TJournalDesk>(own->Db.get());
        own->Desk->Alone = false;
        std::vector<TRandomOperation> ops;
        for (TRandomOperation& op : JournalOperations(*own->Desk))
          if (op.Name != "new journal" && op.Name != "delete journal") ops.push_back(std::move(op));
        return TStationOperations{std::move(ops), own};
      },
      RefusedWithoutCollision);
  for (const std::string& report : reports) EXPECT_EQ(report, "");
  EXPECT_EQ(Invariants(), "");
}

// A posted journal's line of 2 of V1 in BG1 met by another user at once: `act` is run on the line
// by one user while the other's post holds the journal, adding a line of 3 of V1 in BG1 with its
// stock rows after a pause. Answers the two users' exit codes, the poster's first (0 done, 1
// refused).
std::pair<int, int> IjRandom::ActWhileAnotherUserPostsToTheJournal(const std::function<void(Tables&)>& act) {
  using namespace testing_company;
  const int32_t id = PostedJournal(_cbInventory, {2});
  const std::vector<int32_t> lines = Desk().Lines({id, true});
  if (lines.size() != 1) return {5, 5};
  const std::filesystem::path held = dir_ / ("journal" + std::to_string(id) + ".held");
  const pid_t poster = RunChild([&] {
    const std::unique_ptr<TzvDefaultDatabase> db = Connect("anna");
    TJournalDesk desk(db.get());
    Tables& t = desk.Open(true);
    if (!t.Head->Findkey({Variant(id)})) return 3;
    try {
      RunInTransaction(db.get(), [&] {
        AddLine(*t.Lines, 3);
        Touch(held);
        // Long enough for the other user's work to have begun.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        desk.PostStockRows(*t.Lines);
      });
    } catch (const std::exception&) {
      return 1;
    }
    return 0;
  });
  const pid_t other = RunChild([&] {
    const std::unique_ptr<TzvDefaultDatabase> db = Connect("bjorn");
    if (!WaitForFile(held, std::chrono::seconds(60))) return 3;
    TJournalDesk desk(db.get());
    Tables& t = desk.Open(true);
    if (!t.Head->Findkey({Variant(id)}) || !t.Lines->Findkey({Variant(id), Variant(lines[0])})) return 4;
    try {
      act(t);
    } catch (const std::exception&) {
      return 1;
    }
    return 0;
  });
  const int first = WaitChild(poster, std::chrono::seconds(90));
  return {first, WaitChild(other, std::chrono::seconds(90))};
}

// Seeds 100, 101, 102 and 105 of 300 steps: a posted line deleted while another user's post held
// its journal and was about to write the stock rows of the same item. The delete took the item
// (with the line's stock rows) before the journal and then waited for the journal, the post
// waited for the item, and one of them was refused for the circle of waits. So did a location
// typed on a line, which wrote the item's row in the warehouse before the line's post took the
// journal. Both now take the journal first and wait behind the post; both users' work goes
// through.
TEST_F(IjRandom, WorkOnALineWhileAnotherUserPostsToItsJournalWaitsForTheJournalFirst) {
  struct Case {
    const char* What;
    std::function<void(Tables&)> Act;
    double Gain;  // of V1 in BG1
    size_t Lines;
  };
  const Case cases[] = {
      {"delete", [](Tables& t) { t.Lines->Delete(); }, 3, 1},
      {"location",
       [](Tables& t) {
         t.Lines->Edit();
         t.Lines->FieldByNameZv("LocationInWarehouse")->SetAsString("H-12");
         t.Lines->Post();
       },
       5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const double before = Stock("V1", "BG1");
    const auto [poster, other] = ActWhileAnotherUserPostsToTheJournal(c.Act);
    EXPECT_EQ(poster, 0);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(Invariants(), "");
    EXPECT_EQ(Stock("V1", "BG1") - before, c.Gain);
    EXPECT_EQ(Desk().Lines(Desk().Heads().back()).size(), c.Lines);
  }
}

}  // namespace
}  // namespace zv::testing
