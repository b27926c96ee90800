// Payroll journals, payment info and pay slips under random use: journals and payment info made,
// their lines added, edited (employee, code, units, rate, amount), deleted, pay slips calculated
// for a payment info with their lines, and whole journals, payment info and slips deleted, each
// step followed by the invariants: a head's line counter equals its lines, no line without its
// head, and no open pay slip without the payment info of its employee and pay run. Two stations
// working on the same journals and payment info at once leave the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/pr/pr_journals.h"
#include "tables/pr/pr_pay_slips.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_heads.h"
#include "tests/support/random_stations.h"
#include "tests/support/station_refusals.h"
#include "tests/tables/pr/pr_fixture.h"

namespace zv::testing {
namespace {

// The tables one user works on payroll documents with: journals and payment info with the lines
// following them, pay slips, and plain tables on the files for listing what is stored.
struct TPayrollDesk {
  // `shared`: another user works on the same documents, so a row listed a moment ago may be gone
  // when it is looked up; the step then finds nothing to do. Alone, it is always there.
  TPayrollDesk(TzvDefaultDatabase* db, bool shared)
      : Db(db), Shared(shared), Journals(db), JournalLines(db), Infos(db), InfoLines(db), Slips(db) {
    for (TzvTable* t : std::initializer_list<TzvTable*>{&Journals, &JournalLines, &Infos, &InfoLines, &Slips})
      t->Open();
    JournalLines.ActiveMaster(&Journals);
    InfoLines.ActiveMaster(&Infos);
  }

  // A plain table on the layout's file, opened once.
  TzvTable& Stored(const TzvTableLayout& layout) {
    std::unique_ptr<TzvTable>& t = stored[&layout];
    if (!t) {
      t = std::make_unique<TzvTable>(Db);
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
  // Whether a row just listed was found; alone it must be.
  bool Found(bool found) const {
    if (!Shared) EXPECT_TRUE(found);
    return found;
  }
  // On a random head of the layout with its lines (the head's table moved to it); false when none.
  bool OnHead(std::mt19937& random, TzvTable& heads, TzvTable& lines, const TzvTableLayout& layout) {
    LeaveEdit(lines);
    LeaveEdit(heads);
    const std::vector<int32_t> ids = Ids(layout);
    const int32_t* id = PickRandom(random, ids);
    if (id == nullptr) return false;
    heads.SetIndexNumber(_BaseHeadTable::kByRecordId);
    return Found(heads.Findkey({Variant(*id)}));
  }
  // On a random line of a random head of the layout.
  bool OnLine(std::mt19937& random, TzvTable& heads, TzvTable& lines, const TzvTableLayout& layout) {
    if (!OnHead(random, heads, lines, layout)) return false;
    const std::vector<int32_t> seqs = FieldValues(lines, "SequenceNumber");
    const int32_t* seq = PickRandom(random, seqs);
    if (seq == nullptr) return false;
    return Found(lines.Findkey({heads.FieldByNameZv("RecordId")->AsVariant(), Variant(*seq)}));
  }

  TzvDefaultDatabase* Db;
  bool Shared;
  _TTablePrJournalHead Journals;
  _TTablePrJournalLine JournalLines;
  _TTablePrPaymentInfoHead Infos;
  _TTablePrPaymentInfoLine InfoLines;
  _TTablePrPaySlipHead Slips;
  std::map<const TzvTableLayout*, std::unique_ptr<TzvTable>> stored;
};

void FillJournalLine(std::mt19937& random, PrJournalLineObject& o) {
  o.Employee->SetAsString(random() % 2 == 0 ? "21" : "22");
  o.GeneralPaymentCode->SetAsString(random() % 2 == 0 ? "100" : "300");
  o.Units->SetAsFloat(random() % 10);
  o.UnitRate->SetAsFloat(100 * (random() % 10));
  o.Amount->SetAsFloat(o.Units->AsFloat() * o.UnitRate->AsFloat());
}
void FillInfoLine(std::mt19937& random, PrPaymentInfoLineObject& o) {
  o.GeneralPaymentCode->SetAsString(random() % 2 == 0 ? "100" : "300");
  o.Units->SetAsFloat(random() % 10);
  o.Amount->SetAsFloat(1000 * (random() % 10));
}

std::vector<TRandomOperation> Operations(TPayrollDesk& desk) {
  TPayrollDesk* d = &desk;
  auto onJournal = [d](std::mt19937& r) { return d->OnHead(r, d->Journals, d->JournalLines, kPrJournalHeadLayout); };
  auto onJournalLine = [d](std::mt19937& r) {
    return d->OnLine(r, d->Journals, d->JournalLines, kPrJournalHeadLayout);
  };
  auto onInfo = [d](std::mt19937& r) { return d->OnHead(r, d->Infos, d->InfoLines, kPrPaymentInfoHeadLayout); };
  auto onInfoLine = [d](std::mt19937& r) { return d->OnLine(r, d->Infos, d->InfoLines, kPrPaymentInfoHeadLayout); };
  return {
      {"new journal",
       [d](std::mt19937&) {
         LeaveEdit(d->JournalLines);
         LeaveEdit(d->Journals);
         d->Journals.Insert();
         d->Journals.Obj().Description->SetAsString("Tímar");
         d->Journals.Post();
       }},
      {"add journal line",
       [=](std::mt19937& random) {
         if (!onJournal(random)) return;
         d->JournalLines.Insert();
         FillJournalLine(random, d->JournalLines.Obj());
         d->JournalLines.Post();
       },
       3},
      {"edit journal line",
       [=](std::mt19937& random) {
         if (!onJournalLine(random)) return;
         d->JournalLines.Edit();
         FillJournalLine(random, d->JournalLines.Obj());
         d->JournalLines.Post();
       },
       2},
      {"delete journal line",
       [=](std::mt19937& random) {
         if (onJournalLine(random)) d->JournalLines.Delete();
       }},
      {"delete journal",
       [=](std::mt19937& random) {
         if (onJournal(random)) d->Journals.Delete();
       }},
      {"new payment info",
       [d](std::mt19937& random) {
         LeaveEdit(d->InfoLines);
         LeaveEdit(d->Infos);
         d->Infos.Insert();
         d->Infos.Obj().Employee->SetAsString(random() % 2 == 0 ? "21" : "22");
         d->Infos.Obj().Year->SetAsString("2026");
         d->Infos.Obj().PayRunNumber->SetAsInteger(1 + random() % 3);
         d->Infos.Post();
       }},
      {"add payment info line",
       [=](std::mt19937& random) {
         if (!onInfo(random)) return;
         d->InfoLines.Insert();
         FillInfoLine(random, d->InfoLines.Obj());
         d->InfoLines.Post();
       },
       3},
      {"edit payment info line",
       [=](std::mt19937& random) {
         if (!onInfoLine(random)) return;
         d->InfoLines.Edit();
         FillInfoLine(random, d->InfoLines.Obj());
         d->InfoLines.Post();
       },
       2},
      {"delete payment info line",
       [=](std::mt19937& random) {
         if (onInfoLine(random)) d->InfoLines.Delete();
       }},
      {"calculate a pay slip",
       [=](std::mt19937& random) {
         if (!onInfo(random)) return;
         const PrPaymentInfoHeadObject& info = d->Infos.Obj();
         LeaveEdit(d->Slips);
         _TTablePrPaySlipLine lines(d->Db);
         lines.Open();
         // This stands in for the pay calculation, which the module does not have yet, and does
         // as one must: it stores its slip with the slip's lines in one transaction, holding its
         // payment info to the end. Written one by one, another user deleting the slip between its
         // head and its lines left them without it (two stations, seed 104 of 300 steps); not
         // holding the payment info, it wrote a slip for one the other user had just deleted (seed
         // 23 of 25 steps). Both were this model's faults.
         RunInTransaction(d->Db, [&] {
           _TTablePrPaymentInfoHead held(d->Db);
           held.Open();
           held.SetIndexNumber(_TTablePrPaymentInfoHead::kByRecordId);
           if (!FindkeyLockedUntilTransactionEnds(held, {info.RecordId->AsVariant()})) return;
           d->Slips.Insert();
           d->Slips.Obj().Employee->SetAsString(info.Employee->AsString());
           d->Slips.Obj().Year->SetAsString(info.Year->AsString());
           d->Slips.Obj().PayRunNumber->SetAsInteger(info.PayRunNumber->AsInteger());
           d->Slips.Post();
           for (int i = 1; i <= 1 + static_cast<int>(random() % 3); ++i) {
             lines.Insert();
             lines.Obj().HeadId->SetAsInteger(d->Slips.Obj().RecordId->AsInteger());
             lines.Obj().SequenceNumber->SetAsInteger(i);
             lines.Obj().PaymentCode->SetAsString("100");
             lines.Post();
           }
         });
       }},
      {"delete pay slip",
       [d](std::mt19937& random) {
         LeaveEdit(d->Slips);
         const auto ids = d->Ids(kPrPaySlipHeadLayout);
         const int32_t* id = PickRandom(random, ids);
         if (id == nullptr) return;
         d->Slips.SetIndexNumber(0);  // the record id
         if (d->Found(d->Slips.Findkey({Variant(*id)}))) d->Slips.Delete();
       }},
      {"delete payment info",
       [=](std::mt19937& random) {
         if (onInfo(random)) d->Infos.Delete();
       }},
  };
}

// Each head's line count against its counter, and the lines of heads that are gone.
std::string Counted(TPayrollDesk& desk, const char* what, const TzvTableLayout& heads, const TzvTableLayout& lines,
                    bool counter) {
  std::map<int32_t, int> count;
  desk.Rows(lines, [&](TzvTable& t) { ++count[t.FieldByNameZv("HeadId")->AsInteger()]; });
  std::string broken;
  desk.Rows(heads, [&](TzvTable& t) {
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

// What broke in the stored documents, '' when every invariant holds.
std::string Invariants(TPayrollDesk& desk) {
  for (const std::string& broken :
       {Counted(desk, "journal", kPrJournalHeadLayout, kPrJournalLineLayout, true),
        Counted(desk, "payment info", kPrPaymentInfoHeadLayout, kPrPaymentInfoLineLayout, true),
        Counted(desk, "pay slip", kPrPaySlipHeadLayout, kPrPaySlipLineLayout, false)})
    if (!broken.empty()) return broken;
  std::set<std::tuple<std::string, int32_t, std::string>> runs;
  desk.Rows(kPrPaymentInfoHeadLayout, [&](TzvTable& t) {
    runs.emplace(t.FieldByNameZv("Year")->AsString(), t.FieldByNameZv("PayRunNumber")->AsInteger(),
                 t.FieldByNameZv("Employee")->AsString());
  });
  std::string broken;
  desk.Rows(kPrPaySlipHeadLayout, [&](TzvTable& t) {
    const std::string employee = t.FieldByNameZv("Employee")->AsString();
    if (broken.empty() && runs.count({t.FieldByNameZv("Year")->AsString(),
                                      t.FieldByNameZv("PayRunNumber")->AsInteger(), employee}) == 0)
      broken = "a pay slip of employee " + employee + " without his payment info";
  });
  return broken;
}

class PayrollDocumentsRandom : public PayrollTest {
protected:
  void SetUp() override {
    PayrollTest::SetUp();
    AddGeneralCode("100", "Dagvinna");
    AddGeneralCode("300", "Bónus");
    AddEmployee("21");
    AddEmployee("22");
    desk_ = std::make_unique<TPayrollDesk>(db_.get(), false);
  }
  void TearDown() override {
    desk_.reset();
    PayrollTest::TearDown();
  }

  std::unique_ptr<TPayrollDesk> desk_;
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
      RunRandomSeeds({1u, 2u}, steps, Operations(*desk_), [this] { return Invariants(*desk_); }, refusals);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
  EXPECT_LT(refused, steps) << "most steps must be taken, not refused";
}

// A refusal of a step by two stations: for the record the step writes itself, and in words, never
// the record manager's raw status (a line deleted while it was being found answered one).
bool RefusedInWordsWithoutCollision(const std::exception& e) {
  return RefusedWithoutCollision(e) && std::string(e.what()).find("Database error number") == std::string::npos;
}

// Two users on the same two journals and two payment info: lines added, edited and deleted, pay
// slips calculated and deleted, first with the heads kept, then with every operation (heads made
// and deleted under the other's lines). A step may be refused only for the record it writes itself
// (the other user changed or deleted it), never for the head its line moves.
TEST_F(PayrollDocumentsRandom, TwoStationsOnTheSameDocumentsKeepCountersLinesAndSlips) {
  for (int i = 0; i < 2; ++i) {
    desk_->Journals.Insert();
    desk_->Journals.Obj().Description->SetAsString("Tímar " + std::to_string(i));
    desk_->Journals.Post();
    desk_->Infos.Insert();
    desk_->Infos.Obj().Employee->SetAsString(i == 0 ? "21" : "22");
    desk_->Infos.Obj().Year->SetAsString("2026");
    desk_->Infos.Obj().PayRunNumber->SetAsInteger(1 + i);
    desk_->Infos.Post();
  }
  struct Round {
    uint32_t Seed;
    bool EveryOperation;
  };
  for (const Round round : {Round{17, false}, Round{23, true}}) {
    SCOPED_TRACE(round.Seed);
    const std::filesystem::path meet = dir_ / ("round" + std::to_string(round.Seed));
    std::filesystem::create_directories(meet);
    const std::vector<std::string> reports = RunRandomStations(
        meet, round.Seed, RandomSteps(25),
        [this, round](int station) {
          struct TStation {
            std::unique_ptr<TzvDefaultDatabase> Db;
            std::unique_ptr<TPayrollDesk> Desk;
          };
          auto own = std::make_shared<TStation>();
          own->Db = Connect(station == 0 ? "anna" : "bjorn");
          own->Desk = std::make_unique<TPayrollDesk>(own->Db.get(), true);
          std::vector<TRandomOperation> ops;
          for (TRandomOperation& op : Operations(*own->Desk))
            if (round.EveryOperation || op.Name.find("line") != std::string::npos ||
                op.Name.find("pay slip") != std::string::npos)
              ops.push_back(std::move(op));
          return TStationOperations{std::move(ops), own};
        },
        RefusedInWordsWithoutCollision);
    for (const std::string& report : reports) EXPECT_EQ(report, "");
    EXPECT_EQ(Invariants(*desk_), "");
  }
}

// A payment info's delete takes its employee's open slips of the run, and a pay calculation writes
// one while it holds the payment info (the random model's calculation does). Two stations, seed 23
// of 25 steps, three runs in forty: the delete took the slips first and held the payment info only
// at its own write, last, so a slip committed while the payment info's lines were being deleted
// stayed behind without it. The delete now holds the payment info first: a calculation made
// meanwhile is taken with it or meets the payment info gone. Here one station calculates slip after
// slip while the other deletes the payment info with many lines.
TEST_F(PayrollDocumentsRandom, ASlipCalculatedWhileItsPaymentInfoIsDeletedGoesWithIt) {
  desk_->Infos.Insert();
  desk_->Infos.Obj().Employee->SetAsString("21");
  desk_->Infos.Obj().Year->SetAsString("2026");
  desk_->Infos.Obj().PayRunNumber->SetAsInteger(1);
  desk_->Infos.Post();
  const int32_t id = desk_->Infos.Obj().RecordId->AsInteger();
  std::mt19937 random(5);
  for (int i = 0; i < 120; ++i) {
    desk_->InfoLines.Insert();
    FillInfoLine(random, desk_->InfoLines.Obj());
    desk_->InfoLines.Post();
  }
  const std::filesystem::path deleted = dir_ / "deleted";
  const auto [deleter, calculator] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    TPayrollDesk desk(db.get(), true);
    desk.Infos.SetIndexNumber(_TTablePrPaymentInfoHead::kByRecordId);
    if (!desk.Infos.Findkey({Variant(id)})) return 3;
    together();
    if (station == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      TzvTableState done;
      done.OnExit([&] { testing_company::Touch(deleted); });
      desk.Infos.Delete();
      return 0;
    }
    // Slip after slip until the payment info is gone (a calculation refused for it, or none begun).
    std::function<void(std::mt19937&)> calculate;
    for (const TRandomOperation& op : Operations(desk))
      if (op.Name == "calculate a pay slip") calculate = op.Run;
    try {
      while (!std::filesystem::exists(deleted)) {
        std::mt19937 draws(7);
        calculate(draws);
      }
    } catch (const Exception&) {
    }
    return 0;
  });
  EXPECT_EQ(deleter, 0);
  EXPECT_EQ(calculator, 0);
  EXPECT_EQ(Count(kPrPaymentInfoHeadLayout), 0);
  EXPECT_EQ(Invariants(*desk_), "");
}

// A new line holds its journal from the drawing of its number, then the employee it names; an
// edited line held its employee first, then its journal. One station adding lines to a journal
// while the other edits a line of it, both naming the same employee, closed a circle and one was
// refused (two stations, seed 9100 of 1,500 steps). The edit holds its journal first now, and the
// two wait for each other in turn.
TEST_F(PayrollDocumentsRandom, ALineAddedAndALineEditedOnOneJournalWaitInTurn) {
  desk_->Journals.Insert();
  desk_->Journals.Obj().Description->SetAsString("Tímar");
  desk_->Journals.Post();
  const int32_t journal = desk_->Journals.Obj().RecordId->AsInteger();
  desk_->JournalLines.Insert();
  std::mt19937 random(3);
  FillJournalLine(random, desk_->JournalLines.Obj());
  desk_->JournalLines.Obj().Employee->SetAsString("21");
  desk_->JournalLines.Post();
  const int32_t edited = desk_->JournalLines.Obj().SequenceNumber->AsInteger();
  const auto [adder, editor] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    TPayrollDesk desk(db.get(), true);
    desk.Journals.SetIndexNumber(_TTablePrJournalHead::kByRecordId);
    if (!desk.Journals.Findkey({Variant(journal)})) return 3;
    together();
    try {
      for (int i = 0; i < 60; ++i) {
        if (station == 0) {
          desk.JournalLines.Insert();
        } else {
          if (!desk.JournalLines.Findkey({Variant(journal), Variant(edited)})) return 4;
          desk.JournalLines.Edit();
        }
        desk.JournalLines.Obj().Employee->SetAsString("21");
        desk.JournalLines.Obj().GeneralPaymentCode->SetAsString("100");
        desk.JournalLines.Obj().Units->SetAsFloat(i + 1);
        desk.JournalLines.Post();
      }
    } catch (const Exception& e) {
      std::fprintf(stderr, "station %d: %s\n", station, e.what());
      return 1;
    }
    return 0;
  });
  EXPECT_EQ(adder, 0);
  EXPECT_EQ(editor, 0);
  EXPECT_EQ(Invariants(*desk_), "");
  if (adder == 0) EXPECT_EQ(Count(kPrJournalLineLayout), 61);
}

}  // namespace
}  // namespace zv::testing
