// Member fees and their payment batches under random use: fees made, edited and deleted, batches
// made and deleted, charge lines added under a fee's batch key, their amounts edited, moved to
// another batch and deleted (through the batch being worked on, or through a line table that
// found its batch itself), each step followed by the invariants: a batch's count and amount equal
// its lines, every line finds its batch and the fee of its batch key, batch keys are unique and
// their series never stands behind one in use. Two stations charging into the same batches at
// once leave the same counters.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/number_series.h"
#include "tables/or/or_member_fee_trans.h"
#include "tables/or/or_member_fees.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tests/support/station_refusals.h"

namespace zv::testing {
namespace {

constexpr const char* kRandomMembers[] = {"0303701234", "0404802345"};
constexpr int32_t kFeeBatchKeySeries = 44;

// The tables one user works with: the fees, and the batches with the lines following them.
struct TFeeDesk {
  explicit TFeeDesk(TzvDefaultDatabase* db) : Fees(db), Batches(db), Lines(db) {
    Fees.Open();
    Batches.Open();
    Lines.Open();
    Lines.LinkMaster(&Batches);
  }
  ~TFeeDesk() { Lines.LinkMaster(nullptr); }
  _TTableORMemberFee Fees;
  _TTableORMemberFeeTransHead Batches;
  _TTableORMemberFeeTrans Lines;
};

template <class T>
const T* PickOne(std::mt19937& random, const std::vector<T>& from) {
  if (from.empty()) return nullptr;
  return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
}

std::vector<int32_t> RecordIds(TzvTable& t) {
  std::vector<int32_t> ids;
  t.SetIndexNumber(0);
  for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByNameZv("RecordId")->AsInteger());
  return ids;
}

void LeaveEdits(TFeeDesk& desk) {
  for (TzvTable* t : std::initializer_list<TzvTable*>{&desk.Lines, &desk.Batches, &desk.Fees})
    if (t->State() == dsEdit || t->State() == dsInsert) t->Cancel();
}

// On a random batch, its lines ranged on it; false when there is none.
bool OnBatch(TFeeDesk& desk, std::mt19937& random) {
  LeaveEdits(desk);
  const auto ids = RecordIds(desk.Batches);
  const int32_t* id = PickOne(random, ids);
  if (id == nullptr) return false;
  desk.Batches.SetIndexNumber(0);
  return desk.Batches.Findkey({Variant(*id)});
}

// On a random line of a random batch; false when there is none.
bool OnFeeLine(TFeeDesk& desk, std::mt19937& random) {
  if (!OnBatch(desk, random)) return false;
  std::vector<int32_t> seqs;
  for (desk.Lines.First(); !desk.Lines.Eof(); desk.Lines.Next())
    seqs.push_back(desk.Lines.Obj().SequenceNumber->AsInteger());
  const int32_t* seq = PickOne(random, seqs);
  if (seq == nullptr) return false;
  return desk.Lines.Findkey({desk.Batches.Obj().RecordId->AsVariant(), Variant(*seq)});
}

int32_t RandomBatchKey(TFeeDesk& desk, std::mt19937& random) {
  std::vector<int32_t> keys{0};
  desk.Fees.SetIndexNumber(0);
  for (desk.Fees.First(); !desk.Fees.Eof(); desk.Fees.Next()) keys.push_back(desk.Fees.Obj().BatchKey->AsInteger());
  return *PickOne(random, keys);
}

std::vector<TRandomOperation> FeeOperations(TFeeDesk& desk) {
  auto amount = [](std::mt19937& random) { return 100.0 * std::uniform_int_distribution<int>(0, 50)(random); };
  return {
      {"new fee",
       [&desk](std::mt19937& random) {
         LeaveEdits(desk);
         desk.Fees.Insert();
         desk.Fees.Obj().Member->SetAsString(kRandomMembers[random() % 2]);
         desk.Fees.Obj().DateFrom->SetAsDate(PackDate(2025, 1 + random() % 12, 1));
         desk.Fees.Post();
       }},
      {"edit fee",
       [&desk, amount](std::mt19937& random) {
         LeaveEdits(desk);
         const auto ids = RecordIds(desk.Fees);
         const int32_t* id = PickOne(random, ids);
         if (id == nullptr || !desk.Fees.Findkey({Variant(*id)})) return;
         desk.Fees.Edit();
         desk.Fees.Obj().Amount->SetAsFloat(amount(random));
         desk.Fees.Obj().IsDisabled->SetAsBoolean(random() % 2 == 0);
         desk.Fees.Post();
       }},
      {"delete fee",
       [&desk](std::mt19937& random) {
         LeaveEdits(desk);
         const auto ids = RecordIds(desk.Fees);
         const int32_t* id = PickOne(random, ids);
         if (id == nullptr || !desk.Fees.Findkey({Variant(*id)})) return;
         desk.Fees.Delete();
       }},
      {"new batch",
       [&desk](std::mt19937& random) {
         LeaveEdits(desk);
         desk.Batches.Insert();
         desk.Batches.Obj().Description->SetAsString("Gjöld " + std::to_string(random() % 100));
         desk.Batches.Post();
       }},
      {"add line",
       [&desk, amount](std::mt19937& random) {
         const int32_t key = RandomBatchKey(desk, random);
         if (!OnBatch(desk, random)) return;
         desk.Lines.Insert();
         desk.Lines.Obj().HeadId->SetAsInteger(desk.Batches.Obj().RecordId->AsInteger());
         desk.Lines.Obj().Member->SetAsString(kRandomMembers[random() % 2]);
         desk.Lines.Obj().BatchKey->SetAsInteger(key);
         desk.Lines.Obj().Amount->SetAsFloat(amount(random));
         desk.Lines.Post();
       },
       4},
      {"edit line",
       [&desk, amount](std::mt19937& random) {
         if (!OnFeeLine(desk, random)) return;
         desk.Lines.Edit();
         desk.Lines.Obj().Amount->SetAsFloat(amount(random));
         desk.Lines.Obj().Member->SetAsString(kRandomMembers[random() % 2]);
         desk.Lines.Post();
       },
       3},
      {"move line",
       [&desk, amount](std::mt19937& random) {
         const auto ids = RecordIds(desk.Batches);
         const int32_t* to = PickOne(random, ids);
         if (to == nullptr || !OnFeeLine(desk, random)) return;
         desk.Lines.Edit();
         desk.Lines.Obj().HeadId->SetAsInteger(*to);
         if (random() % 2 == 0) desk.Lines.Obj().Amount->SetAsFloat(amount(random));
         desk.Lines.Post();
       },
       2},
      {"delete line",
       [&desk](std::mt19937& random) {
         if (!OnFeeLine(desk, random)) return;
         desk.Lines.Delete();
       },
       2},
      {"delete line found alone",
       [&desk](std::mt19937& random) {
         if (!OnFeeLine(desk, random)) return;
         // A line table of its own finds the line's batch itself.
         _TTableORMemberFeeTrans own(desk.Lines.Database());
         own.Open();
         own.SetIndexNumber(0);
         if (!own.Findkey({desk.Lines.Obj().HeadId->AsVariant(), desk.Lines.Obj().SequenceNumber->AsVariant()}))
           return;
         own.GetHeadTable();
         own.Delete();
       }},
      {"delete batch",
       [&desk](std::mt19937& random) {
         if (!OnBatch(desk, random)) return;
         desk.Batches.Delete();
       }},
  };
}

class ORFeeRandom : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    for (const char* number : kRandomMembers) {
      _TTableARCustomer c(db_.get());
      c.Open();
      c.Insert();
      c.Obj().Number->SetAsString(number);
      c.Obj().Name->SetAsString(std::string("Félagi ") + number);
      c.Obj().RecType->SetAsInteger(2);
      c.Post();
    }
  }

  // What is broken in the fees and batches as stored; empty when everything holds.
  std::string FeeInvariants() {
    if (!readFees_) {
      readFees_ = std::make_unique<_TTableORMemberFee>(db_.get());
      readBatches_ = std::make_unique<_TTableORMemberFeeTransHead>(db_.get());
      readLines_ = std::make_unique<_TTableORMemberFeeTrans>(db_.get());
      readFees_->Open();
      readBatches_->Open();
      readLines_->Open();
    }
    _TTableORMemberFee& fees = *readFees_;
    _TTableORMemberFeeTransHead& batches = *readBatches_;
    _TTableORMemberFeeTrans& lines = *readLines_;
    std::set<int32_t> keys;
    int32_t highestKey = 0;
    for (fees.First(); !fees.Eof(); fees.Next()) {
      const int32_t key = fees.Obj().BatchKey->AsInteger();
      if (!keys.insert(key).second) return "batch key " + std::to_string(key) + " on two fees";
      highestKey = std::max(highestKey, key);
    }
    if (GetGeNumbers(*db_, kFeeBatchKeySeries) < highestKey)
      return "the batch key series stands at " + std::to_string(GetGeNumbers(*db_, kFeeBatchKeySeries)) +
             ", behind key " + std::to_string(highestKey);
    struct Summed {
      int Count = 0;
      double Amount = 0;
    };
    std::map<int32_t, Summed> byBatch;
    for (lines.First(); !lines.Eof(); lines.Next()) {
      const ORMemberFeeTransObject& o = lines.Obj();
      const std::string line = "line " + o.LineId->AsString();
      Summed& s = byBatch[o.HeadId->AsInteger()];
      ++s.Count;
      s.Amount += o.Amount->AsFloat();
      const int32_t key = o.BatchKey->AsInteger();
      if (key != 0 && keys.count(key) == 0) return line + " charges batch key " + std::to_string(key) + " of no fee";
    }
    for (batches.First(); !batches.Eof(); batches.Next()) {
      const ORMemberFeeTransHeadObject& h = batches.Obj();
      const int32_t id = h.RecordId->AsInteger();
      const Summed s = byBatch[id];
      byBatch.erase(id);
      if (h.Count->AsInteger() != s.Count || std::fabs(h.Amount->AsFloat() - s.Amount) > 1e-6)
        return "batch " + std::to_string(id) + " counts " + h.Count->AsString() + "/" + h.Amount->AsString() +
               ", its lines " + std::to_string(s.Count) + "/" + std::to_string(s.Amount);
    }
    if (!byBatch.empty()) return "line of batch " + std::to_string(byBatch.begin()->first) + ", which is gone";
    return "";
  }

  static bool Refused(const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; }

  void TearDown() override {
    readLines_.reset();
    readBatches_.reset();
    readFees_.reset();
    InstallationTest::TearDown();
  }

  std::unique_ptr<_TTableORMemberFee> readFees_;
  std::unique_ptr<_TTableORMemberFeeTransHead> readBatches_;
  std::unique_ptr<_TTableORMemberFeeTrans> readLines_;
};

TEST_F(ORFeeRandom, BatchCountersFollowTheirLinesAndNoLineLosesItsBatchOrFee) {
  const int steps = RandomSteps(100);
  TFeeDesk desk(db_.get());
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, FeeOperations(desk), [this] { return FeeInvariants(); }, Refused);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

// Seed 1: walking the batches past the last one brought up its lines, whose shown fields moved
// the batch table back to their batch, so the walk never ended.
TEST_F(ORFeeRandom, AWalkOverBatchesWithTheirLinesEnds) {
  TFeeDesk desk(db_.get());
  for (int i = 0; i < 2; ++i) {
    desk.Batches.Insert();
    desk.Batches.Post();
    desk.Lines.Insert();
    desk.Lines.Obj().HeadId->SetAsInteger(desk.Batches.Obj().RecordId->AsInteger());
    desk.Lines.Obj().Amount->SetAsFloat(100);
    desk.Lines.Post();
  }
  int walked = 0;
  for (desk.Batches.First(); !desk.Batches.Eof() && walked < 10; desk.Batches.Next()) ++walked;
  EXPECT_EQ(walked, 2);
  EXPECT_EQ(FeeInvariants(), "");
}

TEST_F(ORFeeRandom, AFeeWithChargesIsNotDeletedFromUnderThem) {
  TFeeDesk desk(db_.get());
  desk.Fees.Insert();
  desk.Fees.Obj().Member->SetAsString(kRandomMembers[0]);
  desk.Fees.Post();
  const int32_t key = desk.Fees.Obj().BatchKey->AsInteger();
  desk.Batches.Insert();
  desk.Batches.Post();
  desk.Lines.Insert();
  desk.Lines.Obj().HeadId->SetAsInteger(desk.Batches.Obj().RecordId->AsInteger());
  desk.Lines.Obj().BatchKey->SetAsInteger(key);
  desk.Lines.Post();
  // The engine's delete does not ask CanDelete: the table's own delete refuses.
  ASSERT_TRUE(desk.Fees.FindRecord(key, kRandomMembers[0]));
  try {
    desk.Fees.Delete();
    ADD_FAILURE() << "a fee with charges was deleted";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Viðkomandi hefur greiðsluhreyfingar.");
  }
  desk.Fees.Cancel();
  EXPECT_EQ(FeeInvariants(), "");
}

TEST_F(ORFeeRandom, TwoStationsChargingOneBatchAtOnceBothGetTheirLinesCounted) {
  int32_t batch = 0;
  {
    TFeeDesk desk(db_.get());
    desk.Batches.Insert();
    desk.Batches.Post();
    batch = desk.Batches.Obj().RecordId->AsInteger();
  }
  constexpr int kEach = 3;
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    TFeeDesk desk(db.get());
    desk.Batches.SetIndexNumber(0);
    if (!desk.Batches.Findkey({Variant(batch)})) return 3;
    together();
    for (int i = 0; i < kEach; ++i) {
      desk.Lines.Insert();
      desk.Lines.Obj().HeadId->SetAsInteger(batch);
      desk.Lines.Obj().Amount->SetAsFloat(station == 0 ? 100 : 1000);
      desk.Lines.Post();
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(FeeInvariants(), "");
  _TTableORMemberFeeTransHead batches(db_.get());
  batches.Open();
  ASSERT_TRUE(batches.Findkey({Variant(batch)}));
  EXPECT_EQ(batches.Obj().Count->AsInteger(), 2 * kEach);
}

// A line moved into a batch takes the number after the batch's last line as it stands once the
// batch is held: a line another user was moving there meanwhile has its number by then, and this
// one neither takes it too nor is refused with the raw duplicate-key status.
TEST_F(ORFeeRandom, TwoLinesMovedIntoOneBatchAtOnceGetNumbersOfTheirOwn) {
  // A line in each of the first two batches, each station moving its own into the third.
  std::vector<int32_t> batches;
  {
    TFeeDesk desk(db_.get());
    for (int i = 0; i < 3; ++i) {
      desk.Batches.Insert();
      desk.Batches.Post();
      batches.push_back(desk.Batches.Obj().RecordId->AsInteger());
      desk.Lines.Insert();
      desk.Lines.Obj().HeadId->SetAsInteger(batches.back());
      desk.Lines.Obj().Amount->SetAsFloat(100);
      desk.Lines.Post();
    }
  }
  const int32_t to = batches[2];
  const auto held = dir_ / "held";
  const auto moving = dir_ / "moving";
  constexpr auto kLimit = std::chrono::seconds(120);
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    TFeeDesk desk(db.get());
    desk.Batches.SetIndexNumber(0);
    if (!desk.Batches.Findkey({Variant(batches[static_cast<size_t>(station)])})) return 3;
    desk.Lines.First();
    together();
    auto move = [&desk, to] {
      desk.Lines.Edit();
      desk.Lines.Obj().HeadId->SetAsInteger(to);
      desk.Lines.Post();
    };
    try {
      if (station == 1) {
        // Holds its move, uncommitted, until the other is moving its line too.
        RunInTransaction(db.get(), [&] {
          move();
          testing_company::Touch(held);
          testing_company::WaitForFile(moving, kLimit);
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
        });
      } else {
        testing_company::WaitForFile(held, kLimit);
        testing_company::Touch(moving);
        move();
      }
      return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "station %d: %s\n", station, e.what());
      return 2;
    }
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(FeeInvariants(), "");
  _TTableORMemberFeeTransHead heads(db_.get());
  heads.Open();
  ASSERT_TRUE(heads.Findkey({Variant(to)}));
  EXPECT_EQ(heads.Obj().Count->AsInteger(), 3);
}

TEST_F(ORFeeRandom, TwoStationsChargingIntoTheSameBatchesKeepTheirCounters) {
  {
    TFeeDesk desk(db_.get());
    for (int i = 0; i < 2; ++i) {
      desk.Batches.Insert();
      desk.Batches.Post();
    }
  }
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 11, RandomSteps(20),
      [this](int station) {
        struct TStation {
          std::unique_ptr<TzvDefaultDatabase> Db;
          std::unique_ptr<TFeeDesk> Desk;
        };
        auto own = std::make_shared<TStation>();
        own->Db = Connect(station == 0 ? "anna" : "bjorn");
        own->Desk = std::make_unique<TFeeDesk>(own->Db.get());
        std::vector<TRandomOperation> ops;
        // Lines only: the batches stay, so that both stations work on the same ones.
        for (TRandomOperation& op : FeeOperations(*own->Desk))
          if (op.Name == "add line" || op.Name == "edit line" || op.Name == "move line" || op.Name == "delete line")
            ops.push_back(std::move(op));
        return TStationOperations{std::move(ops), own};
      },
      RefusedWithoutCollision);
  for (const std::string& report : reports) EXPECT_EQ(report, "");
  EXPECT_EQ(FeeInvariants(), "");
}

}  // namespace
}  // namespace zv::testing
