/*
 * Defines the five tables that hold what was paid and earned before the payroll was started, and
 * guards what may be stored in or deleted from them. Field lists and keys feed the constant
 * layouts, and each table class is built on its own layout. For the social-security base, leave
 * and other balances a row passes Validate, which looks its codes up and searches for a second row
 * with the same key, and InternalPost then repeats that search under a lock just before the write.
 * The leave and other balances also refuse deletion once a row is carried to a pay slip, both when
 * asked through CanDelete and in the delete itself. The head and line tables have no such rules
 * here; a head only takes its lines along when it's deleted.
 */
#include "tables/pr/pr_opening_balances.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/payroll_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/employee.h"
#include "tables/pr/pr_rules.h"
#include "tables/pr/pr_tax_cards.h"

namespace zv {

namespace {

// The field lists are macros in the header, expanded here into declarations and there into the
// record objects. A field is therefore added or changed in the header's list alone, and the two
// can't drift apart.
constexpr TzvFieldDecl kPROpeningBalancesHeadFields[] = {ZV_PROPENINGSALDOHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kPROpeningBalancesLineFields[] = {ZV_PROPENINGSALDOLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kPROpeningBalancesTrgjaldFields[] = {ZV_PROPENINGSALDOTRGJALD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kLeaveFields[] = {ZV_PROPENINGSALDOLEAVE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kPROpeningBalancesOtherFields[] = {ZV_PROPENINGSALDOOTHER_FIELDS(ZV_FIELD_DECL)};

// The position in the array is the index number: 0 is the record id, 1 is the employee with the
// year.
constexpr TzvKeyDecl kPROpeningBalancesHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "Year"}},
};
// This table has no record id index; its index 0 leads with the head's id, so the lines of one
// head lie together and can be found by that id alone.
constexpr TzvKeyDecl kPROpeningBalancesLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};
// The year index allows duplicates, so the index itself doesn't stop a second row for a year. That
// rule is kept by Validate and InternalPost, and a write that goes round both would not be held to
// it.
constexpr TzvKeyDecl kPROpeningBalancesTrgjaldKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Year"}},
};
constexpr TzvKeyDecl kLeaveKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};
// The employee comes before the year, so a search key must be given in that order. As with the
// leave index, duplicates are allowed here and the one-row rule rests on the code.
constexpr TzvKeyDecl kOtherKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "Year"}},
};

constexpr int32_t kCarriedToPaySlip = 1;

// Whether another row than the table's current one has the key on its index `keyNumber`.
bool OtherRowWithKey(TzvTable& table, const TzvTableLayout& layout, int keyNumber, const std::vector<Variant>& key) {
  // The search uses a table object of its own on the same database, so the index, range and
  // current row of the table being edited stay as they are.
  TzvTable other(table.Database());
  other.UseLayout(layout);
  other.SetIndexNumber(keyNumber);
  other.Open();
  // The same key at both ends narrows the range to rows that match it exactly.
  other.SetRange(key, key);
  // The row being edited may already be stored under this key, so it has to be told apart by its
  // record id. With rows 7 and 9 in the range and row 7 being edited, row 9 gives true; with row 7
  // alone the answer is false.
  const int32_t self = table.FieldByNameZv("RecordId")->AsInteger();
  for (other.First(); !other.IsEmpty() && !other.Eof(); other.Next())
    if (other.FieldByNameZv("RecordId")->AsInteger() != self) return true;
  return false;
}

// Writes a row of which the key may have one only: of two users adding it at once, both past the
// validation, the later one looks again under the key's lock once the first is stored, and meets
// the rule's words.
void PostOnce(TzvTable& table, const TzvTableLayout& layout, int keyNumber, const std::vector<Variant>& key,
              const std::string& code, TField* field, const char* refusal, int32_t number,
              const std::function<void()>& write) {
  // The check and the write are both passed as functions, so that they can run together while the
  // lock is held. Checking before this call instead would leave a gap in which another user could
  // store the same key.
  WriteOnceUnderCodeLock(
      table, code,
      [&]() -> std::string {
        // An empty text means that the write may go on; a filled one is the refusal, put on the
        // given field.
        return OtherRowWithKey(table, layout, keyNumber, key) ? zvFormatString(refusal, {}, number) : std::string();
      },
      field, write);
}

// True means that the row may be deleted, and errorText is then left untouched. The caller gives
// the message number because each table has its own for the same words.
bool RefuseCarried(TzvField* lineFlag, std::string& errorText, int32_t number) {
  if (lineFlag->AsInteger() != kCarriedToPaySlip) return true;
  errorText = zvFormatString("Búið er að uppfæra skráninguna á launaseðil og má því ekki eyða henni.", {}, number);
  return false;
}

// The leave and other balances name their employee by number ("Launþegi ekki til í
// launþegaskrá."); the employee's delete refuses while a balance names him. The social-security
// base and the other balances name their payroll year ("Launaár er ekki til."); the year's delete
// refuses while a balance names it.
constexpr TzvReferenceDecl kLeaveReferences[] = {{"Employee", IDTABLEGEEMPLOYEES, _TTableGeEmpl::kByNumber}};
constexpr TzvReferenceDecl kOtherReferences[] = {{"Employee", IDTABLEGEEMPLOYEES, _TTableGeEmpl::kByNumber},
                                                 {"Year", IDTABLEPRYEAR, _TTablePrYear::kByYear}};
constexpr TzvReferenceDecl kTrgjaldReferences[] = {{"Year", IDTABLEPRYEAR, _TTablePrYear::kByYear}};

}  // namespace

// With constinit the layout must be complete at compile time, so a pointer to it can be used
// before the program's run-time initialization begins. Class needs only the address of the class
// information, which is why that may be defined further down.
constinit const TzvTableLayout kPrOpeningSaldoHeadLayout{
    .PhysicalName = "PROSHEAD", .TableId = IDTABLEPROPENINGSALDOHEAD, .DisplayName = "Upphafsstöður launa",
    .Fields = kPROpeningBalancesHeadFields, .Keys = kPROpeningBalancesHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrOpeningSaldoHeadClass};
constinit const TzvTableLayout kPrOpeningSaldoLineLayout{
    .PhysicalName = "PROSLINE", .TableId = IDTABLEPROPENINGSALDOLINE, .DisplayName = "Upphafsstöður launaliða",
    .Fields = kPROpeningBalancesLineFields, .Keys = kPROpeningBalancesLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrOpeningSaldoLineClass};
constinit const TzvTableLayout kPrOpeningSaldoTrgjaldLayout{
    .PhysicalName = "PROSTRGS", .TableId = IDTABLEPROPENINGSALDOTRGJALD, .DisplayName = "Upphafsstofn tryggingagjalds",
    .Fields = kPROpeningBalancesTrgjaldFields, .Keys = kPROpeningBalancesTrgjaldKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrOpeningSaldoTrgjaldClass, .References = kTrgjaldReferences};
constinit const TzvTableLayout kPrOpeningSaldoLeaveLayout{
    .PhysicalName = "PROSLEAV", .TableId = IDTABLEPROPENINGSALDOLEAVE, .DisplayName = "Upphafsstöður orlofs",
    .Fields = kLeaveFields, .Keys = kLeaveKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrOpeningSaldoLeaveClass, .References = kLeaveReferences};
constinit const TzvTableLayout kPrOpeningSaldoOtherLayout{
    .PhysicalName = "PROSOTHR", .TableId = IDTABLEPROPENINGSALDOOTHER, .DisplayName = "Aðrar upphafsstöður",
    .Fields = kPROpeningBalancesOtherFields, .Keys = kOtherKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrOpeningSaldoOtherClass, .References = kOtherReferences};

ZV_TABLE_CLASS(_TTablePrOpeningSaldoHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrOpeningSaldoLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrOpeningSaldoTrgjald, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrOpeningSaldoLeave, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrOpeningSaldoOther, kTzvTableClass);

// ==== payment-code totals

_TTablePrOpeningSaldoHead::_TTablePrOpeningSaldoHead(TzvDatabase* database)
    : TzvRecordTable(database, kPrOpeningSaldoHeadLayout) {}

// The base call must come first, as it makes the fields that are adjusted after it. The same order
// holds in the other tables' DoCreateFields.
void _TTablePrOpeningSaldoHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Employee->StringRJust = true;
}

void _TTablePrOpeningSaldoHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The id is read before anything is deleted, while the head is still the current row.
  const int32_t recordId = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    // Only the head's id is given, the first part of the line key, so the lines go whatever their
    // sequence number. They go before the head, and the shared transaction keeps a failure in
    // between from leaving a head without its lines.
    TableDeleteTransactions(db, &k_TTablePrOpeningSaldoLineClass, _TTablePrOpeningSaldoLine::kByHeadIdSequenceNumber,
                            {Variant(recordId)});
    TzvTable::InternalDelete();
  });
}

_TTablePrOpeningSaldoLine::_TTablePrOpeningSaldoLine(TzvDatabase* database)
    : TzvRecordTable(database, kPrOpeningSaldoLineLayout) {}

// ==== social-security base

_TTablePrOpeningSaldoTrgjald::_TTablePrOpeningSaldoTrgjald(TzvDatabase* database)
    : TzvRecordTable(database, kPrOpeningSaldoTrgjaldLayout) {}

void _TTablePrOpeningSaldoTrgjald::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Year->Viewid = IDTABLEPRYEAR;
}

// Reads the current row, so the caller must have placed the table on the wanted year first.
double _TTablePrOpeningSaldoTrgjald::GetTryggingagjaldsStofn(int32_t month) {
  // Months outside the year are turned away before the name is built, as no field exists for them.
  if (month < 1 || month > 12) return 0;
  // The field names carry two digits, so months below 10 get a leading zero: month 3 reads
  // TryggingagjaldsStofn03 and month 11 reads TryggingagjaldsStofn11.
  return FieldByNameZv(std::string("TryggingagjaldsStofn") + (month < 10 ? "0" : "") + std::to_string(month))
      ->AsFloat();
}

// The checks run one after another without an early return, and Raise is called once after the
// last. A new check must therefore stand above Raise.
void _TTablePrOpeningSaldoTrgjald::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PrOpeningSaldoTrgjaldObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TPrRules rules(*this);
  const std::string year = o.Year->AsString();
  if (PrBlank(o.Year)) rules.Fail(o.Year, zvFormatString("Slá verður inn launaár.", {}, 3011448));
  if (!PrYearExists(db, year, false)) rules.Fail(o.Year, zvFormatString("Launaár er ekki til.", {}, 3011449));
  if (OtherRowWithKey(*this, kPrOpeningSaldoTrgjaldLayout, kPrOpeningTrgjaldByYear, {Variant(year)}))
    rules.Fail(o.Year, zvFormatString("Þegar er til færsla fyrir tiltekið launaár", {}, 3045757));
  rules.Raise();
}

// The year serves both as the search key and as the code that is locked, so writes for different
// years use different locks. The final function names the base class's InternalPost explicitly;
// calling the plain name would come back to this override.
void _TTablePrOpeningSaldoTrgjald::InternalPost() {
  const std::string year = fObj->Year->AsString();
  PostOnce(*this, kPrOpeningSaldoTrgjaldLayout, kPrOpeningTrgjaldByYear, {Variant(year)}, year, fObj->Year,
           "Þegar er til færsla fyrir tiltekið launaár", 3045757, [this] { TzvRecordTable::InternalPost(); });
}

// ==== leave

_TTablePrOpeningSaldoLeave::_TTablePrOpeningSaldoLeave(TzvDatabase* database)
    : TzvRecordTable(database, kPrOpeningSaldoLeaveLayout) {}

void _TTablePrOpeningSaldoLeave::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Employee->StringRJust = true;
  fObj->Employee->Viewid = IDTABLEGEEMPLOYEES;
}

// The changed field is recognized by its address, not its name. Setting Name from here can't start
// a loop, because only a change of Employee leads to that line.
void _TTablePrOpeningSaldoLeave::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  if (&field == fObj->Employee)
    fObj->Name->SetAsString(EmployeeName(GetDefaultDatabase(*this), fObj->Employee->AsString()));
}

void _TTablePrOpeningSaldoLeave::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PrOpeningSaldoLeaveObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TPrRules rules(*this);
  const std::string employee = o.Employee->AsString();
  if (PrBlank(o.Employee)) rules.Fail(o.Employee, zvFormatString("Slá verður inn númer launþega.", {}, 3027131));
  if (!GeEmployeeExists(db, employee, false))
    rules.Fail(o.Employee, zvFormatString("Launþegi ekki til í launþegaskrá.", {}, 3027132));
  // Each entry sets an amount against the limit it must stay within, with its own message. The
  // last entry compares money instead of hours: the leave balance may not exceed the calculated
  // leave amount.
  const struct {
    TzvField* Used;
    TzvField* Calculated;
    const char* Text;
    int32_t Number;
  } pairs[] = {
      {o.CurrentLeaveHoursUsed, o.CurrentLeaveHoursCalculated,
       "Notaðir tímar (Núverandi tímabil) má ekki vera stærri en uppsafnaðir tímar.", 3027161},
      {o.FormerLeaveHoursUsed, o.FormerLeaveHoursCalculated,
       "Notaðir tímar (Fyrra tímabil) má ekki vera stærri en uppsafnaðir tímar.", 3027162},
      {o.OlderLeaveHoursUsed, o.OlderLeaveHoursCalculated,
       "Notaðir tímar (Eldri tímabil) má ekki vera stærri en uppsafnaðir tímar.", 3027163},
      {o.CurrentLeaveAmountBalance, o.CurrentLeaveAmountCalculated,
       "Orlofsinneign má ekki vera stærri en orlofsupphæð.", 3027164},
  };
  // Equal values pass: 32 hours used of 32 is accepted, 40 of 32 is refused. The failure is put on
  // the first field of the pair, and the loop goes on so that the other periods are checked too.
  for (const auto& p : pairs)
    if (IsGreater(p.Used->AsFloat(), p.Calculated->AsFloat())) rules.Fail(p.Used, zvFormatString(p.Text, {}, p.Number));
  if (OtherRowWithKey(*this, kPrOpeningSaldoLeaveLayout, kPrOpeningByEmployee, {Variant(employee)}))
    rules.Fail(o.Employee, zvFormatString("Þegar er til færsla fyrir tiltekinn launþega", {}, 3045758));
  rules.Raise();
}

// The employee alone is the key here, without a year, so a second leave row for him is refused
// whatever period it is meant for.
void _TTablePrOpeningSaldoLeave::InternalPost() {
  const std::string employee = fObj->Employee->AsString();
  PostOnce(*this, kPrOpeningSaldoLeaveLayout, kPrOpeningByEmployee, {Variant(employee)}, employee, fObj->Employee,
           "Þegar er til færsla fyrir tiltekinn launþega", 3045758, [this] { TzvRecordTable::InternalPost(); });
}

// The base class is asked first, and if it refuses, its text is kept, since the carried-row check
// is then not run.
bool _TTablePrOpeningSaldoLeave::CanDelete(std::string& errorText) {
  return TzvRecordTable::CanDelete(errorText) && RefuseCarried(fObj->LineFlag, errorText, 3027130);
}

void _TTablePrOpeningSaldoLeave::InternalDelete() {
  std::string refusal;
  // The same check as in CanDelete, made again so that a caller who deletes without asking first
  // is also stopped. It must stay ahead of the base call, as the exception has to come while the
  // row is still there.
  if (!RefuseCarried(fObj->LineFlag, refusal, 3027130)) throw Exception(refusal);
  TzvRecordTable::InternalDelete();
}

// ==== other balances

_TTablePrOpeningSaldoOther::_TTablePrOpeningSaldoOther(TzvDatabase* database)
    : TzvRecordTable(database, kPrOpeningSaldoOtherLayout) {}

void _TTablePrOpeningSaldoOther::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrOpeningSaldoOtherObject& o = *fObj;
  o.Employee->StringRJust = true;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.Year->Viewid = IDTABLEPRYEAR;
  // The ordinary and the special pension fund are picked from the same fund register.
  o.PensionFundCode->Viewid = IDTABLELIFEYRISSJODIR;
  o.SpecialPensionFundCode->Viewid = IDTABLELIFEYRISSJODIR;
  o.LabourUnionCode->Viewid = IDTABLESTETTARFELOG;
}

void _TTablePrOpeningSaldoOther::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  if (&field == fObj->Employee)
    fObj->Name->SetAsString(EmployeeName(GetDefaultDatabase(*this), fObj->Employee->AsString()));
}

// Employee and year are each checked for being filled in and for existing in their register, then
// the fund and union codes, and last the pair's uniqueness.
void _TTablePrOpeningSaldoOther::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PrOpeningSaldoOtherObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TPrRules rules(*this);
  const std::string employee = o.Employee->AsString();
  const std::string year = o.Year->AsString();
  if (PrBlank(o.Employee)) rules.Fail(o.Employee, zvFormatString("Slá verður inn númer launþega.", {}, 3011438));
  if (!GeEmployeeExists(db, employee, false))
    rules.Fail(o.Employee, zvFormatString("Launþegi ekki til í launþegaskrá.", {}, 3011439));
  if (PrBlank(o.Year)) rules.Fail(o.Year, zvFormatString("Slá verður inn launaár.", {}, 3011440));
  if (!PrYearExists(db, year, false)) rules.Fail(o.Year, zvFormatString("Launaár er ekki til.", {}, 3011441));
  // A fund's or union's amount needs its code, and the code must be on the common list.
  auto code = [&](bool needed, TzvField* field, bool (*exists)(TzvDefaultDatabase&, const std::string&, bool),
                  const char* empty, int32_t emptyNumber, const char* missing, int32_t missingNumber) {
    // When the code isn't needed, neither check is made, so a row without fund or union amounts
    // passes with its codes blank.
    if (!needed) return;
    if (PrBlank(field)) rules.Fail(field, zvFormatString(empty, {}, emptyNumber));
    if (!exists(db, field->AsString(), false)) rules.Fail(field, zvFormatString(missing, {}, missingNumber));
  };
  // Either share is enough to require the code: with 0 from the employee and 1200 from the
  // employer, a blank fund code is refused with 3011442.
  code(NotZero(o.PensionFund->AsFloat()) || NotZero(o.EmployerPensionFund->AsFloat()), o.PensionFundCode,
       LifeyrissjodirExists, "Slá verður inn númer lífeyrissjóðs", 3011442,
       "Lífeyrissjóður er ekki til í lífeyrissjóðaskrá.", 3011443);
  // Three amounts can call for this code, the government's share among them. An unknown fund gets
  // number 3011445 here and 3011443 above, which tells the two fields apart although the words are
  // the same.
  code(NotZero(o.SpecialPensionFund->AsFloat()) || NotZero(o.EmployerSpecialPensionFund->AsFloat()) ||
           NotZero(o.GovernmentSpecialPensionfund->AsFloat()),
       o.SpecialPensionFundCode, LifeyrissjodirExists, "Slá verður inn númer lífeyrissjóðs", 3011442,
       "Lífeyrissjóður er ekki til í lífeyrissjóðaskrá.", 3011445);
  // The union code is looked up also when it's entered without an amount. With the amount zero and
  // the code blank nothing is checked.
  code(NotZero(o.LabourUnion->AsFloat()) || !PrBlank(o.LabourUnionCode), o.LabourUnionCode, StettarfelogExists,
       "Slá verður inn númer stéttarfélags", 3011446, "Stéttarfélag er ekki til í stéttarfélagaskrá.", 3011447);
  // The key holds both parts, so one employee may have a row for 2023 and another for 2024, but
  // not two for 2024.
  if (OtherRowWithKey(*this, kPrOpeningSaldoOtherLayout, kPrOpeningByEmployee, {Variant(employee), Variant(year)}))
    rules.Fail(o.Year, zvFormatString("Þegar er til færsla fyrir þennan launþega á tilteknu launaári", {}, 3045759));
  rules.Raise();
}

// The lock code joins both parts of the key, such as 17/2024, so rows of the same employee for
// different years don't wait for each other. It must cover the same parts as the search key, or
// two writes of one key could hold different locks.
void _TTablePrOpeningSaldoOther::InternalPost() {
  const std::string employee = fObj->Employee->AsString(), year = fObj->Year->AsString();
  PostOnce(*this, kPrOpeningSaldoOtherLayout, kPrOpeningByEmployee, {Variant(employee), Variant(year)},
           employee + "/" + year, fObj->Year, "Þegar er til færsla fyrir þennan launþega á tilteknu launaári", 3045759,
           [this] { TzvRecordTable::InternalPost(); });
}

bool _TTablePrOpeningSaldoOther::CanDelete(std::string& errorText) {
  return TzvRecordTable::CanDelete(errorText) && RefuseCarried(fObj->LineFlag, errorText, 3014440);
}

// Works as the leave table's delete does, with this table's own message number, which must match
// the one in CanDelete for the user to meet the same refusal either way.
void _TTablePrOpeningSaldoOther::InternalDelete() {
  std::string refusal;
  if (!RefuseCarried(fObj->LineFlag, refusal, 3014440)) throw Exception(refusal);
  TzvRecordTable::InternalDelete();
}

}  // namespace zv
