// Grant rules as records: the period a rule's interval gives, its checks, and a rule deleted with
// everything that hangs on it, also while another user adds a grant to it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/or/or_grant_rules.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

class ORGrantRules : public test::InstallationTest {};

TEST_F(ORGrantRules, ThePostWorksOutThePeriodAndKeepsAFixedDayOnlyWhereTheRuleStartsOnOne) {
  struct Case {
    int32_t RuleType, IntervalType, Interval, WantDays, WantDay, WantMonth;
  } cases[] = {
      {0, 0, 10, 10, 0, 0},      // days
      {0, 1, 12, 360, 0, 0},     // a month counts 30 days: twelve are not a year
      {1, 2, 1, 365, 0, 0},      // a period ending on the application date keeps no fixed day
      {2, 2, 2, 730, 29, 2},     // fixed-day rules keep theirs
      {3, 1, 1, 30, 29, 2},
  };
  _TTableORGrantRuleHead rules(db_.get());
  rules.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.RuleType * 1000 + c.IntervalType * 100 + c.Interval);
    rules.Insert();
    ORGrantRuleHeadObject& o = rules.Obj();
    o.RuleType->SetAsInteger(c.RuleType);
    o.IntervalType->SetAsInteger(c.IntervalType);
    o.Interval->SetAsInteger(c.Interval);
    o.DayFrom->SetAsInteger(29);
    o.MonthFrom->SetAsInteger(2);
    rules.Post();
    ASSERT_TRUE(rules.Findkey({Variant(o.RecordId->AsInteger())}));
    EXPECT_EQ(o.PeriodInDays->AsInteger(), c.WantDays);
    EXPECT_EQ(o.DayFrom->AsInteger(), c.WantDay);
    EXPECT_EQ(o.MonthFrom->AsInteger(), c.WantMonth);
  }
}

TEST_F(ORGrantRules, BoundsOfMembershipAgeAndFundPaymentsMustNotCrossNorThePeriodGoBelowZero) {
  struct Case {
    int32_t AgeFrom, AgeTo;
    double FundFrom, FundTo;
    const char* Want;  // empty: accepted
    int32_t Interval = 365;
  } cases[] = {
      {24, 24, 0, 0, ""},
      {25, 24, 0, 0, "Tímabil aðildar frá og til eru ekki rétt valin"},
      {0, 0, 5000, 4999, "Sjóðagjöld frá og til eru ekki rétt valin"},
      {0, 12, 0, 1000, ""},
      {0, 0, 0, 0, "má ekki vera minna en 0.", -365},
      {0, 0, 0, 0, "", 0},
  };
  _TTableORGrantRuleHead rules(db_.get());
  rules.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.AgeFrom * 100 + c.FundFrom);
    rules.Insert();
    ORGrantRuleHeadObject& o = rules.Obj();
    o.ConditionType->SetAsInteger(0);  // checked whatever the condition
    o.MemberAgeMonthsFrom->SetAsInteger(c.AgeFrom);
    o.MemberAgeMonthsTo->SetAsInteger(c.AgeTo);
    o.ConditionFundAmountFrom->SetAsFloat(c.FundFrom);
    o.ConditionFundAmountTo->SetAsFloat(c.FundTo);
    o.Interval->SetAsInteger(c.Interval);
    std::string error;
    try {
      rules.ValidatePost();
    } catch (const EzvDatabaseError& e) {
      error = e.what();
      rules.Cancel();
    }
    if (std::string(c.Want).empty())
      EXPECT_EQ(error, "");
    else
      EXPECT_NE(error.find(c.Want), std::string::npos) << error;
  }
}

// The period is worked out past 32 bits: one longer than the calendar's years 1 to 9999 is refused
// naming the interval, by the validation and by a post that skips it, and nothing is stored.
TEST_F(ORGrantRules, APeriodLongerThanTheCalendarIsRefusedNamingTheInterval) {
  struct Case {
    int32_t IntervalType, Interval, WantDays;  // 0: refused
  } cases[] = {
      {2, 9999, 3649635},  // 9,999 years of 365 days
      {1, 119988, 3599640},
      {0, 3652059, 3652059},  // 1 January of year 1 to 31 December 9999
      {0, 3652060, 0},
      {2, 6000000, 0},  // wrapped to -2,104,967,296 before
      {1, 2147483647, 0},
  };
  _TTableORGrantRuleHead rules(db_.get());
  rules.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.IntervalType) + ":" + std::to_string(c.Interval));
    for (bool validate : {true, false}) {
      rules.Insert();
      ORGrantRuleHeadObject& o = rules.Obj();
      o.IntervalType->SetAsInteger(c.IntervalType);
      o.Interval->SetAsInteger(c.Interval);
      const std::string raised = test::RaisedMessage([&] { validate ? rules.ValidatePost() : rules.Post(); });
      if (c.WantDays == 0) {
        EXPECT_NE(raised.find(o.Interval->DisplayLabel()), std::string::npos) << raised;
        EXPECT_NE(raised.find("9999 ár"), std::string::npos) << raised;
        rules.Cancel();
        continue;
      }
      ASSERT_EQ(raised, "");
      ASSERT_TRUE(rules.Findkey({Variant(o.RecordId->AsInteger())}));
      EXPECT_EQ(o.PeriodInDays->AsInteger(), c.WantDays);
    }
  }
  int stored = 0;
  for (rules.First(); !rules.Eof(); rules.Next()) stored += rules.Obj().PeriodInDays->AsInteger() < 0;
  EXPECT_EQ(stored, 0);
}

TEST_F(ORGrantRules, ADeletedRuleLeavesNoLinesNorRightsBehindLinkedOrNot) {
  _TTableORGrantRuleHead rules(db_.get());
  rules.Open();
  _TTableORGrantRuleLine lines(db_.get());
  lines.Open();
  _TTableORGrantRuleAccumulatedRight rights(db_.get());
  rights.Open();
  int32_t ids[2] = {};
  for (int32_t& id : ids) {
    rules.Insert();
    rules.Post();
    id = rules.Obj().RecordId->AsInteger();
  }
  lines.LinkMaster(&rules);
  for (int32_t id : ids) {
    ASSERT_TRUE(rules.Findkey({Variant(id)}));
    for (const char* grant : {"G1", "G2"}) {
      lines.Insert();
      EXPECT_EQ(lines.Obj().HeadId->AsInteger(), id);
      lines.Obj().FundCode->SetAsString("S1");
      lines.Obj().Grant->SetAsString(grant);
      lines.Post();
    }
    rights.LinkToHeadId = id;
    rights.Insert();
    EXPECT_EQ(rights.Obj().HeadId->AsInteger(), id);
    EXPECT_TRUE(rights.GetHead());
    rights.Obj().DateFrom->SetAsInteger(PackDate(2024, 1, 1));
    rights.Obj().IncreasePerMonth->SetAsFloat(1000);
    rights.Post();
  }
  auto count = [&](TzvTable& t, int32_t id) {
    TzvTable& fresh = t;
    fresh.SetIndexNumber(0);
    fresh.SetRange({Variant(id)}, {Variant(id)});
    int n = 0;
    for (fresh.First(); !fresh.Eof(); fresh.Next()) ++n;
    fresh.CancelRange();
    return n;
  };
  // Through the linked lines, then with the link undone (a private line table).
  ASSERT_TRUE(rules.Findkey({Variant(ids[0])}));
  rules.Delete();
  lines.LinkMaster(nullptr);
  ASSERT_TRUE(rules.Findkey({Variant(ids[1])}));
  rules.Delete();
  for (int32_t id : ids) {
    SCOPED_TRACE(id);
    EXPECT_EQ(count(lines, id), 0);
    EXPECT_EQ(count(rights, id), 0);
    EXPECT_FALSE(rules.Findkey({Variant(id)}));
  }
}

// One user deletes a rule while another adds a grant to it through the rule on his screen,
// released together: the delete takes the line with the rule, or the line waits and is refused as
// the rule is gone, or the delete is refused while the line is written and both stay.
TEST_F(ORGrantRules, ARuleDeletedWhileAnotherUserAddsAGrantToItLeavesNoLineOfIt) {
  std::map<int, int32_t> ids;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "rules", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             _TTableORGrantRuleHead rules(db_.get());
             rules.Open();
             rules.Insert();
             rules.Post();
             ids[round] = rules.Obj().RecordId->AsInteger();
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableORGrantRuleHead rules(db.get());
             rules.Open();
             if (!rules.Findkey({Variant(ids[round])})) return 4;
             if (station == 0) {
               together();
               try {
                 rules.Delete();
               } catch (const std::exception& e) {
                 return StationRefusal(*db, e, "Annar notandi er að bóka skjalið.", station, round, "the delete");
               }
               return 0;
             }
             _TTableORGrantRuleLine lines(db.get());
             lines.Open();
             lines.LinkMaster(&rules);
             lines.Insert();
             lines.Obj().FundCode->SetAsString("S1");
             lines.Obj().Grant->SetAsString("G1");
             together();
             try {
               lines.Post();
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "Skjalinu hefur verið eytt af öðrum notanda.", station, round, "the line");
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) -> std::string {
         _TTableORGrantRuleLine lines(db_.get());
         lines.Open();
         int left = 0;
         for (lines.First(); !lines.Eof(); lines.Next()) left += lines.Obj().HeadId->AsInteger() == ids[round];
         _TTableORGrantRuleHead rules(db_.get());
         rules.Open();
         const bool there = rules.Findkey({Variant(ids[round])});
         const bool deleted = first == 0 && (second == 0 || second == 1) && !there && left == 0;
         const bool kept = first == 1 && second == 0 && there && left == 1;
         if (deleted || kept) return "";
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", rule " +
                (there ? "there" : "gone") + ", " + std::to_string(left) + " lines of it";
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
