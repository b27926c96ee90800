// Grant payment batches under random use: batches made and deleted, lines added through the
// batch and through a line table of their own, their amounts and statuses changed as the bank
// reports them, paid lines booked, lines moved to another batch and deleted, each step followed by
// the batches' invariants: a batch's line count, total and counters equal its lines (a booked line
// still counts as paid), a batch all booked is booked, a batch done has every line paid and none in
// error, no line without its batch, and no paid line gone.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/or/or_grant_batches.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/random_heads.h"
#include "tests/support/random_sequence.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

class GrantBatchRandom : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    heads_ = std::make_unique<_TTableORGrantPaymentHead>(db_.get());
    heads_->Open();
    lines_ = std::make_unique<_TTableORGrantPaymentLine>(db_.get());
    lines_->Open();
    lines_->LinkMaster(heads_.get());
    // The invariants read the stored rows only, on plain tables opened once.
    for (auto [table, layout] : {std::pair{&storedHeads_, &kORGrantPaymentHeadLayout},
                                  std::pair{&storedLines_, &kORGrantPaymentLineLayout}}) {
      *table = std::make_unique<TzvTable>(db_.get());
      (*table)->UseLayout(*layout);
      (*table)->Open();
    }
  }
  void TearDown() override {
    storedLines_.reset();
    storedHeads_.reset();
    lines_.reset();
    heads_.reset();
    InstallationTest::TearDown();
  }

  std::vector<int32_t> Batches() { return FieldValues(*storedHeads_, "RecordId"); }
  // Out of any edit a refused step left, on a random batch with its lines; false when there is none.
  bool OnBatch(std::mt19937& random) {
    if (!OnRandomHead(random, *heads_, *lines_, *storedHeads_)) return false;
    lines_->AfterMasterScroll(*heads_);
    return true;
  }
  // On a random line of a random batch; false when there is none.
  bool OnLine(std::mt19937& random) { return OnBatch(random) && OnRandomLine(random, *heads_, *lines_); }
  static void Fill(std::mt19937& random, ORGrantPaymentLineObject& o) {
    o.MemberNumber->SetAsString("1203654329");
    o.FundCode->SetAsString("S1");
    o.PaymentDate->SetAsInteger(PackDate(2024, 6, 1));
    o.PaymentAmount->SetAsFloat(100 * std::uniform_int_distribution<int>(0, 30)(random));
  }
  // The status the bank reports: paid lines are marked paid; a paid line may be booked.
  static void Report(std::mt19937& random, ORGrantPaymentLineObject& o) {
    const int32_t was = o.Status->AsInteger();
    int32_t status = std::uniform_int_distribution<int32_t>(0, 3)(random);
    if (was == kGrantPaymentPaid && random() % 2 == 0) status = kGrantPaymentBooked;
    if (was == kGrantPaymentBooked) return;
    o.Status->SetAsInteger(status);
    if (status == kGrantPaymentPaid) o.RecordPaid->SetAsBoolean(true);
  }

  std::vector<TRandomOperation> Operations() {
    return {
        {"new batch",
         [this](std::mt19937&) {
           heads_->Insert();
           heads_->Obj().FundCode->SetAsString("S1");
           heads_->Post();
         }},
        {"add line",
         [this](std::mt19937& random) {
           if (!OnBatch(random)) return;
           lines_->Insert();
           Fill(random, lines_->Obj());
           lines_->Post();
         },
         4},
        {"add line on its own",
         [this](std::mt19937& random) {
           const auto ids = Batches();
           const int32_t* id = PickRandom(random, ids);
           if (id == nullptr) return;
           _TTableORGrantPaymentLine own(db_.get());
           own.Open();
           own.Insert();
           own.Obj().HeadId->SetAsInteger(*id);
           Fill(random, own.Obj());
           own.Post();
         },
         2},
        {"edit amount",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           lines_->Edit();
           Fill(random, lines_->Obj());
           lines_->Post();
         },
         2},
        {"bank reports",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           lines_->Edit();
           Report(random, lines_->Obj());
           lines_->Post();
         },
         4},
        {"move line",
         [this](std::mt19937& random) {
           const auto ids = Batches();
           const int32_t* to = PickRandom(random, ids);
           if (to == nullptr || !OnLine(random)) return;
           lines_->Edit();
           lines_->Obj().HeadId->SetAsInteger(*to);
           if (random() % 2 == 0) Fill(random, lines_->Obj());
           lines_->Post();
         },
         2},
        {"delete line",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           lines_->Delete();
         },
         2},
        {"delete batch",
         [this](std::mt19937& random) {
           if (!OnBatch(random)) return;
           heads_->Delete();
         }},
    };
  }

  struct Tally {
    int Lines = 0, Errors = 0, Paid = 0, Booked = 0, RecordPaid = 0;
    double Total = 0;
  };
  // Every line by its batch.
  std::map<int32_t, Tally> Tallies() {
    std::map<int32_t, Tally> tallies;
    TzvTable& lines = *storedLines_;
    for (lines.First(); !lines.Eof(); lines.Next()) {
      auto field = [&](const char* name) { return lines.FieldByNameZv(name); };
      Tally& t = tallies[field("HeadId")->AsInteger()];
      const int32_t status = field("Status")->AsInteger();
      ++t.Lines;
      t.Total += field("PaymentAmount")->AsFloat();
      t.Errors += status == kGrantPaymentInError;
      t.Paid += status == kGrantPaymentPaid || status == kGrantPaymentBooked;
      t.Booked += status == kGrantPaymentBooked;
      t.RecordPaid += field("RecordPaid")->AsBoolean();
    }
    return tallies;
  }

  // What broke, '' when every invariant holds. `paidBefore` counts the paid lines the last step
  // found; none of them may be gone.
  std::string Invariants(int& paidBefore) {
    auto tallies = Tallies();
    int paid = 0;
    TzvTable& heads = *storedHeads_;
    for (heads.First(); !heads.Eof(); heads.Next()) {
      auto h = [&](const char* name) { return heads.FieldByNameZv(name)->AsInteger(); };
      const int32_t id = h("RecordId");
      const Tally t = tallies[id];
      tallies.erase(id);
      const std::string batch = "batch " + std::to_string(id) + " ";
      struct Counter {
        const char* Name;
        int Has, Want;
      } counters[] = {{"PaymentCount", h("PaymentCount"), t.Lines},
                      {"ErrorCount", h("ErrorCount"), t.Errors},
                      {"PaidCount", h("PaidCount"), t.Paid},
                      {"BookedCount", h("BookedCount"), t.Booked}};
      for (const Counter& c : counters)
        if (c.Has != c.Want)
          return batch + c.Name + " " + std::to_string(c.Has) + ", its lines " + std::to_string(c.Want);
      if (const double total = heads.FieldByNameZv("TotalAmount")->AsFloat(); std::fabs(total - t.Total) > 0.001)
        return batch + "TotalAmount " + std::to_string(total) + ", its lines " + std::to_string(t.Total);
      const int32_t status = h("BatchStatus");
      if (t.Lines > 0 && t.Booked == t.Lines && status != kGrantBatchBooked)
        return batch + "all booked, status " + std::to_string(status);
      if (status == kGrantBatchDone && (t.Errors > 0 || t.Paid < t.Lines || t.Lines == 0))
        return batch + "done with " + std::to_string(t.Paid) + " of " + std::to_string(t.Lines) + " paid";
      paid += t.RecordPaid;
    }
    for (const auto& [id, t] : tallies)
      if (t.Lines > 0) return std::to_string(t.Lines) + " lines of batch " + std::to_string(id) + ", which is gone";
    if (paid < paidBefore) return "a paid line is gone: " + std::to_string(paidBefore) + " before, " + std::to_string(paid);
    paidBefore = paid;
    return {};
  }

  std::unique_ptr<_TTableORGrantPaymentHead> heads_;
  std::unique_ptr<_TTableORGrantPaymentLine> lines_;
  std::unique_ptr<TzvTable> storedHeads_, storedLines_;
};

TEST_F(GrantBatchRandom, CountersTotalsAndStatusFollowTheLines) {
  const int steps = RandomSteps(100);
  int refused = 0;
  auto refusals = [&refused](const std::exception& e) {
    if (dynamic_cast<const Exception*>(&e) == nullptr) return false;
    ++refused;
    return true;
  };
  for (uint32_t seed : RandomSeeds({1u, 2u, 3u})) {
    int paid = 0;
    const TRandomFailure failure =
        RunRandomSequence(seed, steps, Operations(), [&] { return Invariants(paid); }, refusals);
    EXPECT_FALSE(failure.Failed()) << failure.Report();
    if (failure.Failed() || HasFatalFailure()) break;
  }
  EXPECT_LT(refused, steps) << "most steps must be taken, not refused";
}


// Two stations adding payments to one batch at once: the batch counts every line of both.
TEST_F(GrantBatchRandom, TwoStationsAddingToOneBatchKeepItsCountAndTotal) {
  heads_->Insert();
  heads_->Obj().FundCode->SetAsString("S1");
  heads_->Post();
  const int32_t id = heads_->Obj().RecordId->AsInteger();
  constexpr int kLines = 3;
  const double amounts[] = {100, 1000};
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    _TTableORGrantPaymentHead heads(db.get());
    _TTableORGrantPaymentLine lines(db.get());
    heads.Open();
    lines.Open();
    lines.LinkMaster(&heads);
    if (!heads.Findkey({Variant(id)})) return 3;
    together();
    for (int i = 0; i < kLines; ++i) {
      lines.Insert();
      lines.Obj().MemberNumber->SetAsString("1203654329");
      lines.Obj().PaymentAmount->SetAsFloat(amounts[station]);
      lines.Post();
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  int paid = 0;
  EXPECT_EQ(Invariants(paid), "");
  ASSERT_TRUE(heads_->Findkey({Variant(id)}));
  EXPECT_EQ(heads_->Obj().PaymentCount->AsInteger(), 2 * kLines);
}

}  // namespace
}  // namespace zv::testing
