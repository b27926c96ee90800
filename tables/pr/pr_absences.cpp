/*
 * Defines four payroll tables kept per employee: absences, estimated salaries, subtractions and
 * leave-hours adjustments. Each sets up its pickers in DoCreateFields, where EmployeeField gives
 * the employee field the same treatment throughout. Absences and subtractions also add
 * display-only fields in DoCreateCalcFields and fill them by name in DoOnLookupfields, so those
 * names must agree. Absences alone have validation here, and estimated salaries offer their twelve
 * monthly amounts by number.
 */
#include "tables/pr/pr_absences.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/general_record_lookups.h"
#include "tables/gl/gl_currency.h"
#include "tables/pr/pr_rules.h"
#include "tables/pr/pr_views.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAbsenceFields[] = {ZV_PREMPLOYEEABSENCE_FIELDS(ZV_FIELD_DECL)};
// The two duplicate-friendly keys hold the same fields in opposite order: one serves an employee's
// absences by date, the other a period's absences across employees.
constexpr TzvKeyDecl kAbsenceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"DateFrom", "Employee"}},
};
constexpr TzvFieldDecl kEstimateFields[] = {ZV_PRESTIMATEDSALARIES_FIELDS(ZV_FIELD_DECL)};
// Duplicates are allowed, so the key itself does not stop an employee from having two estimates
// for one year.
constexpr TzvKeyDecl kEstimateKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "Year"}},
};
constexpr TzvFieldDecl kSubtractionFields[] = {ZV_PREMPLOYEESUBTRACTION_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSubtractionKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "Date"}},
};
constexpr TzvFieldDecl kAdjustmentFields[] = {ZV_PRLEAVEHOURSADJUSTMENT_FIELDS(ZV_FIELD_DECL)};
// Several adjustments may share employee, year and pay run, since only RecordId is unique.
constexpr TzvKeyDecl kAdjustmentKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "Year", "PayRunNumber"}},
};

// The month numbers GetMonthField accepts, as the set its range check tests against.
constexpr uint8_t kPRAbsencesMonths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Shared by the four tables so that employee numbers are justified alike and open the same picker.
void EmployeeField(TzvField* employee) {
  employee->StringRJust = true;
  employee->Viewid = IDTABLEGEEMPLOYEES;
}

// The empty-field sentence, naming the field by its label.
std::string EmptyText(TzvField* field, int32_t number) {
  // The label is read at the time of the call, so the sentence follows whatever caption the field
  // has then.
  return zvFormatString("Nauðsynlegt að fylla út %s", {field->DisplayLabel()}, number);
}

}  // namespace

constinit const TzvTableLayout kPrEmployeeAbsenceLayout{
    .PhysicalName = "PREMPAB", .TableId = IDTABLEPREMPLOYEEABSENCE, .DisplayName = "Fjarvistir",
    .Fields = kAbsenceFields, .Keys = kAbsenceKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrEmployeeAbsenceClass};
constinit const TzvTableLayout kPrEstimatedSalariesLayout{
    .PhysicalName = "PRESEMPL", .TableId = IDTABLEPRESTIMATEDSALARIES, .DisplayName = "Áætluð laun",
    .Fields = kEstimateFields, .Keys = kEstimateKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrEstimatedSalariesClass};
constinit const TzvTableLayout kPrEmployeeSubtractionLayout{
    .PhysicalName = "PRSUBTR", .TableId = IDTABLEPREMPLOYEESUBTRACTION, .DisplayName = "Frádráttarliðir launþega",
    .Fields = kSubtractionFields, .Keys = kSubtractionKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrEmployeeSubtractionClass};
constinit const TzvTableLayout kPrLeaveHoursAdjustmentLayout{
    .PhysicalName = "PRLEHADJ", .TableId = IDTABLEPRLEAVEHOURSADJUSTMENT, .DisplayName = "Leiðréttingar orlofstíma",
    .Fields = kAdjustmentFields, .Keys = kAdjustmentKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrLeaveHoursAdjustmentClass};

ZV_TABLE_CLASS(_TTablePrEmployeeAbsence, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrEstimatedSalaries, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrEmployeeSubtraction, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrLeaveHoursAdjustment, kTzvTableClass);

// ==== absences

_TTablePrEmployeeAbsence::_TTablePrEmployeeAbsence(TzvDatabase* database)
    : TzvRecordTable(database, kPrEmployeeAbsenceLayout) {}

// Sets the pickers for employee, calendar type and transaction type, and lets the two label fields
// cut long text.
void _TTablePrEmployeeAbsence::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrEmployeeAbsenceObject& o = Obj();
  EmployeeField(o.Employee);
  o.CalendarType->Viewid = IDTABLEGECALENDARTYPES;
  o.CalendarType->SubViewid = kPrSubViewByNumber;
  o.TransType->Viewid = IDTABLEGETRANSTYPE;
  // Labels shown on the calendar, made from longer texts (a name of 40, a description): kept cut.
  for (const char* label : {"EmployeeName", "Caption"})
    if (TzvField* f = FieldByNameZv(label)) f->CutToField = true;
}

// These fields are not stored. DoOnLookupfields fills them from the employee, the description and
// the calendar type.
void _TTablePrEmployeeAbsence::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("EmployeeName", zvFormatString("Nafn launþega", {}, 3025474), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("Caption", zvFormatString("Lýsing", {}, 3025475), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("LabelColor", zvFormatString("Litur", {}, 3025482), ftInteger, 4, nullptr, false, 0, 0);
}

// Fetches the employee's name once and uses it both alone and as the start of the caption. Each
// field is filled only if it exists and is active.
void _TTablePrEmployeeAbsence::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PrEmployeeAbsenceObject& o = Obj();
  const std::string name = EmployeeName(db, o.Employee->AsString());
  if (TzvField* f = FieldByNameZv("EmployeeName"); f != nullptr && f->Active()) f->SetAsString(name);
  if (TzvField* f = FieldByNameZv("Caption"); f != nullptr && f->Active())
    f->SetAsString(name + " - " + o.Description->AsString());
  TzvField* color = FieldByNameZv("LabelColor");
  const std::string type = o.CalendarType->AsString();
  // The colour is read from the shared calendar type table without a search of its own, so it
  // relies on the existence check just before it having found the record there. Nothing may move
  // that table between the two. Without a known type the colour is left as it was.
  if (color != nullptr && color->Active() && !PrBlank(o.CalendarType) && GeCalendarTypeExists(db, type, false))
    color->SetAsInteger(db.SharedTable(IDTABLEGECALENDARTYPES).FieldByNameZv("ColorCode")->AsInteger());
}

void _TTablePrEmployeeAbsence::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Gives a new absence its starting options before the user sees it; a stored one keeps its own.
  Obj().Options->SetAsInteger(kPrNewAbsenceOptions);
}

// Checks in order of importance. A missing employee or calendar type is raised at once, and the
// dates are looked at only after both have passed.
void _TTablePrEmployeeAbsence::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PrEmployeeAbsenceObject& o = Obj();
  TPrRules rules(*this);
  if (PrBlank(o.Employee)) {
    rules.Fail(o.Employee, EmptyText(o.Employee, 3025483));
    return rules.Raise();
  }
  // An entry from the time clock may lack a calendar type; others must have one.
  if (!o.TimeClockEvent->AsBoolean() && PrBlank(o.CalendarType)) {
    rules.Fail(o.CalendarType, EmptyText(o.CalendarType, 3025484));
    return rules.Raise();
  }
  // An empty date reads as 0, so both are tested for that before they are compared; otherwise an
  // empty end date would be reported as lying before the start. Equal dates pass, which allows an
  // absence of a single day, while an end on the 9th with a start on the 10th fails.
  const uint32_t from = o.DateFrom->AsDate(), to = o.DateTo->AsDate();
  if (from == 0)
    rules.Fail(o.DateFrom, EmptyText(o.DateFrom, 3025485));
  else if (to == 0)
    rules.Fail(o.DateTo, EmptyText(o.DateTo, 3025486));
  else if (to < from)
    rules.Fail(o.DateFrom, zvFormatString("Dagsetning frá verður að vera á undan dagsetningu til", {}, 3025487));
  rules.Raise();
}

// ==== estimated salaries

_TTablePrEstimatedSalaries::_TTablePrEstimatedSalaries(TzvDatabase* database)
    : TzvRecordTable(database, kPrEstimatedSalariesLayout) {}

// Lines up the twelve monthly fields in calendar order, so that month 1 is at position 0 and month
// 12 at position 11. GetMonthField depends on this order, and the loop below gives them all the
// same amount decimals.
void _TTablePrEstimatedSalaries::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrEstimatedSalariesObject& o = Obj();
  EmployeeField(o.Employee);
  fMonthField = {o.JanuaryIncomeTaxBase,   o.FebuaryIncomeTaxBase, o.MarchIncomeTaxBase,    o.AprilIncomeTaxBase,
                 o.MayIncomeTaxBase,       o.JuneIncomeTaxBase,    o.JulyIncomeTaxBase,     o.AugustIncomeTaxBase,
                 o.SeptemberIncomeTaxBase, o.OctoberIncomeTaxBase, o.NovemberIncomeTaxBase, o.DesemberIncomeTaxBase};
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  for (TzvField* month : fMonthField) SetAmountDecimals(db, month, true);
}

// Needs the fields to have been created, since fMonthField is filled in DoCreateFields. The result
// is the field itself, so a caller can both read and set the amount.
TzvField& _TTablePrEstimatedSalaries::GetMonthField(int32_t index) {
  // Must come before the subtraction: index 0 would become -1 and, as a size_t, a position far
  // outside the array. January's field is passed along merely as the field the check refers to.
  CheckRange(index, *Obj().JanuaryIncomeTaxBase, kPRAbsencesMonths);
  return *fMonthField[static_cast<size_t>(index - 1)];
}

// ==== subtractions

_TTablePrEmployeeSubtraction::_TTablePrEmployeeSubtraction(TzvDatabase* database)
    : TzvRecordTable(database, kPrEmployeeSubtractionLayout) {}

// Limits the group picker to the kind used for employee subtractions. DoOnLookupfields asks for
// the name under the same kind, so the two have to change together.
void _TTablePrEmployeeSubtraction::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrEmployeeSubtractionObject& o = Obj();
  EmployeeField(o.Employee);
  o.Group->Viewid = IDTABLEGEGROUPS;
  o.Group->SubViewid = kGroupKindPrEmployeeSubtraction;
}

void _TTablePrEmployeeSubtraction::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("GroupDescription", zvFormatString("Tegund", {}, 3027582), ftString, 31, nullptr, false, 0, 0);
}

// Shows the group's name beside its code, looked up afresh with the other lookup fields and not
// stored.
void _TTablePrEmployeeSubtraction::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (TzvField* f = FieldByNameZv("GroupDescription"); f != nullptr && f->Active())
    f->SetAsString(GeGroupsName(GetDefaultDatabase(*this), kGroupKindPrEmployeeSubtraction, Obj().Group->AsString()));
}

// ==== leave-hours adjustments

_TTablePrLeaveHoursAdjustment::_TTablePrLeaveHoursAdjustment(TzvDatabase* database)
    : TzvRecordTable(database, kPrLeaveHoursAdjustmentLayout) {}

// The employee is the only field here that needs a picker; the others are plain values.
void _TTablePrLeaveHoursAdjustment::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  EmployeeField(Obj().Employee);
}

}  // namespace zv
