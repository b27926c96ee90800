/*
 * Builds the payroll groundwork for company FT: the year and tax cards, a day-work code, a pay
 * table in two versions, work periods, opening balances, and two monthly runs with their slips and
 * bank payments. All periods come from one TPayrollDates worked out at the start, so every helper
 * sees the same current and previous month. The order matters, since the code, the pay table and
 * the employees' link to it are written before the runs that use them. Last month's run is
 * finished and paid, this month's is still open, and both use the same salary rates as the pay
 * table.
 */
#include "tools/install/demo/pr/payroll_tables.h"

#include <cstdint>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ge/employee.h"
#include "tables/ge/memo_services.h"
#include "tools/install/installation_maker.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_kaupskra_controller.h"
#include "tables/pr/pr_opening_balances.h"
#include "tables/pr/pr_pay_run_journals.h"
#include "tables/pr/pr_pay_runs.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/pr/pr_pay_tables.h"
#include "tables/pr/pr_payment_codes.h"
#include "tables/pr/pr_tax_cards.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// The paid employees (the demo's fourth stays free of payroll rows, so that he may be deleted).
constexpr const char* kPaid[] = {"1", "2", "3"};
// payroll_journals.cpp repeats these two values for its own rows, so they have to stay equal.
constexpr const char* kPayTable = "1";
constexpr const char* kDayWork = "100";

// Packed dates taken from a single day. Year and YearStart belong to the current year, while the
// LastMonth fields can fall in the year before.
struct TPayrollDates {
  int Year;
  uint32_t YearStart, July, MonthStart, MonthEnd, LastMonthStart, LastMonthEnd;
};

TPayrollDates DatesOf(uint32_t today) {
  TPayrollDates d{};
  d.Year = DateYear(today);
  d.YearStart = PackDate(d.Year, 1, 1);
  d.July = PackDate(d.Year, 7, 1);
  d.MonthStart = FirstDayOfMonth(today);
  d.MonthEnd = LastDayOfMonth(today);
  d.LastMonthStart = FirstDayOfMonth(DecMonth(d.MonthStart, 1));
  d.LastMonthEnd = LastDayOfMonth(d.LastMonthStart);
  return d;
}

void AddYearAndTaxCards(TzvDefaultDatabase& db, const TPayrollDates& d) {
  _TTablePrYear years(&db);
  years.Open();
  years.Insert();
  years.Obj().Year->SetAsString(std::to_string(d.Year));
  years.Obj().Tryggingagjaldsprosenta->SetAsFloat(6.35);
  years.Validate(nullptr);
  years.Post();
  _TTablePrSkattkort cards(&db);
  cards.Open();
  // Only the first two paid employees get a card, for the whole year at 100 percent; the third is
  // left without one.
  for (const char* employee : {kPaid[0], kPaid[1]}) {
    cards.Insert();
    cards.Obj().Employee->SetAsString(employee);
    cards.Obj().DateFrom->SetAsDate(d.YearStart);
    cards.Obj().DateTo->SetAsDate(LastDayOfYear(d.YearStart));
    cards.Obj().Percent->SetAsFloat(100);
    cards.Post();
  }
}

// Day work is a system code: written as the system writes it, not through the user's rules.
void AddPayTable(TzvDefaultDatabase& db) {
  // Despite the method's name only the payment code is written here; the pay table itself comes
  // from AddPayTableVersion, whose lines name this code.
  _TTablePrGeneralPaymentCode codes(&db);
  codes.Open();
  codes.Insert();
  codes.Obj().Code->SetAsString(kDayWork);
  codes.Obj().Description->SetAsString("Dagvinna");
  codes.Obj().SystemCode->SetAsBoolean(true);
  codes.Obj().CalculateIncomeTax->SetAsBoolean(true);
  codes.Obj().CalculatePensionFund->SetAsBoolean(true);
  codes.Post();
}

// Each call posts a new head with the same table number, so the versions differ by FromDate:
// 500000 from 1 January and 520000 from 1 July.
void AddPayTableVersion(TzvDefaultDatabase& db, uint32_t from, double rate) {
  _TTablePrPayTableHead head(&db);
  _TTablePrPayTableLine line(&db);
  head.Open();
  line.Open();
  // Ties the line to the head, as no head id is set by hand; it is undone at the end, before the
  // two local tables go away.
  line.ActiveMaster(&head);
  head.Insert();
  head.Obj().Number->SetAsString(kPayTable);
  head.Obj().Description->SetAsString("Almennur taxti");
  head.Obj().FromDate->SetAsDate(from);
  head.Post();
  line.Insert();
  line.Obj().GeneralPaymentCode->SetAsString(kDayWork);
  line.Obj().UnitRate->SetAsFloat(rate);
  line.Validate(nullptr);
  line.Post();
  line.ActiveMaster(nullptr);
}

void AddWorkPeriodsAndOpeningBalances(TzvDefaultDatabase& db, TzvDemoContext& context, const TPayrollDates& d) {
  _TTableGeEmpl employees(&db);
  employees.Open();
  _TTablePrEmployeeWorkPeriod periods(&db);
  periods.Open();
  // Every employee in the table gets a work period, but only those in kPaid are also given the pay
  // table.
  for (employees.First(); !employees.Eof(); employees.Next()) {
    const std::string number = BOff(employees.Obj().Number->AsString());
    periods.Insert();
    periods.Obj().Employee->SetAsString(number);
    // Starts on a 1 January at least one year back: a draw of 0 gives last year's, a draw of 5 the
    // one six years ago.
    periods.Obj().DateFrom->SetAsDate(DecYear(d.YearStart, 1 + static_cast<int>(context.Draw(6))));
    periods.Obj().Description->SetAsString("Fullt starf");
    periods.Obj().WorkHours->SetAsFloat(173.33);
    periods.Obj().JobRatio->SetAsFloat(100);
    periods.Post();
    if (number == kPaid[0] || number == kPaid[1] || number == kPaid[2]) {
      employees.Edit();
      employees.Obj().SalaryCode->SetAsString(kPayTable);
      employees.Post();
    }
  }
  const std::string year = std::to_string(d.Year);
  // The opening balances from here on are written for the first employee only.
  _TTablePrOpeningSaldoHead head(&db);
  head.Open();
  head.Insert();
  head.Obj().Employee->SetAsString(kPaid[0]);
  head.Obj().Year->SetAsString(year);
  head.Post();
  _TTablePrOpeningSaldoLine line(&db);
  line.Open();
  line.Insert();
  line.Obj().HeadId->SetAsInteger(head.Obj().RecordId->AsInteger());
  line.Obj().SequenceNumber->SetAsInteger(1);
  line.Obj().GeneralPaymentCode->SetAsString(kDayWork);
  line.Obj().Description->SetAsString("Dagvinna");
  // Two months of hours, 346.66, beside an amount of 1000000, which is two months at the January
  // rate of 500000.
  line.Obj().Units->SetAsFloat(173.33 * 2);
  line.Obj().Amount->SetAsFloat(1000000);
  line.Post();
  _TTablePrOpeningSaldoLeave leave(&db);
  leave.Open();
  leave.Insert();
  leave.Obj().Employee->SetAsString(kPaid[0]);
  leave.Obj().CurrentLeaveHoursCalculated->SetAsFloat(40);
  leave.Obj().CurrentLeaveHoursUsed->SetAsFloat(16);
  leave.Obj().CurrentLeaveAmountCalculated->SetAsFloat(120000);
  // Agrees with the hours above: 40 less 16 used leaves 24, and 24/40 of 120000 is 72000.
  leave.Obj().CurrentLeaveAmountBalance->SetAsFloat(72000);
  leave.Validate(nullptr);
  leave.Post();
  _TTablePrOpeningSaldoOther other(&db);
  other.Open();
  other.Insert();
  other.Obj().Employee->SetAsString(kPaid[0]);
  other.Obj().Year->SetAsString(year);
  other.Obj().Tax->SetAsFloat(250000);
  other.Validate(nullptr);
  other.Post();
  _TTablePrKauptrygging guaranteed(&db);
  guaranteed.Open();
  guaranteed.Insert();
  guaranteed.Obj().Code->SetAsString("1");
  guaranteed.Obj().Description->SetAsString("Kauptrygging háseta");
  guaranteed.Obj().MonthlyAmount->SetAsFloat(402000);
  guaranteed.Validate(nullptr);
  guaranteed.Post();
}

// A slip, open or posted, of the employee with its day-work line.
template <class Head, class Line>
void AddSlip(TzvDefaultDatabase& db, const std::string& year, int32_t run, int32_t slip, const char* employee,
             uint32_t from, uint32_t to, double salary) {
  Head heads(&db);
  heads.Open();
  heads.Insert();
  // Both the open and the posted head table must give their row as this type, or the template
  // won't compile for them.
  PrPaySlipHeadObject& h = heads.Obj();
  h.Year->SetAsString(year);
  h.PayRunNumber->SetAsInteger(run);
  h.PaySlipNumber->SetAsInteger(slip);
  h.Employee->SetAsString(employee);
  h.PeriodFrom->SetAsDate(from);
  h.PeriodTo->SetAsDate(to);
  h.PayDay->SetAsDate(to);
  h.PayTableNumber->SetAsString(kPayTable);
  h.TotalSalary->SetAsFloat(salary);
  h.TotalTaxBaseSalary->SetAsFloat(salary);
  heads.Post();
  Line lines(&db);
  lines.Open();
  lines.Insert();
  // The head has to be posted by now, because the line is tied to it by its RecordId.
  lines.Obj().HeadId->SetAsInteger(h.RecordId->AsInteger());
  lines.Obj().SequenceNumber->SetAsInteger(1);
  lines.Obj().PayTableNumber->SetAsString(kPayTable);
  lines.Obj().PaymentCode->SetAsString(kDayWork);
  lines.Obj().Description->SetAsString("Dagvinna");
  lines.Obj().Units->SetAsFloat(173.33);
  // Worked back from the salary so that units times rate gives the amount: 500000 / 173.33 is
  // about 2884.67.
  lines.Obj().UnitRate->SetAsFloat(salary / 173.33);
  lines.Obj().Amount->SetAsFloat(salary);
  lines.Post();
}

void AddPayRuns(TzvDefaultDatabase& db, TzvDemoContext& context, const TPayrollDates& d) {
  const std::string year = std::to_string(d.Year);
  // Each month takes the rate in force on its first day, which relies on packed dates sorting as
  // the calendar does. In July this month has 520000 and last month 500000; from August to
  // December both have 520000. In January last month is the old year's December, which lies before
  // this year's July and gets 500000.
  const double rate = d.MonthStart >= d.July ? 520000 : 500000;
  const double lastRate = d.LastMonthStart >= d.July && DateYear(d.LastMonthStart) == d.Year ? 520000 : 500000;
  // Differs from year only in January, when the finished run belongs to the year before.
  const std::string lastYear = std::to_string(DateYear(d.LastMonthStart));
  _TTablePrPayRun runs(&db);
  runs.Open();
  _TTablePrPayRunJournal journal(&db);
  journal.Open();
  struct Run {
    int32_t Number;
    // A reference, so it must name a string that outlives the Run; here the locals year and
    // lastYear do.
    const std::string& Year;
    uint32_t From, To;
    bool Finished;
  };
  // Run 1 is last month's and run 2 this month's. The payment info, slips and bank rows below
  // write these numbers out as plain 1 and 2, so renumbering has to reach them too.
  for (const Run& r : {Run{1, lastYear, d.LastMonthStart, d.LastMonthEnd, true},
                       Run{2, year, d.MonthStart, d.MonthEnd, false}}) {
    runs.Insert();
    runs.Obj().Number->SetAsInteger(r.Number);
    runs.Obj().Year->SetAsString(r.Year);
    runs.Obj().Description->SetAsString("Mánaðarlaun");
    runs.Obj().Monthly->SetAsBoolean(true);
    runs.Obj().APMonthlyPeriodFrom->SetAsDate(r.From);
    runs.Obj().APMonthlyPeriodTo->SetAsDate(r.To);
    runs.Obj().APMonthlyPayDay->SetAsDate(r.To);
    runs.Obj().Finished->SetAsBoolean(r.Finished);
    runs.Post();
  }
  // The open run's journal; last month's run was paid and its journal waits for its posting.
  for (const Run& r : {Run{1, lastYear, d.LastMonthStart, d.LastMonthEnd, true},
                       Run{2, year, d.MonthStart, d.MonthEnd, false}}) {
    journal.Insert();
    journal.Obj().Number->SetAsInteger(r.Number);
    journal.Obj().Year->SetAsString(r.Year);
    journal.Obj().Description->SetAsString("Mánaðarlaun");
    // The total and the count stand for the two slips written below, 1000000 at a rate of 500000.
    // Adding an employee to that loop means changing both.
    journal.Obj().TotalSalary->SetAsFloat((r.Finished ? lastRate : rate) * 2);
    journal.Obj().PayslipCount->SetAsInteger(2);
    journal.Obj().Checked->SetAsBoolean(r.Finished);
    journal.Post();
  }

  // This month's payment info of two employees, with the day work and a memo.
  _TTablePrPaymentInfoHead info(&db);
  _TTablePrPaymentInfoLine infoLines(&db);
  info.Open();
  infoLines.Open();
  infoLines.ActiveMaster(&info);
  for (const char* employee : {kPaid[0], kPaid[1]}) {
    info.Insert();
    info.Obj().Employee->SetAsString(employee);
    info.Obj().PayRunNumber->SetAsInteger(2);
    info.Obj().Year->SetAsString(year);
    info.Obj().PeriodFrom->SetAsDate(d.MonthStart);
    info.Obj().PeriodTo->SetAsDate(d.MonthEnd);
    info.Obj().PayDay->SetAsDate(d.MonthEnd);
    info.Post();
    infoLines.Insert();
    infoLines.Obj().PayTableNumber->SetAsString(kPayTable);
    infoLines.Obj().GeneralPaymentCode->SetAsString(kDayWork);
    infoLines.Obj().Units->SetAsFloat(173.33);
    infoLines.Obj().Amount->SetAsFloat(rate);
    infoLines.Post();
    const int32_t overtime = 4 + static_cast<int32_t>(context.Draw(12));
    // The memo is attached by table id and RecordId, so it can only be written once the info head
    // is posted.
    InsertUpdateGeMemo(db, IDTABLEPRPAYMENTINFOHEAD, info.Obj().RecordId->AsInteger(), 0, 0,
                       "Yfirvinna " + std::to_string(overtime) + " klst. bíður samþykktar.", 0);
  }
  infoLines.ActiveMaster(nullptr);

  // Last month's slips are posted and paid to the bank; this month's are calculated.
  int32_t slip = 0;
  _TTablePrBankTransactionsRecords bank(&db);
  bank.Open();
  // The detail table is reached through bank and used without an Open of its own, so bank must be
  // open first and outlive this reference.
  _TTablePrBankTransDetails& details = bank.GetTablePrBankTransDetails();
  for (const char* employee : {kPaid[0], kPaid[1]}) {
    // The employee has the same slip number in both runs, and the bank row repeats it with year
    // and run 1, which lets the payment be matched to the posted slip.
    ++slip;
    AddSlip<_TTablePrPostedPaySlipHead, _TTablePrPostedPaySlipLine>(db, lastYear, 1, slip, employee, d.LastMonthStart,
                                                                    d.LastMonthEnd, lastRate);
    AddSlip<_TTablePrPaySlipHead, _TTablePrPaySlipLine>(db, year, 2, slip, employee, d.MonthStart, d.MonthEnd, rate);
    // The payout is taken as 68 percent of the salary: 500000 gives 340000.
    const double net = lastRate * 0.68;
    bank.Insert();
    PrBankTransactionsRecordsObject& b = bank.Obj();
    b.PayRunYear->SetAsString(lastYear);
    b.PayRunNumber->SetAsInteger(1);
    b.PaySlipNumber->SetAsInteger(slip);
    b.Employee->SetAsString(employee);
    b.Amount->SetAsFloat(net);
    b.InputAmount->SetAsFloat(net);
    b.BankCode->SetAsString("0111");
    b.BankAccGroup->SetAsString("26");
    // Adding 100000 keeps the number from falling below six digits, even for a draw of 0.
    b.BankAccount->SetAsString(std::to_string(100000 + context.Draw(900000)));
    b.PaymentDate->SetAsDate(d.LastMonthEnd);
    b.PaymentCode->SetAsString(kDayWork);
    // Goes with PayRunYear: in January this is 12 together with the year before.
    b.PayRunMonth->SetAsInteger(DateMonth(d.LastMonthStart));
    b.Description->SetAsString("Útborguð laun");
    bank.Post();
    details.Insert();
    // Read after the bank row's Post, as the detail row hangs on its RecordId.
    details.Obj().HeadId->SetAsInteger(b.RecordId->AsInteger());
    details.Obj().SequenceNumber->SetAsInteger(1);
    details.Obj().LineId->SetAsInteger(1);
    details.Obj().Employee->SetAsString(employee);
    details.Obj().PaymentCode->SetAsString(kDayWork);
    details.Obj().Amount->SetAsFloat(net);
    details.Post();
  }
}

}  // namespace

void FillPayrollTablesCompany(TzvDemoContext& context) {
  if (context.Company.CompanyId != "FT") return;
  TzvDefaultDatabase& db = context.Database;
  // The clock is read once for the whole fill, so passing midnight can't split the rows between
  // two months.
  const TPayrollDates d = DatesOf(MachineDate());
  AddYearAndTaxCards(db, d);
  AddPayTable(db);
  // The code these versions pay has to be posted first, and the employees are pointed at the table
  // only afterwards.
  AddPayTableVersion(db, d.YearStart, 500000);
  AddPayTableVersion(db, d.July, 520000);
  AddWorkPeriodsAndOpeningBalances(db, context, d);
  AddPayRuns(db, context, d);
}

}  // namespace zv
