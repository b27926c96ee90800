/*
 * Defines the pay-slip heads and the payment-info heads and lines, open and posted, with what
 * happens when they are deleted or edited. Each posted class derives from its open one and passes
 * another layout, and IsPosted tells them apart where a delete must choose its tables. Deleting a
 * head takes its dependent rows with it in one transaction; open payment info also takes its memo
 * and the employee's slips of that run. Editing a payment code on an info line fills in its
 * description and rate. Two lookups at the end read slip lines and the last pay date through
 * shared tables.
 */
#include "tables/pr/pr_pay_slips.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/pr/pr_pay_slip_lines.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSlipHeadFields[] = {ZV_PRPAYSLIPHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kInfoHeadFields[] = {ZV_PRPAYMENTINFOHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kInfoLineFields[] = {ZV_PRPAYMENTINFOLINE_FIELDS(ZV_FIELD_DECL)};

// Deleting payment info searches the third key with year, run and employee in that order.
// Duplicates are allowed on the keys other than the record id, so an employee may have several
// slips in one run.
constexpr TzvKeyDecl kSlipHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Year", "PayRunNumber", "PaySlipNumber"}},
    {kdDuplicates | kdModifiable, {"Year", "PayRunNumber", "Employee"}},
    // The employee's slips by the end of their period: the last is the newest pay; of one
    // period the later run.
    {kdDuplicates | kdModifiable, {"Employee", "PeriodTo", "Year", "PayRunNumber"}},
};
// The last key serves PrDeletePayRun, which passes number before year and no employee to reach the
// payment info of the whole run.
constexpr TzvKeyDecl kInfoHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "Year", "PayRunNumber"}},
    {kdDuplicates | kdModifiable, {"Year", "PayRunNumber", "Employee"}},
    {kdDuplicates | kdModifiable, {"PayRunNumber", "Year"}},
};
// With HeadId first, a search on the head id alone covers the lines of one head.
constexpr TzvKeyDecl kInfoLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

bool IsPosted(const TzvTable& table) {
  // Decided by the table id of the object at hand, so code in the open class also works when it
  // runs for a posted table.
  return table.TableID() == IDTABLEPRPOSTEDPAYSLIPHEAD || table.TableID() == IDTABLEPRPOSTEDPAYMENTINFOHEAD;
}

// The dimensions the company does not use are hidden.
void HideUnusedDims(TzvDefaultDatabase& db, TzvField& dim1, TzvField& dim2, TzvField& dim3) {
  if (!Dim1Visible(db)) HideField(&dim1);
  if (!Dim2Visible(db)) HideField(&dim2);
  if (!Dim3Visible(db)) HideField(&dim3);
}

// Deletes the posted payment-info lines of a head: they have no class of their own.
void DeletePostedPaymentInfoLines(TzvTable& head, int32_t headId) {
  TzvTable lines(head.Database());
  lines.UseLayout(kPrPostedPaymentInfoLineLayout);
  lines.Open();
  // No index is chosen, so the range applies to the first key of the layout, HeadId and
  // SequenceNumber, and the head id alone spans its lines.
  lines.SetRange({Variant(headId)}, {Variant(headId)});
  // There is no Next: after a Delete the following row moves up to be the current one, and a Next
  // would skip it.
  for (lines.First(); !lines.IsEmpty() && !lines.Eof();) lines.Delete();
}

// Holds the open payment info `recordId` until the transaction on `database` ends, read as stored
// now; gone, the refusal that another user deleted it.
void HoldPaymentInfo(TzvDatabase& database, int32_t recordId) {
  // A separate table does the holding, so the current row of the head being deleted does not move.
  _TTablePrPaymentInfoHead held(&database);
  held.Open();
  held.SetIndexNumber(_TTablePrPaymentInfoHead::kByRecordId);
  HoldStoredUntilTransactionEnds(held, {Variant(recordId)}, "the payment info");
}

}  // namespace

// The open and posted layouts of a kind share their field and key lists. A change to one list
// therefore changes both tables, and an index constant means the same in either.
constinit const TzvTableLayout kPrPaySlipHeadLayout{
    .PhysicalName = "PRPSHEAD", .TableId = IDTABLEPRPAYSLIPHEAD, .DisplayName = "Launaseðlar",
    .Fields = kSlipHeadFields, .Keys = kSlipHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPaySlipHeadClass};
constinit const TzvTableLayout kPrPostedPaySlipHeadLayout{
    .PhysicalName = "PRPPSHEA", .TableId = IDTABLEPRPOSTEDPAYSLIPHEAD, .DisplayName = "Bókaðir launaseðlar",
    .Fields = kSlipHeadFields, .Keys = kSlipHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPostedPaySlipHeadClass};
constinit const TzvTableLayout kPrPaymentInfoHeadLayout{
    .PhysicalName = "PRPIHEAD", .TableId = IDTABLEPRPAYMENTINFOHEAD, .DisplayName = "Launaupplýsingar",
    .Fields = kInfoHeadFields, .Keys = kInfoHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPaymentInfoHeadClass};
constinit const TzvTableLayout kPrPostedPaymentInfoHeadLayout{
    .PhysicalName = "PRPPIHEA", .TableId = IDTABLEPRPOSTEDPAYMENTINFOHEAD,
    .DisplayName = "Bókaðar launaupplýsingar", .Fields = kInfoHeadFields, .Keys = kInfoHeadKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTablePrPostedPaymentInfoHeadClass};
constinit const TzvTableLayout kPrPaymentInfoLineLayout{
    .PhysicalName = "PRPILINE", .TableId = IDTABLEPRPAYMENTINFOLINE, .DisplayName = "Launaupplýsingalínur",
    .Fields = kInfoLineFields, .Keys = kInfoLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPaymentInfoLineClass};
constinit const TzvTableLayout kPrPostedPaymentInfoLineLayout{
    .PhysicalName = "PRPPILIN", .TableId = IDTABLEPRPOSTEDPAYMENTINFOLINE,
    .DisplayName = "Bókaðar launaupplýsingalínur", .Fields = kInfoLineFields, .Keys = kInfoLineKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTablePrPostedPaymentInfoLineClass};

ZV_TABLE_CLASS(_TTablePrPaySlipHead, kTzvTableClass);
// The posted class names the open one as its parent here, in step with the C++ inheritance.
ZV_TABLE_CLASS(_TTablePrPostedPaySlipHead, k_TTablePrPaySlipHeadClass);
ZV_TABLE_CLASS(_TTablePrPaymentInfoHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTablePrPostedPaymentInfoHead, k_TTablePrPaymentInfoHeadClass);
ZV_TABLE_CLASS(_TTablePrPaymentInfoLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTablePrPostedPaymentInfoLine, k_TTablePrPaymentInfoLineClass);

// ==== pay slips

_TTablePrPaySlipHead::_TTablePrPaySlipHead(TzvDatabase* database)
    : TzvRecordTable(database, kPrPaySlipHeadLayout) {}

_TTablePrPaySlipHead::_TTablePrPaySlipHead(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {}

void _TTablePrPaySlipHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Employee->StringRJust = true;
  // The base call above must have created the fields before one can be hidden.
  HideField(fObj->PaymentMode);
}

void _TTablePrPaySlipHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Read before anything is deleted, since the lines are found by it.
  const int32_t recordId = fObj->RecordId->AsInteger();
  // Open and posted slips keep their lines in different tables; the wrong choice would delete the
  // lines of another slip that has the same id.
  TzvTableClass lineClass = IsPosted(*this) ? &k_TTablePrPostedPaySlipLineClass : &k_TTablePrPaySlipLineClass;
  RunInTransaction(Database(), [&] {
    // The lines go before the head and in the same transaction, so a failure on the way leaves
    // neither a slip without its lines nor lines without a slip.
    TableDeleteTransactions(db, lineClass, _TTablePrPaySlipLine::kByHeadIdSequenceNumber, {Variant(recordId)});
    TzvTable::InternalDelete();
  });
}

_TTablePrPostedPaySlipHead::_TTablePrPostedPaySlipHead(TzvDatabase* database)
    : _TTablePrPaySlipHead(database, kPrPostedPaySlipHeadLayout) {}

// ==== payment info

_TTablePrPaymentInfoHead::_TTablePrPaymentInfoHead(TzvDatabase* database)
    : TzvRecordTable(database, kPrPaymentInfoHeadLayout) {}

_TTablePrPaymentInfoHead::_TTablePrPaymentInfoHead(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {}

void _TTablePrPaymentInfoHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrPaymentInfoHeadObject& o = *fObj;
  o.Employee->StringRJust = true;
  // Hiding depends on the settings of the database this table belongs to, so the same class may
  // show different dimensions for different companies.
  HideUnusedDims(GetDefaultDatabase(*this), *o.Dim1, *o.Dim2, *o.Dim3);
  HideField(o.PaymentMode);
}

void _TTablePrPaymentInfoHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The id, and further down the employee, year and run, are copied from the row first, so the
  // searches below do not depend on where the table stands later.
  const int32_t recordId = fObj->RecordId->AsInteger();
  if (IsPosted(*this)) {
    // The posted file's record ids overlap the open file's: the open lines, memos and slips that
    // carry the same id belong to other payment info.
    RunInTransaction(Database(), [&] {
      DeletePostedPaymentInfoLines(*this, recordId);
      // Goes straight to TzvTable's delete, past the base head class that the open branch ends
      // with.
      TzvTable::InternalDelete();
    });
    return;
  }
  const std::string employee = fObj->Employee->AsString();
  const Variant year(fObj->Year->AsString()), payRun(fObj->PayRunNumber->AsInteger());
  RunInTransaction(Database(), [&] {
    // The payment info is held before its employee's slips are looked at, as a pay calculation
    // holds it while it writes one: a slip committed meanwhile is taken here, and one begun after
    // meets the payment info gone. Held last, as the head's own delete holds it, a slip committed
    // while the lines were being deleted stayed behind without its payment info.
    HoldPaymentInfo(*Database(), recordId);
    // Memos are found by table id and record id together, which is why the open table's id is
    // given.
    DeleteGeMemo(db, IDTABLEPRPAYMENTINFOHEAD, recordId, Database(), -1, -1);
    // The employee's open slips of this year and pay run: a new calculation makes them anew. The
    // slips of his other runs belong to their own payment info; taken here, such a run would be
    // posted without his pay.
    TableDeleteTransactions(db, &k_TTablePrPaySlipHeadClass, kPrPaySlipByPayRunEmployee,
                            {year, payRun, Variant(employee)});
    // Lines are deleted here just when no detail is active on this head. The head id alone is
    // enough to find them, being the first part of the line key.
    if (!DetailActive())
      TableDeleteTransactions(db, &k_TTablePrPaymentInfoLineClass, _TTablePrPaymentInfoLine::kByHeadIdSequenceNumber,
                              {Variant(recordId)}, this);
    // The head itself goes last; an exception in an earlier step undoes the whole deletion with
    // the transaction.
    _BaseHeadTable::InternalDelete();
  });
}

_TTablePrPostedPaymentInfoHead::_TTablePrPostedPaymentInfoHead(TzvDatabase* database)
    : _TTablePrPaymentInfoHead(database, kPrPostedPaymentInfoHeadLayout) {}

_TTablePrPaymentInfoLine::_TTablePrPaymentInfoLine(TzvDatabase* database)
    : _TTablePrPaymentInfoLine(database, kPrPaymentInfoLineLayout) {}

_TTablePrPaymentInfoLine::_TTablePrPaymentInfoLine(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {
  // Index 0 is HeadId with SequenceNumber, the key by which a head's lines are numbered; it has to
  // stay first in kInfoLineKeys.
  SetSeqNumberIndexNumer(0);
}

_TTablePrPostedPaymentInfoLine::_TTablePrPostedPaymentInfoLine(TzvDatabase* database)
    : _TTablePrPaymentInfoLine(database, kPrPostedPaymentInfoLineLayout) {
  // Set after the open class's constructor has run, as the two share it and the layout is
  // otherwise their sole difference.
  IsPostedTable = true;
}

void _TTablePrPaymentInfoLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrPaymentInfoLineObject& o = *fObj;
  // The assignment replaces whatever options the base call gave these fields; it does not add to
  // them.
  for (TzvField* f : {o.FromDate, o.ToDate, o.Units, o.Amount, o.UnitRate}) f->FieldOptions = foSumKindNone;
  // Each Viewid names the table that the field's value is a key of, such as the pay tables for
  // PayTableNumber.
  o.PayTableNumber->Viewid = IDTABLEPRPAYTABLEHEAD;
  o.GeneralPaymentCode->Viewid = IDTABLEPRGENERALPAYMENTCODES;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  o.ExtraJobID->Viewid = IDTABLEPREMPLOYEEEXTRAJOB;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  HideUnusedDims(db, *o.Dim1, *o.Dim2, *o.Dim3);
  // Any value of the setting other than 1 hides the field.
  if (db.GetGeCtrlNumber(setting::kPrExtraJobsVisible) != 1) HideField(o.ExtraJobID);
}

void _TTablePrPaymentInfoLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  PrPaymentInfoLineObject& o = *fObj;
  // Fields are compared by address, so just the code field of this very record goes on. Changes to
  // Description or UnitRate made below could come back here and would stop at this line.
  if (&field != o.GeneralPaymentCode) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string code = o.GeneralPaymentCode->AsString();
  // The last argument asks for an answer instead of an exception. An unknown code is thus accepted
  // on the line, but its text is emptied and its rate set to 0, so nothing remains from the code
  // before it.
  if (!PrGeneralPaymentCodeExists(db, code, false)) {
    o.Description->SetAsString("");
    o.UnitRate->SetAsFloat(0);
    return;
  }
  // Reads the row on which the check above left the shared code table, so no other lookup of a
  // payment code may come between them.
  o.Description->SetAsString(db.SharedTable(IDTABLEPRGENERALPAYMENTCODES).FieldByNameZv("Description")->AsString());
  // The rate comes from the line's own pay table, so PayTableNumber has to be filled in before the
  // code. Where that table has no line for the code, the rate becomes 0 while the description
  // stays.
  const bool priced = PrPayTableLineExists(db, o.PayTableNumber->AsString(), kPrNewestPayTable, code, false);
  o.UnitRate->SetAsFloat(priced ? db.SharedTable(IDTABLEPRPAYTABLELINE).FieldByNameZv("UnitRate")->AsFloat() : 0);
}

// ==== services

PrPaySlipLineObject* GetPrPaySlipLineObject(TzvDefaultDatabase& db, int32_t headId, int32_t sequenceNumber,
                                            bool isPosted) {
  auto find = [&](TzvTableClass lineClass) -> PrPaySlipLineObject* {
    auto& lines = dynamic_cast<_TTablePrPaySlipLine&>(db.SharedTable(lineClass));
    lines.SetIndexNumber(_TTablePrPaySlipLine::kByHeadIdSequenceNumber);
    if (!lines.Findkey({Variant(headId), Variant(sequenceNumber)})) return nullptr;
    // The object belongs to the shared table: the caller must not delete it, and it shows another
    // line as soon as that table moves.
    return &lines.Obj();
  };
  // A posted search that finds nothing goes on to the open lines; an open search never looks at
  // the posted ones. Null means neither lookup made had the line.
  if (isPosted)
    if (PrPaySlipLineObject* line = find(&k_TTablePrPostedPaySlipLineClass)) return line;
  return find(&k_TTablePrPaySlipLineClass);
}

uint32_t PrEmployeeLastPayDate(TzvDefaultDatabase& db, const std::string& empNo) {
  // Posted slips come first, and the first table with a slip for the employee decides. With a
  // posted slip to 31 May and an open one to 30 June the answer is 31 May; the open slips count
  // when nothing is posted.
  for (TzvTableClass headClass : {&k_TTablePrPostedPaySlipHeadClass, &k_TTablePrPaySlipHeadClass}) {
    auto& heads = dynamic_cast<_TTablePrPaySlipHead&>(db.SharedTable(headClass));
    heads.SetIndexNumber(kPrPaySlipByEmployee);
    heads.SetRange({Variant(empNo)}, {Variant(empNo)});
    // Within one employee the index runs by PeriodTo, so the last row has the latest period end.
    heads.Last();
    if (!heads.IsEmpty()) return static_cast<uint32_t>(heads.Obj().PeriodTo->AsDate());
  }
  // Zero stands for an employee without a slip in either table, so callers have to test for it
  // before using the date.
  return 0;
}

}  // namespace zv
