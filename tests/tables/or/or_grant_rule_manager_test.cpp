// The grant rule manager: which applications and payment lines count, the windows of the rule
// types, the strictest rule of each kind, the rules it refuses to read, and the limits that posted
// remittances give (earlier years, monthly rights, rights earned by payments).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/or/or_grant_rule_manager.h"
#include "tables/or/or_grant_rules.h"
#include "tables/ormember/or_member.h"
#include "tests/tables/or/or_journal_utils_fixture.h"

namespace zv::testing {
namespace {

// A line without dates keeps 0 in both date fields, which is how the cases say that nothing was
// planned or paid. Only lines of type 0 are expected to use up a rule's limit.
struct AppLine {
  int32_t Type;  // 0 general, 1 cost, 2 prepaid
  double Amount;
  int32_t PaymentDate = 0, ActualPaymentDate = 0;
};
// Grant is a borrowed pointer, so a grant code built at run time has to stay in a named string
// until AddApplication has stored it.
struct Application {
  const char* Grant;
  int32_t Date, Status;
  std::vector<AppLine> Lines;
};
// Types 0 and 1 have a window that rolls back Days from the date checked, 0 limiting the amount
// and 1 the number of applications. Types 2 and 3 are the same two limits on a window tied to
// DayFrom and MonthFrom, which the rolling types leave at 0. Grants listed in one rule share its
// limit.
struct Rule {
  int32_t Type;
  double Value;
  int32_t Days;
  std::vector<const char*> Grants;
  int32_t DayFrom = 0, MonthFrom = 0;
};

// Rows written by one case stay in the tables for the later cases of the same test. The tests
// therefore give a case its own member number, grant code or both, and a new case has to do the
// same or it will use up another's limits.
class ORGrantRuleManager : public ORJournalFixture {
protected:
  void SetUp() override {
    ORJournalFixture::SetUp();
    // Today is fixed at 15 November 2024 because several results depend on it: months of rights
    // earned, the months a payment condition looks back over, and what is left in the list of used
    // grants.
    clock_.emplace(EncodeDate(2024, 11, 15));
    CreateOpenTable(db_.get(), heads_, IDTABLEORAPPLICATIONHEAD);
    CreateOpenTable(db_.get(), lines_, IDTABLEORAPPLICATIONLINE);
    // Written plainly, the applications keep the member number as the application table does.
    heads_->FieldByNameZv("Member")->StringRJust = true;
    lines_->FieldByNameZv("Member")->StringRJust = true;
  }
  // The tables were opened on the base fixture's database, so they are released before the base
  // class tears it down.
  void TearDown() override {
    lines_.reset();
    heads_.reset();
    clock_.reset();
    ORJournalFixture::TearDown();
  }
  // The application's record id.
  int32_t AddApplication(const std::string& member, const Application& a) {
    // The head is posted first and its record id is then copied to each line as HeadId, the link
    // by which the amounts belong to the application. An empty Lines gives an application without
    // amounts.
    heads_->Insert();
    heads_->FieldByNameZv("Member")->SetAsString(member);
    heads_->FieldByNameZv("FundCode")->SetAsString("S1");
    heads_->FieldByNameZv("Grant")->SetAsString(a.Grant);
    // The counter runs through the whole test, so two applications never share a number, whoever
    // the member is.
    heads_->FieldByNameZv("ApplicationNumber")->SetAsInteger(++number_);
    heads_->FieldByNameZv("Status")->SetAsInteger(a.Status);
    heads_->FieldByNameZv("ApplicationDate")->SetAsInteger(a.Date);
    heads_->Post();
    const int32_t id = heads_->FieldByNameZv("RecordId")->AsInteger();
    int sequence = 0;
    for (const AppLine& l : a.Lines) {
      lines_->Insert();
      lines_->FieldByNameZv("HeadId")->SetAsInteger(id);
      lines_->FieldByNameZv("SequenceNumber")->SetAsInteger(++sequence);
      lines_->FieldByNameZv("Member")->SetAsString(member);
      lines_->FieldByNameZv("TypeOfPayment")->SetAsInteger(l.Type);
      lines_->FieldByNameZv("PaymentAmount")->SetAsFloat(l.Amount);
      lines_->FieldByNameZv("PaymentDate")->SetAsInteger(l.PaymentDate);
      lines_->FieldByNameZv("ActualPaymentDate")->SetAsInteger(l.ActualPaymentDate);
      lines_->Post();
    }
    return id;
  }
  // The optional callback runs after the common fields are set and before the row is posted, so it
  // can add conditions or an amount base, or replace what was set here. The returned record id is
  // what results such as RuleRecordID are compared with.
  int32_t AddRule(const Rule& r, const std::function<void(ORGrantRuleHeadObject&)>& more = nullptr) {
    _TTableORGrantRuleHead rules(db_.get());
    rules.Open();
    rules.Insert();
    ORGrantRuleHeadObject& o = rules.Obj();
    o.RuleType->SetAsInteger(r.Type);
    o.RuleValue->SetAsFloat(r.Value);
    o.Interval->SetAsInteger(r.Days);
    o.DayFrom->SetAsInteger(r.DayFrom);
    o.MonthFrom->SetAsInteger(r.MonthFrom);
    if (more) more(o);
    rules.Post();
    const int32_t id = o.RecordId->AsInteger();
    _TTableORGrantRuleLine lines(db_.get());
    lines.Open();
    // One row for each grant, all under fund S1, is what makes the rule cover them. Checks for
    // these rules must therefore ask for fund S1 too.
    for (const char* grant : r.Grants) {
      lines.Insert();
      lines.Obj().HeadId->SetAsInteger(id);
      lines.Obj().FundCode->SetAsString("S1");
      lines.Obj().Grant->SetAsString(grant);
      lines.Post();
    }
    return id;
  }
  // A posted remittance of the amount to the fund for the member, one a month from the month
  // given, each covering its whole month.
  void PayMonths(const std::string& member, const std::string& fund, int year, int month, int count, double amount) {
    uint32_t first = PackDate(year, month, 1);
    // Stepping from the first of a month keeps every step on a first, so no date is shortened by a
    // short month. Starting at January 2022 with a count of 3 gives journals for January, February
    // and March 2022; a count of 0 posts nothing.
    for (int n = 0; n < count; ++n, first = IncMonth(first, 1)) {
      Journal j;
      j.Customer = "E1";
      j.Union = "VR";
      j.From = static_cast<int32_t>(first);
      j.To = static_cast<int32_t>(LastDayOfMonth(first));
      j.Funds = {fund};
      // The journal names one fund, so its single line carries one amount, in the same position as
      // the fund.
      j.Lines.emplace_back();
      j.Lines.back().Member = member;
      j.Lines.back().Amounts = {amount};
      PostJournal(j);
    }
  }
  std::unique_ptr<TzvTable> heads_, lines_;
  std::optional<ScopedClock> clock_;
  int32_t number_ = 0;
};

TEST_F(ORGrantRuleManager, TheStrictestRuleOfEachKindOverTheCountedApplications) {
  // From and To are the window of the rule that decided the result. Kinds of rule that are absent
  // keep their flag false and their limit and remainder at 0, and without any rule the dates are 0
  // as well.
  struct Expect {
    bool HasRules, HasAmount, HasCount;
    double Available;
    int32_t Count;
    double RuleAmount;
    int32_t RuleCount, From, To;
  };
  // PaymentDates and ConfirmedOnly are the two settings written for the case, and Compare is the
  // date checked. In the case with two grants, G2 uses 30,000 + 30,000 and the status 4
  // application of G1 uses 10,000, so 30,000 of 100,000 is left. The count rule covers only G1 and
  // sees that one application, leaving 1 of 2. Statuses 2 and 3 add nothing.
  struct Case {
    const char* Name;
    std::vector<Rule> Rules;
    std::vector<Application> Applications;
    int32_t PaymentDates, ConfirmedOnly, Compare;
    Expect Want;
  } cases[] = {
      {"no rule covers the grant", {}, {{"G1", D(2024, 1, 1), 1, {{0, 5000}}}}, 0, 0, D(2024, 3, 15),
       {false, false, false, 0, 0, 0, 0, 0, 0}},
      {"amount over two grants, count over one; cost, prepaid and unconfirmed lines left out",
       {{0, 100000, 365, {"G1", "G2"}}, {1, 2, 365, {"G1"}}},
       {{"G2", D(2024, 1, 10), 1, {{0, 30000}, {0, 30000}, {1, 5000}, {2, 2000}}},
        {"G1", D(2023, 6, 1), 4, {{0, 10000}}},
        {"G1", D(2023, 7, 1), 2, {{0, 50000}}},
        {"G1", D(2023, 8, 1), 3, {{0, 50000}}}},
       0, 0, D(2024, 3, 15), {true, true, true, 30000, 1, 100000, 2, D(2023, 3, 16), D(2024, 3, 15)}},
      {"the window's first day counts, the day before does not",
       {{0, 100000, 365, {"G1"}}},
       {{"G1", D(2023, 3, 16), 5, {{0, 1000}}}, {"G1", D(2023, 3, 15), 5, {{0, 2000}}}},
       0, 0, D(2024, 3, 15), {true, true, false, 99000, 0, 100000, 0, D(2023, 3, 16), D(2024, 3, 15)}},
      {"by payment dates: the actual date, else the payment date",
       {{0, 100000, 365, {"G1"}}},
       {{"G1", D(2020, 1, 1), 6, {{0, 1000, 0, D(2023, 3, 16)}, {0, 2000, 0, D(2023, 3, 15)}, {0, 4000, D(2024, 1, 5), 0}}}},
       1, 0, D(2024, 3, 15), {true, true, false, 95000, 0, 100000, 0, D(2023, 3, 16), D(2024, 3, 15)}},
      {"a fixed day: 1 January opens the window on the 2nd, a year of a leap year ends on the next 1 January",
       {{2, 100000, 365, {"G1"}, 1, 1}},
       {{"G1", D(2024, 1, 1), 1, {{0, 1000}}}, {"G1", D(2024, 1, 2), 1, {{0, 2000}}}},
       0, 0, D(2024, 3, 15), {true, true, false, 98000, 0, 100000, 0, D(2024, 1, 2), D(2025, 1, 1)}},
      {"29 February in a year without it is the 28th; the window ends on the next one",
       {{3, 2, 365, {"G1"}, 29, 2}},
       {{"G1", D(2023, 3, 1), 1, {{0, 1000}}}, {"G1", D(2023, 2, 28), 1, {{0, 1000}}}},
       0, 0, D(2023, 3, 15), {true, false, true, 0, 1, 0, 2, D(2023, 3, 1), D(2024, 2, 29)}},
      {"a fixed day: the last day of a leap year lies in its year's window",
       {{2, 1000, 365, {"G1"}, 1, 1}},
       {{"G1", D(2024, 6, 1), 1, {{0, 800}}}},
       0, 0, D(2024, 12, 31), {true, true, false, 200, 0, 1000, 0, D(2024, 1, 2), D(2025, 1, 1)}},
      {"a fixed day: on the fixed day itself the window that ends on it",
       {{2, 1000, 365, {"G1"}, 1, 1}},
       {{"G1", D(2024, 6, 1), 1, {{0, 800}}}},
       0, 0, D(2025, 1, 1), {true, true, false, 200, 0, 1000, 0, D(2024, 1, 2), D(2025, 1, 1)}},
      {"a fixed day: 29 February with a rule of 1 March",
       {{2, 1000, 365, {"G1"}, 1, 3}},
       {{"G1", D(2023, 12, 1), 1, {{0, 800}}}},
       0, 0, D(2024, 2, 29), {true, true, false, 200, 0, 1000, 0, D(2023, 3, 2), D(2024, 3, 1)}},
      {"a fixed day: two years end on the first fixed day on or after the date",
       {{3, 2, 730, {"G1"}, 1, 1}},
       {{"G1", D(2023, 1, 2), 1, {{0, 1}}}, {"G1", D(2023, 1, 1), 1, {{0, 1}}}},
       0, 0, D(2024, 12, 31), {true, false, true, 0, 1, 0, 2, D(2023, 1, 2), D(2025, 1, 1)}},
      {"29 February in a leap year",
       {{3, 2, 365, {"G1"}, 29, 2}},
       {{"G1", D(2024, 3, 1), 1, {{0, 1000}}}},
       0, 0, D(2024, 3, 15), {true, false, true, 0, 1, 0, 2, D(2024, 3, 1), D(2025, 2, 28)}},
      {"used beyond the limits gives nothing, never less",
       {{0, 1000, 365, {"G1"}}, {1, 2, 365, {"G1"}}},
       {{"G1", D(2024, 1, 1), 1, {{0, 800}}}, {"G1", D(2024, 1, 2), 1, {{0, 800}}}, {"G1", D(2024, 1, 3), 1, {{0, 800}}}},
       0, 0, D(2024, 3, 15), {true, true, true, 0, 0, 1000, 2, D(2023, 3, 16), D(2024, 3, 15)}},
      {"an application in work counts unless only confirmed ones do",
       {{0, 1000, 365, {"G1"}}},
       {{"G1", D(2024, 1, 1), 0, {{0, 300}}}},
       0, 0, D(2024, 3, 15), {true, true, false, 700, 0, 1000, 0, D(2023, 3, 16), D(2024, 3, 15)}},
      {"an application in work when only confirmed ones count",
       {{0, 1000, 365, {"G1"}}},
       {{"G1", D(2024, 1, 1), 0, {{0, 300}}}},
       0, 1, D(2024, 3, 15), {true, true, false, 1000, 0, 1000, 0, D(2023, 3, 16), D(2024, 3, 15)}},
      {"of two amount rules the one with less left, with its own limit and window",
       {{0, 5000, 365, {"G1"}}, {0, 3000, 30, {"G1"}}, {0, 3000, 60, {"G1"}}},
       {{"G1", D(2024, 3, 1), 1, {{0, 1000}}}},
       0, 0, D(2024, 3, 15), {true, true, false, 2000, 0, 3000, 0, D(2024, 2, 14), D(2024, 3, 15)}},
  };
  // A rolling window starts Days before the date checked: 365 days back from 15 March 2024 crosses
  // 29 February and gives 16 March 2023. A fixed-day window starts the day after the fixed day and
  // ends on a later one, so a 730-day rule on 1 January runs from 2 January 2023 to 1 January
  // 2025.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ++n;
    // Both settings live in the database and would carry over from the case before, so each case
    // writes them, even when they are 0, before the manager is made.
    db_->SetGeCtrlNumber(24797, c.PaymentDates);
    db_->SetGeCtrlNumber(24775, c.ConfirmedOnly);
    // Each case has grants of its own: G1 becomes G1-n.
    auto grant = [&](const char* g) { return std::string(g) + "-" + std::to_string(n); };
    std::vector<std::string> names;
    for (const Rule& r : c.Rules) {
      Rule own = r;
      std::vector<std::string> grants;
      for (const char* g : r.Grants) grants.push_back(grant(g));
      own.Grants.clear();
      // The pointers are taken in a second loop, once the vector of strings has stopped growing.
      // Taken while it grows, they could dangle, since a reallocation moves the strings, and short
      // ones keep their text inside the moved object.
      for (const std::string& g : grants) own.Grants.push_back(g.c_str());
      AddRule(own);
    }
    const std::string member = "77" + std::to_string(n);
    for (const Application& a : c.Applications) {
      Application own = a;
      // The renamed code needs a variable of its own because the application only points at it; a
      // temporary would be gone before AddApplication reads it.
      const std::string g = grant(a.Grant);
      own.Grant = g.c_str();
      AddApplication(member, own);
    }
    // The application being checked is never counted against itself.
    const int32_t self = AddApplication(member, {grant("G1").c_str(), c.Compare, 1, {{0, 100000}}});
    TORGrantRuleManager manager(*db_);
    // The application passed as self holds 100,000 on the very date checked. Were it counted, the
    // case expecting 99,000 left of 100,000 would get 0, so leaving it out is tested by every case
    // with an amount rule.
    const TGrantInfoData r = manager.GetGrantAvailableData(member, "S1", grant("G1"), c.Compare, self);
    EXPECT_EQ(r.HasRules, c.Want.HasRules);
    EXPECT_EQ(r.HasAmountRules, c.Want.HasAmount);
    EXPECT_EQ(r.HasCountRules, c.Want.HasCount);
    // The last case has three amount rules and one use of 1,000: 4,000 is left of the first, and
    // 2,000 of both the 30-day and the 60-day rule. On that tie the 30-day rule, added first, is
    // expected to give the limit and the window. Where more was used than allowed, 2,400 of 1,000,
    // the remainder is 0 and not negative.
    EXPECT_DOUBLE_EQ(r.AvailableAmount, c.Want.Available);
    EXPECT_EQ(r.AvailableCount, c.Want.Count);
    EXPECT_DOUBLE_EQ(r.RuleAmount, c.Want.RuleAmount);
    EXPECT_EQ(r.RuleCount, c.Want.RuleCount);
    EXPECT_EQ(r.RuleDateFrom, c.Want.From);
    EXPECT_EQ(r.RuleDateTo, c.Want.To);
    EXPECT_FALSE(r.ConditionFailed);
  }
}

TEST_F(ORGrantRuleManager, RulesItCannotReadAreRefused) {
  // More sets what Rule has no field for, and Want is only a part of the message expected. Day 285
  // is there because 285 - 256 is 29: cut to a byte it would pass for 29 February, so the whole
  // number has to be checked.
  struct Case {
    const char* Name;
    Rule R;
    std::function<void(ORGrantRuleHeadObject&)> More;
    std::string Want;
  } cases[] = {
      {"no such day in any year", {2, 1000, 365, {"B1"}, 31, 4}, nullptr, "has an invalid date information"},
      {"a day past any month, a leap day once cut to a byte", {2, 1000, 365, {"B5"}, 285, 2}, nullptr,
       "has an invalid date information"},
      {"an unknown rule type", {5, 1000, 365, {"B2"}}, nullptr, "No grant rule found for type 5"},
      {"a conditioned rule for a member not in the register", {0, 1000, 365, {"B3"}},
       [](ORGrantRuleHeadObject& o) { o.ConditionType->SetAsInteger(4); }, "member with number 999 not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    AddRule(c.R, c.More);
    TORGrantRuleManager manager(*db_);
    try {
      // The id -1 stands for no application to leave out. Member 999 has no applications and is
      // not in the register, so the error comes from the rule or its condition and not from
      // anything used.
      manager.GetGrantAvailableData("999", "S1", c.R.Grants[0], D(2024, 3, 15), -1);
      // Reached only when the call returns normally. It records a failure without throwing, so the
      // loop goes on to the next rule.
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      // The whole message is printed on a mismatch, since the search for a part of it would
      // otherwise show only a position.
      EXPECT_NE(std::string(e.what()).find(c.Want), std::string::npos) << e.what();
    }
  }
  // A rule line whose rule is gone.
  _TTableORGrantRuleLine lines(db_.get());
  // The line is written directly because AddRule would create the head as well. No rule with
  // record id 4242 is added, so the line points at nothing.
  lines.Open();
  lines.Insert();
  lines.Obj().HeadId->SetAsInteger(4242);
  lines.Obj().FundCode->SetAsString("S1");
  lines.Obj().Grant->SetAsString("B4");
  lines.Post();
  TORGrantRuleManager manager(*db_);
  // The inner handler checks the text and then rethrows, because EXPECT_THROW sees only exceptions
  // that leave the block. Without the rethrow the test would fail even with the right message.
  EXPECT_THROW(
      {
        try {
          manager.GetGrantAvailableData("999", "S1", "B4", D(2024, 3, 15), -1);
        } catch (const Exception& e) {
          EXPECT_NE(std::string(e.what()).find("Grant rule with RecordID 4242 not found"), std::string::npos);
          throw;
        }
      },
      Exception);
}

// What a member used of one grant in a window: every counted application has its record, in the
// order of the key, with the sum of its counted lines (0 without any); the excluded one, another
// grant's and an uncounted status have none.
TEST_F(ORGrantRuleManager, TheUsedGrantOfAWindowRecordsEachCountedApplication) {
  // Lines are placed by their payment dates here, and applications still in work (status 0) count,
  // which lets the last application below take part.
  db_->SetGeCtrlNumber(24797, 1);
  db_->SetGeCtrlNumber(24775, 0);
  AddApplication("890", {"U1", D(2024, 1, 5), 1, {{0, 1000, D(2024, 1, 10)}, {0, 500, D(2024, 2, 1)}, {1, 70, D(2024, 2, 1)}}});
  AddApplication("890", {"U1", D(2024, 1, 6), 4, {{0, 2000, D(2023, 6, 1)}}});  // paid before the window
  const int32_t excluded = AddApplication("890", {"U1", D(2024, 1, 7), 5, {{0, 4000, D(2024, 1, 10)}}});
  AddApplication("890", {"U1", D(2024, 1, 8), 2, {{0, 8000, D(2024, 1, 10)}}});   // denied: never counted
  AddApplication("890", {"U2", D(2024, 1, 9), 1, {{0, 16000, D(2024, 1, 10)}}});  // another grant
  AddApplication("890", {"U1", D(2024, 1, 10), 0, {{0, 32000, D(2024, 3, 1)}}});
  TORGrantRuleManager manager(*db_);
  // The window is the whole of 2024, so the line paid on 1 June 2023 falls outside it although its
  // application is dated inside.
  const TGrantInfoData r = manager.GetGrantUsedInfo("890", "S1", "U1", D(2024, 1, 1), D(2024, 12, 31), excluded);
  // In this call the Available fields carry what was used, not what is left: 1,000 + 500 from the
  // first application and 32,000 from the last. The cost line of 70 is not in the sum.
  EXPECT_DOUBLE_EQ(r.AvailableAmount, 33500);
  // Two applications against three records: the one paid before the window keeps a record with
  // amount 0 but does not raise the count.
  EXPECT_EQ(r.AvailableCount, 2);
  ASSERT_EQ(r.UsedGrantData.size(), 3u);
  std::vector<std::pair<int32_t, double>> got;
  for (const TUsedGrantData& d : r.UsedGrantData) got.emplace_back(d.ApplicationDate, d.Amount);
  EXPECT_EQ(got, (std::vector<std::pair<int32_t, double>>{{D(2024, 1, 5), 1500}, {D(2024, 1, 6), 0}, {D(2024, 1, 10), 32000}}));
}

TEST_F(ORGrantRuleManager, AMembersUsedGrantsAndWhenTheirRulesExpire) {
  db_->SetGeCtrlNumber(24797, 1);
  // One limit of 100,000 spans both grants, so a payment on either lowers what is left for the
  // other. The second rule limits G1 alone, by count.
  const int32_t a = AddRule({0, 100000, 365, {"G1", "G2"}});
  AddRule({3, 2, 365, {"G1"}, 1, 1});
  AddApplication("880", {"G1", D(2024, 2, 1), 4, {{0, 10000, D(2024, 2, 10), D(2024, 2, 12)}, {1, 500}}});
  AddApplication("880", {"G2", D(2024, 3, 1), 1, {{0, 20000, D(2024, 3, 10), 0}}});
  AddApplication("880", {"G2", D(2024, 4, 1), 7, {{0, 40000, D(2024, 4, 10), 0}}});  // status 7 never counts
  TORGrantRuleManager manager(*db_);
  // Empty fund and grant codes leave the list unfiltered, so both grants of the member come back;
  // the narrower call further down returns one.
  const std::vector<TUsedGrantData> used = manager.GetGrantUsedInfoList("880", "", "");
  // The size is asserted because the lines below index the first two elements and could not run on
  // a shorter list.
  ASSERT_EQ(used.size(), 2u);
  EXPECT_EQ(used[0].Grant, "G1");
  EXPECT_DOUBLE_EQ(used[0].PaymentAmount, 10000);
  EXPECT_EQ(used[0].ActualPaymentDate, D(2024, 2, 12));
  // G1's rules: 365 days from the payment (the earliest such), unless a fixed-day rule's year
  // from 1 January ends later.
  EXPECT_EQ(used[0].RuleAvailableDate, D(2025, 2, 11));
  EXPECT_EQ(used[0].RuleType, 0);
  EXPECT_EQ(used[0].RuleRecordID, a);
  // Today (15 November 2024) both payments lie in rule A's window.
  EXPECT_DOUBLE_EQ(used[0].AvailableAmount, 70000);
  EXPECT_EQ(used[1].Grant, "G2");
  EXPECT_EQ(used[1].RuleRecordID, a);
  EXPECT_EQ(used[1].RuleAvailableDate, D(2025, 3, 1));  // no actual payment: the application date
  // Both entries show the same remainder of the shared rule, 100,000 - 10,000 - 20,000. The 40,000
  // with status 7 is not taken off.
  EXPECT_DOUBLE_EQ(used[1].AvailableAmount, 70000);
  EXPECT_EQ(manager.GetGrantUsedInfoList("880", "S1", "G2").size(), 1u);
  // A fixed day that names no day of the year gives no date, whatever a byte of it would name.
  AddRule({2, 1000, 365, {"G9"}, 257, 1});
  // Both start at -1 so that the 0 expected for the rule id proves that the call wrote it. Day 257
  // cut to a byte would be 1, a valid 1 January, and so would wrongly give a date.
  int32_t ruleId = -1, ruleType = -1;
  EXPECT_EQ(manager.GetDateWhenRuleExpires("S1", "G9", D(2024, 3, 15), ruleId, ruleType), 0);
  EXPECT_EQ(ruleId, 0);
}


TEST_F(ORGrantRuleManager, ConditionsOnTheMemberAndRightsFromRemittances) {
  // Windows go by application date here, which matters because the applications below have lines
  // without any payment date.
  db_->SetGeCtrlNumber(24797, 0);
  {
    // A rule with a condition looks the member up and raises an error when there is none, so the
    // member is registered before any rule is tried. Only number and name are filled in; the cases
    // rely on such a member not being a pensioner.
    _TTableORMember members(db_.get());
    members.Open();
    members.Insert();
    members.Obj().Number->SetAsString("555");
    members.Obj().Name->SetAsString("Jón Jónsson");
    members.Post();
  }
  auto pensioners = [](ORGrantRuleHeadObject& o) {
    o.ConditionType->SetAsInteger(4);
    o.ConditionOnlyPensioners->SetAsBoolean(true);
  };
  auto youngMembers = [](ORGrantRuleHeadObject& o) {
    o.ConditionType->SetAsInteger(1);
    o.MemberAgeMonthsFrom->SetAsInteger(0);
    o.MemberAgeMonthsTo->SetAsInteger(12);
  };
  auto remittances = [](ORGrantRuleHeadObject& o) { o.AmountBase->SetAsInteger(kGrantAmountBaseRemittances); };
  // HasRules tells that a rule covers the grant, even one whose condition fails. ConditionFailed
  // is expected only when no rule is left to apply: with a second rule for everyone it stays
  // false, and 800 - 100 leaves 700 in either order.
  struct Case {
    const char* Name;
    std::vector<std::pair<Rule, std::function<void(ORGrantRuleHeadObject&)>>> Rules;
    bool HasRules, HasAmount, HasCount, ConditionFailed;
    double Available;
    int32_t Count;
  } cases[] = {
      {"the only rule is for pensioners", {{{0, 1000, 365, {"C1"}}, pensioners}}, true, false, false, true, 0, 0},
      {"a rule for pensioners before one for all", {{{0, 1000, 365, {"C2"}}, pensioners}, {{0, 800, 365, {"C2"}}, nullptr}},
       true, true, false, false, 700, 0},
      {"a rule for all before one for pensioners", {{{0, 800, 365, {"C3"}}, nullptr}, {{0, 1000, 365, {"C3"}}, pensioners}},
       true, true, false, false, 700, 0},
      {"a new member meets the membership-age bounds", {{{1, 3, 365, {"C4"}}, youngMembers}}, true, false, true, false, 0, 2},
      {"a count rule on remittances counts no used grants", {{{1, 2, 365, {"C5"}}, remittances}}, true, false, true, false, 0, 2},
      {"an amount on remittances is what was paid: nothing", {{{0, 9000, 365, {"C6"}}, remittances}}, true, true, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The rules are stored in the order listed, which is the whole difference between the two
    // cases that pair a pensioners' rule with one for all.
    for (const auto& [rule, more] : c.Rules) AddRule(rule, more);
    const char* grant = c.Rules.front().first.Grants[0];
    // Every case has this one use of 100 inside the window. It takes the plain count rule from 3
    // to 2, while the count rule based on remittances stays at 2.
    AddApplication("555", {grant, D(2024, 2, 1), 1, {{0, 100}}});
    TORGrantRuleManager manager(*db_);
    const TGrantInfoData r = manager.GetGrantAvailableData("555", "S1", grant, D(2024, 3, 15), -1);
    EXPECT_EQ(r.HasRules, c.HasRules);
    EXPECT_EQ(r.HasAmountRules, c.HasAmount);
    EXPECT_EQ(r.HasCountRules, c.HasCount);
    EXPECT_EQ(r.ConditionFailed, c.ConditionFailed);
    EXPECT_DOUBLE_EQ(r.AvailableAmount, c.Available);
    EXPECT_EQ(r.AvailableCount, c.Count);
  }
}

// A rule on payments to funds applies to a member whose remittances to the listed funds (blanks
// around each code dropped) over the months before today lie within its bounds; older payments
// and other funds do not count.
TEST_F(ORGrantRuleManager, APaymentConditionCountsTheListedFundsOfTheRecentMonths) {
  db_->SetGeCtrlNumber(24797, 0);
  struct Paid {
    const char* Fund;
    int Year, Month, Count;
  };
  // At 600 a month the lower bound of 1,000 falls between one month and two: one month gives 600
  // and fails, three give 1,800 and pass. The last case reaches 1,800 only by adding 1,200 from S1
  // and 600 from S9.
  struct Case {
    const char* Name;
    const char* Funds;
    std::vector<Paid> Payments;
    bool Applies;
  } cases[] = {
      {"three months paid to a listed fund", " S1 , X9 ", {{"S1", 2024, 1, 3}}, true},
      {"one month paid", " S1 , X9 ", {{"S1", 2024, 1, 1}}, false},
      {"paid before the months counted", "S1", {{"S1", 2022, 1, 3}}, false},
      {"paid to a fund not listed", "S1", {{"S9", 2024, 1, 3}}, false},
      {"two listed funds together", "S1,S9", {{"S1", 2024, 1, 2}, {"S9", 2024, 5, 1}}, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string member = "63" + std::to_string(++n), grant = "P" + std::to_string(n);
    {
      // The payment condition also needs a registered member. The inner block closes the table
      // again before the journals are posted.
      _TTableORMember members(db_.get());
      members.Open();
      members.Insert();
      members.Obj().Number->SetAsString(member);
      members.Obj().Name->SetAsString("Félagi " + member);
      members.Post();
    }
    for (const Paid& p : c.Payments) PayMonths(member, p.Fund, p.Year, p.Month, p.Count, 600);
    AddRule({0, 1000, 365, {grant.c_str()}}, [&](ORGrantRuleHeadObject& o) {
      o.ConditionType->SetAsInteger(2);
      // Twelve months back from the fixed today reaches the payments of early 2024 but not those
      // of 2022.
      o.ConditionPaymentPeriod->SetAsInteger(12);
      o.ConditionFundID->SetAsString(c.Funds);
      o.ConditionFundAmountFrom->SetAsFloat(1000);
      o.ConditionFundAmountTo->SetAsFloat(1000000);
    });
    TORGrantRuleManager manager(*db_);
    // The member has no applications, so the outcome depends on the payment condition alone.
    const TGrantInfoData r = manager.GetGrantAvailableData(member, "S1", grant, D(2024, 11, 15), -1);
    EXPECT_TRUE(r.HasRules);
    EXPECT_EQ(r.HasAmountRules, c.Applies);
    EXPECT_EQ(r.ConditionFailed, !c.Applies);
  }
}

TEST_F(ORGrantRuleManager, EarlierYearsWithRemittancesWidenTheWindowAndTheLimit) {
  db_->SetGeCtrlNumber(24797, 0);
  // YearCount includes the rule's normal window: with a count of 3 and remittances in 2022 and
  // 2021 the limit is 3 x 100,000 and the window opens on 1 January 2021. With a count of 2 the
  // same payments reach back only to 2022, for 200,000.
  struct Case {
    const char* Name;
    std::vector<int> PaidYears;  // a remittance to S1 in January of each
    int32_t YearCount;
    double Available, RuleAmount;
    int32_t From;
  } cases[] = {
      {"two earlier years with remittances", {2022, 2021}, 3, 250000, 300000, D(2021, 1, 1)},
      {"one earlier year", {2022}, 3, 150000, 200000, D(2022, 1, 1)},
      {"a year without remittances ends it, whatever came before", {2021, 2020}, 3, 100000, 100000, D(2023, 3, 16)},
      {"no more years than the rule counts", {2022, 2021, 2020}, 2, 150000, 200000, D(2022, 1, 1)},
      {"remittances to another fund do not count", {}, 3, 100000, 100000, D(2023, 3, 16)},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string member = "61" + std::to_string(++n), grant = "A" + std::to_string(n);
    for (int year : c.PaidYears) PayMonths(member, "S1", year, 1, 1, 5000);
    // Every member gets this payment to another fund in 2022. In the case paid only in 2021 and
    // 2020 it must not fill the missing year.
    PayMonths(member, "S9", 2022, 6, 1, 5000);
    AddRule({0, 100000, 365, {grant.c_str()}}, [&](ORGrantRuleHeadObject& o) {
      o.AccumulateRule->SetAsBoolean(true);
      o.AccumulateYearCount->SetAsInteger(c.YearCount);
    });
    // Counted only once the window reaches back to 2022.
    AddApplication(member, {grant.c_str(), D(2022, 6, 1), 1, {{0, 50000}}});
    TORGrantRuleManager manager(*db_);
    const TGrantInfoData r = manager.GetGrantAvailableData(member, "S1", grant, D(2024, 3, 15), -1);
    // The 50,000 used in June 2022 is taken off only when the window was widened: 300,000 - 50,000
    // leaves 250,000, whereas with the normal window the full 100,000 remains.
    EXPECT_DOUBLE_EQ(r.AvailableAmount, c.Available);
    EXPECT_DOUBLE_EQ(r.RuleAmount, c.RuleAmount);
    EXPECT_EQ(r.RuleDateFrom, c.From);
    EXPECT_EQ(r.RuleDateTo, D(2024, 3, 15));
  }
}

TEST_F(ORGrantRuleManager, MonthlyRightsGrowWithMonthsPaidUpToTheirCeiling) {
  db_->SetGeCtrlNumber(24797, 0);
  // Each month paid earns 1,000, the ceiling cuts the total earned, and only then is the use taken
  // off: nine months give 9,000, cut to 5,000, less 500 is 4,500. Taking the use off first would
  // give 5,000. With twelve months paid, November counts in full although today is the 15th, so
  // eleven months give 11,000.
  struct Case {
    const char* Name;
    int PaidMonths;  // from January 2024, to the rights fund R1
    double Used, Ceiling, Available;
  } cases[] = {
      {"three months paid, some used", 3, 500, 5000, 2500},
      {"more months than the ceiling allows", 9, 500, 5000, 4500},
      {"nothing paid", 0, 0, 5000, 0},
      {"more used than earned", 1, 1500, 5000, 0},
      {"months after today earn nothing", 12, 0, 20000, 11000},  // today is 15 November 2024
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string member = "62" + std::to_string(++n), grant = "R" + std::to_string(n);
    PayMonths(member, "R1", 2024, 1, c.PaidMonths, 700);
    PayMonths(member, "S1", 2024, 1, 12, 700);  // the rule's own fund earns no rights
    const int32_t rule = AddRule({0, 100000, 365, {grant.c_str()}}, [&](ORGrantRuleHeadObject& o) {
      o.AmountBase->SetAsInteger(kGrantAmountBaseRights);
      o.FundCodeForRightCalc->SetAsString("R1");
      o.MaxAmountForRightCalc->SetAsFloat(c.Ceiling);
    });
    // The row says how much a month earns between two dates. No HeadId is set on it by hand; the
    // link to the rule is given before Insert instead.
    _TTableORGrantRuleAccumulatedRight rights(db_.get());
    rights.Open();
    rights.LinkToHeadId = rule;
    rights.Insert();
    rights.Obj().DateFrom->SetAsInteger(D(2024, 1, 1));
    rights.Obj().DateTo->SetAsInteger(D(2025, 12, 31));
    // The right is a fixed sum for a month paid and does not follow the 700 remitted.
    rights.Obj().IncreasePerMonth->SetAsFloat(1000);
    rights.Post();
    // A use of 0 means no application at all, not one with an amount of 0.
    if (c.Used > 0) AddApplication(member, {grant.c_str(), D(2024, 10, 1), 1, {{0, c.Used}}});
    TORGrantRuleManager manager(*db_);
    const TGrantInfoData r = manager.GetGrantAvailableData(member, "S1", grant, D(2024, 11, 15), -1);
    EXPECT_TRUE(r.HasAmountRules);
    EXPECT_DOUBLE_EQ(r.AvailableAmount, c.Available);
    // RuleAmount stays the rule's own value even when the ceiling or the months paid allow far
    // less.
    EXPECT_DOUBLE_EQ(r.RuleAmount, 100000);
  }
}

TEST_F(ORGrantRuleManager, MonthlyRightsCountWholeMonthsFromAnyStartDay) {
  db_->SetGeCtrlNumber(24797, 0);
  // The first three dates lie at the start, just after it and in the middle of January 2024, the
  // last on the day before. January has to count in full for each, so a start on the 15th must not
  // lose the month.
  const int32_t starts[] = {D(2024, 1, 1), D(2024, 1, 2), D(2024, 1, 15), D(2023, 12, 31)};
  int n = 0;
  for (int32_t start : starts) {
    SCOPED_TRACE(start);
    const std::string member = "63" + std::to_string(++n), grant = "W" + std::to_string(n);
    PayMonths(member, "R1", 2024, 1, 10, 1000);
    const int32_t rule = AddRule({0, 100000, 365, {grant.c_str()}}, [&](ORGrantRuleHeadObject& o) {
      o.AmountBase->SetAsInteger(kGrantAmountBaseRights);
      o.FundCodeForRightCalc->SetAsString("R1");
      o.MaxAmountForRightCalc->SetAsFloat(50000);
    });
    _TTableORGrantRuleAccumulatedRight rights(db_.get());
    rights.Open();
    rights.LinkToHeadId = rule;
    rights.Insert();
    rights.Obj().DateFrom->SetAsInteger(start);
    rights.Obj().DateTo->SetAsInteger(D(2025, 12, 31));
    rights.Obj().IncreasePerMonth->SetAsFloat(1000);
    rights.Post();
    TORGrantRuleManager manager(*db_);
    // Ten months from January to October at 1,000 each. The ceiling of 50,000 is set high enough
    // not to affect the result.
    EXPECT_DOUBLE_EQ(manager.GetGrantAvailableData(member, "S1", grant, D(2024, 11, 15), -1).AvailableAmount, 10000);
  }
}

TEST_F(ORGrantRuleManager, AGrantPaidInInstalmentsCountsOnce) {
  // One rule serves all the cases, so they are kept apart by member number only.
  AddRule({1, 2, 365, {"C1"}});
  struct Case {
    int Instalments;
    int32_t Available;
  } cases[] = {{1, 1}, {2, 1}, {3, 1}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Instalments);
    const std::string member = "64" + std::to_string(++n);
    std::vector<AppLine> lines;
    // The instalments fall on consecutive days in May 2024, all inside the window. Counted by
    // line, two of them would leave 0 of the 2 allowed; counted by application, 1 is left however
    // many there are.
    for (int i = 0; i < c.Instalments; ++i) lines.push_back({0, 1000, D(2024, 5, 1 + i)});
    AddApplication(member, {"C1", D(2024, 5, 1), 1, lines});
    TORGrantRuleManager manager(*db_);
    const TGrantInfoData r = manager.GetGrantAvailableData(member, "S1", "C1", D(2024, 11, 15), -1);
    EXPECT_TRUE(r.HasCountRules);
    EXPECT_EQ(r.AvailableCount, c.Available);
  }
}

TEST_F(ORGrantRuleManager, RightsEarnedByRemittancesLessWhatTheLastGrantUsed) {
  db_->SetGeCtrlNumber(24797, 0);
  // An earlier application of the member, posted with status 1 so that it counts.
  struct Earlier {
    const char* Grant;  // "" the rule's own grant
    int32_t Date;
    double Amount;
  };
  // The months paid are the limit itself. For 15 March 2024 the window is the twelve whole months
  // to the end of February, so 12 x 10,000 gives 120,000. With 24 months paid from March 2022, the
  // first twelve lie before it. A ratio of 50 halves the sum, and 0 leaves it whole.
  struct Case {
    const char* Name;
    int FirstYear, FirstMonth, Months;  // 10,000 a month to S1
    std::vector<Earlier> Applications;
    double Ratio, Want;
  } cases[] = {
      {"a year of payments, no grant yet", 2023, 3, 12, {}, 0, 120000},
      {"at half the payments", 2023, 3, 12, {}, 50, 60000},
      {"payments before the window are not rights", 2022, 3, 24, {}, 0, 120000},
      // The last grant was measured on the window ending 30 September 2023: after it come five
      // months (50,000); of the seven before (70,000) it used 30,000.
      {"a grant in October carries over what it left", 2023, 3, 12, {{"", D(2023, 10, 10), 30000}}, 0, 90000},
      {"a grant that used all its window carries nothing", 2023, 3, 12, {{"", D(2023, 10, 10), 80000}}, 0, 50000},
      // Its window (October 2022 - September 2023) had 120,000 and left 110,000, but only the
      // 70,000 paid in the months the two windows share can be carried.
      {"the carry is at most what the windows share", 2022, 3, 24, {{"", D(2023, 10, 10), 10000}}, 0, 120000},
      {"grants of other grants are not the rule's", 2023, 3, 12, {{"X", D(2023, 12, 1), 5000}}, 0, 120000},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string member = "63" + std::to_string(++n), grant = "P" + std::to_string(n);
    PayMonths(member, "S1", c.FirstYear, c.FirstMonth, c.Months, 10000);
    // The rule value is 0, so whatever is available can come only from the remittances.
    AddRule({0, 0, 365, {grant.c_str()}}, [&](ORGrantRuleHeadObject& o) {
      o.AmountBase->SetAsInteger(kGrantAmountBaseRemittances);
      o.AmountBaseRatio->SetAsFloat(c.Ratio);
    });
    for (const Earlier& e : c.Applications) {
      // An empty code selects the rule's grant and any other gets the case number, as X becomes
      // X7, a grant the rule does not list.
      const std::string g = *e.Grant ? std::string(e.Grant) + std::to_string(n) : grant;
      AddApplication(member, {g.c_str(), e.Date, 1, {{0, e.Amount}}});
    }
    TORGrantRuleManager manager(*db_);
    const TGrantInfoData r = manager.GetGrantAvailableData(member, "S1", grant, D(2024, 3, 15), -1);
    EXPECT_TRUE(r.HasAmountRules);
    EXPECT_DOUBLE_EQ(r.AvailableAmount, c.Want);
    // The use of the earlier grant is already settled in the limit through the carry, so limit and
    // remainder are equal: 50,000 + (70,000 - 30,000) is 90,000 for both. A use of 80,000 against
    // 70,000 carries 0, not a debt, and leaves 50,000.
    EXPECT_DOUBLE_EQ(r.RuleAmount, c.Want);
    // Unlike the other rolling rules, whose window would open on 16 March 2023 and close on the
    // date checked, this one is set to whole months and leaves out the month still running.
    EXPECT_EQ(r.RuleDateFrom, D(2023, 3, 1));
    EXPECT_EQ(r.RuleDateTo, D(2024, 2, 29));
  }
}

}  // namespace
}  // namespace zv::testing
