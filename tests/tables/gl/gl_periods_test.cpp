// Account periods by date, their closings, the user's default period, vouchers of a period and
// the next VAT period.
#include "tables/gl/gl_periods.h"

#include <gtest/gtest.h>

#include "tables/system/user_links.h"
#include "tests/tables/gl/gl_fixture.h"

namespace zv::testing {
namespace {

// Fixture for the period functions. The tests count on the periods 2024 and 2025, each a calendar
// year, being there already; the helpers only add the user's default period or change the closing
// flags.
class GlPeriods : public GlTest {
protected:
  // Inserts a row for the current user and does not look for an existing one; each test calls it
  // at most once.
  void SetDefaultPeriod(const std::string& period) {
    _TTableUserCompany t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().UserId->SetAsString(db_->UserId());
    t.Obj().Company->SetAsString("VH");
    t.Obj().DefaultAccountPeriod->SetAsString(period);
    t.Post();
  }
  // The callback sets the flags between Edit and Post. A failed ASSERT_TRUE leaves only this
  // helper, so the test would go on with the period unchanged.
  void Close(const std::string& period, const std::function<void(GeAccountPeriodObject&)>& close) {
    _TTableGeAccountPeriod t(db_.get());
    t.Open();
    // Findkey searches the index in use, so the index has to be chosen before the lookup.
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(period)}));
    t.Edit();
    close(t.Obj());
    t.Post();
  }
};

TEST_F(GlPeriods, ADateFindsThePeriodThatHoldsItBoundsIncluded) {
  // Id is 0 for a date that no period holds. The fallback is then 2025, the last period, even for
  // 31 December 2023, which lies next to 2024.
  struct Case {
    uint32_t Date;
    int32_t Id, Fallback;  // AccountPeriodIdForDate, AccountPeriodForDate
  } cases[] = {
      {D(1, 1, 2024), 2024, 2024},  {D(31, 12, 2024), 2024, 2024}, {D(1, 1, 2025), 2025, 2025},
      {D(31, 12, 2025), 2025, 2025}, {D(1, 1, 2026), 0, 2025},      {D(31, 12, 2023), 0, 2025},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AccountPeriodIdForDate(*db_, c.Date, false), c.Id) << c.Date;
    EXPECT_EQ(AccountPeriodId(*db_, c.Date, false), c.Id) << c.Date;
    EXPECT_EQ(AccountPeriodExistsForDate(*db_, c.Date), c.Id != 0) << c.Date;
    // Starting from 1 shows that both bounds are really written, also when the fallback period is
    // used.
    uint32_t from = 1, to = 1;
    EXPECT_EQ(AccountPeriodForDate(*db_, c.Date, from, to), c.Fallback) << c.Date;
    EXPECT_EQ(from, D(1, 1, c.Fallback));
    EXPECT_EQ(to, D(31, 12, c.Fallback));
    // The result is the packed first day of the period and not its id, or 0 when no period holds
    // the date.
    EXPECT_EQ(AccountStartPeriodIdForDate(*db_, c.Date, true), c.Id ? D(1, 1, c.Id) : 0u) << c.Date;
    // A date in no period may not be posted.
    EXPECT_EQ(AccountPeriodClosed(*db_, c.Date), c.Id == 0) << c.Date;
  }
  // For a zero date the flag decides: true gives the first period, false gives 0.
  EXPECT_EQ(AccountPeriodIdForDate(*db_, 0, true), 2024);
  EXPECT_EQ(AccountPeriodIdForDate(*db_, 0, false), 0);
  EXPECT_EQ(FirstAccountPeriodId(*db_), 2024);
  EXPECT_EQ(LastAccountPeriodId(*db_), 2025);
  // Neither 2030 nor 2020 has a period, and two dates without one count as being in the same.
  EXPECT_TRUE(AccountPeriodSame(*db_, D(1, 1, 2030), D(5, 5, 2020)));
  EXPECT_TRUE(AccountPeriodSame(*db_, D(1, 1, 2024), D(31, 12, 2024)));
  EXPECT_FALSE(AccountPeriodSame(*db_, D(31, 12, 2024), D(1, 1, 2025)));
  EXPECT_TRUE(IsLastDayOfAccountPeriod(*db_, D(31, 12, 2024)));
  EXPECT_FALSE(IsLastDayOfAccountPeriod(*db_, D(30, 12, 2024)));
  EXPECT_TRUE(IsFirstDayOfAccountPeriod(*db_, D(1, 1, 2025)));
  EXPECT_FALSE(IsFirstDayOfAccountPeriod(*db_, D(1, 1, 2026)));
  EXPECT_TRUE(DateWihinAccountPeriod(*db_, "2024", D(31, 12, 2024)));
  EXPECT_FALSE(DateWihinAccountPeriod(*db_, "2024", D(1, 1, 2025)));
  EXPECT_FALSE(DateWihinAccountPeriod(*db_, "2030", D(1, 1, 2030)));
  uint32_t start = 1, end = 1;
  AccountPeriod(*db_, "2025", start, end);
  EXPECT_EQ(start, D(1, 1, 2025));
  EXPECT_EQ(end, D(31, 12, 2025));
  // The variables still hold the bounds of 2025 from the call before, so a sum of 0 shows that an
  // unknown period resets them.
  AccountPeriod(*db_, "2030", start, end);
  EXPECT_EQ(start + end, 0u);
  EXPECT_EQ(AccountPeriodObj(*db_, "2025").ToDate->AsDate(), D(31, 12, 2025));
}

TEST_F(GlPeriods, AClosedPeriodClosesEveryDateAClosedMonthOnlyItsOwn) {
  Close("2024", [](GeAccountPeriodObject& o) { o.PeriodClosed->SetAsBoolean(true); });
  Close("2025", [](GeAccountPeriodObject& o) { o.MarchClosed->SetAsBoolean(true); });
  // The two answers are independent: January 2024 is closed through its period, yet its month flag
  // is not set. In 2025 only March is closed, so 28 February and 1 April stay open on either side
  // of it. The unknown period 2030 counts as closed both ways.
  struct Case {
    const char* Period;
    uint32_t Date;
    bool Closed, MonthClosed;
  } cases[] = {
      {"2024", D(1, 1, 2024), true, false},  {"2024", D(15, 7, 2024), true, false},
      {"2025", D(31, 3, 2025), true, true},  {"2025", D(1, 4, 2025), false, false},
      {"2025", D(28, 2, 2025), false, false}, {"2030", D(1, 3, 2030), true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AccountPeriodClosed(*db_, c.Date), c.Closed) << c.Date;
    EXPECT_EQ(MonthClosedInAccountPeriod(*db_, c.Period, c.Date), c.MonthClosed) << c.Date;
  }
}

TEST_F(GlPeriods, TheDefaultPeriodIsTheUsersRowForTheCompany) {
  int32_t startYear = 1, endYear = 1;
  EXPECT_EQ(GetDefaultAccountPeriod(*db_), "");
  EXPECT_EQ(FirstDayOfDefaultPeriod(*db_), 0u);
  EXPECT_EQ(LastDayOfDefaultPeriod(*db_), 0u);
  // This overload gives years, not dates. Both start at 1 and must come back as 0 while the user
  // has no default period.
  AccountPeriod(*db_, startYear, endYear);
  EXPECT_EQ(startYear + endYear, 0);
  SetDefaultPeriod("2025");
  EXPECT_EQ(GetDefaultAccountPeriod(*db_), "2025");
  EXPECT_EQ(FirstDayOfDefaultPeriod(*db_), D(1, 1, 2025));
  EXPECT_EQ(LastDayOfDefaultPeriod(*db_), D(31, 12, 2025));
  AccountPeriod(*db_, startYear, endYear);
  EXPECT_EQ(startYear, 2025);
  EXPECT_EQ(endYear, 2025);
}

// One voucher number is the beginning of the other, so a match on part of the number would find 17
// in 2025 or 170 in 2024.
TEST_F(GlPeriods, AVoucherIsFoundInItsOwnPeriodBlanksIgnored) {
  Post(10, D(3, 3, 2024), [](GLTransObject& o) {
    o.PeriodId->SetAsInteger(2024);
    o.Voucher->SetAsString("17");
  });
  Post(10, D(3, 3, 2025), [](GLTransObject& o) {
    o.PeriodId->SetAsInteger(2025);
    o.Voucher->SetAsString("170");
  });
  struct Case {
    const char* Period;
    const char* Voucher;
    bool Exists;
  } cases[] = {{"2024", "17", true}, {"2024", " 17 ", true}, {"2024", "170", false},
               {"2025", "17", false}, {"2025", "170", true}, {"2026", "170", false}};
  for (const Case& c : cases)
    EXPECT_EQ(VoucherExistsInAccountPeriod(*db_, c.Period, c.Voucher), c.Exists) << c.Period << c.Voucher;
}

TEST_F(GlPeriods, TheNextVatPeriodFollowsTheLastSettlement) {
  SetDefaultPeriod("2025");
  uint32_t from = 7, to = 7;
  // Without a settlement account the caller's dates stand.
  GetNextTaxPeriodDatesBasedOnLastPosting(*db_, from, to);
  EXPECT_EQ(from + to, 14u);
  db_->SetGeCtrlString(16657, "2860");
  db_->SetGeCtrlNumber(16659, 0);  // two months
  // With an account but no settlement on it yet, the next period starts with the default period:
  // two months from 1 January end on 28 February.
  GetNextTaxPeriodDatesBasedOnLastPosting(*db_, from, to);
  EXPECT_EQ(from, D(1, 1, 2025));
  EXPECT_EQ(to, D(28, 2, 2025));
  // A row counts as a settlement only with both this account and code 4; the two rows posted after
  // the first settlement each lack one of them.
  auto settle = [](GLTransObject& o) {
    o.Account->SetAsString("2860");
    o.Code->SetAsInteger(4);
  };
  Post(-300, D(15, 2, 2025), settle);
  // Later rows that are no settlement, or on another account, do not count.
  Post(-300, D(20, 6, 2025), [](GLTransObject& o) { o.Account->SetAsString("2860"); });
  Post(-300, D(20, 8, 2025), [](GLTransObject& o) { o.Account->SetAsString("2861"); o.Code->SetAsInteger(4); });
  // The settlement of 15 February moves the start to the first of the following month, so the two
  // months are March and April.
  GetNextTaxPeriodDatesBasedOnLastPosting(*db_, from, to);
  EXPECT_EQ(from, D(1, 3, 2025));
  EXPECT_EQ(to, D(30, 4, 2025));
  db_->SetGeCtrlNumber(16659, 2);  // a year
  // Posted last but dated earlier than the February settlement, so it does not move the start: the
  // order of posting does not decide. A year from 1 March 2025 ends on 28 February 2026.
  Post(-300, D(31, 12, 2024), settle);
  GetNextTaxPeriodDatesBasedOnLastPosting(*db_, from, to);
  EXPECT_EQ(from, D(1, 3, 2025));
  EXPECT_EQ(to, D(28, 2, 2026));
}

TEST_F(GlPeriods, TheNextVatPeriodEndsOnTheLastDayOfItsLastMonth) {
  SetDefaultPeriod("2025");
  db_->SetGeCtrlString(16657, "2860");
  db_->SetGeCtrlNumber(16659, 0);  // two months
  // The two months are counted from the month after the settlement and not from fixed pairs of
  // months: 15 January gives February and March.
  struct Case {
    uint32_t Settled, From, To;
  } cases[] = {{D(15, 1, 2025), D(1, 2, 2025), D(31, 3, 2025)},
               {D(15, 8, 2025), D(1, 9, 2025), D(31, 10, 2025)},
               {D(15, 10, 2025), D(1, 11, 2025), D(31, 12, 2025)}};
  // The settlements pile up in the ledger from one round to the next, so the cases must stand in
  // date order for each new one to be the latest.
  for (const Case& c : cases) {
    Post(-300, c.Settled, [](GLTransObject& o) {
      o.Account->SetAsString("2860");
      o.Code->SetAsInteger(4);
    });
    uint32_t from = 0, to = 0;
    GetNextTaxPeriodDatesBasedOnLastPosting(*db_, from, to);
    EXPECT_EQ(from, c.From) << c.Settled;
    EXPECT_EQ(to, c.To) << c.Settled;
  }
}

}  // namespace
}  // namespace zv::testing
