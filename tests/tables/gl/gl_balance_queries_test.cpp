// Balance and budget queries: a balance equals the direct sum of the posted rows whatever the
// range (whole months from the buckets, broken ones from the rows, ranges across a year end),
// opening rows only when asked, dimensions and currencies, and budgets over wrapped months.
#include "tables/gl/gl_balance_queries.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/zv_field.h"
#include "tables/ge/dimensions.h"
#include "tables/gl/gl_budget.h"
#include "tests/tables/gl/gl_fixture.h"

namespace zv::testing {
namespace {

class BalanceQueries : public GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    // Two rows a month over both years, amounts that tell the rows apart.
    double amount = 1;
    for (int year : {2024, 2025})
      for (int month = 1; month <= 12; ++month)
        for (int day : {1, 15}) {
          Post(amount, D(day, month, year), [&](GLTransObject& o) {
            o.Dim1->SetAsString(day == 15 ? "10" : "");
            o.CurAmount->SetAsFloat(amount);
            o.CurrencyCode->SetAsString("USD");
          });
          amount *= 1.01;
        }
    Post(5000, D(1, 1, 2024), [](GLTransObject& o) { o.Code->SetAsInteger(3); });
    // Rows dated before the first and after the last period.
    for (uint32_t date : {D(15, 11, 2023), D(1, 12, 2023), D(15, 1, 2026), D(1, 2, 2026), D(31, 3, 2026)}) {
      Post(amount, date, [&](GLTransObject& o) {
        o.Dim1->SetAsString("10");
        o.CurAmount->SetAsFloat(amount);
      });
      amount *= 1.01;
    }
  }
  // The sum of Amount of the rows of account 1000 dated from..to, opening rows left out.
  double Direct(uint32_t from, uint32_t to, bool department = false) {
    _TTableGlTGrans t(db_.get());
    t.Open();
    double sum = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      GLTransObject& o = t.Obj();
      const uint32_t date = o.JournalDate->AsDate();
      if (date < from || date > to || o.Code->AsInteger() == 3) continue;
      if (department && o.Dim1->AsString() != "10") continue;
      sum += o.Amount->AsFloat();
    }
    return sum;
  }

  // Every range's balance, of the account and of its department, against the rows' sum.
  void ExpectRangesSumTheirRows() {
    struct Case {
      uint32_t From, To;
    };
    const Case cases[] = {
        {D(1, 1, 2024), D(31, 3, 2024)},   // whole months only
        {D(15, 1, 2024), D(20, 1, 2024)},  // inside one month
        {D(15, 1, 2024), D(20, 3, 2024)},  // head, one whole month, tail
        {D(1, 11, 2024), D(28, 2, 2025)},  // whole months across the year end
        {D(2, 11, 2024), D(27, 2, 2025)},  // broken months across the year end
        {D(1, 1, 2024), D(31, 12, 2025)},  // two whole years
        {D(1, 12, 2024), D(31, 1, 2025)},
        {D(1, 1, 2025), D(31, 3, 2026)},   // ends after the last period
        {D(1, 10, 2023), D(28, 2, 2024)},  // starts before the first period
        {D(1, 1, 2023), D(31, 12, 2026)},  // around both
        {D(1, 2, 2026), D(31, 3, 2026)},   // in no period at all
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.From) + ".." + std::to_string(c.To));
      EXPECT_NEAR(AccountBalance(*db_, c.From, c.To, "1000", "", 0, false, false, false), Direct(c.From, c.To), 1e-6);
      EXPECT_NEAR(AccountBalance(*db_, c.From, c.To, "1000", "10", 1, false, false, false),
                  Direct(c.From, c.To, true), 1e-6);
      EXPECT_NEAR(AccountBalance(*db_, c.From, c.To, "1000", "", 0, false, false, true), Direct(c.From, c.To), 1e-6)
          << "the currency amounts, from the rows alone";
    }
  }
};

// Periods named by numbers that do not sort as their years.
class BalanceQueriesShortIds : public BalanceQueries {
protected:
  std::string PeriodId(int year) const override { return std::to_string(year - 2015); }
};

// Periods named by letters and their year.
class BalanceQueriesLetterIds : public BalanceQueries {
protected:
  std::string PeriodId(int year) const override { return "FY" + std::to_string(year); }
};

TEST_F(BalanceQueries, TheBalanceOfAnyRangeIsTheSumOfItsRows) {
  ExpectRangesSumTheirRows();
  EXPECT_NEAR(AccountBalance(*db_, 0, D(20, 3, 2025), "1000", "", 0, false, false, false),
              Direct(D(1, 1, 2025), D(20, 3, 2025)), 1e-6)
      << "no start: the first day of the end date's period";
  EXPECT_EQ(AccountBalance(*db_, D(1, 1, 2024), D(31, 3, 2024), "2000..2999", "", 0, false, false, false), 0);
}

TEST_F(BalanceQueriesShortIds, PeriodsAreFoundByTheirDatesNotByTheSortOfTheirIds) {
  ExpectRangesSumTheirRows();
  EXPECT_NEAR(AccountBalance(*db_, D(1, 1, 2024), D(31, 3, 2024), "1000", "", 0, true, false, false),
              Direct(D(1, 1, 2024), D(31, 3, 2024)) + 5000, 1e-6)
      << "the opening bucket of period 9";
}

TEST_F(BalanceQueriesLetterIds, PeriodsNamedByLettersGiveTheSumsOfTheirRows) {
  ExpectRangesSumTheirRows();
}

TEST_F(BalanceQueries, ARangeThatEndsBeforeItBeginsHasNoBalance) {
  struct Case {
    uint32_t From, To;
  } cases[] = {{D(1, 3, 2024), D(1, 2, 2024)}, {D(20, 3, 2024), D(10, 3, 2024)}, {D(1, 1, 2025), D(31, 12, 2024)}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.From) + ".." + std::to_string(c.To));
    EXPECT_EQ(AccountBalance(*db_, c.From, c.To, "1000", "", 0, false, false, false), 0);
    EXPECT_EQ(AccountBalance(*db_, c.From, c.To, "1000", "", 0, false, false, true), 0);
  }
}

TEST_F(BalanceQueries, OpeningRowsAndTheOpeningBucketCountOnlyWhenAsked) {
  const double plain = Direct(D(1, 1, 2024), D(31, 3, 2024));
  EXPECT_NEAR(AccountBalance(*db_, D(1, 1, 2024), D(31, 3, 2024), "1000", "", 0, true, false, false), plain + 5000,
              1e-6)
      << "from the opening bucket";
  EXPECT_NEAR(AccountBalance(*db_, D(1, 1, 2024), D(20, 1, 2024), "1000", "", 0, true, false, false),
              Direct(D(1, 1, 2024), D(20, 1, 2024)) + 5000, 1e-6)
      << "from the opening row";
}

TEST_F(BalanceQueries, TheCurrencyBalanceNamesTheRowsCurrency) {
  std::string code = "ISK";
  EXPECT_NEAR(AccountCurrencyBalance(*db_, D(1, 1, 2024), D(31, 1, 2024), "1000", "", 0, false, false, code),
              Direct(D(1, 1, 2024), D(31, 1, 2024)), 1e-6);
  EXPECT_EQ(code, "USD");
  code = "usd";
  AccountCurrencyBalance(*db_, D(1, 1, 2024), D(31, 1, 2024), "1000", "", 0, false, false, code);
  EXPECT_EQ(code, "usd") << "the same code in other letters is no change";
}

TEST_F(BalanceQueries, BudgetsSumTheChosenMonthsModelLevelAndDimension) {
  auto add = [&](int32_t model, int32_t type, const char* dim) {
    _TTableGLBudget t(db_.get());
    t.Open();
    t.Insert();
    GLBudgetObject& o = t.Obj();
    o.AccountNumber->SetAsString("1000");
    o.AccountPeriod->SetAsString("2024");
    o.BudgetModel->SetAsInteger(model);
    o.BudgetLevel->SetAsInteger(_cbAccounts);
    o.RecordType->SetAsInteger(type);
    o.Dim->SetAsString(dim);
    for (int m = 0; m <= 12; ++m) t.getBudget(m)->SetAsFloat(m == 0 ? 1000 : m);
    t.Post();
  };
  ASSERT_EQ(PostRow<_TTableGEDim1>(*db_, [](GEDim1Object& o) { o.Number->SetAsString("10"), o.Name->SetAsString("A"); }),
            "");
  add(_cbBudgetCurrent, 0, "");
  add(_cbBudgetBasic, 0, "");
  add(_cbBudgetCurrent, 1, "10");
  struct Case {
    const char* Periods;
    int32_t From, To, Type;
    const char* Dims;
    int32_t Model;
    bool Opening;
    double Sum;
  };
  const Case cases[] = {
      {"2024", 10, 3, 0, "", _cbBudgetCurrent, false, 10 + 11 + 12 + 1 + 2 + 3},
      {"2024", 4, 6, 0, "", _cbBudgetCurrent, true, 1000 + 4 + 5 + 6},
      {"2024", 4, 6, 0, "", _cbBudgetBasic, false, 4 + 5 + 6},
      {"2024", 1, 12, 1, "10", _cbBudgetCurrent, false, 78},
      {"2024", 1, 12, 1, "20", _cbBudgetCurrent, false, 0},
      {"2025", 1, 12, 0, "", _cbBudgetCurrent, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.From) + ".." + std::to_string(c.To));
    EXPECT_DOUBLE_EQ(GlBudGet(*db_, c.Periods, c.From, c.To, "1000", c.Dims, c.Type, c.Model, _cbAccounts, c.Opening),
                     c.Sum);
  }
}

}  // namespace
}  // namespace zv::testing
