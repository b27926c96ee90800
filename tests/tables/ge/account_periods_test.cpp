// Accounting periods: the next period's proposal, the fit beside the others, the length of a
// year, the input-VAT share and the delete guard.
#include "tables/ge/account_periods.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/gl/gl_trans.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

uint32_t D(int day, int month, int year) { return PackDayMounthYear(day, month, year); }

class AccountPeriods : public GeTableTest {
protected:
  void SetUp() override {
    GeTableTest::SetUp();
    db_->SetGeCtrlNumber(16657, 0);
  }
  std::string Add(const std::string& id, uint32_t from, uint32_t to, double ratio = 0) {
    return PostRow<_TTableGeAccountPeriod>(*db_, [&](GeAccountPeriodObject& o) {
      // The dates name the period: the name given comes last.
      o.FromDate->SetAsDate(from);
      o.ToDate->SetAsDate(to);
      o.PeriodId->SetAsString(id);
      o.MixedBuisnessTaxRatio->SetAsFloat(ratio);
    });
  }
  // The proposal for a new period, posted when post is set (answering the message).
  struct Proposal {
    std::string Id;
    uint32_t From, To;
    double Ratio;
    std::string Message;
  };
  Proposal Next(bool post) {
    _TTableGeAccountPeriod t(db_.get());
    t.Open();
    t.Insert();
    GeAccountPeriodObject& o = t.Obj();
    Proposal p{o.PeriodId->AsString(), o.FromDate->AsDate(), o.ToDate->AsDate(),
               o.MixedBuisnessTaxRatio->AsFloat(), {}};
    if (!post) {
      t.Cancel();
      return p;
    }
    try {
      t.Validate(nullptr);
      t.Post();
    } catch (const EzvDatabaseError& e) {
      t.Cancel();
      p.Message = e.Message;
    }
    return p;
  }
};

TEST_F(AccountPeriods, TheFirstIsThisYearAndEachNextFollowsByAYear) {
  const int year = DateYear(MachineDate());
  Proposal first = Next(true);
  EXPECT_EQ(first.Id, std::to_string(year));
  EXPECT_EQ(first.From, D(1, 1, year));
  EXPECT_EQ(first.To, D(31, 12, year));
  EXPECT_EQ(first.Message, "");
  Proposal second = Next(true);
  EXPECT_EQ(second.Id, std::to_string(year + 1));
  EXPECT_EQ(second.From, D(1, 1, year + 1));
  EXPECT_EQ(second.To, D(31, 12, year + 1));
  EXPECT_EQ(second.Message, "");
}

TEST_F(AccountPeriods, AYearEndingInFebruaryMovesToTheLastDayOfFebruary) {
  db_->SetGeCtrlNumber(16657, 1);
  ASSERT_EQ(Add("2024", D(1, 3, 2023), D(29, 2, 2024), 40), "");
  // 29 February 2025 does not exist: the next period ends on 28 February 2025, and fits.
  Proposal next = Next(true);
  EXPECT_EQ(next.Id, "2025");
  EXPECT_EQ(next.From, D(1, 3, 2024));
  EXPECT_EQ(next.To, D(28, 2, 2025));
  EXPECT_EQ(next.Ratio, 40);
  EXPECT_EQ(next.Message, "");
  Next(true);  // to 28 February 2026
  Next(true);  // to 28 February 2027
  Proposal leap = Next(true);
  EXPECT_EQ(leap.To, D(29, 2, 2028)) << "the last day of February stays the last day";
  EXPECT_EQ(leap.Message, "");

  const struct {
    uint32_t Date;
    int Years;
    bool MonthEnd;
    uint32_t Expected;
  } moves[] = {{D(29, 2, 2024), 1, false, D(28, 2, 2025)}, {D(29, 2, 2024), -1, true, D(28, 2, 2023)},
               {D(28, 2, 2027), 1, true, D(29, 2, 2028)},  {D(28, 2, 2027), 1, false, D(28, 2, 2028)},
               {D(31, 12, 2023), 1, true, D(31, 12, 2024)}, {0, 1, true, 0}};
  for (const auto& m : moves) EXPECT_EQ(MovePeriodDateByYears(m.Date, m.Years, m.MonthEnd), m.Expected);
}

TEST_F(AccountPeriods, APeriodLastsOneYearAndFitsBesideTheOthers) {
  struct Case {
    const char* Id;
    uint32_t From, To;
    const char* Message;  // "" for accepted
  };
  const Case cases[] = {
      {"2024", D(1, 7, 2023), D(30, 6, 2024), ""},
      {"2023", D(1, 7, 2022), D(30, 6, 2023), ""},  // before the first
      {"2026", D(1, 7, 2025), D(30, 6, 2026), "Gæta þarf samræmis við fyrri bókhaldstímabil."},
      {"2024", D(1, 7, 2024), D(30, 6, 2025), "Til er færsla fyrir sama tímabil"},
  };
  for (const Case& c : cases) {
    const std::string m = Add(c.Id, c.From, c.To);
    if (*c.Message == 0)
      EXPECT_EQ(m, "") << c.Id;
    else
      EXPECT_TRUE(Contains(m, c.Message)) << c.Id << ": " << m;
  }
}

// A year a year away from the first or the last can still be a year already held by another
// period: two periods over one date would leave the date's period to whichever a lookup meets.
TEST_F(AccountPeriods, ANewPeriodNeverCoversTheDatesOfAnother) {
  ASSERT_EQ(Add("2023", D(1, 1, 2023), D(31, 12, 2023)), "");
  ASSERT_EQ(Add("2024", D(1, 1, 2024), D(31, 12, 2024)), "");
  const struct {
    const char* Id;
    uint32_t From, To;
  } overlaps[] = {
      {"2024B", D(1, 1, 2024), D(31, 12, 2024)},  // the first moved forward: the second's year
      {"2023B", D(1, 1, 2023), D(31, 12, 2023)},  // the last moved back: the first's year
  };
  for (const auto& c : overlaps)
    EXPECT_TRUE(Contains(Add(c.Id, c.From, c.To), "Gæta þarf samræmis við fyrri bókhaldstímabil.")) << c.Id;
  EXPECT_EQ(Add("2025", D(1, 1, 2025), D(31, 12, 2025)), "");
  EXPECT_EQ(Add("2022", D(1, 1, 2022), D(31, 12, 2022)), "");
}

TEST_F(AccountPeriods, LengthsOfLeapAndCommonYears) {
  const struct {
    uint32_t From, To;
    bool Valid;
  } cases[] = {
      {D(1, 1, 2024), D(31, 12, 2024), true},   // 365 days apart in a leap year
      {D(1, 1, 2024), D(30, 12, 2024), false},  // 364 in a leap year
      {D(1, 1, 2023), D(31, 12, 2023), true},
      {D(1, 7, 2023), D(30, 6, 2024), true},
      {D(1, 7, 2023), D(31, 5, 2024), false},
  };
  for (const auto& c : cases) {
    _TTableGeAccountPeriod t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().FromDate->SetAsDate(c.From);
    t.Obj().ToDate->SetAsDate(c.To);
    t.Obj().PeriodId->SetAsString("X");
    std::string m;
    try {
      t.Validate(nullptr);
    } catch (const EzvDatabaseError& e) {
      m = e.Message;
    }
    t.Cancel();
    EXPECT_EQ(!Contains(m, "Bókhaldstímabil verður að ná yfir eitt ár."), c.Valid) << m;
  }
}

TEST_F(AccountPeriods, AMisfitSkipsTheDateRulesButNotTheInputVatShare) {
  ASSERT_EQ(Add("2023", D(1, 1, 2023), D(31, 12, 2023)), "");
  db_->SetGeCtrlNumber(16657, 1);
  const std::string m = Add("2025", D(1, 1, 2025), D(30, 12, 2025), 0);
  EXPECT_TRUE(Contains(m, "Gæta þarf samræmis")) << m;
  EXPECT_FALSE(Contains(m, "eitt ár")) << m;
  EXPECT_TRUE(Contains(Add("2024", D(1, 1, 2024), D(31, 12, 2024), 101), "Nýtanlegur innskattur"));
  EXPECT_EQ(Add("2024", D(1, 1, 2024), D(31, 12, 2024), 100), "");
}

TEST_F(AccountPeriods, FromDateSetsTheEndAndTheName) {
  _TTableGeAccountPeriod t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().FromDate->SetAsDate(D(1, 3, 2024));
  EXPECT_EQ(t.Obj().ToDate->AsDate(), D(28, 2, 2025));
  EXPECT_EQ(t.Obj().PeriodId->AsString(), "2025");
  t.Obj().ToDate->SetAsDate(D(31, 12, 2026));
  EXPECT_EQ(t.Obj().PeriodId->AsString(), "2026");
  t.Cancel();
}

TEST_F(AccountPeriods, APeriodWithLedgerTransactionsStays) {
  ASSERT_EQ(Add("2024", D(1, 1, 2024), D(31, 12, 2024)), "");
  ASSERT_EQ(Add("2025", D(1, 1, 2025), D(31, 12, 2025)), "");
  {
    _TTableGlTGrans gl(db_.get());
    gl.Open();
    gl.Insert();
    gl.Obj().PeriodId->SetAsInteger(2024);
    gl.Obj().Account->SetAsString("1000");
    gl.Post();
  }
  _TTableGeAccountPeriod t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  std::string error;
  ASSERT_TRUE(t.Findkey({Variant("2024")}));
  EXPECT_FALSE(t.CanDelete(error));
  EXPECT_EQ(error, "Ekki má fella bókhaldstímabilið 2024 því það hefur hreyfingar");
  ASSERT_TRUE(t.Findkey({Variant("2025")}));
  EXPECT_TRUE(t.CanDelete(error));
  // A screen that asked before the ledger row came (or never asked) deletes: the period stays.
  ASSERT_TRUE(t.Findkey({Variant("2024")}));
  EXPECT_THROW(t.Delete(), Exception);
  EXPECT_TRUE(t.Findkey({Variant("2024")}));
}

}  // namespace
}  // namespace zv::testing
