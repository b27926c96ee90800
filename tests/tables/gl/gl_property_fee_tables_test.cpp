// The property-fee tables: numbering and describing the assessments of a year, what may not be
// deleted, and whether an allocated instalment is still expected.
#include "tables/gl/gl_property_fee_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Checks the rules that the assessment and instalment tables apply by themselves, without the
// controller. Inserting an assessment gives it the next number of its year, posting stores it, and
// the instalment table looks assessments up to tell whether a due date is still open. The tests
// share one database but open their own table objects, so they see stored rows. The last one lets
// two stations with separate connections compete for the same number.
class PropertyFeeTables : public GeTableTest {
protected:
  // Inserts an assessment, lets the table number it, answers its number.
  std::string NewAssessment(const std::function<void(GLFastALObject&)>& more = {}) {
    _TTableGLFastAL t(db_.get());
    t.Open();
    t.Insert();
    if (more) more(t.Obj());
    // The number is there from Insert on and is read before Post. With a single user it is also
    // the number stored; when two users compete, Post may give a later one.
    const std::string number = t.Obj().Number->AsString();
    t.Post();
    return number;
  }
  // Expected numbers are built from the machine's date, so the tests are not tied to one year.
  static int ThisYear() { return DateYear(MachineDate()); }
};

// The sequence 001 marks the initial assessment of a year and gets a description of its own; later
// ones are described by their sequence.
TEST_F(PropertyFeeTables, AssessmentsAreNumberedAndDescribedPerYear) {
  const std::string y = std::to_string(ThisYear());
  EXPECT_EQ(NewAssessment(), y + "001");
  EXPECT_EQ(NewAssessment(), y + "002");
  _TTableGLFastAL t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant(y + "001")}));
  EXPECT_EQ(t.Obj().Description->AsString(), y + " - Upphafsálagning");
  ASSERT_TRUE(t.Findkey({Variant(y + "002")}));
  EXPECT_EQ(t.Obj().Description->AsString(), y + " - Álagning 002");

  // The debug mode numbers in the previous year, which has none yet.
  db_->SetGeCtrlNumber(24613, 1);
  // The sequence is kept per year: the current year stands at 002, yet the previous one starts at
  // 001.
  EXPECT_EQ(NewAssessment(), std::to_string(ThisYear() - 1) + "001");
}

// The voucher is filled in for all three cases, so the first shows that a voucher alone does not
// prevent deletion; the flags decide. CanDelete only answers and leaves the row in place.
TEST_F(PropertyFeeTables, BookedOrAllocatedAssessmentsCannotBeDeleted) {
  struct Case {
    bool Revenue, Allocated;
    const char* Refusal;
  } const cases[] = {
      {false, false, nullptr},
      {true, false, "Álagning er tekjufærð, fylgiskjal: FG-17"},
      {false, true, "Búið er að vista álagningu niður á gjalddaga"},
  };
  for (const Case& c : cases) {
    NewAssessment([&](GLFastALObject& o) {
      o.RevenueJrnlReady->SetAsBoolean(c.Revenue);
      o.RevenueVoucher->SetAsString("FG-17");
      o.AllocationSaved->SetAsBoolean(c.Allocated);
    });
    _TTableGLFastAL t(db_.get());
    t.Open();
    // Numbers rise with each case, so the last row is the one just made.
    t.Last();
    std::string text;
    EXPECT_EQ(t.CanDelete(text), c.Refusal == nullptr);
    if (c.Refusal) {
      EXPECT_NE(text.find(c.Refusal), std::string::npos) << text;
    }
  }
}

TEST_F(PropertyFeeTables, AnInstalmentIsExpectedUntilItsDueDateIsBooked) {
  const int year = ThisYear();
  // Being the first of the year, this assessment gets the sequence 001, which the instalments
  // below refer to. They hold only a number and a due date, and the date leads to the slot whose
  // flag counts.
  NewAssessment([&](GLFastALObject& o) {
    o.Alloc2DueDate->SetAsDate(PackDayMounthYear(1, 2, year));
    o.Alloc3DueDate->SetAsDate(PackDayMounthYear(1, 3, year));
    o.Alloc3JrnlReady->SetAsBoolean(true);
  });
  _TTableGLFastGD gd(db_.get());
  gd.Open();
  for (int month : {2, 3}) {
    gd.Insert();
    gd.Obj().Number->SetAsString(std::to_string(year) + "001");
    gd.Obj().DueDate->SetAsDate(PackDayMounthYear(1, month, year));
    gd.Post();
  }
  // The order of this index puts February before March, on which the First and Next below rely.
  gd.SetIndexNumber(3);
  gd.First();
  EXPECT_TRUE(gd.FieldByNameZv("IsExpectedField")->AsBoolean()) << "slot 2 not booked";
  gd.Next();
  EXPECT_FALSE(gd.FieldByNameZv("IsExpectedField")->AsBoolean()) << "slot 3 booked";
}

TEST_F(PropertyFeeTables, AYearWithoutInitialAssessmentFailsForEveryRow) {
  _TTableGLFastGD gd(db_.get());
  gd.Open();
  // The second call must fail like the first, so that a failed lookup is not answered differently
  // for the next row.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      gd.GetInitialGLFastAL(2019);
      ADD_FAILURE() << "attempt " << attempt << " found an assessment";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message.find("fyrir árið 2019 (Álagningarnúmer 2019001)"), std::string::npos) << e.Message;
    }
  }
}

// Two users adding an assessment at the same moment, each numbered on its screen with the same
// next number: both are stored, the later one with the number after the first's and its
// description to match, never the record manager's duplicate key.
TEST_F(PropertyFeeTables, TwoUsersAddingAnAssessmentAtOnceBothStoreInTurn) {
  const std::string y = std::to_string(ThisYear());
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "assessments", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableGLFastAL t(db.get());
               t.Open();
               // Insert has to come before together(): both stations then hold the same number
               // when they post, and the later one must be renumbered while posting.
               t.Insert();
               together();
               t.Post();
               return 0;
             } catch (const std::exception& e) {
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               // Any answer but 0 makes Check report the round as failed.
               return 3;
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableGLFastAL t(db_.get());
             t.Open();
             t.SetIndexNumber(_TTableGLFastAL::kByNumber);
             std::string wrong;
             // Each round adds two assessments and rounds count from 0, so after round 4 the
             // numbers 001 to 010 must exist without a gap. All earlier ones are checked again as
             // well.
             for (int n = 1; n <= 2 * (round + 1); ++n) {
               const std::string sequence = (n < 10 ? "00" : "0") + std::to_string(n);
               if (!t.Findkey({Variant(y + sequence)}))
                 wrong += " no " + sequence;
               else if (t.Obj().Description->AsString() !=
                        (n == 1 ? y + " - Upphafsálagning" : y + " - Álagning " + sequence))
                 wrong += " " + sequence + " described " + t.Obj().Description->AsString();
             }
             if (first == 0 && second == 0 && wrong.empty()) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ";" + wrong;
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
