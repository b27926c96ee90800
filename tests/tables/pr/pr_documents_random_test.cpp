// Payroll journals, payment info and pay slips under random use: journals and payment info made,
// their lines added, edited (employee, code, units, rate, amount), deleted, pay slips calculated
// for a payment info with their lines, and whole journals, payment info and slips deleted, each
// step followed by the invariants: a head's line counter equals its lines, no line without its
// head, and no open pay slip without the payment info of its employee and pay run.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/pr/pr_journals.h"
#include "tables/pr/pr_pay_slips.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_heads.h"
#include "tests/tables/pr/pr_fixture.h"

namespace zv::testing {
namespace {

class PayrollDocumentsRandom : public PayrollTest {
protected:
  void SetUp() override {
    PayrollTest::SetUp();
    AddGeneralCode("100", "Dagvinna");
    AddGeneralCode("300", "Bónus");
    AddEmployee("21");
    AddEmployee("22");
    journals_ = std::make_unique<_TTablePrJournalHead>(db_.get());
    journalLines_ = std::make_unique<_TTablePrJournalLine>(db_.get());
    infos_ = std::make_unique<_TTablePrPaymentInfoHead>(db_.get());
    infoLines_ = std::make_unique<_TTablePrPaymentInfoLine>(db_.get());
    slips_ = std::make_unique<_TTablePrPaySlipHead>(db_.get());
    for (TzvTable* t : std::initializer_list<TzvTable*>{journals_.get(), journalLines_.get(), infos_.get(),
                                                        infoLines_.get(), slips_.get()})
      t->Open();
    journalLines_->ActiveMaster(journals_.get());
    infoLines_->ActiveMaster(infos_.get());
  }
  void TearDown() override {
    stored_.clear();
    slips_.reset();
    infoLines_.reset();
    infos_.reset();
    journalLines_.reset();
    journals_.reset();
    PayrollTest::TearDown();
  }

  // A plain table on the layout's file, opened once.
  TzvTable& Stored(const TzvTableLayout& layout) {
    std::unique_ptr<TzvTable>& t = stored_[&layout];
    if (!t) {
      t = std::make_unique<TzvTable>(db_.get());
      t->UseLayout(layout);
      t->Open();
    }
    return *t;
  }
  // The rows of a file, read through its plain table.
  template <class F>
  void Rows(const TzvTableLayout& layout, const F& each) {
    TzvTable& t = Stored(layout);
    for (t.First(); !t.Eof(); t.Next()) each(t);
  }
  std::vector<int32_t> Ids(const TzvTableLayout& layout) { return FieldValues(Stored(layout), "RecordId"); }
  // On a random head of the layout with its lines (the head's table moved to it); false when none.
  bool OnHead(std::mt19937& random, TzvTable& heads, TzvTable& lines, const TzvTableLayout& layout) {
    return OnRandomHead(random, heads, lines, Stored(layout));
  }
  bool OnLine(std::mt19937& random, TzvTable& heads, TzvTable& lines, const TzvTableLayout& layout) {
    return OnHead(random, heads, lines, layout) && OnRandomLine(random, heads, lines);
  }
  static void FillJournalLine(std::mt19937& random, PrJournalLineObject& o) {
    o.Employee->SetAsString(random() % 2 == 0 ? "21" : "22");
    o.GeneralPaymentCode->SetAsString(random() % 2 == 0 ? "100" : "300");
    o.Units->SetAsFloat(random() % 10);
    o.UnitRate->SetAsFloat(100 * (random() % 10));
    o.Amount->SetAsFloat(o.Units->AsFloat() * o.UnitRate->AsFloat());
  }
  static void FillInfoLine(std::mt19937& random, PrPaymentInfoLineObject& o) {
    o.GeneralPaymentCode->SetAsString(random() % 2 == 0 ? "100" : "300");
    o.Units->SetAsFloat(random() % 10);
    o.Amount->SetAsFloat(1000 * (random() % 10));
  }

  std::vector<TRandomOperation> Operations() {
    auto onJournal = [this](std::mt19937& r) { return OnHead(r, *journals_, *journalLines_, kPrJournalHeadLayout); };
    auto onJournalLine = [this](std::mt19937& r) {
      return OnLine(r, *journals_, *journalLines_, kPrJournalHeadLayout);
    };
    auto onInfo = [this](std::mt19937& r) { return OnHead(r, *infos_, *infoLines_, kPrPaymentInfoHeadLayout); };
    auto onInfoLine = [this](std::mt19937& r) { return OnLine(r, *infos_, *infoLines_, kPrPaymentInfoHeadLayout); };
    return {
        {"new journal",
         [this](std::mt19937&) {
           LeaveEdit(*journalLines_);
           LeaveEdit(*journals_);
           journals_->Insert();
           journals_->Obj().Description->SetAsString("Tímar");
           journals_->Post();
         }},
        {"add journal line",
         [=, this](std::mt19937& random) {
           if (!onJournal(random)) return;
           journalLines_->Insert();
           FillJournalLine(random, journalLines_->Obj());
           journalLines_->Post();
         },
         3},
        {"edit journal line",
         [=, this](std::mt19937& random) {
           if (!onJournalLine(random)) return;
           journalLines_->Edit();
           FillJournalLine(random, journalLines_->Obj());
           journalLines_->Post();
         },
         2},
        {"delete journal line",
         [=, this](std::mt19937& random) {
           if (onJournalLine(random)) journalLines_->Delete();
         }},
        {"delete journal",
         [=, this](std::mt19937& random) {
           if (onJournal(random)) journals_->Delete();
         }},
        {"new payment info",
         [this](std::mt19937& random) {
           LeaveEdit(*infoLines_);
           LeaveEdit(*infos_);
           infos_->Insert();
           infos_->Obj().Employee->SetAsString(random() % 2 == 0 ? "21" : "22");
           infos_->Obj().Year->SetAsString("2026");
           infos_->Obj().PayRunNumber->SetAsInteger(1 + random() % 3);
           infos_->Post();
         }},
        {"add payment info line",
         [=, this](std::mt19937& random) {
           if (!onInfo(random)) return;
           infoLines_->Insert();
           FillInfoLine(random, infoLines_->Obj());
           infoLines_->Post();
         },
         3},
        {"edit payment info line",
         [=, this](std::mt19937& random) {
           if (!onInfoLine(random)) return;
           infoLines_->Edit();
           FillInfoLine(random, infoLines_->Obj());
           infoLines_->Post();
         },
         2},
        {"delete payment info line",
         [=, this](std::mt19937& random) {
           if (onInfoLine(random)) infoLines_->Delete();
         }},
        {"calculate a pay slip",
         [=, this](std::mt19937& random) {
           if (!onInfo(random)) return;
           const PrPaymentInfoHeadObject& info = infos_->Obj();
           LeaveEdit(*slips_);
           slips_->Insert();
           slips_->Obj().Employee->SetAsString(info.Employee->AsString());
           slips_->Obj().Year->SetAsString(info.Year->AsString());
           slips_->Obj().PayRunNumber->SetAsInteger(info.PayRunNumber->AsInteger());
           slips_->Post();
           _TTablePrPaySlipLine lines(db_.get());
           lines.Open();
           for (int i = 1; i <= 1 + static_cast<int>(random() % 3); ++i) {
             lines.Insert();
             lines.Obj().HeadId->SetAsInteger(slips_->Obj().RecordId->AsInteger());
             lines.Obj().SequenceNumber->SetAsInteger(i);
             lines.Obj().PaymentCode->SetAsString("100");
             lines.Post();
           }
         }},
        {"delete pay slip",
         [this](std::mt19937& random) {
           LeaveEdit(*slips_);
           const auto ids = Ids(kPrPaySlipHeadLayout);
           const int32_t* id = PickRandom(random, ids);
           if (id == nullptr) return;
           slips_->SetIndexNumber(0);
           EXPECT_TRUE(slips_->Findkey({Variant(*id)}));
           slips_->Delete();
         }},
        {"delete payment info",
         [=, this](std::mt19937& random) {
           if (onInfo(random)) infos_->Delete();
         }},
    };
  }

  // Each head's line count against its counter, and the lines of heads that are gone.
  std::string Counted(const char* what, const TzvTableLayout& heads, const TzvTableLayout& lines, bool counter) {
    std::map<int32_t, int> count;
    Rows(lines, [&](TzvTable& t) { ++count[t.FieldByNameZv("HeadId")->AsInteger()]; });
    std::string broken;
    Rows(heads, [&](TzvTable& t) {
      const int32_t id = t.FieldByNameZv("RecordId")->AsInteger();
      const int n = count[id];
      count.erase(id);
      if (counter && broken.empty() && t.FieldByNameZv("LineCounter")->AsInteger() != n)
        broken = std::string(what) + " " + std::to_string(id) + " counts " +
                 t.FieldByNameZv("LineCounter")->AsString() + " lines of " + std::to_string(n);
    });
    if (!broken.empty()) return broken;
    for (const auto& [id, n] : count)
      if (n > 0) return std::to_string(n) + " lines of " + what + " " + std::to_string(id) + ", which is gone";
    return {};
  }
  // What broke, '' when every invariant holds.
  std::string Invariants() {
    for (const std::string& broken :
         {Counted("journal", kPrJournalHeadLayout, kPrJournalLineLayout, true),
          Counted("payment info", kPrPaymentInfoHeadLayout, kPrPaymentInfoLineLayout, true),
          Counted("pay slip", kPrPaySlipHeadLayout, kPrPaySlipLineLayout, false)})
      if (!broken.empty()) return broken;
    std::set<std::tuple<std::string, int32_t, std::string>> runs;
    Rows(kPrPaymentInfoHeadLayout, [&](TzvTable& t) {
      runs.emplace(t.FieldByNameZv("Year")->AsString(), t.FieldByNameZv("PayRunNumber")->AsInteger(),
                   t.FieldByNameZv("Employee")->AsString());
    });
    std::string broken;
    Rows(kPrPaySlipHeadLayout, [&](TzvTable& t) {
      const std::string employee = t.FieldByNameZv("Employee")->AsString();
      if (broken.empty() && runs.count({t.FieldByNameZv("Year")->AsString(),
                                        t.FieldByNameZv("PayRunNumber")->AsInteger(), employee}) == 0)
        broken = "a pay slip of employee " + employee + " without his payment info";
    });
    return broken;
  }

  std::unique_ptr<_TTablePrJournalHead> journals_;
  std::unique_ptr<_TTablePrJournalLine> journalLines_;
  std::unique_ptr<_TTablePrPaymentInfoHead> infos_;
  std::unique_ptr<_TTablePrPaymentInfoLine> infoLines_;
  std::unique_ptr<_TTablePrPaySlipHead> slips_;
  std::map<const TzvTableLayout*, std::unique_ptr<TzvTable>> stored_;
};

TEST_F(PayrollDocumentsRandom, CountersLinesAndSlipsFollowTheirHeads) {
  const int steps = RandomSteps(80);
  int refused = 0;
  auto refusals = [&refused](const std::exception& e) {
    if (dynamic_cast<const Exception*>(&e) == nullptr) return false;
    ++refused;
    return true;
  };
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, Operations(), [this] { return Invariants(); }, refusals);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
  EXPECT_LT(refused, steps) << "most steps must be taken, not refused";
}

}  // namespace
}  // namespace zv::testing
