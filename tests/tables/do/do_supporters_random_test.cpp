// Supporters under random use: supporters numbered from their series, edited (names, post code,
// company or person) and given typed numbers; declarations, mandates, cards and pledges added and
// deleted; gifts booked to them and taken off again; supporters deleted. Each step is followed by
// the supporters' invariants: every row that names a supporter finds him, and the series never
// stands behind a number of its own in use. Two stations doing the same at once keep them too.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/do/do_supporters.h"
#include "tables/or/or_fund_transactions.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tests/tables/do/do_supporter_invariants.h"

namespace zv::testing {
namespace do_random {
namespace {

constexpr const char* kSurnames[] = {"Dal", "Fell", "Á", "Hlíð"};

template <class T>
const T* PickOne(std::mt19937& random, const std::vector<T>& from) {
  if (from.empty()) return nullptr;
  return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
}

// The tables one user works with.
struct TSupporterDesk {
  explicit TSupporterDesk(TzvDefaultDatabase* db)
      : Supporters(db), Declarations(db), Mandates(db), Cards(db), Pledges(db), Gifts(db), Db(db) {
    for (TzvTable* t : Tables()) t->Open();
  }
  std::vector<TzvTable*> Tables() { return {&Supporters, &Declarations, &Mandates, &Cards, &Pledges, &Gifts}; }
  std::vector<TzvTable*> Dependants() { return {&Declarations, &Mandates, &Cards, &Pledges}; }
  _TTableDoSupporter Supporters;
  _TTableDoGADS Declarations;
  _TTableDoSOMandate Mandates;
  _TTableDoCreditCard Cards;
  _TTableDoPledge Pledges;
  _TTableOrFundTrans Gifts;
  TzvDefaultDatabase* Db;
  int Typed = 0;
};

void LeaveEdits(TSupporterDesk& desk) {
  for (TzvTable* t : desk.Tables())
    if (t->State() == dsEdit || t->State() == dsInsert) t->Cancel();
}

// On a random supporter; his number, or "" when there is none.
std::string OnSupporter(TSupporterDesk& desk, std::mt19937& random) {
  LeaveEdits(desk);
  std::vector<std::string> numbers;
  desk.Supporters.SetIndexNumber(_TTableDoSupporter::kByIdNumber);
  for (desk.Supporters.First(); !desk.Supporters.Eof(); desk.Supporters.Next())
    numbers.push_back(desk.Supporters.Obj().IdNumber->AsString());
  const std::string* number = PickOne(random, numbers);
  if (number == nullptr || !desk.Supporters.Findkey({Variant(*number)})) return {};
  return BOff(*number);
}

// On a random row of the table; false when it has none.
bool OnRow(TzvTable& t, std::mt19937& random) {
  std::vector<int32_t> ids;
  t.SetIndexNumber(0);
  for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByNameZv("RecordId")->AsInteger());
  const int32_t* id = PickOne(random, ids);
  return id != nullptr && t.Findkey({Variant(*id)});
}

std::vector<TRandomOperation> SupporterOperations(TSupporterDesk& desk, int station) {
  return {
      {"new supporter",
       [&desk](std::mt19937& random) {
         LeaveEdits(desk);
         desk.Supporters.Insert();
         desk.Supporters.Obj().SurName->SetAsString(kSurnames[random() % 4]);
         desk.Supporters.Obj().SupporterType->SetAsInteger(random() % 4 == 0 ? 1 : 0);
         desk.Supporters.Post();
       },
       3},
      {"edit supporter",
       [&desk](std::mt19937& random) {
         if (OnSupporter(desk, random).empty()) return;
         desk.Supporters.Edit();
         DoSupporterObject& o = desk.Supporters.Obj();
         o.SurName->SetAsString(kSurnames[random() % 4]);
         o.FirstName->SetAsString(random() % 2 == 0 ? "Jón" : "Gunna");
         o.ZipCode->SetAsString(random() % 2 == 0 ? "101" : "");
         o.SupporterType->SetAsInteger(random() % 4 == 0 ? 1 : 0);
         desk.Supporters.Post();
       },
       2},
      {"renumber supporter",
       // A typed number, outside the series: the series' own numbers are drawn, never typed.
       [&desk, station](std::mt19937& random) {
         if (OnSupporter(desk, random).empty()) return;
         desk.Supporters.Edit();
         desk.Supporters.Obj().IdNumber->SetAsString("T" + std::to_string(station) + "-" +
                                                     std::to_string(++desk.Typed));
         desk.Supporters.Post();
       }},
      {"add dependant",
       [&desk](std::mt19937& random) {
         const std::string number = OnSupporter(desk, random);
         if (number.empty()) return;
         TzvTable& t = *desk.Dependants()[random() % 4];
         t.Insert();
         t.FieldByNameZv("SupporterIdNumber")->SetAsString(number);
         t.Post();
       },
       3},
      {"delete dependant",
       [&desk](std::mt19937& random) {
         LeaveEdits(desk);
         TzvTable& t = *desk.Dependants()[random() % 4];
         if (OnRow(t, random)) t.Delete();
       }},
      {"gift",
       [&desk](std::mt19937& random) {
         const std::string number = OnSupporter(desk, random);
         if (number.empty()) return;
         desk.Gifts.Insert();
         desk.Gifts.Obj().Supporter->SetAsString(number);
         desk.Gifts.Obj().Amount->SetAsFloat(1000.0 * (1 + random() % 5));
         desk.Gifts.Post();
       }},
      {"delete gift",
       [&desk](std::mt19937& random) {
         LeaveEdits(desk);
         if (OnRow(desk.Gifts, random)) desk.Gifts.Delete();
       }},
      {"delete supporter",
       [&desk](std::mt19937& random) {
         if (OnSupporter(desk, random).empty()) return;
         desk.Supporters.Delete();
       },
       2},
  };
}

// A step the module refuses (a supporter with gifts, a number taken) raises the system's own error.
bool Refused(const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; }

class DoSupportersRandom : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    db_->SetGeCtrlNumber(104, 1);
    db_->SetGeCtrlString(55, "S0000");
  }
};

TEST_F(DoSupportersRandom, EveryRowFindsItsSupporterAndTheSeriesStaysAhead) {
  const int steps = RandomSteps(80);
  for (uint32_t seed : RandomSeeds({1u, 2u, 3u})) {
    TSupporterDesk desk(db_.get());
    desk.Typed = 1000 * static_cast<int>(seed);
    TSupporterInvariants invariants(*db_);
    const TRandomFailure failure =
        RunRandomSequence(seed, steps, SupporterOperations(desk, 0), [&invariants] { return invariants(); }, Refused);
    EXPECT_FALSE(failure.Failed()) << failure.Report();
    if (failure.Failed()) break;
  }
}

// Seed 1 at step 116: a supporter whom gifts name was deleted from under them by his table's own
// delete, which did not ask CanDelete.
TEST_F(DoSupportersRandom, ASupporterHisGiftsNameStaysWhoeverDeletesHim) {
  TSupporterDesk desk(db_.get());
  desk.Supporters.Insert();
  desk.Supporters.Obj().SurName->SetAsString("Dal");
  desk.Supporters.Post();
  const std::string number = BOff(desk.Supporters.Obj().IdNumber->AsString());
  desk.Pledges.Insert();
  desk.Pledges.Obj().SupporterIdNumber->SetAsString(number);
  desk.Pledges.Post();
  desk.Gifts.Insert();
  desk.Gifts.Obj().Supporter->SetAsString(number);
  desk.Gifts.Obj().Amount->SetAsFloat(5000);
  desk.Gifts.Post();
  std::string refusal;
  try {
    desk.Supporters.Delete();
  } catch (const Exception& e) {
    refusal = e.Message;
  }
  EXPECT_EQ(refusal, "The supporter has transactions and cannot be deleted!");
  EXPECT_EQ(TSupporterInvariants(*db_)(), "");
  desk.Supporters.SetIndexNumber(_TTableDoSupporter::kByIdNumber);
  EXPECT_TRUE(desk.Supporters.Findkey({Variant(number)}));
}

// Seed 41: a pledge added by one station while the other deleted its supporter was left naming
// nobody; a dependant's post now holds its supporter's lock, as his delete and new number do.
TEST_F(DoSupportersRandom, TwoStationsKeepNumbersAndDependants) {
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 41, RandomSteps(40),
      [this](int station) {
        struct TStation {
          std::unique_ptr<TzvDefaultDatabase> Db;
          std::unique_ptr<TSupporterDesk> Desk;
        };
        auto own = std::make_shared<TStation>();
        own->Db = Connect(station == 0 ? "anna" : "bjorn");
        own->Desk = std::make_unique<TSupporterDesk>(own->Db.get());
        // Gifts are booked by the fund transactions' own table, which takes no supporter's lock.
        std::vector<TRandomOperation> ops;
        for (TRandomOperation& op : SupporterOperations(*own->Desk, station))
          if (op.Name != "gift") ops.push_back(std::move(op));
        return TStationOperations{std::move(ops), own};
      },
      Refused);
  for (const std::string& report : reports) EXPECT_EQ(report, "");
  EXPECT_EQ(TSupporterInvariants(*db_)(), "");
}

}  // namespace
}  // namespace do_random
}  // namespace zv::testing
