// Payroll journals (a new journal's defaults, what choosing an employee or a code fills in, the
// lines' rules, the employee kept while a line names him), wage statements, project pay rates and
// extra jobs.
#include "tables/pr/pr_journals.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/pr/pr_extra_jobs.h"
#include "tables/pr/pr_statements.h"
#include "tests/tables/pr/pr_fixture.h"

namespace zv::testing {
namespace {

// Leaves an open journal with its line table attached, so the tests insert lines straight into
// line_. Beneath it lie two employees, two payment codes and one pay table in two versions, made
// so that the two employees behave differently.
class PayrollJournals : public PayrollTest {
protected:
  void SetUp() override {
    PayrollTest::SetUp();
    AddGeneralCode("100", "Dagvinna");
    AddGeneralCode("300", "Bónus");
    // The same code has a different rate in each version, 500000 from January and 520000 from
    // July, so the rate a line receives tells which version was read.
    AddPayTable("1", PackDate(2026, 1, 1), {{"100", 500000}});
    AddPayTable("1", PackDate(2026, 7, 1), {{"100", 520000}});
    // Employee 21 is given pay table 1 and 22 is given none. Choosing one after the other shows
    // both the filling and the emptying of a line's pay table.
    AddEmployee("21", "1");
    AddEmployee("22");
    // Pay run data exists for employee 21 alone. Its period, 1 to 31 March, is where a line's
    // dates come from once he is chosen, and the lack of such a row is what gets 22 refused under
    // the maximum validation.
    TzvTable& heads = db_->SharedTable(IDTABLEPRPAYMENTINFOHEAD);
    heads.Insert();
    heads.FieldByNameZv("Employee")->SetAsString("21");
    heads.FieldByNameZv("Year")->SetAsString("2026");
    heads.FieldByNameZv("PayRunNumber")->SetAsInteger(3);
    heads.FieldByNameZv("PeriodFrom")->SetAsDate(PackDate(2026, 3, 1));
    heads.FieldByNameZv("PeriodTo")->SetAsDate(PackDate(2026, 3, 31));
    heads.Post();
    head_ = std::make_unique<_TTablePrJournalHead>(db_.get());
    line_ = std::make_unique<_TTablePrJournalLine>(db_.get());
    head_->Open();
    line_->Open();
    // Lines are tied to the head table before the journal is inserted, and the tests never give a
    // line its journal themselves.
    line_->ActiveMaster(head_.get());
    head_->Insert();
    head_->Obj().Description->SetAsString("Mars");
    head_->Post();
  }
  void TearDown() override {
    // Both tables were built on the fixture's database, so they go before the base class tears
    // down. The line table goes first because it was handed a raw pointer to the head table.
    line_.reset();
    head_.reset();
    PayrollTest::TearDown();
  }
  // Stores one row through the database's shared table. Fields that are not listed keep whatever
  // Insert gave them.
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [field, value] : values) t.FieldByNameZv(field)->SetAsVariant(value);
    t.Post();
  }
  std::unique_ptr<_TTablePrJournalHead> head_;
  std::unique_ptr<_TTablePrJournalLine> line_;
};

// Values are planted before an employee or a code is chosen, so that each check can tell a field
// that was overwritten from one that was left alone.
TEST_F(PayrollJournals, ANewJournalAndWhatTheEmployeeAndCodeBring) {
  EXPECT_EQ(head_->Obj().PrJournalType->AsInteger(), 0);
  EXPECT_EQ(head_->Obj().UserName->AsString(), db_->UserId());
  EXPECT_GT(head_->Obj().CreatedDate->AsDateTime(), 0);

  // The reference is taken once and used through both inserts below; it follows the row the table
  // is on.
  PrJournalLineObject& o = line_->Obj();
  line_->Insert();
  // A wrong pay table is set first: choosing employee 21 has to replace the 9 with his own 1, not
  // merely fill an empty field.
  o.PayTableNumber->SetAsString("9");
  o.Employee->SetAsString("21");
  EXPECT_EQ(o.PayTableNumber->AsString(), "1");
  EXPECT_EQ(o.FromDate->AsDate(), PackDate(2026, 3, 1));
  EXPECT_EQ(o.ToDate->AsDate(), PackDate(2026, 3, 31));
  // The 7 is there to be lost, since choosing a code with a pay table line sets the rate and puts
  // the amount back to 0.
  o.Amount->SetAsFloat(7);
  o.GeneralPaymentCode->SetAsString("100");
  EXPECT_EQ(o.Description->AsString(), "Dagvinna");
  EXPECT_DOUBLE_EQ(o.UnitRate->AsFloat(), 520000);  // the newest version's rate
  EXPECT_DOUBLE_EQ(o.Amount->AsFloat(), 0);
  // A code the pay table has no line for keeps rate and amount; a typed text stays.
  o.Description->SetAsString("Yfirvinna í mars");
  // Code 100 left the amount at 0, so a 9 that survives the change to code 300 proves the amount
  // was not reset.
  o.Amount->SetAsFloat(9);
  o.GeneralPaymentCode->SetAsString("300");
  EXPECT_EQ(o.Description->AsString(), "Yfirvinna í mars");
  EXPECT_DOUBLE_EQ(o.UnitRate->AsFloat(), 520000);
  EXPECT_DOUBLE_EQ(o.Amount->AsFloat(), 9);
  line_->Post();
  // The journal holds one line so far, so First lands on the one just posted. The test never set
  // its name and description; they are found through employee 21 and pay table 1.
  line_->First();
  EXPECT_EQ(line_->FieldByNameZv("EmployeeName")->AsString(), "Starfsmaður 21");
  EXPECT_EQ(line_->FieldByNameZv("PayTableDescription")->AsString(), "Launatafla 1");
  // An employee without a pay table empties the one the line had.
  line_->Insert();
  // Employee 21 comes first so that the line holds pay table 1. Without that step the field would
  // be empty anyway and the check on 22 would prove nothing.
  o.Employee->SetAsString("21");
  o.Employee->SetAsString("22");
  EXPECT_EQ(o.PayTableNumber->AsString(), "");
  // The line has to be stored, because the refusal to delete employee 22 below rests on it.
  line_->Post();

  // While a line names him, the employee stays.
  _TTableGeEmpl employees(db_.get());
  employees.Open();
  // Index 1 finds an employee by number, which is why the key below is the text 22 and not a
  // record id.
  employees.SetIndexNumber(1);
  ASSERT_TRUE(employees.Findkey({Variant("22")}));
  std::string why;
  // CanDelete just asks: it returns false and puts the reason in why, here the journal lines, and
  // the employee is still there afterwards.
  EXPECT_FALSE(employees.CanDelete(why));
  EXPECT_TRUE(Contains(why, "Launadagbókarlínur")) << why;
}

TEST_F(PayrollJournals, TheLinesRules) {
  struct Case {
    const char* Employee;
    const char* Code;
    bool MaxValidation;
    const char* Message;  // "" passes
  };
  // Employee 22 with code 100 appears twice, and the flag alone decides: stored without the
  // maximum validation, refused with it because he is in no pay run. Employee 21 passes even with
  // the flag on.
  const Case cases[] = {
      {"21", "100", true, ""},
      {"", "100", false, "Nauðsynlegt að fylla út launþega"},
      {"99", "100", false, "Launþeginn 99 er ekki til"},
      {"21", "", false, "Nauðsynlegt að fylla út launalið"},
      {"21", "555", false, "Launaliðurinn 555 er ekki til"},
      {"22", "100", false, ""},
      {"22", "100", true, "Launþeginn 22 er ekki í launakeyrslu"},
  };
  for (const Case& c : cases) {
    // The flag lives on the table and would carry over from the case before, so it is set anew for
    // each one.
    line_->UseMaxValidation = c.MaxValidation;
    const std::string message = PostNew(*line_, [&](PrJournalLineObject& o) {
      o.Employee->SetAsString(c.Employee);
      o.GeneralPaymentCode->SetAsString(c.Code);
    });
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Employee << "/" << c.Code;
    else
      EXPECT_TRUE(Contains(message, c.Message)) << c.Employee << "/" << c.Code << ": " << message;
  }
}

// The upper limit of boxes 83 and 87 is the number of days in the statement's year, so the year
// must be readable as a number before they can be checked.
TEST_F(PayrollJournals, WageStatementBoxes) {
  struct Case {
    const char* Year;
    const char* SsNumber;
    int32_t Weeks, Box83, Box87;
    const char* Message;  // "" passes
  };
  // Box 83 at 366 passes for the leap year 2024 and fails for 2023, where the limit is 365. The
  // first row has 366 in both boxes and passes, so each box is held to the limit by itself and not
  // their sum. Weeks are tried at both ends: 0 and 52 pass, -1 and 53 fail.
  const Case cases[] = {
      {"2024", "0101302989", 52, 366, 366, ""},
      {"2024", "0101302989", 0, 0, 0, ""},
      {"2024", "0101302989", 52, 367, 0, "Reitur 83 verður að vera á bilinu 0 - 366."},
      {"2024", "0101302989", 52, 0, 367, "Reitur 87 verður að vera á bilinu 0 - 366."},
      {"2023", "0101302989", 52, 366, 0, "Reitur 83 verður að vera á bilinu 0 - 365."},
      {"2023", "0101302989", 53, 0, 0, "Vikur alls verða að vera á bilinu 0 - 52."},
      {"2023", "0101302989", -1, 0, 0, "Vikur alls verða að vera á bilinu 0 - 52."},
      {"2023", "1234567890", 1, 0, 0, "Kennitalan: 1234567890 er ekki lögleg."},
  };
  for (const Case& c : cases) {
    const std::string message = PostRow<_TTablePrRsk201>(*db_, [&](PrRSK201Object& o) {
      o.Year->SetAsString(c.Year);
      o.Employee->SetAsString("21");
      o.ESSNumber->SetAsString(c.SsNumber);
      o.RSKField12->SetAsInteger(c.Weeks);
      o.RSKField83->SetAsInteger(c.Box83);
      o.RSKField87->SetAsInteger(c.Box87);
    });
    const std::string what = std::string(c.Year) + " " + std::to_string(c.Weeks) + " " + std::to_string(c.Box83);
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << what;
    else
      EXPECT_TRUE(Contains(message, c.Message)) << what << ": " << message;
  }
  // A year that is no number fails with the number conversion's error.
  _TTablePrRsk201 statements(db_.get());
  statements.Open();
  statements.Insert();
  // The identity number is one the cases above accept, so the error can only come from the year.
  statements.Obj().ESSNumber->SetAsString("0101302989");
  statements.Obj().Year->SetAsString("ár");
  EXPECT_ANY_THROW(statements.Validate(nullptr));
  statements.Cancel();
}

TEST_F(PayrollJournals, ProjectRatesAndExtraJobs) {
  // VT1 is the one item added here, which makes VT2 an unknown rate.
  AddRow(IDTABLEINITEMS, {{"ItemCode", Variant("VT1")}});
  struct ProjectCase {
    const char* Item;
    const char* Code;
    const char* Message;
  };
  // A single blank as the item counts as nothing entered: it gets the text asking for a rate, not
  // the one saying that the rate does not exist.
  const ProjectCase projects[] = {
      {"VT1", "100", ""},
      {" ", "100", "Slá verður inn verktaxta"},
      {"VT2", "100", "Þessi Verktaxti er ekki til."},
      {"VT1", "", "Slá verður inn launalið"},
      {"VT1", "555", "Þessi launaliður er ekki til."},
  };
  for (const ProjectCase& c : projects) {
    const std::string message = PostRow<_TTablePrProject>(*db_, [&](PrProjectObject& o) {
      o.ItemCode->SetAsString(c.Item);
      o.PaymentCode->SetAsString(c.Code);
    });
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Item;
    else
      EXPECT_TRUE(Contains(message, c.Message)) << c.Item << "/" << c.Code << ": " << message;
  }

  // Pay table 8 has no lines. The returned id is the head's record id, needed to find the head
  // again and turn it into a title.
  const int32_t titleId = AddPayTable("8", PackDate(2026, 1, 1), {});
  {
    TzvTable& heads = db_->SharedTable(IDTABLEPRPAYTABLEHEAD);
    // The shared table may have been left on another index, so index 0, the one by record id, is
    // chosen before the search.
    heads.SetIndexNumber(0);
    ASSERT_TRUE(heads.Findkey({Variant(titleId)}));
    heads.Edit();
    heads.FieldByNameZv("IsTitle")->SetAsBoolean(true);
    heads.Post();
  }
  struct JobCase {
    const char* Job;
    bool Active;
    const char* PayTable;
    const char* Message;
  };
  // The pay table is demanded of active jobs: job 1 is inactive and passes without one, job 3 is
  // active and fails. Job 4 names a table that does not exist, and job 5 one that exists but is a
  // title, which has a text of its own.
  const JobCase jobs[] = {
      {"1", false, "", ""},
      {"2", true, "1", ""},
      {"3", true, "", "Slá verður inn launatöflu"},
      {"4", true, "7", "Innslegin launatafla er ekki til."},
      {"5", true, "8", "Innslegin launatafla er af gerðinni fyrirsögn."},
  };
  for (const JobCase& c : jobs) {
    const std::string message = PostRow<_TTablePrEmployeeExtraJob>(*db_, [&](PrEmployeeExtraJobObject& o) {
      o.Employee->SetAsString("21");
      o.ExtraJobID->SetAsString(c.Job);
      o.Active->SetAsBoolean(c.Active);
      o.SalaryCode->SetAsString(c.PayTable);
    });
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Job;
    else
      EXPECT_TRUE(Contains(message, c.Message)) << c.Job << ": " << message;
  }
}

}  // namespace
}  // namespace zv::testing
