/*
 * Lays out pay tables, their lines and employees' work periods, guards what may be saved or
 * deleted in them, and works an employee's hourly day-work rate out of them. For that rate the
 * employee's SalaryCode leads to a pay table, its line to a monthly rate, and his last work period
 * to the hours that divide it. Lookups hand over their result by leaving the database's shared
 * tables on the row found, so a value has to be read before another lookup moves the same table.
 */
#include "tables/pr/pr_pay_tables.h"

#include <algorithm>
#include <cmath>

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/employee.h"
#include "tables/ge/feature_switches.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPRPayTablesHeadFields[] = {ZV_PRPAYTABLEHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kPRPayTablesLineFields[] = {ZV_PRPAYTABLELINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kWorkPeriodFields[] = {ZV_PREMPLOYEEWORKPERIOD_FIELDS(ZV_FIELD_DECL)};

// Number with FromDate lacks kdDuplicates, so a pay table has one version for each start date, and
// versions of one number differ in FromDate.
constexpr TzvKeyDecl kPRPayTablesHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Number", "FromDate"}},
};
// A key's position is its index number: the line constructor passes 0 for HeadId with
// SequenceNumber, so a key put in front would shift it. The second key allows duplicates, so a
// payment code may stand on several lines of one head.
constexpr TzvKeyDecl kPRPayTablesLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", "GeneralPaymentCode"}},
};
// The employee's periods by their start: the last row is the current period.
constexpr TzvKeyDecl kWorkPeriodKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "DateFrom"}},
};

// The payment code of the pay table line whose UnitRate serves as the monthly rate.
constexpr const char* kDayWorkCode = "100";

// The employee's last work period, or null; on the database's shared table.
PrEmployeeWorkPeriodObject* LastWorkPeriod(TzvDefaultDatabase& db, const std::string& employee) {
  // The object handed back belongs to the shared table, which stays ranged on this employee. Read
  // it before the next call here, which moves the same table to another employee's row.
  auto& periods = dynamic_cast<_TTablePrEmployeeWorkPeriod&>(db.SharedTable(&k_TTablePrEmployeeWorkPeriodClass));
  periods.SetIndexNumber(kPrWorkPeriodByEmployee);
  periods.SetRange({Variant(employee)}, {Variant(employee)});
  periods.Last();
  return periods.IsEmpty() ? nullptr : &periods.Obj();
}

// A tolerance instead of a comparison with 0, so that a remnant of floating-point arithmetic is
// not taken for a rate or used as a divisor; 0.01 still counts as a value.
bool IsZeroRate(double value) { return std::fabs(value) <= 1E-12; }

}  // namespace

// constinit has the layouts ready before any dynamic initialisation runs, so a table built by
// another file's static initialiser finds them filled in.
constinit const TzvTableLayout kPrPayTableHeadLayout{
    .PhysicalName = "PRPTHEAD", .TableId = IDTABLEPRPAYTABLEHEAD, .DisplayName = "Launatöflur",
    .Fields = kPRPayTablesHeadFields, .Keys = kPRPayTablesHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPayTableHeadClass};
constinit const TzvTableLayout kPrPayTableLineLayout{
    .PhysicalName = "PRPTLINE", .TableId = IDTABLEPRPAYTABLELINE, .DisplayName = "Launatöflulínur",
    .Fields = kPRPayTablesLineFields, .Keys = kPRPayTablesLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPayTableLineClass};
constinit const TzvTableLayout kPrEmployeeWorkPeriodLayout{
    .PhysicalName = "PREMPWP", .TableId = IDTABLEPREMPLOYEEWORKPERIOD, .DisplayName = "Starfstímabil",
    .Fields = kWorkPeriodFields, .Keys = kWorkPeriodKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrEmployeeWorkPeriodClass};

ZV_TABLE_CLASS(_TTablePrPayTableHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTablePrPayTableLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTablePrEmployeeWorkPeriod, kTzvTableClass);

// ==== pay tables

_TTablePrPayTableHead::_TTablePrPayTableHead(TzvDatabase* database)
    : TzvRecordTable(database, kPrPayTableHeadLayout) {}

// A version created on 17 May starts on 1 May. The base runs first, so this date stands over any
// it sets.
void _TTablePrPayTableHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  fObj->FromDate->SetAsDate(FirstDayOfMonth(MachineDate()));
}

// Only the last version of a number is held back by employees. With versions from 1 January and 1
// July either may go, but the one then left is refused while an employee's SalaryCode names it.
// The base class has its say in both cases.
bool _TTablePrPayTableHead::CanDelete(std::string& errorText) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string number = fObj->Number->AsString();
  const int32_t recordId = fObj->RecordId->AsInteger();
  // Another version of the number keeps serving the employees on it.
  _TTablePrPayTableHead versions(Database());
  // A table of its own, so that the walk leaves this one standing on the record to be deleted.
  // Only RecordId is compared, so calculated fields are not needed.
  versions.DoNotCalcFields = true;
  versions.Open();
  versions.SetIndexNumber(kByNumberFromDate);
  versions.SetRange({Variant(number)}, {Variant(number)});
  for (versions.First(); !versions.Eof(); versions.Next())
    if (versions.Obj().RecordId->AsInteger() != recordId) return TzvRecordTable::CanDelete(errorText);
  // Employees are not keyed by pay table: a walk, as rare as a pay table's delete.
  if (TableHasFieldText(db, &k_TTableGeEmplClass, "SalaryCode", number)) {
    errorText = zvFormatString("Launatafla %s er skráð á launþega og má því ekki eyða henni.", {_BOff_(number)}, 0);
    return false;
  }
  return TzvRecordTable::CanDelete(errorText);
}

void _TTablePrPayTableHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = fObj->RecordId->AsInteger();
  // The refusal is thrown before a row is touched. The lines go before their head, found by the
  // RecordId read above, and the same transaction covers both.
  RunInTransaction(Database(), [&] {
    std::string refusal;
    if (!CanDelete(refusal)) throw Exception(refusal);
    if (!DetailActive())
      TableDeleteTransactions(db, &k_TTablePrPayTableLineClass, _TTablePrPayTableLine::kByHeadIdSequenceNumber,
                              {Variant(recordId)}, this);
    _BaseHeadTable::InternalDelete();
  });
}

_TTablePrPayTableLine::_TTablePrPayTableLine(TzvDatabase* database)
    : TzvRecordTable(database, kPrPayTableLineLayout) {
  SetSeqNumberIndexNumer(0);
}

void _TTablePrPayTableLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrPayTableLineObject& o = *fObj;
  // Viewid names the table that the field's codes come from.
  o.GeneralPaymentCode->Viewid = IDTABLEPRGENERALPAYMENTCODES;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!Dim1Visible(db)) HideField(o.Dim1);
  if (!Dim2Visible(db)) HideField(o.Dim2);
  if (!Dim3Visible(db)) HideField(o.Dim3);
  HideField(FieldByNameZv("ItemDescription"));
  // Kept in the record for the calculation; not entered here.
  for (TzvField* f : {o.IsFomula, o.FromGenPaymCode, o.ExternalPayTable, o.CalcMethod, o.Coefficient,
                      o.FineTuneAddOn, o.UseAddOnForDecendants})
    HideField(f);
}

void _TTablePrPayTableLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  PrPayTableLineObject& o = *fObj;
  // Fields are told apart by address. Only a changed payment code fetches the description,
  // replacing one typed in before; editing the description itself leaves it alone.
  if (&field == o.GeneralPaymentCode)
    o.Description->SetAsString(PrGeneralPaymentCodeDescription(GetDefaultDatabase(*this), o.GeneralPaymentCode->AsString()));
}

// Failures go through one helper, which either throws at once or gathers the text for the end.
void _TTablePrPayTableLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PrPayTableLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* focus = nullptr;
  auto fail = [&](TzvField* field, const std::string& text) {
    // The first failing field keeps the focus: with an unknown payment code and an unknown Dim2,
    // it stays on the payment code.
    if (focus == nullptr) focus = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const std::string code = o.GeneralPaymentCode->AsString();
  if (BOff(code).empty())
    fail(o.GeneralPaymentCode, zvFormatString("Slá verður inn númer launaliðar.", {}, 3047992));
  if (!PrGeneralPaymentCodeExists(db, code, false))
    fail(o.GeneralPaymentCode, zvFormatString("Launaliðurinn %s finnst ekki.", {code}, 3011449));
  // Checked whether or not the company shows the dimension: a hidden one must not hold a stray code.
  const struct {
    // The three lookups share one signature, so each field is paired with its own and one loop
    // checks them all.
    TzvField* Field;
    bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
  } dims[] = {{o.Dim1, Dim1Exists}, {o.Dim2, Dim2Exists}, {o.Dim3, Dim3Exists}};
  for (const auto& d : dims) {
    const std::string value = BOff_(d.Field->AsString());
    // An empty dimension is allowed; only a filled one must exist. The false has the lookup answer
    // instead of raising, so that the message is tied to its field.
    if (!BOff(value).empty() && !d.Exists(db, value, false))
      fail(d.Field, zvFormatString("Deild %s finnst ekki", {BOff(value)}, 3043113));
  }
  // Comes after all the checks, so that gathered messages are shown together.
  ThrowValidateMessageIfNeeded(messages, focus);
}

// ==== work periods

_TTablePrEmployeeWorkPeriod::_TTablePrEmployeeWorkPeriod(TzvDatabase* database)
    : TzvRecordTable(database, kPrEmployeeWorkPeriodLayout) {}

void _TTablePrEmployeeWorkPeriod::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Employee->StringRJust = true;
}

int32_t PrEmployeeWorkPeriodInYears(TzvDefaultDatabase& db, const std::string& employee) {
  PrEmployeeWorkPeriodObject* period = LastWorkPeriod(db, employee);
  if (period == nullptr) return 0;
  // Counted from the start of the last period alone; earlier periods add nothing. A start in the
  // future gives 0, not a negative number.
  return std::max(0, NumberOfYears(period->DateFrom->AsDate(), MachineDate()));
}

int32_t PrEmployeeWorkPerdioInDays(TzvDefaultDatabase& db, const std::string& employee) {
  PrEmployeeWorkPeriodObject* period = LastWorkPeriod(db, employee);
  if (period == nullptr) return 0;
  return std::max(0, NumberOfDays(period->DateFrom->AsDate(), MachineDate()));
}

double PrEmployeeRegisteredJobRatio(TzvDefaultDatabase& db, const std::string& employee) {
  PrEmployeeWorkPeriodObject* period = LastWorkPeriod(db, employee);
  if (period == nullptr) return 0;
  // Rounded to two decimals, then capped: 120 becomes 100 and 79.996 becomes 80. There is no lower
  // limit here.
  return std::min(100.0, RoundNumber(period->JobRatio->AsFloat(), 2));
}

double PrEmployeeRegisteredWorkHoursDuty(TzvDefaultDatabase& db, const std::string& employee) {
  PrEmployeeWorkPeriodObject* period = LastWorkPeriod(db, employee);
  // Without a work period the duty is 0, which the day-work rate treats as missing.
  return period == nullptr ? 0 : RoundNumber(period->WorkHours->AsFloat(), 2);
}

// ==== day-work rate

double PrVirtualDayPayRate(TzvDefaultDatabase& db, const std::string& empNo, int32_t toDate, bool raiseIfNot) {
  // Raises for an unknown employee whatever raiseIfNot says, and puts the shared employee table on
  // him for the SalaryCode read next.
  GeEmployeeExists(db, empNo, true);
  const std::string payTable = db.SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv("SalaryCode")->AsString();
  // The line lookup answers a missing version with false, even when told to raise: the missing
  // version raises here, or the rate of whatever line the shared table stood on would be taken.
  if (!PrPayTableLineExists(db, payTable, toDate, kDayWorkCode, true))
    PrPayTableHeadExists(db, payTable, toDate, true);
  // Read from the line the lookup above has just found, so nothing that moves the shared line
  // table may come between.
  const double monthly = db.SharedTable(IDTABLEPRPAYTABLELINE).FieldByNameZv("UnitRate")->AsFloat();
  const double duty = PrEmployeeRegisteredWorkHoursDuty(db, empNo);
  // raiseIfNot decides only this case, a missing monthly rate or duty: an exception, or 0 for the
  // caller to handle. Either way the division below never meets a zero duty.
  if (IsZeroRate(monthly) || IsZeroRate(duty)) {
    if (raiseIfNot)
      throw Exception(zvFormatString("Mistókst að bakreikna DV taxta á launþega %s, vantar mánaðartaxta eða vinnuskyldu",
                                     {empNo}, 3047633));
    return 0;
  }
  // A monthly rate of 520000 over a duty of 173.33 hours gives 3000.0577, returned as 3000.06.
  return RoundNumber(monthly / duty, 2);
}

double PrVirtualDayPayRate(TzvDefaultDatabase& db, const std::string& empNo, bool raiseIfNot) {
  // The constant takes the place of a date and asks for the newest version of the pay table.
  return PrVirtualDayPayRate(db, empNo, kPrNewestPayTable, raiseIfNot);
}

}  // namespace zv
