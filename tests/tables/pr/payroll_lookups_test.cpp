// The payroll lookups over the public registers, the pay-slip lines, the fund and union heads and
// links, and the employees' extra jobs, with the extra job's name beside a fund or union link.
#include "lookups/payroll_lookups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/lookup_dispatch.h"
#include "tables/pr/pr_dimension3.h"
#include "tables/pr/pr_extra_jobs.h"
#include "tables/pr/pr_funds_and_unions.h"
#include "tables/pr/pr_payment_code_accounts.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_shared_tables.h"
#include "tests/support/raised_message.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

using zv::test::RaisedMessage;

// Exercises the payroll lookups against a handful of rows that each test stores itself. Rows go in
// through the database's shared tables, the lookups are called with keys that hit and keys that
// miss, and their answers, names and raised messages are compared with fixed expectations. Several
// checks depend on state: a search can leave a shared table ranged or positioned, and a stored row
// can make a later one a duplicate. The order of calls inside a test is therefore part of what it
// checks.
class PayrollLookups : public GeTableTest {
protected:
  // Writes one row through the shared table, setting the fields in the order given. Nothing is
  // caught here, so a misspelt field or a refused row that raises ends the test at its set-up
  // rather than in a later comparison.
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [field, value] : values) t.FieldByNameZv(field)->SetAsVariant(value);
    t.Post();
  }
};

// Keys are chosen to cross between tables: a fund's code is tried as a union's and the other way
// round, so a lookup reading the wrong register would show up as a wrong hit.
TEST_F(PayrollLookups, RegistersLinesFundsAndJobs) {
  AddRow(IDTABLELIFEYRISSJODIR, {{"Code", std::string("L010")}, {"Name", std::string("Lífeyrissjóður A")}});
  AddRow(IDTABLESTETTARFELOG, {{"Code", std::string("S020")}, {"Name", std::string("Stéttarfélag B")}});
  AddRow(IDTABLESTADGREIDSLUFORSENDUR, {{"Ar", std::string("2026")}});
  AddRow(IDTABLEPRPOSTEDPAYSLIPLINE, {{"HeadId", 4}, {"SequenceNumber", 2}});
  AddRow(IDTABLEPRPENSIONFUNDHEAD, {{"Number", std::string("7")}, {"Name", std::string("Sjóður 7")}});
  AddRow(IDTABLEPRLABOURUNIONHEAD, {{"Number", std::string("8")}, {"Name", std::string("Félag 8")}});
  // Employee 101 gets a fund link and no union link, so the key 101/7 is true for the funds and
  // false for the unions.
  AddRow(IDTABLEPREMPLOYEEPENSIONFUND, {{"Employee", std::string("101")}, {"PensionFund", std::string("7")}});
  AddRow(IDTABLEPRCREWPP, {{"FishingPpID", 3}, {"Employee", std::string("101")}, {"DateFrom", 20000}});
  AddRow(IDTABLEPREMPLOYEEEXTRAJOB,
         {{"Employee", std::string("101")}, {"ExtraJobID", std::string("2")}, {"Description", std::string("Vaktir")}});
  TzvDefaultDatabase& db = *db_;
  struct Case {
    const char* What;
    bool Got;
    bool Want;
  };
  // The lookups run while this array is being filled, before the loop compares anything. Where a
  // last argument of false is passed, a miss comes back as false instead of raising, so the misses
  // can sit here beside the hits.
  const Case cases[] = {
      {"fund register", LifeyrissjodirExists(db, "L010", false), true},
      {"fund register miss", LifeyrissjodirExists(db, "S020", false), false},
      {"union register", StettarfelogExists(db, "S020", false), true},
      {"tax year", StadgreidsluforsendurExists(db, "2026", false), true},
      {"tax year miss", StadgreidsluforsendurExists(db, "2025", false), false},
      {"posted line", PrPostedPaySlipLineExists(db, 4, 2), true},
      {"open line", PrPaySlipLineExists(db, 4, 2), false},
      {"fund head", PrPensionFundHeadExists(db, "7", false), true},
      {"union head", PrLabourUnionHeadExists(db, "8"), true},
      {"union head miss", PrLabourUnionHeadExists(db, "7"), false},
      {"employee's fund", PrEmployeePensionFundsExists(db, "101", "7"), true},
      {"employee's union", PrEmployeeLabourUnionsExists(db, "101", "7"), false},
      {"period's crew", PRCrewPpExists(db, 3, "101", false), true},
      {"another period's crew", PRCrewPpExists(db, 4, "101", false), false},
      {"extra job", PrEmployeeExtraJobExists(db, "101", "2", false), true},
      {"another's extra job", PrEmployeeExtraJobExists(db, "102", "2", false), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Got, c.Want) << c.What;
  EXPECT_EQ(LifeyrissjodirName(db, "L010"), "Lífeyrissjóður A");
  // L010 is a fund's code, so the union register has no name for it; a name lookup that misses
  // answers an empty text and does not raise.
  EXPECT_EQ(StettarfelogName(db, "L010"), "");
  EXPECT_EQ(PrEmployeeExtraJobDescription(db, "101", "2"), "Vaktir");
  const std::string missingJob = RaisedMessage([&] { PrEmployeeExtraJobExists(db, "102", "3", true); });
  EXPECT_NE(missingJob.find("Aukastarf launþega [102]"), std::string::npos) << missingJob;
  // The employee number 102 has no 3 in it, so this shows that the message quotes the job's id as
  // well as the employee.
  EXPECT_NE(missingJob.find("3"), std::string::npos) << missingJob;
  EXPECT_NE(RaisedMessage([&] { PrPensionFundHeadExists(db, "9", true); }).find("9"), std::string::npos);
  EXPECT_NE(RaisedMessage([&] { PRCrewPpExists(db, 4, "101", true); }).find("Sjómaður í Kauptryggingu"), std::string::npos);

  // The extra job is named beside a fund or union link, from the link's employee; elsewhere not.
  _TTablePrEmployeePensionFunds links(db_.get());
  links.Open();
  // The lookup takes the employee from the row the link table stands on, so the table must be on
  // 101's link before the description is asked for.
  ASSERT_TRUE(links.Findkey({Variant(1)}));
  // The link was stored without an extra job. The name comes from the "2" passed in, together with
  // the row's employee 101, and not from the field's stored value.
  EXPECT_EQ(LookupDescription(db, &links, links.Obj().ExtraJobID, "2", Variant::Null()), "Vaktir");
  EXPECT_EQ(LookupDescription(db, &links, links.Obj().ExtraJobID, "5", Variant::Null()), "");
  _TTablePrEmployeeExtraJob jobs(db_.get());
  jobs.Open();
  // Field and value are the same as in the call that answered "Vaktir"; only the table passed
  // differs, and that alone leaves the name empty.
  EXPECT_EQ(LookupDescription(db, &jobs, links.Obj().ExtraJobID, "2", Variant::Null()), "");
}

// Pay runs and journals by number and year or by record id, registration heads, opening balances
// and guaranteed wages; each message quotes the key as its caller knows it.
TEST_F(PayrollLookups, RunsJournalsHeadsAndBalances) {
  AddRow(IDTABLEPRPAYRUN, {{"Number", 3}, {"Year", std::string("2026")}, {"Description", std::string("Mars")}});
  AddRow(IDTABLEPRPAYRUNJOURNAL, {{"Number", 4}, {"Year", std::string("2026")}});
  // Number and record id differ on purpose: this journal has number 2 but is the first row of its
  // table. The case asking for id 2 must therefore miss, which proves that the short form does not
  // search by number.
  AddRow(IDTABLEPRPOSTEDPAYRUNJOURNAL, {{"Number", 2}, {"Year", std::string("2025")}});
  AddRow(IDTABLEPRPAYMENTINFOHEAD, {{"Employee", std::string("101")}, {"Year", std::string("2026")}, {"PayRunNumber", 3}});
  AddRow(IDTABLEPROPENINGSALDOLEAVE, {{"Employee", std::string("101")}});
  AddRow(IDTABLEPROPENINGSALDOOTHER, {{"Employee", std::string("101")}, {"Year", std::string("2026")}});
  AddRow(IDTABLEPROPENINGSALDOTRGJALD, {{"Year", std::string("2025")}});
  AddRow(IDTABLEPRKAUPTRYGGING, {{"Code", std::string("K1")}, {"Description", std::string("Háseti")}});
  TzvDefaultDatabase& db = *db_;
  struct Case {
    const char* What;
    bool Got;
    bool Want;
  };
  // Passing a number and a year searches by both; passing one integer searches by record id. For
  // registrations, an empty year with run 0 asks for any row of the employee. The leave balance
  // tried with "10" guards against a match on the first characters of "101".
  const Case cases[] = {
      {"run", PrPayRunExists(db, 3, "2026", false), true},
      {"run of another year", PrPayRunExists(db, 3, "2025", false), false},
      {"run by id", PrPayRunExists(db, 1, false), true},
      {"run by a missing id", PrPayRunExists(db, 2, false), false},
      {"journal", PrPayRunJournalExists(db, 4, "2026", false), true},
      {"journal by id", PrPayRunJournalExists(db, 1, false), true},
      {"the run is no journal", PrPayRunJournalExists(db, 3, "2026", false), false},
      {"posted journal", PrPostedPayRunJournalExists(db, 2, "2025", false), true},
      {"posted journal by id", PrPostedPayRunJournalExists(db, 2, false), false},
      {"posted journals at all", PrPostedPayRunJournalTableIsEmpty(db), false},
      {"posted journals of 2025", PrPostedPayRunJournalTableIsEmpty(db, "2025"), false},
      {"posted journals of 2026", PrPostedPayRunJournalTableIsEmpty(db, "2026"), true},
      {"registration", PrPaymentInfoHeadExists(db, "101", "2026", 3, false), true},
      {"registration of another run", PrPaymentInfoHeadExists(db, "101", "2026", 4, false), false},
      {"any registration", PrPaymentInfoHeadExists(db, "101", "", 0, false), true},
      {"another's registration", PrPaymentInfoHeadExists(db, "102", "", 0, false), false},
      {"registrations at all", PrPaymentInfoHeadTableIsEmpty(db), false},
      {"leave balance", PrOpeningSaldoLeaveExists(db, "101"), true},
      {"another's leave balance", PrOpeningSaldoLeaveExists(db, "10"), false},
      {"other balance", PrOpeningSaldoOtherExists(db, "101", "2026"), true},
      {"other balance of 2025", PrOpeningSaldoOtherExists(db, "101", "2025"), false},
      {"levy base", PrOpeningSaldoTrgjaldExists(db, "2025"), true},
      {"levy base of 2026", PrOpeningSaldoTrgjaldExists(db, "2026"), false},
      {"guaranteed wage", PrKauptryggingExists(db, "K1"), true},
      {"guaranteed wage miss", PrKauptryggingExists(db, "K2"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Got, c.Want) << c.What;

  // The year form leaves the posted journals unranged on index 0.
  TzvTable& posted = db.SharedTable(IDTABLEPRPOSTEDPAYRUNJOURNAL);
  EXPECT_EQ(posted.IndexNumber(), 0);
  // The last year asked for was 2026, which has no posted journal. Had that range stayed on, the
  // table would be at its end at once; instead the 2025 row is reached.
  posted.First();
  EXPECT_FALSE(posted.Eof());
  EXPECT_EQ(PrPayRunDescription(db, 3, "2026"), "Mars");
  EXPECT_EQ(PrPayRunDescription(db, 3, "2024"), "");
  EXPECT_EQ(PrKauptryggingDescription(db, "K1"), "Háseti");

  // The calls are held as functions because they raise: each must run inside RaisedMessage, not
  // while the array is being built.
  struct Miss {
    std::function<void()> Lookup;
    const char* Text;
  };
  // The expected key follows the form of the call: year before number, as in "2026-7", the bare id
  // when searched by id, and only "102" when the year is empty and the run is 0.
  const Miss misses[] = {
      {[&] { PrPayRunExists(db, 7, "2026", true); }, "Launakeyrsla \"2026-7\""},
      {[&] { PrPayRunExists(db, 9, true); }, "Launakeyrsla \"9\""},
      {[&] { PrPayRunJournalExists(db, 5, "2026", true); }, "Launakeyrsla \"2026-5\""},
      {[&] { PrPostedPayRunJournalExists(db, 5, "2026", true); }, "Bókuð launakeyrsla \"2026-5\""},
      {[&] { PrPaymentInfoHeadExists(db, "101", "2026", 4, true); }, "Skráning tíma/launa \"101-2026-4\""},
      {[&] { PrPaymentInfoHeadExists(db, "102", "", 0, true); }, "Skráning tíma/launa \"102\""},
      {[&] { PrYearExists(db, "2031", true); }, "Ár \"2031\""},
  };
  for (const Miss& m : misses) {
    const std::string raised = RaisedMessage(m.Lookup);
    // Searching backwards from position 0 can match only at the very start, so the message must
    // begin with the text; whatever follows it is left open.
    EXPECT_EQ(raised.rfind(m.Text, 0), 0u) << raised;
  }

  // An employee's any-registration search keeps its range until the next search on the table.
  ASSERT_TRUE(PrPaymentInfoHeadExists(db, "101", "", 0, false));
  TzvTable& heads = db.SharedTable(IDTABLEPRPAYMENTINFOHEAD);
  AddRow(IDTABLEPRPAYMENTINFOHEAD, {{"Employee", std::string("103")}, {"Year", std::string("2026")}, {"PayRunNumber", 3}});
  // The row for 103 was posted through this same table, yet the range on 101 still holds, so the
  // last row in reach is 101's.
  heads.Last();
  EXPECT_EQ(BOff(heads.FieldByNameZv("Employee")->AsString()), "101");
  // More than a check: this is the next search on the table, and it lifts the range. Without it
  // the following Last would stop at 101 again instead of reaching 103.
  EXPECT_FALSE(PrPaymentInfoHeadTableIsEmpty(db));
  heads.Last();
  EXPECT_EQ(BOff(heads.FieldByNameZv("Employee")->AsString()), "103");
}

// The guaranteed wage and the pay table are named beside an employee's fields.
TEST_F(PayrollLookups, PayTableAndGuaranteedWageNames) {
  AddRow(IDTABLEPRKAUPTRYGGING, {{"Code", std::string("K1")}, {"Description", std::string("Háseti")}});
  AddRow(IDTABLEPRPAYTABLEHEAD, {{"Number", std::string("T1")}, {"Description", std::string("Almenn")}});
  // No employee row is added here. The field passed in decides which table gives the name, and the
  // code is handed over as a value.
  TzvTable& employees = db_->SharedTable(IDTABLEGEEMPLOYEES);
  EXPECT_EQ(LookupDescription(*db_, &employees, employees.FieldByNameZv("Kauptrygging"), "K1", Variant::Null()),
            "Háseti");
  EXPECT_EQ(LookupDescription(*db_, &employees, employees.FieldByNameZv("SalaryCode"), "T1", Variant::Null()),
            "Almenn");
  EXPECT_EQ(LookupDescription(*db_, &employees, employees.FieldByNameZv("SalaryCode"), "T2", Variant::Null()), "");
}

// The typed accessors hand out the database's shared table of their id.
TEST_F(PayrollLookups, TypedSharedTables) {
  TzvDefaultDatabase& db = *db_;
  const std::pair<TzvTable*, int32_t> tables[] = {
      {GetCLSDim3Table(db), IDITABLECLSDIMENSION3},
      {GetPrEmployeeExtraJobTable(db), IDTABLEPREMPLOYEEEXTRAJOB},
      {GetPrEmployeeLabourUnionsTable(db), IDTABLEPREMPLOYEELABOURUNION},
      {GetPrEmployeePensionFundsTable(db), IDTABLEPREMPLOYEEPENSIONFUND},
      {GetPrLabourUnionHeadTable(db), IDTABLEPRLABOURUNIONHEAD},
      {GetPrLabourUnionLineTable(db), IDTABLEPRLABOURUNIONLINE},
      {GetPrPensionFundHeadTable(db), IDTABLEPRPENSIONFUNDHEAD},
      {GetPrPensionFundLineTable(db), IDTABLEPRPENSIONFUNDLINE},
      {GetPrPaymentCodeAccountTable(db), IDTABLEPRPAYMENTCODEACCOUNT},
      {GetPrDeductionTable(db), IDTABLEPRDEDUCTION},
  };
  for (const auto& [table, id] : tables) {
    // Comparing addresses is stricter than comparing ids: a second table object opened on the same
    // id would pass the next check but fail this one.
    EXPECT_EQ(table, &db.SharedTable(id)) << id;
    EXPECT_EQ(table->TableID(), id);
  }
}

// A task number is given once, and its payroll account is a ledger account.
TEST_F(PayrollLookups, PayrollTasksByNumber) {
  // The only ledger account this test adds, so 5010 is accepted and 9999 is refused.
  AddRow(IDTABLEGLCHARTOFACCOUNTS, {{"Number", std::string("5010")}});
  struct Case {
    const char* Number;
    const char* Account;
    const char* Message;  // "" is stored
  };
  // The order matters. The first V1 must be stored for the third case to be a duplicate, and V2 is
  // refused with account 9999 before it is stored without one, which also shows that the refusal
  // left no row behind.
  const Case cases[] = {
      {"V1", "5010", ""},
      {"", "", "Slá verður inn númer viðfangsefnis."},
      {"V1", "", "Þegar er til færsla með tilteknu númeri viðfangsefnis"},
      {"V2", "9999", "Bókhaldslykill er ekki til"},
      {"V2", "", ""},
  };
  for (const Case& c : cases) {
    const std::string message = PostRow<_TTableCLSDim3>(*db_, [&](ClsDim3Object& o) {
      o.Number->SetAsString(c.Number);
      o.GLPayrollAccount->SetAsString(c.Account);
    });
    // An empty text is contained in every message, so the stored cases need an exact comparison;
    // otherwise a refusal would pass unnoticed.
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Number;
    else
      EXPECT_TRUE(Contains(message, c.Message)) << c.Number << ": " << message;
  }
  // A task kept by its edit is no duplicate of itself.
  _TTableCLSDim3 tasks(db_.get());
  tasks.Open();
  // The index must be chosen before the search, so that "V1" is read as a task number.
  tasks.SetIndexNumber(kClsDim3ByNumber);
  ASSERT_TRUE(tasks.Findkey({Variant("V1")}));
  tasks.Edit();
  tasks.Obj().Name->SetAsString("Viðhald");
  EXPECT_NO_THROW(tasks.Validate(nullptr));
  // Drops the edit, so the new name is checked but not stored.
  tasks.Cancel();
  // V2 is there from the last of the cases above.
  EXPECT_TRUE(CLSDim3Exists(*db_, "V2", false));
  EXPECT_EQ(RaisedMessage([&] { CLSDim3Exists(*db_, "V3", true); }), "Engin færsla finnst fyrir tiltekið númer viðfangsefnis.");
}

}  // namespace
}  // namespace zv::testing
