// The demo's payroll entries in company FT, tried as a new user would: a journal line filled from
// the employee and the code, a leap year's wage statement, an employee kept while journal lines
// name him, and the demo's absences, estimates, subtractions, deductions and small tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/ge/employee.h"
#include "tables/pr/pr_absences.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_journals.h"
#include "tables/pr/pr_statements.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoPayrollJournals : public test::InstallationTest {
protected:
  DemoPayrollJournals() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    ft_ = Connect("jon", "FT");
  }
  void TearDown() override {
    ft_.reset();
    InstallationTest::TearDown();
  }
  int Count(int32_t tableId) {
    TzvTable& t = ft_->SharedTable(tableId);
    t.CancelRange();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
  std::unique_ptr<TzvDefaultDatabase> ft_;
};

TEST_F(DemoPayrollJournals, ANewUsersJournalStatementAndEmployee) {
  TzvDefaultDatabase& db = *ft_;
  // The demo's rows, one table after another.
  const struct {
    int32_t TableId;
    int Rows;
  } counts[] = {
      {IDTABLEPRJOURNALHEAD, 1},        {IDTABLEPRJOURNALLINE, 3},           {IDTABLEPRPOSTEDJOURNALHEAD, 1},
      {IDTABLEPRPOSTEDJOURNALLINE, 1},  {IDTABLEPRRSK201, 2},                {IDTABLEPRVOIDPAYSLIPS, 1},
      {IDTABLEPRPROJECTS, 1},           {IDTABLEPREMPLOYEEEXTRAJOB, 1},      {IDITABLECLSDIMENSION3, 1},
      {IDTABLEPREMPLOYEEDEDUCTIONCODES, 1}, {IDTABLEPREMPLOYEEABSENCE, 2},  {IDTABLEPRESTIMATEDSALARIES, 1},
      {IDTABLEPREMPLOYEESUBTRACTION, 1}, {IDTABLEPRDEDUCTION, 2},            {IDTABLEPRLEAVEHOURSADJUSTMENT, 1},
  };
  for (const auto& c : counts) EXPECT_EQ(Count(c.TableId), c.Rows) << c.TableId;

  // A new line of the open journal: the employee brings pay table 1 and his registration's
  // period, the day-work code its text and the newest version's rate.
  _TTablePrJournalHead heads(&db);
  _TTablePrJournalLine lines(&db);
  heads.Open();
  lines.Open();
  lines.ActiveMaster(&heads);
  heads.First();
  ASSERT_FALSE(heads.Eof());
  EXPECT_EQ(heads.Obj().PrJournalType->AsInteger(), 0);
  lines.Insert();
  lines.Obj().Employee->SetAsString("2");
  EXPECT_EQ(lines.Obj().PayTableNumber->AsString(), "1");
  EXPECT_NE(lines.Obj().FromDate->AsDate(), 0u);
  EXPECT_GE(lines.Obj().ToDate->AsDate(), lines.Obj().FromDate->AsDate());
  lines.Obj().GeneralPaymentCode->SetAsString("100");
  EXPECT_EQ(lines.Obj().Description->AsString(), "Dagvinna");
  EXPECT_DOUBLE_EQ(lines.Obj().UnitRate->AsFloat(), 520000);  // the July version is the newest
  lines.Obj().Units->SetAsFloat(2);
  lines.Validate(nullptr);
  lines.Post();
  lines.ActiveMaster(nullptr);

  // The posted journal, through its own record object as well.
  _TTablePrPostedJournalHead posted(&db);
  posted.Open();
  posted.First();
  ASSERT_FALSE(posted.Eof());
  EXPECT_TRUE(posted.PostedObj().Posted->AsBoolean());
  EXPECT_EQ(posted.PostedObj().Description->AsString(), posted.Obj().Description->AsString());

  // A 2024 statement takes 366 days in boxes 83 and 87 and refuses 367.
  _TTablePrRsk201 statements(&db);
  statements.Open();
  statements.Insert();
  statements.Obj().Year->SetAsString("2024");
  statements.Obj().Employee->SetAsString("3");
  statements.Obj().ESSNumber->SetAsString("0101302989");
  statements.Obj().RSKField83->SetAsInteger(366);
  statements.Obj().RSKField87->SetAsInteger(366);
  EXPECT_NO_THROW(statements.Validate(nullptr));
  statements.Obj().RSKField87->SetAsInteger(367);
  EXPECT_THROW(statements.Validate(nullptr), EzvDatabaseError);
  statements.Cancel();

  // Employee 4 has no payroll rows: a journal line naming him keeps him until it goes.
  _TTableGeEmpl employees(&db);
  employees.Open();
  employees.SetIndexNumber(1);
  auto refusal = [&] {
    EXPECT_TRUE(employees.Findkey({Variant("4")}));
    std::string why;
    return employees.CanDelete(why) ? std::string() : why;
  };
  EXPECT_EQ(refusal(), "");
  lines.ActiveMaster(&heads);
  lines.Insert();
  lines.Obj().Employee->SetAsString("4");
  lines.Obj().GeneralPaymentCode->SetAsString("100");
  lines.Validate(nullptr);
  lines.Post();
  const std::string why = refusal();
  EXPECT_NE(why.find("Launadagbókarlínur"), std::string::npos) << why;
  lines.Delete();
  lines.ActiveMaster(nullptr);
  EXPECT_EQ(refusal(), "");

  // The deduction in the payment batch, and the open deductions of employee 1 on the pay-run key.
  _TTablePrDeduction deductions(&db);
  deductions.Open();
  deductions.SetIndexNumber(kPrDeductionByEmployeePayRun);
  ASSERT_TRUE(deductions.Findkey({Variant("2"), Variant(""), Variant(0)}));
  EXPECT_EQ(deductions.Obj().BatchNumber->AsInteger(), 1);
  EXPECT_EQ(deductions.Obj().PaymentCodeDescription->AsString(), "Meðlag");
  ASSERT_TRUE(deductions.Findkey({Variant("1"), Variant(""), Variant(0)}));
  EXPECT_EQ(deductions.Obj().BatchNumber->AsInteger(), 0);
  EXPECT_EQ(deductions.Obj().Reference->AsString(), "");  // demo employees have no identity number

  // The absences: one from the time clock without a calendar type.
  _TTablePrEmployeeAbsence absences(&db);
  absences.Open();
  int fromClock = 0;
  for (absences.First(); !absences.Eof(); absences.Next())
    if (absences.Obj().TimeClockEvent->AsBoolean()) ++fromClock;
  EXPECT_EQ(fromClock, 1);
  _TTablePrEmployeeSubtraction subtractions(&db);
  subtractions.Open();
  subtractions.First();
  EXPECT_EQ(subtractions.FieldByNameZv("GroupDescription")->AsString(), "Dagpeningar");
}

}  // namespace
}  // namespace zv
