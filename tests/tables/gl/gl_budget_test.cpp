// Ledger budgets: quarters in the order of the fiscal year's months, the row's rules, and the
// spreading of a figure over the sibling lines of a general budget, all or nothing.
#include "tables/gl/gl_budget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/ge/budgets.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/dimensions.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_periods.h"
#include "tables/system/user_links.h"
#include "tests/tables/ar/rule_check.h"
#include "tests/tables/gl/gl_fixture.h"

namespace zv::testing {
namespace {

// Checks the ledger budget table and the functions that spread one figure over budget lines,
// against rows posted to a test database. GlBudgets supplies a posting account, a sum account and
// a department, with helpers for periods, the user's default period and budget rows. Its tests
// read calculated fields or collect rule messages. GlBudgetSpread builds on that set-up with a
// budget head and four lines, calls the spreading functions and reads the lines back through
// Column. The base SetUp has to run first in both classes, since the rows are posted through db_.
class GlBudgets : public GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    // Type 0 is a posting account and 1 a sum account; the row rules below accept 3000 on the
    // accounts level and refuse 3999 there.
    for (auto [number, kind] : {std::pair{"3000", 0}, std::pair{"3999", 1}})
      ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [&](GLAccountObject& o) {
                  o.Number->SetAsString(number);
                  o.Name->SetAsString("Sala");
                  o.AccountType->SetAsInteger(kind);
                }),
                "");
    ASSERT_EQ(PostRow<_TTableGEDim1>(*db_, [](GEDim1Object& o) { o.Number->SetAsString("10"), o.Name->SetAsString("Sala"); }), "");
  }
  // A failed ASSERT leaves this helper but not the test that called it; the test runs on with the
  // failure recorded.
  void AddPeriod(const char* id, uint32_t from, uint32_t to) {
    ASSERT_EQ(PostRow<_TTableGeAccountPeriod>(*db_, [&](GeAccountPeriodObject& o) {
                o.FromDate->SetAsDate(from);
                o.ToDate->SetAsDate(to);
                o.PeriodId->SetAsString(id);  // after the dates, which name the period by year
              }),
              "");
  }
  // Inserts a row for the connected user and does not look for an earlier one, so a test calls it
  // once and then changes the period behind the name.
  void SetDefaultPeriod(const std::string& period) {
    _TTableUserCompany t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().UserId->SetAsString(db_->UserId());
    t.Obj().Company->SetAsString("VH");
    t.Obj().DefaultAccountPeriod->SetAsString(period);
    t.Post();
  }
  // A budget row on the account with Budget<m> = m for every month; answers its record id.
  int32_t AddRow(const char* account = "3000", const std::function<void(GLBudgetObject&)>& more = {}) {
    _TTableGLBudget t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().AccountNumber->SetAsString(account);
    t.Obj().AccountPeriod->SetAsString("2024");
    t.Obj().BudgetLevel->SetAsInteger(_cbAccounts);
    // Each month holds its own number, so a sum tells which months went into it: 24 can only be
    // the quarter 7 + 8 + 9, and the whole year is 78.
    for (int m = 1; m <= 12; ++m) t.getBudget(m)->SetAsFloat(m);
    // Runs after the defaults and before Post, so a caller can override what was set above. An
    // empty function is skipped.
    if (more) more(t.Obj());
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
};

TEST_F(GlBudgets, QuartersFollowTheMonthsOfTheFiscalYear) {
  AddRow();
  // The budget row belongs to period 2024, yet its quarters follow the user's default period. That
  // is why the cases change the dates of P and leave the row alone.
  SetDefaultPeriod("P");
  struct Case {
    uint32_t From, To;
    double Q1, Q2, Q3, Q4;
  };
  // A year starting in July puts months 7 to 9 in the first quarter, which gives 24, and January
  // to March in the third, which gives 6.
  const Case cases[] = {
      {D(1, 1, 2024), D(31, 12, 2024), 1 + 2 + 3, 4 + 5 + 6, 7 + 8 + 9, 10 + 11 + 12},
      {D(1, 7, 2026), D(30, 6, 2027), 7 + 8 + 9, 10 + 11 + 12, 1 + 2 + 3, 4 + 5 + 6},
  };
  for (const Case& c : cases) {
    // The default period "P" alone, with the case's dates.
    {
      _TTableGeAccountPeriod p(db_.get());
      p.Open();
      // Goes back to the first row after each Delete instead of stepping on, so the loop ends when
      // the table is empty.
      for (p.First(); !p.Eof(); p.First()) p.Delete();
    }
    AddPeriod("P", c.From, c.To);
    // A new table object for each case, made after the period is in place, so it holds nothing
    // from the former case's dates.
    _TTableGLBudget t(db_.get());
    t.Open();
    t.First();
    SCOPED_TRACE(c.From);
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("Quarter1")->AsFloat(), c.Q1);
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("Quarter2")->AsFloat(), c.Q2);
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("Quarter3")->AsFloat(), c.Q3);
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("Quarter4")->AsFloat(), c.Q4);
    // The half-years count from the start of the fiscal year too: with a July start Month1_6 is 24
    // + 33 = 57, not the 21 of January to June.
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("Month1_6")->AsFloat(), c.Q1 + c.Q2);
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("Month7_12")->AsFloat(), c.Q3 + c.Q4);
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("Year")->AsFloat(), 78);
    EXPECT_EQ(t.FieldByNameZv("GlAccountName")->AsString(), "Sala");
  }
}

TEST_F(GlBudgets, RowRulesReportTheirMessages) {
  struct Case {
    const char* What;
    // Changes a row that would be accepted as it stands, so the messages come from what the case
    // altered.
    std::function<void(GLBudgetObject&)> Fill;
    std::vector<const char*> Messages;  // empty: accepted
  };
  // An account of one space counts as empty. Record type 1 asks for a department and 3 for a fund.
  // A blank department breaks two rules, and the second message has two spaces in a row where the
  // missing code would stand.
  const Case cases[] = {
      {"a posting account on the accounts level", [](GLBudgetObject&) {}, {}},
      {"no account", [](GLBudgetObject& o) { o.AccountNumber->SetAsString(" "); },
       {"Bókhaldslykill má ekki vera tómur"}},
      {"no period", [](GLBudgetObject& o) { o.AccountPeriod->SetAsString(""); }, {"Bókhaldstímabil verður að vera valið"}},
      {"unknown period", [](GLBudgetObject& o) { o.AccountPeriod->SetAsString("1999"); }, {"Bókhaldstímabil er ekki til"}},
      {"a posting account on the summary level", [](GLBudgetObject& o) { o.BudgetLevel->SetAsInteger(0); },
       {"Áætlunin er á samtölulykla en bókhalslykill 3000 er bókunarlykill"}},
      {"a sum account on the accounts level", [](GLBudgetObject& o) { o.AccountNumber->SetAsString("3999"); },
       {"Áætlunin er á bókunarlykla en bókhalslykill 3999 er samtölulykill"}},
      {"unknown account", [](GLBudgetObject& o) { o.AccountNumber->SetAsString("9"); },
       {"Valinn bókhaldslykill 9 finnst ekki í bókhaldslyklaskrá"}},
      {"a dimension without a type", [](GLBudgetObject& o) { o.Dim->SetAsString("10"); }, {"Vantar að velja vídd fyrir 10."}},
      {"a department", [](GLBudgetObject& o) { o.RecordType->SetAsInteger(1), o.Dim->SetAsString("10"); }, {}},
      {"a blank department", [](GLBudgetObject& o) { o.RecordType->SetAsInteger(1); },
       {"Vantar að velja deild fyrir áætlun", "Valin deild  finnst ekki í deildaskrá"}},
      {"an unknown fund", [](GLBudgetObject& o) { o.RecordType->SetAsInteger(3), o.Dim->SetAsString("F"); },
       {"Valið viðfangsefni F finnst ekki í viðfangsefnaskrá"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    _TTableGLBudget t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().AccountNumber->SetAsString("3000");
    t.Obj().AccountPeriod->SetAsString("2024");
    t.Obj().BudgetLevel->SetAsInteger(_cbAccounts);
    c.Fill(t.Obj());
    const BrokenRules b = CheckRules(t);
    if (c.Messages.empty()) {
      EXPECT_EQ(b.Messages, "");
    }
    // A refused row may carry further messages; the listed ones have to be among them. An accepted
    // row must have none.
    for (const char* m : c.Messages) EXPECT_TRUE(b.Has(m)) << b.Messages;
    // The rules were run without posting, so cancelling drops the row and the next case starts
    // from the same data.
    t.Cancel();
  }
}

TEST_F(GlBudgets, AStoredRowKeepsItsAccount) {
  const int32_t id = AddRow();
  _TTableGLBudget t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  t.Edit();
  t.Obj().AccountNumber->SetAsString("3999");
  // The level changes along with the account, since 3999 is a sum account. Otherwise the rule on
  // account and level would object as well, and the row would break more than the rule under test.
  t.Obj().BudgetLevel->SetAsInteger(_cbSummaryAccounts);
  EXPECT_TRUE(CheckRules(t).Has("Hér má ekki breyta bókhaldslykli.")) << CheckRules(t).Messages;
  t.Cancel();
}

class GlBudgetSpread : public GlBudgets {
protected:
  void SetUp() override {
    GlBudgets::SetUp();
    _TTableCurrencyHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString(LocalCurrency(*db_));
    // The shares are rounded to the local currency's decimals; two of them make 100 split into
    // 33.33 and not whole units.
    h.Obj().NumberOfDecimals->SetAsInteger(2);
    h.Post();
    // Decimals are remembered once read, so what was remembered before this currency row existed
    // has to be forgotten.
    db_->ClearStoreValue();
    _TTableGEBudgetHead head(db_.get());
    head.Open();
    head.Insert();
    head.Obj().BudgetCode->SetAsString("S");
    head.Obj().BudgetYear->SetAsInteger(2025);
    head.Obj().BreakOn1->SetAsInteger(_cbSOBudgetBOJobNumber);
    head.Obj().BreakOn2->SetAsInteger(_cbSOBudgetBOEmployee);
    head.Post();
    head_ = head.Obj().RecordId->AsInteger();
    // Jobs A, A, B, A: the first job's three lines are the siblings of its first line.
    for (const char* job : {"A", "A", "B", "A"}) {
      _TTableGEBudgetLine l(db_.get());
      // The line table is told the same break types as the head holds, before it is opened.
      l.SetBreakOnType(1, _cbSOBudgetBOJobNumber);
      l.SetBreakOnType(2, _cbSOBudgetBOEmployee);
      l.Open();
      l.Insert();
      l.Obj().HeadId->SetAsInteger(head_);
      l.Obj().JobNumber->SetAsString(job);
      l.Post();
      seq_.push_back(l.Obj().SequenceNumber->AsInteger());
    }
  }
  // Opens a table of its own, so it reads what was stored and not what a spreading call still
  // holds in memory. The values come in table order, one for each of the four lines.
  std::vector<double> Column(const char* field) {
    _TTableGEBudgetLine l(db_.get());
    l.Open();
    std::vector<double> v;
    for (l.First(); !l.Eof(); l.Next()) v.push_back(l.FieldByNameZv(field)->AsFloat());
    return v;
  }
  int32_t head_ = 0;
  std::vector<int32_t> seq_;
};

TEST_F(GlBudgetSpread, EvenSharesGoToTheSiblingsWithTheRemainderOnTheLast) {
  GEBudgetEvenOn(*db_, head_, seq_[0], "AmountYear", 100);
  // Three shares of 33.33 make 99.99, so the last sibling takes 33.34 and the sum is 100 again;
  // job B is no sibling and stays at 0. The doubles are compared exactly, so an unrounded share
  // would fail.
  EXPECT_EQ(Column("AmountYear"), (std::vector<double>{33.33, 33.33, 0, 33.34}));
  GEBudgetSameOn(*db_, head_, seq_[2], "AmountYear", 7);
  EXPECT_EQ(Column("AmountYear"), (std::vector<double>{33.33, 33.33, 7, 33.34})) << "job B has one line";
}

TEST_F(GlBudgetSpread, AMissingHeadOrLineChangesNothing) {
  GEBudgetSameOn(*db_, head_ + 1, seq_[0], "AmountYear", 5);
  // No line has sequence number 99. Both calls return without an exception, so a caller is not
  // told that nothing was written.
  GEBudgetSameOn(*db_, head_, 99, "AmountYear", 5);
  EXPECT_EQ(Column("AmountYear"), (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(GlBudgetSpread, AFieldTheLinesDoNotHaveIsRefusedAndNoLineChanges) {
  // Gives the three siblings 3 each beforehand, so a line that was cleared or changed by the
  // refused calls would show.
  GEBudgetEvenOn(*db_, head_, seq_[0], "AmountYear", 9);
  for (bool even : {true, false}) {
    SCOPED_TRACE(even ? "even" : "same");
    try {
      even ? GEBudgetEvenOn(*db_, head_, seq_[0], "AmountYeer", 60)
           : GEBudgetSameOn(*db_, head_, seq_[0], "AmountYeer", 60);
      // Reached when the call did not throw. EXPECT_THROW would not do here, as the exception's
      // number and texts are examined below.
      ADD_FAILURE() << "no refusal";
    } catch (const EzvDatabaseError& e) {
      // In words naming the field and the register; the engine's English goes to the raw text.
      EXPECT_EQ(e.ErrorNumber, dberr::FieldError);
      // Searching backwards from position 0 can match only at the start, so this tests the
      // beginning of the message and leaves the register's name after it open.
      EXPECT_EQ(std::string(e.what()).rfind("Reiturinn AmountYeer er ekki til. Skrá: ", 0), 0u) << e.what();
      EXPECT_NE(e.RawText().find("Field not found AmountYeer"), std::string::npos) << e.RawText();
    }
    EXPECT_EQ(Column("AmountYear"), (std::vector<double>{3, 3, 0, 3}));
  }
}

TEST_F(GlBudgetSpread, ALineThatFailsToPostLeavesEveryLineAsItWas) {
  _TTableGEBudgetLine l(db_.get());
  l.Open();
  int posts = 0;
  l.BeforePost = [&](TDataSet&) {
    // Two lines have been let through when the third is refused, so the zeros below show that
    // those two were taken back as well.
    if (++posts == 3) throw Exception("refused");
  };
  // The spreading is handed this very table, as the handler above is attached to it and not to
  // other tables on the same register.
  EXPECT_THROW(GEBudgetEvenOn(*db_, head_, seq_[0], "AmountYear", 90, &l), Exception);
  EXPECT_EQ(Column("AmountYear"), (std::vector<double>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace zv::testing
