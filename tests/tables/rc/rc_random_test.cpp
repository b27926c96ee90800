// Deposit management reports under random use: reports made, marked deleted and restored, moved
// to another period, copied, reversed, validated again and deleted (through the screen with its
// lines, or by a head table of its own); lines added, edited (barcode, quantity) through the
// report or through a line table that found its report itself, moved to another report and
// deleted, each step followed by the reports' invariants.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/rc/rc_reports.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tests/support/station_refusals.h"
#include "tests/support/two_stations.h"
#include "tests/tables/rc/rc_report_invariants.h"

namespace zv::testing {
namespace rc_random {
namespace {

constexpr const char* kPeriods[] = {"2024-01", "2024-02", "2024-03"};
constexpr const char* kBarcodes[] = {"A", "B", "C"};

// The tables one user works with: the reports, with the lines following the one shown.
struct TReportDesk {
  explicit TReportDesk(TzvDefaultDatabase* db) : Heads(db), Lines(db), Db(db) {
    Heads.Open();
    Lines.Open();
    Heads.ActiveDetail(&Lines);
  }
  ~TReportDesk() { Heads.ActiveDetail(nullptr); }
  _TTableGeReDMHead Heads;
  _TTableGeReDMLine Lines;
  TzvDefaultDatabase* Db;
};

template <class T>
const T* PickOne(std::mt19937& random, const std::vector<T>& from) {
  if (from.empty()) return nullptr;
  return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
}

void LeaveEdits(TReportDesk& desk) {
  for (TzvTable* t : std::initializer_list<TzvTable*>{&desk.Lines, &desk.Heads})
    if (t->State() == dsEdit || t->State() == dsInsert) t->Cancel();
}

std::vector<int32_t> ReportIds(TzvDefaultDatabase& db) {
  _TTableGeReDMHead heads(&db);
  heads.DoNotCalcFields = true;
  heads.Open();
  std::vector<int32_t> ids;
  for (heads.First(); !heads.Eof(); heads.Next()) ids.push_back(heads.Obj().RecordId->AsInteger());
  return ids;
}

// On a random report, its lines ranged on it; false when there is none.
bool OnReport(TReportDesk& desk, std::mt19937& random) {
  LeaveEdits(desk);
  const auto ids = ReportIds(*desk.Db);
  const int32_t* id = PickOne(random, ids);
  if (id == nullptr) return false;
  desk.Heads.SetIndexNumber(0);
  if (!desk.Heads.Findkey({Variant(*id)})) return false;
  desk.Heads.SetDetailRange(true);
  return true;
}

// On a random line of a random report; false when there is none.
bool OnReportLine(TReportDesk& desk, std::mt19937& random) {
  if (!OnReport(desk, random)) return false;
  std::vector<int32_t> seqs;
  for (desk.Lines.First(); !desk.Lines.Eof(); desk.Lines.Next())
    seqs.push_back(desk.Lines.Obj().SequenceNumber->AsInteger());
  const int32_t* seq = PickOne(random, seqs);
  if (seq == nullptr) return false;
  return desk.Lines.Findkey({desk.Heads.Obj().RecordId->AsVariant(), Variant(*seq)});
}

void TypeLine(GeReDMLineObject& o, std::mt19937& random) {
  if (o.Barcode->AsString().empty() || random() % 2 == 0) o.Barcode->SetAsString(kBarcodes[random() % 3]);
  o.Quantity->SetAsFloat(std::uniform_int_distribution<int>(-3, 12)(random));
}

std::vector<TRandomOperation> ReportOperations(TReportDesk& desk) {
  return {
      {"new report",
       [&desk](std::mt19937& random) {
         LeaveEdits(desk);
         desk.Heads.Insert();
         desk.Heads.Obj().CustomerNumber->SetAsString("100");
         desk.Heads.Obj().Period->SetAsString(kPeriods[random() % 3]);
         desk.Heads.Post();
       }},
      {"edit report",
       [&desk](std::mt19937& random) {
         if (!OnReport(desk, random)) return;
         desk.Heads.Edit();
         GeReDMHeadObject& h = desk.Heads.Obj();
         const unsigned what = random() % 4;
         if (what != 1) h.Deleted->SetAsBoolean(!h.Deleted->AsBoolean());
         if (what != 0) h.Period->SetAsString(kPeriods[random() % 3]);
         if (what == 3) h.Notification->SetAsString("Tilkynning " + std::to_string(random() % 10));
         desk.Heads.Post();
       },
       2},
      {"add line",
       [&desk](std::mt19937& random) {
         if (!OnReport(desk, random)) return;
         desk.Lines.Insert();
         TypeLine(desk.Lines.Obj(), random);
         desk.Lines.Post();
       },
       4},
      {"edit line",
       [&desk](std::mt19937& random) {
         if (!OnReportLine(desk, random)) return;
         desk.Lines.Edit();
         TypeLine(desk.Lines.Obj(), random);
         desk.Lines.Post();
       },
       3},
      {"edit line alone",
       // A line table with no report linked finds the line's report itself.
       [&desk](std::mt19937& random) {
         LeaveEdits(desk);
         _TTableGeReDMLine lines(desk.Db);
         lines.Open();
         std::vector<std::pair<int32_t, int32_t>> keys;
         for (lines.First(); !lines.Eof(); lines.Next())
           keys.emplace_back(lines.Obj().HeadId->AsInteger(), lines.Obj().SequenceNumber->AsInteger());
         const auto* key = PickOne(random, keys);
         if (key == nullptr || !lines.Findkey({Variant(key->first), Variant(key->second)})) return;
         lines.Edit();
         TypeLine(lines.Obj(), random);
         lines.Post();
       }},
      {"delete line",
       [&desk](std::mt19937& random) {
         if (!OnReportLine(desk, random)) return;
         desk.Lines.Delete();
       },
       2},
      {"move line",
       // To another report, through the screen showing the report it is on.
       [&desk](std::mt19937& random) {
         if (!OnReportLine(desk, random)) return;
         const auto ids = ReportIds(*desk.Db);
         const int32_t* to = PickOne(random, ids);
         if (to == nullptr || *to == desk.Heads.Obj().RecordId->AsInteger()) return;
         desk.Lines.Edit();
         desk.Lines.Obj().HeadId->SetAsInteger(*to);
         if (random() % 2 == 0) TypeLine(desk.Lines.Obj(), random);
         desk.Lines.Post();
       }},
      {"copy report",
       [&desk](std::mt19937& random) {
         if (!OnReport(desk, random)) return;
         if (random() % 2 == 0)
           desk.Heads.CopyReport();
         else
           desk.Heads.ReverseReport();
       }},
      {"validate report",
       [&desk](std::mt19937& random) {
         if (!OnReport(desk, random)) return;
         desk.Heads.ValidateLinesBeforeDisplay();
       }},
      {"delete report",
       [&desk](std::mt19937& random) {
         if (!OnReport(desk, random)) return;
         if (random() % 2 == 0) {
           desk.Heads.Delete();
           return;
         }
         // The report list deletes without the lines open.
         _TTableGeReDMHead heads(desk.Db);
         heads.Open();
         if (heads.Findkey({desk.Heads.Obj().RecordId->AsVariant()})) heads.Delete();
       }},
  };
}

// A step the module refuses (a record another station changed) raises the system's own error.
bool Refused(const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; }

class RcRandom : public test::InstallationTest {};

TEST_F(RcRandom, EveryReportCountsItsLinesAndEverySumEqualsThem) {
  const int steps = RandomSteps(60);
  for (uint32_t seed : RandomSeeds({1u, 2u, 3u})) {
    TReportDesk desk(db_.get());
    TReportInvariants invariants(*db_);
    const TRandomFailure failure =
        RunRandomSequence(seed, steps, ReportOperations(desk), [&invariants] { return invariants(); }, Refused);
    EXPECT_FALSE(failure.Failed()) << failure.Report();
    if (failure.Failed()) break;
  }
}

// Two stations working on the same reports (seed 8 at 60 steps, and seeds 4, 9 to 12, left sums
// off their lines): a line's post read its report's period and deleted flag from the report read
// before, a report moved to another period walked its lines while another station changed them,
// and two reports' lines of one barcode and period added to its sum at once. A step may be refused
// only for the record it writes itself (another station changed or deleted it), never for a sum
// or a report it moves. A report's delete and a copy take the sum rows of all its lines, in key
// order, before the first line's. The stations make every sum row themselves (two users making
// one new row at once failed the second's commit on its key), and move lines between reports.
TEST_F(RcRandom, TwoStationsOnTheSameReportsKeepEverySumEqualToTheLines) {
  {
    TReportDesk desk(db_.get());
    for (const char* period : {"2024-01", "2024-02"}) {
      desk.Heads.Insert();
      desk.Heads.Obj().CustomerNumber->SetAsString("100");
      desk.Heads.Obj().Period->SetAsString(period);
      desk.Heads.Post();
    }
  }
  // First on the same reports (none made, copied or deleted), then with every operation.
  struct Round {
    uint32_t Seed;
    bool EveryOperation;
  };
  for (const Round round : {Round{8, false}, Round{20, true}}) {
    SCOPED_TRACE(round.Seed);
    const std::filesystem::path meet = dir_ / ("round" + std::to_string(round.Seed));
    std::filesystem::create_directories(meet);
    const std::vector<std::string> reports = RunRandomStations(
        meet, round.Seed, RandomSteps(60),
        [this, round](int station) {
          struct TStation {
            std::unique_ptr<TzvDefaultDatabase> Db;
            std::unique_ptr<TReportDesk> Desk;
          };
          auto own = std::make_shared<TStation>();
          own->Db = Connect(station == 0 ? "anna" : "bjorn");
          own->Desk = std::make_unique<TReportDesk>(own->Db.get());
          std::vector<TRandomOperation> ops;
          for (TRandomOperation& op : ReportOperations(*own->Desk))
            if (round.EveryOperation ||
                (op.Name != "delete report" && op.Name != "new report" && op.Name != "copy report"))
              ops.push_back(std::move(op));
          return TStationOperations{std::move(ops), own};
        },
        RefusedWithoutCollision);
    for (const std::string& report : reports) EXPECT_EQ(report, "");
    EXPECT_EQ(TReportInvariants(*db_)(), "");
  }
}

// Two users making one new sum row at once (a barcode and period nobody posted before): the first
// makes it inside its transaction, the second waits until that is committed and adds to the row
// (before, both made it and the later commit failed on its key). The first user posts a line, or
// moves a report with a line into the period; the second posts a line into another report of it.
TEST_F(RcRandom, TheFirstPostingIntoANewSumByTwoUsersAtOnceCountsBoth) {
  using namespace testing_company;
  struct Case {
    const char* Period;
    bool FirstMovesAReport;  // else it posts a line into a report of the period
  };
  for (const Case c : {Case{"2025-01", false}, Case{"2025-02", true}}) {
    SCOPED_TRACE(c.Period);
    int32_t firstReport = 0;
    int32_t secondReport = 0;
    {
      TReportDesk desk(db_.get());
      for (int32_t* id : {&firstReport, &secondReport}) {
        desk.Heads.Insert();
        desk.Heads.Obj().CustomerNumber->SetAsString("100");
        desk.Heads.Obj().Period->SetAsString(id == &firstReport && c.FirstMovesAReport ? "2024-01" : c.Period);
        desk.Heads.Post();
        *id = desk.Heads.Obj().RecordId->AsInteger();
      }
      if (c.FirstMovesAReport) {
        ASSERT_TRUE(desk.Heads.Findkey({Variant(firstReport)}));
        desk.Heads.SetDetailRange(true);
        desk.Lines.Insert();
        desk.Lines.Obj().Barcode->SetAsString("A");
        desk.Lines.Obj().Quantity->SetAsFloat(5);
        desk.Lines.Post();
      }
    }
    const std::filesystem::path made = dir_ / (std::string(c.Period) + ".made");
    auto addLine = [](TzvDefaultDatabase& db, int32_t report, double quantity) {
      TReportDesk desk(&db);
      if (!desk.Heads.Findkey({Variant(report)})) return false;
      desk.Heads.SetDetailRange(true);
      desk.Lines.Insert();
      desk.Lines.Obj().Barcode->SetAsString("A");
      desk.Lines.Obj().Quantity->SetAsFloat(quantity);
      desk.Lines.Post();
      return true;
    };
    const pid_t first = RunChild([&] {
      const std::unique_ptr<TzvDefaultDatabase> db = Connect("anna");
      db->StartTransaction();
      if (c.FirstMovesAReport) {
        _TTableGeReDMHead heads(db.get());
        heads.Open();
        if (!heads.Findkey({Variant(firstReport)})) return 3;
        heads.Edit();
        heads.Obj().Period->SetAsString(c.Period);
        heads.Post();
      } else if (!addLine(*db, firstReport, 5)) {
        return 3;
      }
      Touch(made);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      db->Commit();
      return 0;
    });
    const pid_t second = RunChild([&] {
      const std::unique_ptr<TzvDefaultDatabase> db = Connect("bjorn");
      if (!WaitForFile(made, std::chrono::seconds(60))) return 4;
      return addLine(*db, secondReport, 7) ? 0 : 3;
    });
    EXPECT_EQ(WaitChild(first, std::chrono::seconds(60)), 0);
    EXPECT_EQ(WaitChild(second, std::chrono::seconds(60)), 0);
    _TTableGeReDMSum sums(db_.get());
    sums.Open();
    sums.SetIndexNumber(kReDMSumByBarcodePeriodType);
    ASSERT_TRUE(sums.Findkey({Variant(std::string("A")), Variant(std::string(c.Period)), Variant(kReDMLineTotal)}));
    EXPECT_DOUBLE_EQ(sums.Obj().Quantity->AsFloat(), 12);
    EXPECT_EQ(TReportInvariants(*db_)(), "");
  }
}

// One station moves a report between periods and marks and restores it while the other edits its
// lines' quantities and barcodes: the move walks the lines while the line edits move the sums of
// the period they read, so each must wait for the other. Neither is refused (a line edit leaves
// the report's record as it was, so the move's own edit stands).
TEST_F(RcRandom, AReportMovedWhileAnotherStationEditsItsLinesKeepsEverySum) {
  int32_t reportId = 0;
  std::vector<int32_t> lines;
  {
    TReportDesk desk(db_.get());
    desk.Heads.Insert();
    desk.Heads.Obj().CustomerNumber->SetAsString("100");
    desk.Heads.Obj().Period->SetAsString("2024-01");
    desk.Heads.Post();
    reportId = desk.Heads.Obj().RecordId->AsInteger();
    for (const char* barcode : {"A", "B", "A"}) {
      desk.Lines.Insert();
      desk.Lines.Obj().Barcode->SetAsString(barcode);
      desk.Lines.Obj().Quantity->SetAsFloat(1);
      desk.Lines.Post();
      lines.push_back(desk.Lines.Obj().SequenceNumber->AsInteger());
    }
  }
  constexpr int kEach = 12;
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    _TTableGeReDMHead heads(db.get());
    heads.Open();
    _TTableGeReDMLine alone(db.get());
    alone.Open();
    together();
    for (int i = 0; i < kEach; ++i) {
      if (station == 0) {
        if (!heads.Findkey({Variant(reportId)})) return 3;
        heads.Edit();
        heads.Obj().Period->SetAsString(kPeriods[(i + 1) % 3]);
        heads.Obj().Deleted->SetAsBoolean(i % 2 == 0);
        heads.Post();
        continue;
      }
      if (!alone.Findkey({Variant(reportId), Variant(lines[static_cast<size_t>(i) % lines.size()])})) return 4;
      alone.Edit();
      alone.Obj().Barcode->SetAsString(kBarcodes[i % 3]);
      alone.Obj().Quantity->SetAsFloat(i + 2);
      alone.Post();
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(TReportInvariants(*db_)(), "");
}

// A line another station changed or deleted after this one read it. A delete of the line as read
// before the other's change is refused with the record manager's 80, in words, and deletes
// nothing; an edit of a line that is gone is refused with 43 and writes no other line (the line
// table read ahead past it). Every sum stays equal to the lines.
TEST_F(RcRandom, ALineAnotherStationChangedOrDeletedMeanwhileKeepsEverySum) {
  struct Case {
    const char* Name;
    bool OtherDeletes;     // else it changes the line's barcode and quantity
    bool ThisDeletes;      // else it validates the report's lines again
    int ThisEnds;          // 0: its step stands; 7: refused with 43; 8: refused with 80
  };
  const Case cases[] = {
      {"deleted after the other changed it", false, true, 8},
      {"validated after the other deleted it", true, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    int32_t reportId = 0;
    int32_t first = 0;
    {
      TReportDesk desk(db_.get());
      desk.Heads.Insert();
      desk.Heads.Obj().CustomerNumber->SetAsString("100");
      desk.Heads.Obj().Period->SetAsString("2024-01");
      desk.Heads.Post();
      reportId = desk.Heads.Obj().RecordId->AsInteger();
      for (int quantity : {5, 7}) {
        desk.Lines.Insert();
        desk.Lines.Obj().Barcode->SetAsString("A");
        desk.Lines.Obj().Quantity->SetAsFloat(quantity);
        desk.Lines.Post();
      }
      desk.Lines.First();
      first = desk.Lines.Obj().SequenceNumber->AsInteger();
    }
    // The stations of each case meet in a folder of their own.
    const std::filesystem::path meet = dir_ / ("case" + std::to_string(reportId));
    std::filesystem::create_directories(meet);
    const std::filesystem::path changed = meet / "changed";
    const auto [mine, other] = testing_company::RunTwoStations(meet, [&](int station, const auto& together) {
      auto db = Connect(station == 0 ? "anna" : "bjorn");
      TReportDesk desk(db.get());
      if (!desk.Heads.Findkey({Variant(reportId)})) return 3;
      desk.Heads.SetDetailRange(true);
      if (station == 1) {
        together();
        if (!desk.Lines.Findkey({Variant(reportId), Variant(first)})) return 4;
        if (c.OtherDeletes) {
          desk.Lines.Delete();
        } else {
          desk.Lines.Edit();
          desk.Lines.Obj().Barcode->SetAsString("B");
          desk.Lines.Obj().Quantity->SetAsFloat(9);
          desk.Lines.Post();
        }
        testing_company::Touch(changed);
        return 0;
      }
      // Read, and shown, before the other station's change.
      _TTableGeReDMLine lines(db.get());
      lines.Open();
      lines.SetRange({Variant(reportId)}, {Variant(reportId)});
      lines.First();
      if (!desk.Lines.Findkey({Variant(reportId), Variant(first)})) return 4;
      together();
      if (!testing_company::WaitForFile(changed, std::chrono::seconds(60))) return 5;
      try {
        if (c.ThisDeletes) {
          desk.Lines.Delete();
        } else {
          lines.Edit();
          lines.Validate(nullptr);
          lines.Post();
        }
      } catch (const EzvDatabaseError& e) {
        return e.ErrorNumber == rmstatus::InvalidRecordAddress ? 7 : e.ErrorNumber == rmstatus::Conflict ? 8 : 6;
      }
      return 0;
    });
    EXPECT_EQ(mine, c.ThisEnds);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(TReportInvariants(*db_)(), "");
  }
}

}  // namespace
}  // namespace rc_random
}  // namespace zv::testing
