/*
 * Defines the payroll journal tables, open and posted, and the rules that fill and check a journal
 * line. Open and posted tables share their field and key lists, and the posted classes derive from
 * the open ones, handing their own layout to a protected constructor. On a line, a change of
 * employee or payment code goes through DoFieldChange, which copies defaults from other tables,
 * and Validate later checks those two codes. The lookups leave the record they found on a table
 * shared through the database, so its fields must be read before another lookup moves that table.
 */
#include "tables/pr/pr_journals.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payroll_lookups.h"
#include "tables/ge/employee.h"
#include "tables/ge/feature_switches.h"
#include "tables/pr/pr_rules.h"

namespace zv {

namespace {

// Both head layouts use this list, so a field added to the macro enters the open and the posted
// file alike.
constexpr TzvFieldDecl kHeadFields[] = {ZV_PRJOURNALHEAD_FIELDS(ZV_FIELD_DECL)};
// Keys are addressed by position: kPrJournalHeadByPayRun is 1, so a new key belongs at the end.
// The pay run key allows duplicates, as several journals may belong to one run.
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"PayRunYear", "PayRunNumber"}},
};
constexpr TzvFieldDecl kPRJournalsLineFields[] = {ZV_PRJOURNALLINE_FIELDS(ZV_FIELD_DECL)};
// Only key 0 forbids duplicates, so two lines of one head cannot have the same sequence number.
// The constructor numbers lines on index 0 and kPrJournalLineByEmployee is 1, so the order here
// must hold.
constexpr TzvKeyDecl kPRJournalsLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"Employee", "FromDate"}},
    {kdDuplicates | kdModifiable, {"GeneralPaymentCode", "FromDate"}},
};
// A journal line names its employee by number ("Launþeginn ... er ekki til"); the employee's
// delete refuses while a line names him.
constexpr TzvReferenceDecl kPRJournalsLineReferences[] = {{"Employee", IDTABLEGEEMPLOYEES, _TTableGeEmpl::kByNumber}};

// The field of the shared table a lookup left on its record.
TzvField* SharedField(TzvDefaultDatabase& db, int32_t tableId, const char* name) {
  // The value belongs to whatever record the last lookup found, so this is called only after an
  // Exists function has returned true for that table.
  return db.SharedTable(tableId).FieldByNameZv(name);
}

}  // namespace

constinit const TzvTableLayout kPrJournalHeadLayout{
    .PhysicalName = "PRJHEAD", .TableId = IDTABLEPRJOURNALHEAD, .DisplayName = "Launadagbækur",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrJournalHeadClass};
constinit const TzvTableLayout kPrPostedJournalHeadLayout{
    .PhysicalName = "PRPJHEAD", .TableId = IDTABLEPRPOSTEDJOURNALHEAD, .DisplayName = "Bókaðar launadagbækur",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPostedJournalHeadClass};
// Of the two line layouts only this one carries the employee reference; the posted layout below
// declares none.
constinit const TzvTableLayout kPrJournalLineLayout{
    .PhysicalName = "PRJLINE", .TableId = IDTABLEPRJOURNALLINE, .DisplayName = "Launadagbókarlínur",
    .Fields = kPRJournalsLineFields, .Keys = kPRJournalsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrJournalLineClass, .References = kPRJournalsLineReferences};
constinit const TzvTableLayout kPrPostedJournalLineLayout{
    .PhysicalName = "PRPJLINE", .TableId = IDTABLEPRPOSTEDJOURNALLINE, .DisplayName = "Bókaðar launadagbókarlínur",
    .Fields = kPRJournalsLineFields, .Keys = kPRJournalsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPostedJournalLineClass};

// The parent named here follows the C++ base class: the posted tables name the open ones as
// parents.
ZV_TABLE_CLASS(_TTablePrJournalHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTablePrPostedJournalHead, k_TTablePrJournalHeadClass);
ZV_TABLE_CLASS(_TTablePrJournalLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTablePrPostedJournalLine, k_TTablePrJournalLineClass);

// ==== heads

_TTablePrJournalHead::_TTablePrJournalHead(TzvDatabase* database) : TzvRecordTable(database, kPrJournalHeadLayout) {}

_TTablePrJournalHead::_TTablePrJournalHead(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {}

void _TTablePrJournalHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  PrJournalHeadObject& o = Obj();
  o.PrJournalType->SetAsInteger(0);
  o.UserName->SetAsString(GetDefaultDatabase(*this).UserId());
  // Local time, not UTC.
  o.CreatedDate->SetAsDateTime(LocalNow());
}

_TTablePrPostedJournalHead::_TTablePrPostedJournalHead(TzvDatabase* database)
    : _TTablePrJournalHead(database, kPrPostedJournalHeadLayout) {
  IsPostedTable = true;
}

_TTablePrPostedJournalHead::~_TTablePrPostedJournalHead() = default;

// The base creates the fields first, because the second object is bound to that same list; Obj()
// and PostedObj() then reach the same fields. A repeated call replaces the object, so a reference
// from PostedObj() must not be kept across it.
void _TTablePrPostedJournalHead::DoCreateFields() {
  _TTablePrJournalHead::DoCreateFields();
  fPostedObj = std::make_unique<PrPostedJournalHeadObject>();
  BindRecordObject(*fPostedObj, zvFieldList(), this, TableName(), SkipObjCheck);
}

PrPostedJournalHeadObject& _TTablePrPostedJournalHead::PostedObj() {
  if (!fPostedObj) throw Exception("Reitir skrárinnar \"" + RegisterName() + "\" eru ekki tengdir færslu hennar.");
  return *fPostedObj;
}

// A posted head is written from the journal it was: the new journal's defaults are not its own.
void _TTablePrPostedJournalHead::DoOnNewRecord() { TzvRecordTable::DoOnNewRecord(); }

// ==== lines

_TTablePrJournalLine::_TTablePrJournalLine(TzvDatabase* database) : _TTablePrJournalLine(database, kPrJournalLineLayout) {}

_TTablePrJournalLine::_TTablePrJournalLine(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {
  // Posted lines get this too, since their constructor passes through this one.
  SetSeqNumberIndexNumer(0);
}

void _TTablePrJournalLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Right-justified numbers sort by value: as plain text "10" comes before "9", but padded on the
  // left "9" comes first.
  o.Employee->StringRJust = true;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.PayTableNumber->Viewid = IDTABLEPRPAYTABLEHEAD;
  o.GeneralPaymentCode->Viewid = IDTABLEPRGENERALPAYMENTCODES;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  o.Units->Decimals = 4;
  o.UnitRate->Decimals = 2;
  o.Amount->Decimals = 2;
  // A hidden dimension field still exists, so DoFieldChange can clear all three without asking
  // which are in use.
  if (!Dim1Visible(db)) HideField(o.Dim1);
  if (!Dim2Visible(db)) HideField(o.Dim2);
  if (!Dim3Visible(db)) HideField(o.Dim3);
}

void _TTablePrJournalLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // The names given here are the ones DoOnLookupfields searches for, so they must change together.
  AddLookupField("EmployeeName", zvFormatString("Nafn", {}, 3027334), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("PayTableDescription", zvFormatString("Heiti launatöflu", {}, IsPostedTable ? 3037907 : 3037906),
                 ftString, 41, nullptr, false, 0, 0);
}

void _TTablePrJournalLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PrJournalLineObject& o = Obj();
  // The field may be absent or inactive; the name is then not looked up at all.
  if (TzvField* name = FieldByNameZv("EmployeeName"); name != nullptr && name->Active())
    name->SetAsString(EmployeeName(db, o.Employee->AsString()));
  if (TzvField* table = FieldByNameZv("PayTableDescription"); table != nullptr && table->Active())
    table->SetAsString(PrPayHeadDescription(db, o.PayTableNumber->AsString()));
}

void _TTablePrJournalLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  PrJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (&field == o.Employee) {
    // Cleared before the lookup, so nothing of the former employee stays when the new one is
    // unknown or has no value for a field. The dates are not cleared.
    for (TzvField* f : {o.PayTableNumber, o.Dim1, o.Dim2, o.Dim3}) f->SetAsString("");
    const std::string employee = o.Employee->AsString();
    if (!GeEmployeeExists(db, employee, false)) return;
    // The employee's fields are read before any other lookup moves the shared employee table.
    auto read = [&](const char* name) { return SharedField(db, IDTABLEGEEMPLOYEES, name)->AsString(); };
    const std::string salaryCode = read("SalaryCode"), dim1 = read("Dim1"), dim2 = read("Dim2"), dim3 = read("Dim3");
    // A code is copied only if it is filled in and its record still exists; dimensions must also
    // be in use.
    if (!BOff(salaryCode).empty() && PrPayTableHeadExists(db, salaryCode, false))
      o.PayTableNumber->SetAsString(salaryCode);
    if (Dim1Visible(db) && !BOff(dim1).empty() && Dim1Exists(db, dim1, false)) o.Dim1->SetAsString(dim1);
    if (Dim2Visible(db) && !BOff(dim2).empty() && Dim2Exists(db, dim2, false)) o.Dim2->SetAsString(dim2);
    if (Dim3Visible(db) && !BOff(dim3).empty() && Dim3Exists(db, dim3, false)) o.Dim3->SetAsString(dim3);
    // Without a payment registration the dates keep what they had.
    if (PrPaymentInfoHeadExists(db, employee, "", 0, false)) {
      o.FromDate->SetAsDate(SharedField(db, IDTABLEPRPAYMENTINFOHEAD, "PeriodFrom")->AsDate());
      o.ToDate->SetAsDate(SharedField(db, IDTABLEPRPAYMENTINFOHEAD, "PeriodTo")->AsDate());
    }
    return;
  }
  // The rate is sought with the pay table the line has at this moment, so the employee is best
  // chosen before the code: changing him afterwards does not fetch a rate here.
  if (&field == o.GeneralPaymentCode) {
    const std::string code = o.GeneralPaymentCode->AsString();
    // A description already there is kept, even one brought by the code chosen before.
    if (BOff(o.Description->AsString()).empty())
      o.Description->SetAsString(PrGeneralPaymentCodeDescription(db, code));
    // The rate of the pay table's newest version, as a registration line takes it.
    if (PrPayTableLineExists(db, o.PayTableNumber->AsString(), code, false)) {
      o.UnitRate->SetAsFloat(SharedField(db, IDTABLEPRPAYTABLELINE, "UnitRate")->AsFloat());
      o.Amount->SetAsFloat(SharedField(db, IDTABLEPRPAYTABLELINE, "Amount")->AsFloat());
    }
  }
}

void _TTablePrJournalLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PrJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TPrRules rules(*this);
  const std::string employee = o.Employee->AsString();
  // Blank is asked first, so an empty field gets the message that it must be filled, not that the
  // employee does not exist.
  if (PrBlank(o.Employee))
    rules.Fail(o.Employee, zvFormatString("Nauðsynlegt að fylla út launþega", {}, 3029859));
  else if (!GeEmployeeExists(db, employee, false))
    rules.Fail(o.Employee, zvFormatString("Launþeginn %s er ekki til", {_BOff_(employee)}, 3029860));
  const std::string code = o.GeneralPaymentCode->AsString();
  if (PrBlank(o.GeneralPaymentCode))
    rules.Fail(o.GeneralPaymentCode, zvFormatString("Nauðsynlegt að fylla út launalið", {}, 3029861));
  else if (!PrGeneralPaymentCodeExists(db, code, false))
    rules.Fail(o.GeneralPaymentCode, zvFormatString("Launaliðurinn %s er ekki til", {_BOff_(code)}, 3029862));
  // The same lookup that supplies the period in DoFieldChange. The switch is off by default, so a
  // line may normally name an employee without a registration.
  if (UseMaxValidation && !PrPaymentInfoHeadExists(db, employee, "", 0, false))
    rules.Fail(o.Employee, zvFormatString("Launþeginn %s er ekki í launakeyrslu", {_BOff_(employee)}, 3040251));
  rules.Raise();
}

_TTablePrPostedJournalLine::_TTablePrPostedJournalLine(TzvDatabase* database)
    : _TTablePrJournalLine(database, kPrPostedJournalLineLayout) {
  // DoCreateCalcFields reads this flag to pick the pay table heading, 3037907 here and 3037906 for
  // open lines.
  IsPostedTable = true;
}

}  // namespace zv
