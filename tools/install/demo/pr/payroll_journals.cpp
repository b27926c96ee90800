/*
 * Fills company FT with everyday payroll entries: journals, statements, a voided slip, absences,
 * deductions and the like. FillPayrollJournalsCompany writes the child-support code first, since
 * later rows refer to it, and then calls the other helpers. They lean on rows that must exist
 * beforehand, such as employees, posted slips, items and a ledger account; where the code looks
 * one up and doesn't find it, that row or field is skipped and the rest goes on. Dates are counted
 * from the machine's date, so the entries look current whenever the demo is made.
 */
#include "tools/install/demo/pr/payroll_journals.h"

#include <cstdint>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/ledger_lookups.h"
#include "tables/ge/employee.h"
#include "tables/ge/ge_groups.h"
#include "tables/pr/pr_absences.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_dimension3.h"
#include "tables/pr/pr_extra_jobs.h"
#include "tables/pr/pr_journals.h"
#include "tables/pr/pr_payment_codes.h"
#include "tables/pr/pr_statements.h"
#include "tools/install/demo_steps.h"
#include "tools/install/installation_maker.h"

namespace zv {

namespace {

// The pay table "1" and day-work code "100" are the same ones payroll_tables.cpp writes for this
// company; a change there has to be made here too.
constexpr const char* kJournalPayTable = "1";
constexpr const char* kJournalDayWork = "100";
constexpr const char* kChildSupport = "812";
constexpr const char* kSubtractionGroup = "DAG";

// The open journal's lines, then the posted journal's: employee, units.
struct JournalLine {
  const char* Employee;
  double Units;
};

// Serves both the open and the posted table pair. The test on posted is made at run time, so any
// Head used here must have the Posted, Checked and PostedDate fields even when they are not set.
template <class Head, class Line>
void AddJournal(TzvDefaultDatabase& db, const std::string& description, bool posted,
                std::initializer_list<JournalLine> lines) {
  Head head(&db);
  Line line(&db);
  head.Open();
  line.Open();
  // The lines never set a head id themselves; this master link is what ties them to the head, so
  // it must be in place before the first Insert.
  line.ActiveMaster(&head);
  head.Insert();
  head.Obj().Description->SetAsString(description);
  if (posted) {
    head.Obj().Posted->SetAsBoolean(true);
    head.Obj().Checked->SetAsBoolean(true);
    head.Obj().PostedDate->SetAsDate(MachineDate());
  }
  head.Post();
  // An employee may come more than once: the open journal gives employee 1 a line of 8 units and
  // another of 4.
  for (const JournalLine& l : lines) {
    line.Insert();
    line.Obj().Employee->SetAsString(l.Employee);
    line.Obj().GeneralPaymentCode->SetAsString(kJournalDayWork);
    line.Obj().Units->SetAsFloat(l.Units);
    line.Validate(nullptr);
    line.Post();
  }
  // Drops the link to the local head before both tables go out of scope.
  line.ActiveMaster(nullptr);
}

// The child-support code a deduction pays, written as the system writes its codes.
void AddDeductionCode(TzvDefaultDatabase& db) {
  _TTablePrGeneralPaymentCode codes(&db);
  codes.Open();
  codes.Insert();
  codes.Obj().Code->SetAsString(kChildSupport);
  codes.Obj().Description->SetAsString("Meðlag");
  codes.Post();
}

void AddStatements(TzvDefaultDatabase& db, int lastYear) {
  _TTablePrRsk201 statements(&db);
  statements.Open();
  const struct {
    const char* Employee;
    const char* Name;
    const char* SsNumber;
    double Wages;
  } rows[] = {{"1", "Guðrún Jónsdóttir", "0101302989", 6240000}, {"2", "Pétur Pálsson", "1203894599", 5980000}};
  // The days follow the statement's own year: 366 for 2024, 365 for 2023.
  const int32_t days = IsLeapYear(lastYear) ? 366 : 365;
  for (const auto& r : rows) {
    statements.Insert();
    PrRSK201Object& o = statements.Obj();
    o.Year->SetAsString(std::to_string(lastYear));
    o.Employee->SetAsString(r.Employee);
    o.EName->SetAsString(r.Name);
    o.ESSNumber->SetAsString(r.SsNumber);
    o.RSKField02->SetAsFloat(r.Wages);
    o.RSKField12->SetAsInteger(52);
    o.RSKField83->SetAsInteger(days);
    // The employer's share is 11.5 percent of the wages: 6240000 gives 717600.
    o.EmployerPensionFund->SetAsFloat(r.Wages * 0.115);
    statements.Validate(nullptr);
    statements.Post();
  }
}

// A slip of the second employee voided: the amounts of his first posted slip, when he has one.
void AddVoidPaySlip(TzvDefaultDatabase& db) {
  TzvTable& slips = db.SharedTable(IDTABLEPRPOSTEDPAYSLIPHEAD);
  // The table is shared, so a range or index left by earlier use could still be in force. Both are
  // reset so that the scan starts from the full table.
  slips.CancelRange();
  slips.SetIndexNumber(0);
  for (slips.First(); !slips.Eof(); slips.Next()) {
    auto field = [&](const char* name) { return slips.FieldByNameZv(name); };
    if (BOff(field("Employee")->AsString()) != "2") continue;
    // Reached for the first matching slip only, as the return below ends the scan. With no match
    // no void row is written. The posted slip itself is only read; its run, year, period and pay
    // day are copied.
    _TTablePrVoidPaySlips voids(&db);
    voids.Open();
    voids.Insert();
    PrVoidPaySlipsObject& o = voids.Obj();
    o.Employee->SetAsString("2");
    o.Name->SetAsString("Pétur Pálsson");
    o.PayRunNumber->SetAsInteger(field("PayRunNumber")->AsInteger());
    o.Year->SetAsString(field("Year")->AsString());
    o.PeriodFrom->SetAsDate(field("PeriodFrom")->AsDate());
    o.PeriodTo->SetAsDate(field("PeriodTo")->AsDate());
    o.PayDay->SetAsDate(field("PayDay")->AsDate());
    // Points back to the posted slip the void row was copied from.
    o.OriginalRecordId->SetAsInteger(field("RecordId")->AsInteger());
    voids.Post();
    return;
  }
}

void AddRatesJobsAndTasks(TzvDefaultDatabase& db) {
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  items.CancelRange();
  items.SetIndexNumber(1);
  items.First();
  // The rate needs an item to hang on, and the first one in index 1 is taken. In a company without
  // items only the rate is left out; the job and the task still follow.
  if (!items.Eof()) {
    _TTablePrProject rates(&db);
    rates.Open();
    rates.Insert();
    rates.Obj().ItemCode->SetAsString(items.FieldByNameZv("ItemCode")->AsString());
    rates.Obj().PaymentCode->SetAsString(kJournalDayWork);
    rates.Validate(nullptr);
    rates.Post();
  }
  _TTablePrEmployeeExtraJob jobs(&db);
  jobs.Open();
  jobs.Insert();
  jobs.Obj().Employee->SetAsString("1");
  jobs.Obj().ExtraJobID->SetAsString("1");
  jobs.Obj().Description->SetAsString("Helgarvaktir");
  jobs.Obj().Active->SetAsBoolean(true);
  jobs.Obj().SalaryCode->SetAsString(kJournalPayTable);
  jobs.Validate(nullptr);
  jobs.Post();
  _TTableCLSDim3 tasks(&db);
  tasks.Open();
  tasks.Insert();
  tasks.Obj().Number->SetAsString("V100");
  tasks.Obj().Name->SetAsString("Viðhald fasteigna");
  // The account is filled in only when the ledger has it; the task is posted either way.
  if (GLAccountExists(db, "3000", false)) tasks.Obj().GLPayrollAccount->SetAsString("3000");
  tasks.Validate(nullptr);
  tasks.Post();
}

void AddEmployeeRows(TzvDefaultDatabase& db, TzvDemoContext& context) {
  const uint32_t today = MachineDate();
  const std::string year = std::to_string(DateYear(today));
  _TTableGeEmpl employees(&db);
  employees.Open();
  employees.SetIndexNumber(1);
  // The standing deduction is tied to the employee's RecordId, not to his number, so he has to be
  // looked up first. If he is missing, only this row is skipped.
  if (employees.Findkey({Variant("1")})) {
    _TTablePrEmployeeDeductionCodes codes(&db);
    codes.Open();
    codes.Insert();
    PrEmployeeDeductionCodesObject& o = codes.Obj();
    o.HeadId->SetAsInteger(employees.Obj().RecordId->AsInteger());
    o.SequenceNumber->SetAsInteger(1);
    o.GeneralDeductionCode->SetAsString(kChildSupport);
    o.Description->SetAsString("Meðlag með einu barni");
    o.Units->SetAsFloat(1);
    o.Amount->SetAsFloat(38000);
    o.PayTableNumber->SetAsString(kJournalPayTable);
    codes.Post();
  }

  _TTablePrEmployeeAbsence absences(&db);
  absences.Open();
  // A draw of 0 starts the sickness three days ago, and with two days added it ends yesterday. A
  // larger draw moves it further back, so it stays clear of today's time-clock absence.
  const uint32_t sickFrom = DecDay(today, 3 + static_cast<int>(context.Draw(10)));
  for (const bool fromClock : {false, true}) {
    absences.Insert();
    PrEmployeeAbsenceObject& o = absences.Obj();
    o.Employee->SetAsString(fromClock ? "2" : "1");
    o.DateFrom->SetAsDate(fromClock ? today : sickFrom);
    o.DateTo->SetAsDate(fromClock ? today : IncDay(sickFrom, 2));
    o.Description->SetAsString(fromClock ? "Stimplaði sig út vegna læknisheimsóknar" : "Veikindi");
    // Only the sickness gets a calendar type; the time-clock row leaves the field as Insert set
    // it.
    if (!fromClock) o.CalendarType->SetAsString("VIRKUR");
    o.TimeClockEvent->SetAsBoolean(fromClock);
    absences.Validate(nullptr);
    absences.Post();
  }

  _TTablePrEstimatedSalaries estimates(&db);
  estimates.Open();
  estimates.Insert();
  estimates.Obj().Employee->SetAsString("1");
  estimates.Obj().Year->SetAsString(year);
  // The step comes in July, as in the pay table's two versions. Six months at 500000 and six at
  // 520000 make 6120000 for the year.
  for (int32_t month = 1; month <= 12; ++month) estimates.GetMonthField(month).SetAsFloat(month < 7 ? 500000 : 520000);
  estimates.Post();

  _TTableGeGroups groups(&db);
  groups.Open();
  groups.Insert();
  // The group is posted before the subtraction that names it by the same constant.
  groups.Obj().GroupType->SetAsInteger(kGroupKindPrEmployeeSubtraction);
  groups.Obj().Group->SetAsString(kSubtractionGroup);
  groups.Obj().Description->SetAsString("Dagpeningar");
  groups.Post();
  _TTablePrEmployeeSubtraction subtractions(&db);
  subtractions.Open();
  subtractions.Insert();
  subtractions.Obj().Employee->SetAsString("2");
  subtractions.Obj().Group->SetAsString(kSubtractionGroup);
  subtractions.Obj().Date->SetAsDate(FirstDayOfMonth(today));
  // Whole thousands from 12000 up: a draw of 3 gives 15000.
  subtractions.Obj().Amount->SetAsFloat(12000 + 1000 * context.Draw(10));
  subtractions.Post();

  // Paid to the child's parent: the account is the receiver's, not the employee's.
  _TTablePrDeduction deductions(&db);
  deductions.Open();
  // The first pass leaves an unpaid deduction for employee 1; the second writes one for employee 2
  // and puts it in batch 1.
  for (const bool inBatch : {false, true}) {
    deductions.Insert();
    PRDeductionObject& o = deductions.Obj();
    o.Employee->SetAsString(inBatch ? "2" : "1");
    o.PaymentCode->SetAsString(kChildSupport);
    o.Date->SetAsDate(LastDayOfMonth(today));
    o.Amount->SetAsFloat(38000);
    o.BankCode->SetAsString("0101");
    o.BankAccGroup->SetAsString("26");
    o.BankAccount->SetAsString(inBatch ? "654321" : "123789");
    o.SSNumber->SetAsString(inBatch ? "1203894599" : "0101302989");
    deductions.Validate(nullptr);
    // Status and batch number are set after Validate, so its checks see the deduction as it was
    // entered, without them.
    if (inBatch) {
      o.PaymentStatus->SetAsInteger(1);
      o.BatchNumber->SetAsInteger(1);
    }
    deductions.Post();
  }

  _TTablePrLeaveHoursAdjustment adjustments(&db);
  adjustments.Open();
  adjustments.Insert();
  adjustments.Obj().Employee->SetAsString("3");
  adjustments.Obj().Name->SetAsString("Sigríður Ólafsdóttir");
  adjustments.Obj().Year->SetAsString(year);
  adjustments.Obj().PayRunNumber->SetAsInteger(1);
  // The adjustments are signed: one field gets plus 8 hours, the other minus 4.
  adjustments.Obj().CurrentLeaveHoursCalcAdjusted->SetAsFloat(8);
  adjustments.Obj().FormerLeaveHoursUsedAdjusted->SetAsFloat(-4);
  adjustments.Post();
}

}  // namespace

void FillPayrollJournalsCompany(TzvDemoContext& context) {
  // The company is picked by its id, not by its place in the list, so reordering the companies
  // doesn't move these rows.
  if (context.Company.CompanyId != "FT") return;
  TzvDefaultDatabase& db = context.Database;
  AddDeductionCode(db);
  AddJournal<_TTablePrJournalHead, _TTablePrJournalLine>(db, "Tímaskráning mánaðarins", false,
                                                        {{"1", 8}, {"2", 7.5}, {"1", 4}});
  AddJournal<_TTablePrPostedJournalHead, _TTablePrPostedJournalLine>(db, "Tímaskráning síðasta mánaðar", true,
                                                                    {{"3", 16}});
  AddStatements(db, DateYear(MachineDate()) - 1);
  // Reads slips that are already posted, such as those FillPayrollTablesCompany writes. Run before
  // there are any, it adds nothing.
  AddVoidPaySlip(db);
  AddRatesJobsAndTasks(db);
  AddEmployeeRows(db, context);
}

}  // namespace zv
