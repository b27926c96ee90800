/*
 * Defines four payroll tables: wage statements, void pay slips, project pay rates and the
 * deduction codes of employees. Each has a field list, a key list and a layout that ties them to a
 * file in the company folder, and its constructor hands that layout to the record table base.
 * DoCreateFields then links code fields to the tables their values come from. Wage statements and
 * project rates also have rules, which report through TPrRules and are raised together at the end.
 */
#include "tables/pr/pr_statements.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/date_time.h"
#include "foundation/identity_numbers.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "lookups/payroll_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/pr/pr_rules.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kRskFields[] = {ZV_PRRSK201_FIELDS(ZV_FIELD_DECL)};
// The two lookup keys hold the same fields in opposite order: one serves all employees of a year,
// the other all years of an employee. Both allow duplicates, so the keys do not stop a second
// statement for the same pair.
constexpr TzvKeyDecl kRskKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Year", "Employee"}},
    {kdDuplicates | kdModifiable, {"Employee", "Year"}},
};
constexpr TzvFieldDecl kVoidFields[] = {ZV_PRVOIDPAYSLIPS_FIELDS(ZV_FIELD_DECL)};
// A void slip is found by employee, year and run together, or by the leading part of that key.
constexpr TzvKeyDecl kVoidKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "Year", "PayRunNumber"}},
};
constexpr TzvFieldDecl kProjectFields[] = {ZV_PRPROJECT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kProjectKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ItemCode"}},
};
constexpr TzvFieldDecl kDeductionCodeFields[] = {ZV_PREMPLOYEEDEDUCTIONCODES_FIELDS(ZV_FIELD_DECL)};
// The only table here without an automatic record id. The pair itself is the first key and is not
// marked for duplicates, so a sequence number occurs once under a head.
constexpr TzvKeyDecl kDeductionCodeKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

}  // namespace

// The field and key arrays are referred to, not copied, which works because they are constants
// that last as long as the program.
constinit const TzvTableLayout kPrRsk201Layout{
    .PhysicalName = "PRRSK201", .TableId = IDTABLEPRRSK201, .DisplayName = "Launamiðar",
    .Fields = kRskFields, .Keys = kRskKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrRsk201Class};
constinit const TzvTableLayout kPrVoidPaySlipsLayout{
    .PhysicalName = "PRVPS", .TableId = IDTABLEPRVOIDPAYSLIPS, .DisplayName = "Ógildir launaseðlar",
    .Fields = kVoidFields, .Keys = kVoidKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrVoidPaySlipsClass};
constinit const TzvTableLayout kPrProjectLayout{
    .PhysicalName = "PRPROJEC", .TableId = IDTABLEPRPROJECTS, .DisplayName = "Verktaxtar launa",
    .Fields = kProjectFields, .Keys = kProjectKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrProjectClass};
constinit const TzvTableLayout kPrEmployeeDeductionCodesLayout{
    .PhysicalName = "PREMPDED", .TableId = IDTABLEPREMPLOYEEDEDUCTIONCODES, .DisplayName = "Frádráttarliðir starfsmanna",
    .Fields = kDeductionCodeFields, .Keys = kDeductionCodeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrEmployeeDeductionCodesClass};

ZV_TABLE_CLASS(_TTablePrRsk201, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrVoidPaySlips, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrProject, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrEmployeeDeductionCodes, kTzvTableClass);

// ==== wage statements

_TTablePrRsk201::_TTablePrRsk201(TzvDatabase* database) : TzvRecordTable(database, kPrRsk201Layout) {}

void _TTablePrRsk201::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrRSK201Object& o = Obj();
  // Right-justified employee codes sort and match by their padded form, so the setting has to
  // agree with the other tables that hold the same codes.
  o.Employee->StringRJust = true;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  // Two separate boxes of the statement each hold a code from the same table, so both get the same
  // view.
  o.RSKField08->Viewid = IDTABLELIFEYRISSJODIR;
  o.RSKField64->Viewid = IDTABLELIFEYRISSJODIR;
}

void _TTablePrRsk201::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PrRSK201Object& o = Obj();
  TPrRules rules(*this);
  const std::string ssNumber = o.ESSNumber->AsString();
  // The number is checked by its form alone; no employee is looked up.
  if (!LegalPersonalIdNumber(ssNumber))
    rules.Fail(o.ESSNumber, zvFormatString("Kennitalan: %s er ekki lögleg.", {ssNumber}, 3040088));
  // Both ends are allowed: 0 and 52 pass, -1 and 53 fail.
  const int32_t weeks = o.RSKField12->AsInteger();
  if (weeks < 0 || weeks > 52)
    rules.Fail(o.RSKField12, zvFormatString("Vikur alls verða að vera á bilinu 0 - 52.", {}, 3040089));
  // A year that is not a number fails here with the number conversion's own error.
  const int32_t days = IsLeapYear(StrToInt(o.Year->AsString())) ? 366 : 365;
  // The limit follows the statement's own year: 366 days is accepted for 2024 and refused for
  // 2023, where the message names 365.
  const std::string daysText = std::to_string(days);
  const int32_t box83 = o.RSKField83->AsInteger();
  if (box83 < 0 || box83 > days)
    rules.Fail(o.RSKField83, zvFormatString("Reitur 83 verður að vera á bilinu 0 - %s.", {daysText}, 3040090));
  // Box 87 is held to the same limit as box 83 but tested apart from it, so both can be reported.
  // Their sum is not checked.
  const int32_t box87 = o.RSKField87->AsInteger();
  if (box87 < 0 || box87 > days)
    rules.Fail(o.RSKField87, zvFormatString("Reitur 87 verður að vera á bilinu 0 - %s.", {daysText}, 3040091));
  rules.Raise();
}

// ==== void pay slips

_TTablePrVoidPaySlips::_TTablePrVoidPaySlips(TzvDatabase* database) : TzvRecordTable(database, kPrVoidPaySlipsLayout) {}

void _TTablePrVoidPaySlips::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // The same alignment as on the wage statements, so one employee's code has one form in both
  // files.
  Obj().Employee->StringRJust = true;
  Obj().Employee->Viewid = IDTABLEGEEMPLOYEES;
}

// ==== project pay rates

_TTablePrProject::_TTablePrProject(TzvDatabase* database) : TzvRecordTable(database, kPrProjectLayout) {}

void _TTablePrProject::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // The project's code is an item code, which is why validation looks it up among the items.
  Obj().ItemCode->Viewid = IDTABLEINITEMS;
  Obj().PaymentCode->Viewid = IDTABLEPRGENERALPAYMENTCODES;
}

// The rules stand alone: the table's inherited checks are not run first.
void _TTablePrProject::Validate(std::vector<std::string>*) {
  PrProjectObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TPrRules rules(*this);
  // A blank code stops its own chain, so it is reported as missing and not as unknown too. The
  // item code and the payment code are judged separately, and a row can fail on both.
  if (PrBlank(o.ItemCode))
    rules.Fail(o.ItemCode, zvFormatString("Slá verður inn verktaxta", {}, 3041286));
  else if (!ItemExists(db, o.ItemCode->AsString(), false))
    rules.Fail(o.ItemCode, zvFormatString("Þessi Verktaxti er ekki til.", {}, 3041287));
  if (PrBlank(o.PaymentCode))
    rules.Fail(o.PaymentCode, zvFormatString("Slá verður inn launalið", {}, 3041288));
  else if (!PrGeneralPaymentCodeExists(db, o.PaymentCode->AsString(), false))
    rules.Fail(o.PaymentCode, zvFormatString("Þessi launaliður er ekki til.", {}, 3041289));
  // Gathered messages come up here, with the focus on the item code if that failed, otherwise on
  // the payment code.
  rules.Raise();
}

// ==== deduction codes

_TTablePrEmployeeDeductionCodes::_TTablePrEmployeeDeductionCodes(TzvDatabase* database)
    : TzvRecordTable(database, kPrEmployeeDeductionCodesLayout) {
  // Index 0 is the key of HeadId and SequenceNumber, the only one this table has. If the keys are
  // reordered, this number must follow.
  SetSeqNumberIndexNumer(0);
}

void _TTablePrEmployeeDeductionCodes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrEmployeeDeductionCodesObject& o = Obj();
  // Each of these codes belongs to a different table, and the three dimensions have one each. Only
  // the views are set here; whether a code exists is not tested in this method.
  o.GeneralDeductionCode->Viewid = IDTABLEPRGENERALPAYMENTCODES;
  o.PayTableNumber->Viewid = IDTABLEPRPAYTABLEHEAD;
  o.ExtraJobID->Viewid = IDTABLEPREMPLOYEEEXTRAJOB;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
}

}  // namespace zv
