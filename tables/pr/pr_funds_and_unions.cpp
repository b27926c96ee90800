/*
 * Implements payroll's pension fund and labour union tables: the heads, their lines, and the links
 * that tie an employee to a fund or union by the head's number. Both kinds run through the same
 * helpers, steered by a TzvFundKind or by a table class and field name, so the table classes are
 * mostly thin calls into them. A link's Validate notes that its rules were asked, and its post
 * takes that note to decide whether to write under a lock. A head checks the links before it is
 * deleted or renumbered. The searches at the end work on the database's shared tables, where an
 * exists call also selects the row that is read next.
 */
#include "tables/pr/pr_funds_and_unions.h"

#include <functional>
#include <memory>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/pr/pr_views.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPensionHeadFields[] = {ZV_PRPENSIONFUNDHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kUnionHeadFields[] = {ZV_PRLABOURUNIONHEAD_FIELDS(ZV_FIELD_DECL)};
// Code selects these keys by position, so the Number key must stay where kPrFundHeadByNumber
// points. It lacks kdDuplicates: a number belongs to one head, which lets the links name a head by
// number alone.
constexpr TzvKeyDecl kPRFundsAndUnionsHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Number"}},
};

constexpr TzvFieldDecl kPRFundsAndUnionsLineFields[] = {ZV_PR_FUND_LINE_FIELDS(ZV_FIELD_DECL)};
// HeadId leads, so a range on the head's record id alone yields all its lines, in sequence order.
// The delete cascade and the searches at the end depend on that.
constexpr TzvKeyDecl kPRFundsAndUnionsLineKeys[] = {{kdModifiable, {"HeadId", "SequenceNumber"}}};

constexpr TzvFieldDecl kEmployeePensionFields[] = {ZV_PREMPLOYEEPENSIONFUNDS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kEmployeeUnionFields[] = {ZV_PREMPLOYEELABOURUNIONS_FIELDS(ZV_FIELD_DECL)};
// Employee leads the second key, so a range on the employee alone finds all of their links. The
// key accepts duplicates, which leaves it to Validate and the locked post to refuse a repeated
// pair.
constexpr TzvKeyDecl kEmployeePensionKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "PensionFund"}},
};
constexpr TzvKeyDecl kEmployeeUnionKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "LabourUnion"}},
};

// A name the table has no field for is skipped without a word, so a misspelt name shows up only as
// a field that is not justified.
void RightJustify(TzvTable& table, std::initializer_list<const char*> fields) {
  for (const char* name : fields)
    if (TzvField* f = table.FieldByNameZv(name)) f->StringRJust = true;
}

// What the employee's pension-fund and union links differ in.
struct TzvFundKind {
  const char* Field;  // PensionFund or LabourUnion
  // Also tells the two kinds apart: the checks below compare it with IDTABLEPRPENSIONFUNDHEAD and
  // treat anything else as a labour union. A third kind would need those branches extended.
  int32_t HeadTableId;
  TzvTableClass HeadClass;
  // The lookup names here are used twice: AddHeadLookupFields creates the fields under them and
  // ShowHead finds them again by the same names.
  const char* HeadidLookup;
  const char* HeadidLabel;
  int32_t HeadidLabelNumber;
  const char* NumberLookup;
  const char* NumberLabel;
  int32_t NumberLabelNumber;
  bool NumberRightJustified;
  int32_t FirstLabelNumber;  // of the six head fields shown, numbered in a row
  // Each refusal is a text paired with its number, and both go to zvFormatString together; keep
  // the pairs matched when changing one.
  const char* Empty;
  int32_t EmptyNumber;
  const char* Twice;
  int32_t TwiceNumber;
  const char* Missing;
  int32_t MissingNumber;
  int32_t NoJobNumber;
};

// Filled by position, so the values must follow the order of the struct's members. Many neighbours
// share a type, and the compiler would accept two swapped texts or numbers.
const TzvFundKind kPensionFund{"PensionFund",
                               IDTABLEPRPENSIONFUNDHEAD,
                               &k_TTablePrPensionFundHeadClass,
                               "PensionFundHeadidLookup",
                               "Lífe.sj. headid",
                               3024734,
                               "PensionFundLookup",
                               "Lífeyrissjóður",
                               3024692,
                               true,
                               3024693,
                               "Slá verður inn númer lífeyrissjóðs.",
                               3043143,
                               "Þegar er til færsla með sama lífeyrissjóð.",
                               3043144,
                               "Númer á lífeyrissjóð finnst ekki.",
                               3043148,
                               3047617};
// The three refusal numbers do not run in the order of the members: the missing text has 3043145,
// below the empty text's 3043146 and the repeated link's 3043147.
const TzvFundKind kLabourUnion{"LabourUnion",
                               IDTABLEPRLABOURUNIONHEAD,
                               &k_TTablePrLabourUnionHeadClass,
                               "LabourUnionHeadidLookup",
                               "Stéttarf. headid",
                               3024735,
                               "LabourUnionLookup",
                               "Stéttarfélag",
                               3024699,
                               false,
                               3024700,
                               "Slá verður inn númer stéttarfélags.",
                               3043146,
                               "Þegar er til færsla með sama stéttarfélag.",
                               3043147,
                               "Númer á stéttarfélagi finnst ekki.",
                               3043145,
                               3047618};

// The head's fields shown on a link, after its record id and number; their labels are numbered in
// this order from the kind's first.
struct TzvHeadShown {
  // Serves as the field name on both sides: the lookup field on the link and the field read from
  // the head. It must therefore match a field of both head tables.
  const char* Name;
  const char* Label;
  TFieldType Type;
  int Size;
};
// Order and count matter because the labels are numbered along this list. The pension fund's six
// take 3024693 to 3024698, and 3024699 is already the union's number label, so a seventh entry
// would run into it.
constexpr TzvHeadShown kHeadShown[] = {
    {"Name", "Heiti", ftString, 61},           {"BankCode", "Heiti", ftString, 9},
    {"BankAccGroup", "Höfuðbók", ftString, 5}, {"BankAccount", "Reikningsnúmer", ftString, 11},
    {"BankSSNumber", "Knt. eig. banka", ftString, 11},
    {"UseNumberForID", "Nota númer fyrir rafrænar sendingar", ftBoolean, 1},
};

void AddHeadLookupFields(TzvTable& table, const TzvFundKind& kind) {
  table.AddLookupField(kind.HeadidLookup, zvFormatString(kind.HeadidLabel, {}, kind.HeadidLabelNumber), ftInteger, 4,
                       nullptr, false, 0, 0);
  // As wide as the head's Number it shows (10 characters): a narrower field would refuse the number.
  table.AddLookupField(kind.NumberLookup, zvFormatString(kind.NumberLabel, {}, kind.NumberLabelNumber), ftString, 11,
                       nullptr, false, 0, 0);
  // Steps once per entry of kHeadShown: for labour unions Name gets 3024700 and UseNumberForID,
  // the sixth, gets 3024705.
  int32_t number = kind.FirstLabelNumber;
  for (const TzvHeadShown& f : kHeadShown)
    table.AddLookupField(f.Name, zvFormatString(f.Label, {}, number++), f.Type, f.Size, nullptr, false, 0, 0);
}

// The fund or union field shows the head by its Number (sub-view 1); the extra job is the
// employee's, shown while extra jobs are in use.
void LinkEmployeeFund(TzvTable& table, const TzvFundKind& kind) {
  RightJustify(table, {"Employee", kind.Field});
  // The fund, Employee and ExtraJobID fields are used without a null check, so every link layout
  // given to this helper must declare all three.
  TzvField* fund = table.FieldByNameZv(kind.Field);
  fund->Viewid = kind.HeadTableId;
  fund->SubViewid = kPrSubViewByNumber;
  table.FieldByNameZv("Employee")->Viewid = IDTABLEGEEMPLOYEES;
  TzvField* job = table.FieldByNameZv("ExtraJobID");
  job->Viewid = IDTABLEPREMPLOYEEEXTRAJOB;
  // The job field is hidden, not removed: ValidateEmployeeFund still reads it and checks a job
  // already stored on the link.
  if (!PrExtraJobsInCompanyVisible(GetDefaultDatabase(table))) job->SetViewHidden(true);
  if (TzvField* number = table.FieldByNameZv(kind.NumberLookup); number != nullptr && kind.NumberRightJustified)
    number->StringRJust = true;
}

// Fills the head's fields shown on the link; a link whose head is missing shows them empty, never
// the previous row's.
void ShowHead(TzvTable& link, std::unique_ptr<TzvTable>& heads, const TzvFundKind& kind) {
  // The head id field stands for the whole group of lookups: when it is absent or inactive, none
  // of them is filled and the head table is not even opened.
  TzvField* headid = link.FieldByNameZv(kind.HeadidLookup);
  if (headid == nullptr || !headid->Active()) return;
  // Opened on the first row that needs it and then kept by the link table, so scrolling through
  // many links opens it once. Being a separate instance, it does not move the shared head table
  // used by the searches below.
  if (!heads) CreateOpenTable(link.Database(), kind.HeadClass, heads, true);
  // Findkey searches on the current index, so the number index must be chosen before the link's
  // fund or union number is passed as the key.
  heads->SetIndexNumber(kPrFundHeadByNumber);
  const bool found = heads->Findkey({Variant(link.FieldByNameZv(kind.Field)->AsString())});
  // A record id of 0 marks a link whose number matches no head. Each read below tests found first,
  // since after a failed search the head table holds no row that belongs to this link.
  headid->SetAsInteger(found ? heads->FieldByNameZv("RecordId")->AsInteger() : 0);
  link.FieldByNameZv(kind.NumberLookup)->SetAsString(found ? heads->FieldByNameZv("Number")->AsString() : "");
  for (const TzvHeadShown& f : kHeadShown) {
    TzvField* shown = link.FieldByNameZv(f.Name);
    if (f.Type == ftBoolean)
      shown->SetAsBoolean(found && heads->FieldByNameZv(f.Name)->AsBoolean());
    else
      shown->SetAsString(found ? heads->FieldByNameZv(f.Name)->AsString() : std::string());
  }
}

// The words refusing a second link of the employee to the fund or union, or none.
std::string EmployeeFundTakenRefusal(TzvTable& link, const TzvFundKind& kind) {
  TzvDefaultDatabase& db = GetDefaultDatabase(link);
  const std::string employee = link.FieldByNameZv("Employee")->AsString();
  const std::string fund = link.FieldByNameZv(kind.Field)->AsString();
  const bool pension = kind.HeadTableId == IDTABLEPRPENSIONFUNDHEAD;
  // The answer is more than yes or no: the row found becomes the current row of the shared link
  // table, and its record id is read from there.
  const bool another = pension ? PrEmployeePensionFundsExists(db, employee, fund)
                               : PrEmployeeLabourUnionsExists(db, employee, fund);
  // A link does not count as its own duplicate. If link 7 is saved again and the search finds row
  // 7, there is no refusal; if it finds row 12, the employee already has the fund and the text is
  // returned.
  const int32_t linkTable = pension ? IDTABLEPREMPLOYEEPENSIONFUND : IDTABLEPREMPLOYEELABOURUNION;
  if (!another ||
      db.SharedTable(linkTable).FieldByNameZv("RecordId")->AsInteger() == link.FieldByNameZv("RecordId")->AsInteger())
    return {};
  return zvFormatString(kind.Twice, {}, kind.TwiceNumber);
}

// The employee's link to a fund or union, validated, is written under a lock of the employee and
// fund and asked again there: no key keeps the pair once, and two users may add it at once.
void PostEmployeeFundOnce(TzvTable& link, const TzvFundKind& kind, bool asked, const std::function<void()>& post) {
  // Without the note left by Validate the row is posted directly, with neither the lock nor the
  // second question.
  if (!asked) return post();
  TzvField* fundField = link.FieldByNameZv(kind.Field);
  // Two users adding the same pair must build the same code to meet at one lock. The slash keeps
  // pairs apart: employee 1 with fund 25 gives 1/25 and employee 12 with fund 5 gives 12/5, which
  // would both be 125 without it.
  const std::string code = _BOff_(link.FieldByNameZv("Employee")->AsString()) + "/" + _BOff_(fundField->AsString());
  WriteOnceUnderCodeLock(link, code, [&] { return EmployeeFundTakenRefusal(link, kind); }, fundField, post);
}

// The first failing rule's field is reported.
void ValidateEmployeeFund(TzvTable& link, const TzvFundKind& kind) {
  TzvDefaultDatabase& db = GetDefaultDatabase(link);
  std::string messages;
  TField* failed = nullptr;
  // Collects the failures of one validation. Later ones add their text to messages but leave
  // failed on the first field, which is the one handed over at the end.
  auto fail = [&](const std::string& text, TzvField* field) {
    if (failed == nullptr) failed = field;
    link.ThrowOrAddValidateMessage(text, field, messages);
  };
  TzvField* fundField = link.FieldByNameZv(kind.Field);
  TzvField* jobField = link.FieldByNameZv("ExtraJobID");
  const std::string employee = link.FieldByNameZv("Employee")->AsString();
  const std::string fund = fundField->AsString();
  // An empty number gets its own message and skips the other two fund checks, as there is nothing
  // to look up. With a number given, the repeated link and the missing head are asked separately,
  // so both can be reported.
  if (_BOff_(fund).empty()) {
    fail(zvFormatString(kind.Empty, {}, kind.EmptyNumber), fundField);
  } else {
    const bool pension = kind.HeadTableId == IDTABLEPRPENSIONFUNDHEAD;
    if (const std::string taken = EmployeeFundTakenRefusal(link, kind); !taken.empty()) fail(taken, fundField);
    const bool head = pension ? PrPensionFundHeadExists(db, fund, false) : PrLabourUnionHeadExists(db, fund);
    if (!head) fail(zvFormatString(kind.Missing, {}, kind.MissingNumber), fundField);
  }
  // An empty job is allowed and means the link is not tied to an extra job. A given one is looked
  // up together with the employee, so it must be registered on that same employee.
  const std::string job = _BOff_(jobField->AsString());
  if (!job.empty() && !PrEmployeeExtraJobExists(db, employee, job, false))
    fail(zvFormatString("Aukastarf með þessu auðkenni er ekki skráð á launþegann .", {}, kind.NoJobNumber), jobField);
  link.ThrowValidateMessageIfNeeded(messages, failed);
}

// A head goes with its lines (found on their key `byHead` by its record id), each after its own
// CanDelete.
void DeleteHeadWithLines(TzvTable& head, TzvTableClass lineClass, int byHead,
                         const std::function<void()>& deleteHead) {
  TzvDefaultDatabase& db = GetDefaultDatabase(head);
  // The record id is read while the head is still the current row; it is the key by which its
  // lines are found.
  const Variant headId(head.FieldByNameZv("RecordId")->AsInteger());
  RunInTransaction(head.Database(), [&] {
    // Lines go before the head, inside the same transaction, so a line that refuses stops the work
    // before the head is touched.
    TableDeleteTransactions(db, lineClass, byHead, {headId});
    deleteHead();
  });
}

// The refusal while an employee is linked to the head's number ('' when none is): the employee's
// pay is worked out through the fund or union, and a link to a number that is gone stops it.
std::string HeadInUseText(TzvTable& head, const std::string& number, TzvTableClass linkClass, const char* field,
                          const char* text) {
  // The links are keyed by employee, not by fund: a walk, over a table of a few rows an employee.
  if (!TableHasFieldText(GetDefaultDatabase(head), linkClass, field, number)) return {};
  return zvFormatString(text, {_BOff_(number)}, 0);
}

// Both texts serve the refused delete and the refused renumbering, which is why they name both
// acts. Each must keep exactly one %s for the head's number.
constexpr const char* kPensionFundInUse = "Lífeyrissjóður %s er skráður á launþega og má því ekki fella eða breyta númeri hans.";
constexpr const char* kLabourUnionInUse = "Stéttarfélag %s er skráð á launþega og má því ekki fella eða breyta númeri þess.";

// A stored head whose number an employee's link names keeps that number.
void RefuseRenumberInUse(TzvTable& head, TzvTableClass headClass, TzvTableClass linkClass, const char* field,
                         const char* text) {
  // Receives the number as stored, not the one just typed, because the links still name the old
  // one. When 12 is changed to 15, it is links to 12 that are searched for.
  std::string number;
  if (!StoredTextChanged(head, headClass, "Number", number)) return;
  const std::string used = HeadInUseText(head, number, linkClass, field, text);
  if (!used.empty()) throw Exception(used);
}

}  // namespace

// The two head layouts share their keys but have their own field lists. Being constinit, a layout
// is ready before any constructor of a static object runs.
constinit const TzvTableLayout kPrPensionFundHeadLayout{
    .PhysicalName = "PRPENHE", .TableId = IDTABLEPRPENSIONFUNDHEAD, .DisplayName = "Lífeyrissjóðir",
    .Fields = kPensionHeadFields, .Keys = kPRFundsAndUnionsHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPensionFundHeadClass};
constinit const TzvTableLayout kPrLabourUnionHeadLayout{
    .PhysicalName = "PRLABHE", .TableId = IDTABLEPRLABOURUNIONHEAD, .DisplayName = "Stéttarfélög",
    .Fields = kUnionHeadFields, .Keys = kPRFundsAndUnionsHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrLabourUnionHeadClass};
// The line layouts of funds and unions share both fields and keys; only their names, table ids and
// classes differ, so a change to the shared lists alters both tables.
constinit const TzvTableLayout kPrPensionFundLineLayout{
    .PhysicalName = "PRPENLI", .TableId = IDTABLEPRPENSIONFUNDLINE, .DisplayName = "Línur lífeyrissjóða",
    .Fields = kPRFundsAndUnionsLineFields, .Keys = kPRFundsAndUnionsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPensionFundLineClass};
constinit const TzvTableLayout kPrLabourUnionLineLayout{
    .PhysicalName = "PRLABLI", .TableId = IDTABLEPRLABOURUNIONLINE, .DisplayName = "Línur stéttarfélaga",
    .Fields = kPRFundsAndUnionsLineFields, .Keys = kPRFundsAndUnionsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrLabourUnionLineClass};
// An employee's link names its fund or union by the head's number ("Númer á lífeyrissjóð finnst
// ekki.", "Númer á stéttarfélagi finnst ekki."); the head's delete refuses while a link names it.
constexpr TzvReferenceDecl kPrEmployeePensionFundsReferences[] = {
    {"PensionFund", IDTABLEPRPENSIONFUNDHEAD, kPrFundHeadByNumber}};
constexpr TzvReferenceDecl kPrEmployeeLabourUnionsReferences[] = {
    {"LabourUnion", IDTABLEPRLABOURUNIONHEAD, kPrFundHeadByNumber}};

constinit const TzvTableLayout kPrEmployeePensionFundsLayout{
    .PhysicalName = "PREMPPEN", .TableId = IDTABLEPREMPLOYEEPENSIONFUND, .DisplayName = "Lífeyrissjóðir starfsmanna",
    .Fields = kEmployeePensionFields, .Keys = kEmployeePensionKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrEmployeePensionFundsClass, .References = kPrEmployeePensionFundsReferences};
constinit const TzvTableLayout kPrEmployeeLabourUnionsLayout{
    .PhysicalName = "PREMPLAB", .TableId = IDTABLEPREMPLOYEELABOURUNION, .DisplayName = "Stéttarfélög starfsmanna",
    .Fields = kEmployeeUnionFields, .Keys = kEmployeeUnionKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrEmployeeLabourUnionsClass, .References = kPrEmployeeLabourUnionsReferences};

ZV_TABLE_CLASS(_TTablePrPensionFundHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrLabourUnionHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrPensionFundLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrLabourUnionLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrEmployeePensionFunds, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrEmployeeLabourUnions, kTzvTableClass);

_TTablePrPensionFundHead::_TTablePrPensionFundHead(TzvDatabase* database)
    : TzvRecordTable(database, kPrPensionFundHeadLayout) {}

void _TTablePrPensionFundHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  RightJustify(*this, {"Number", "PensionFund"});
}

// The links are asked first, and the inherited rules only when no link names the number. On a
// refusal errorText holds the reason, which InternalDelete throws.
bool _TTablePrPensionFundHead::CanDelete(std::string& errorText) {
  errorText = HeadInUseText(*this, fObj->Number->AsString(), &k_TTablePrEmployeePensionFundsClass, "PensionFund",
                            kPensionFundInUse);
  return errorText.empty() && TzvRecordTable::CanDelete(errorText);
}

// Asks CanDelete itself, so the rule holds even when the caller did not ask. The lambda names the
// base class's InternalDelete explicitly; a plain call would come back here and never end.
void _TTablePrPensionFundHead::InternalDelete() {
  std::string refusal;
  if (!CanDelete(refusal)) throw Exception(refusal);
  DeleteHeadWithLines(*this, &k_TTablePrPensionFundLineClass, _TTablePrPensionFundLine::kByHeadIdSequenceNumber,
                      [&] { TzvRecordTable::InternalDelete(); });
}

// The renumbering rule sits in the post, not in Validate, so it also holds for a head written
// without validation. It throws before anything is stored.
void _TTablePrPensionFundHead::InternalPost() {
  RefuseRenumberInUse(*this, &k_TTablePrPensionFundHeadClass, &k_TTablePrEmployeePensionFundsClass, "PensionFund",
                      kPensionFundInUse);
  TzvRecordTable::InternalPost();
}

_TTablePrLabourUnionHead::_TTablePrLabourUnionHead(TzvDatabase* database)
    : TzvRecordTable(database, kPrLabourUnionHeadLayout) {}

void _TTablePrLabourUnionHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  RightJustify(*this, {"Number", "LabourUnion"});
}

bool _TTablePrLabourUnionHead::CanDelete(std::string& errorText) {
  errorText = HeadInUseText(*this, fObj->Number->AsString(), &k_TTablePrEmployeeLabourUnionsClass, "LabourUnion",
                            kLabourUnionInUse);
  return errorText.empty() && TzvRecordTable::CanDelete(errorText);
}

// Follows the pension fund's delete, with the union's own line class and key; a refusal is thrown
// before the transaction starts.
void _TTablePrLabourUnionHead::InternalDelete() {
  std::string refusal;
  if (!CanDelete(refusal)) throw Exception(refusal);
  DeleteHeadWithLines(*this, &k_TTablePrLabourUnionLineClass, _TTablePrLabourUnionLine::kByHeadIdSequenceNumber,
                      [&] { TzvRecordTable::InternalDelete(); });
}

void _TTablePrLabourUnionHead::InternalPost() {
  RefuseRenumberInUse(*this, &k_TTablePrLabourUnionHeadClass, &k_TTablePrEmployeeLabourUnionsClass, "LabourUnion",
                      kLabourUnionInUse);
  TzvRecordTable::InternalPost();
}

_TTablePrPensionFundLine::_TTablePrPensionFundLine(TzvDatabase* database)
    : TzvRecordTable(database, kPrPensionFundLineLayout) {}

_TTablePrLabourUnionLine::_TTablePrLabourUnionLine(TzvDatabase* database)
    : TzvRecordTable(database, kPrLabourUnionLineLayout) {}

_TTablePrEmployeePensionFunds::_TTablePrEmployeePensionFunds(TzvDatabase* database)
    : TzvRecordTable(database, kPrEmployeePensionFundsLayout) {
  AddHeadLookupFields(*this, kPensionFund);
}

// Destroying the unique_ptr fHeads needs the complete table type, which is known here.
_TTablePrEmployeePensionFunds::~_TTablePrEmployeePensionFunds() = default;

void _TTablePrEmployeePensionFunds::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  LinkEmployeeFund(*this, kPensionFund);
}

void _TTablePrEmployeePensionFunds::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ShowHead(*this, fHeads, kPensionFund);
}

void _TTablePrEmployeePensionFunds::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ValidateEmployeeFund(*this, kPensionFund);
  // Reached only when neither check above threw, so the note stands for rules that were asked and
  // passed.
  NoteRulesAsked();
}

void _TTablePrEmployeePensionFunds::InternalPost() {
  // The note is taken as an argument, before the helper starts. The lambda is the plain write,
  // which the helper runs either directly or under the lock.
  PostEmployeeFundOnce(*this, kPensionFund, TakeRulesAsked(), [this] { TzvRecordTable::InternalPost(); });
}

_TTablePrEmployeeLabourUnions::_TTablePrEmployeeLabourUnions(TzvDatabase* database)
    : TzvRecordTable(database, kPrEmployeeLabourUnionsLayout) {
  AddHeadLookupFields(*this, kLabourUnion);
}

_TTablePrEmployeeLabourUnions::~_TTablePrEmployeeLabourUnions() = default;

void _TTablePrEmployeeLabourUnions::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  LinkEmployeeFund(*this, kLabourUnion);
}

void _TTablePrEmployeeLabourUnions::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ShowHead(*this, fHeads, kLabourUnion);
}

// The note again comes last: a union link that fails a rule leaves by exception and never sets it.
void _TTablePrEmployeeLabourUnions::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ValidateEmployeeFund(*this, kLabourUnion);
  NoteRulesAsked();
}

void _TTablePrEmployeeLabourUnions::InternalPost() {
  PostEmployeeFundOnce(*this, kLabourUnion, TakeRulesAsked(), [this] { TzvRecordTable::InternalPost(); });
}

// ---- the pay calculation's searches

bool PrPenLabPaymCodeHasSettings(TzvDefaultDatabase& db, const std::string& paymentCode, int32_t penLabType,
                                 int32_t paidBy) {
  // Called to place the shared code table on this payment code; its result is not used. Both
  // settings compared below are read from that row.
  PrPenLabPaymentCodeExists(db, paymentCode, true);
  TzvTable& codes = db.SharedTable(IDTABLEPRPENLABPAYMENTCODES);
  return codes.FieldByNameZv("PenLabType")->AsInteger() == penLabType &&
         codes.FieldByNameZv("PaidBy")->AsInteger() == paidBy;
}

// Returns the first payment code whose type and payer both match, taking the employee's links in
// key order and each fund's lines in sequence order; an empty string means none matched.
std::string PrFindEmployeePenLabCodeWithSettings(TzvDefaultDatabase& db, const std::string& employee,
                                                 int32_t penLabType, int32_t paidBy) {
  TzvTable& links = db.SharedTable(IDTABLEPREMPLOYEEPENSIONFUND);
  TzvTable& heads = db.SharedTable(IDTABLEPRPENSIONFUNDHEAD);
  TzvTable& lines = db.SharedTable(IDTABLEPRPENSIONFUNDLINE);
  // The fund rows are read first, so that the head and line searches below cannot move them.
  struct Row {
    std::string Fund;
    bool ForExtraJob;
  };
  std::vector<Row> rows;
  {
    // The inner block ends the state object's life as soon as the rows are copied, before any
    // other search runs.
    TzvTableState state(links);
    // The same employee as lower and upper bound limits the walk to that employee's links.
    state.Index(kPrEmployeeFundByEmployee).Range({Variant(employee)}, {Variant(employee)});
    for (links.First(); !links.Eof(); links.Next())
      rows.push_back({links.FieldByNameZv("PensionFund")->AsString(),
                      !_BOff_(links.FieldByNameZv("ExtraJobID")->AsString()).empty()});
  }
  // The first pass skips links tied to an extra job and the second takes every link. With fund A
  // for an extra job and fund B without one, B is tried first, then A, then B once more, so an
  // extra job's fund is used only when no ordinary one matches.
  for (const bool everyRow : {false, true}) {
    for (const Row& row : rows) {
      if (!everyRow && row.ForExtraJob) continue;
      // Places the shared head table on the link's fund, so that the record id read next is that
      // fund's and leads to its lines.
      PrPensionFundHeadExists(db, row.Fund, true);
      const Variant headId(heads.FieldByNameZv("RecordId")->AsInteger());
      // The codes are copied before they are tested, so the walk over the lines is finished when
      // the code searches begin.
      std::vector<std::string> codes;
      {
        TzvTableState state(lines);
        state.Index(_TTablePrPensionFundLine::kByHeadIdSequenceNumber).Range({headId}, {headId});
        for (lines.First(); !lines.Eof(); lines.Next()) codes.push_back(lines.FieldByNameZv("PaymentCode")->AsString());
      }
      for (const std::string& code : codes)
        if (PrPenLabPaymCodeHasSettings(db, code, penLabType, paidBy)) return code;
    }
  }
  return {};
}

// True only for a union that has lines and whose every line is marked SpecialReceiver. The first
// unmarked line settles it: marked, marked, unmarked gives false at the third.
bool PrLabourUnionHeadContainsOnlySpecialReceiverLines(TzvDefaultDatabase& db, int32_t unionRecordId) {
  TzvTable& lines = db.SharedTable(IDTABLEPRLABOURUNIONLINE);
  TzvTableState state(lines);
  state.Index(_TTablePrLabourUnionLine::kByHeadIdSequenceNumber)
      .Range({Variant(unionRecordId)}, {Variant(unionRecordId)});
  lines.First();
  // A union without lines answers false; otherwise the loop would find no unmarked line and the
  // result would be true for an empty union.
  if (lines.Eof()) return false;
  for (; !lines.Eof(); lines.Next())
    if (!lines.FieldByNameZv("SpecialReceiver")->AsBoolean()) return false;
  return true;
}

}  // namespace zv
