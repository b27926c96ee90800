/*
 * Defines the time estimates, the invoicing plan of quotation jobs, and the resource schedules
 * with their lines. The estimate binds its fields by position, while the others reach theirs
 * through a record object. A schedule head adds up its lines' booking amounts in a calculated
 * field, using a line table of its own that is opened on first need and then kept. A line in turn
 * takes its booking period from the head.
 */
#include "tables/pj/pj_plans.h"

#include <cmath>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "lookups/public_lookups.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kEstimateFields[] = {ZV_PJESTIMT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kEstimateKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "Employee", "PeriodFrom"}},
};
// The position of the estimate's first own field, after the record header.
constexpr int kEstimateFirstField = 6;

constexpr TzvFieldDecl kQuotationFields[] = {ZV_PJJOBQEX_FIELDS(ZV_FIELD_DECL)};
// No kdDuplicates here: within one job a sequence number can occur once, though different jobs may
// use the same numbers.
constexpr TzvKeyDecl kQuotationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"JobNumberRecordId", "SequenceNumber"}},
};

constexpr TzvFieldDecl kScheduleHeadFields[] = {ZV_PJSCHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kScheduleHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
};
constexpr TzvFieldDecl kScheduleLineFields[] = {ZV_PJSCLINE_FIELDS(ZV_FIELD_DECL)};
// Lines have no RecordId key, so index 0 is the pair of head and sequence number. The line
// constructor's index number and the range set in the head's DoOnLookupfields both depend on this.
constexpr TzvKeyDecl kScheduleLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

// In this format nn stands for minutes, so a quarter past eight shows as 08:15.
constexpr const char* kClockFormat = "hh:nn";

}  // namespace

constinit const TzvTableLayout kPjEstimateLayout{
    .PhysicalName = "PJESTIMT", .TableId = IDTABLEPJESTIMATE, .DisplayName = "Tímaáætlanir verka",
    .Fields = kEstimateFields, .Keys = kEstimateKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjEstimateClass};
constinit const TzvTableLayout kPjJobQuotationLayout{
    .PhysicalName = "PJJOBQEX", .TableId = IDTABLEPJJOBQUOTATION, .DisplayName = "Reikningsáætlun tilboðsverka",
    .Fields = kQuotationFields, .Keys = kQuotationKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjJobQuotationClass};
constinit const TzvTableLayout kPjResourceScheduleHeadLayout{
    .PhysicalName = "PJSCHEAD", .TableId = IDTABLEPJRESOURCESCHEDULEHEAD, .DisplayName = "Tilföngaáætlanir",
    .Fields = kScheduleHeadFields, .Keys = kScheduleHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePJResourceScheduleHeadClass};
constinit const TzvTableLayout kPjResourceScheduleLineLayout{
    .PhysicalName = "PJSCLINE", .TableId = IDTABLEPJRESOURCESCHEDULELINE, .DisplayName = "Línur tilföngaáætlana",
    .Fields = kScheduleLineFields, .Keys = kScheduleLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePJResourceScheduleLineClass};

ZV_TABLE_CLASS(_TTablePjEstimate, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePjJobQuotation, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePJResourceScheduleHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTablePJResourceScheduleLine, k_BaseLineTableClass);

_TTablePjEstimate::_TTablePjEstimate(TzvDatabase* database) : TzvTable(database) { UseLayout(kPjEstimateLayout); }

void _TTablePjEstimate::DoCreateFields() {
  TzvTable::DoCreateFields();
  // The order must match the field list, since binding is by position: with kEstimateFirstField at
  // 6, fJobNumber is field 6, fEmployee 7, fPeriodFrom 8, fPeriodTo 9 and fEstimated 10. A field
  // inserted among them would shift the later members without any compile error.
  TzvField** members[] = {&fJobNumber, &fEmployee, &fPeriodFrom, &fPeriodTo, &fEstimated};
  for (int i = 0; i < 5; ++i) *members[i] = static_cast<TzvField*>(Fields(kEstimateFirstField + i));
  fEmployee->StringRJust = true;
  fEmployee->Viewid = IDTABLEGEEMPLOYEES;
  fJobNumber->Viewid = IDTABLEPJJOB;
}

_TTablePjJobQuotation::_TTablePjJobQuotation(TzvDatabase* database)
    : TzvRecordTable(database, kPjJobQuotationLayout) {
  SetSeqNumberIndexNumer(kByJobNumberRecordIdSequenceNumber);
}

void _TTablePjJobQuotation::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->InvoiceItemCode->Viewid = IDTABLEINITEMS;
  fObj->CurrencyCode->Viewid = IDTABLECURRENCYHEADS;
}

void _TTablePjJobQuotation::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJobQuotationObject& o = *fObj;
  std::string messages;
  TField* failed = nullptr;
  auto fail = [&](const std::string& text, TzvField* field) {
    if (failed == nullptr) failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  // An empty code is no currency.
  const std::string currency = o.CurrencyCode->AsString();
  // A blank code and an unknown one give the same message, and the blank one is settled without a
  // lookup.
  if (BOff(currency).empty() || !CurrencyExists(db, currency, false))
    fail(zvFormatString("Velja verður löglegann gjaldmiðil", {}, 3045755), o.CurrencyCode);
  // The amount is a floating-point number, so anything closer to zero than 0.0001 counts as
  // missing: 0.00005 fails, while -500 passes because the sign is ignored.
  if (std::fabs(o.InvoiceAmount->AsFloat()) < 0.0001)
    fail(zvFormatString("Vantar að slá inn upphæð reiknings.", {}, 3011354), o.InvoiceAmount);
  const std::string item = o.InvoiceItemCode->AsString();
  // The item code is optional; it is looked up when filled in, and here its existence is all that
  // is tested.
  if (!BOff(item).empty() && !ItemCodeExists(db, item, false))
    fail(zvFormatString("Tiltekið reikningsvörunúmer er ekki til", {}, 3045756), o.InvoiceItemCode);
  ThrowValidateMessageIfNeeded(messages, failed);
}

_TTablePJResourceScheduleHead::_TTablePJResourceScheduleHead(TzvDatabase* database)
    : TzvRecordTable(database, kPjResourceScheduleHeadLayout) {}

_TTablePJResourceScheduleHead::~_TTablePJResourceScheduleHead() = default;

void _TTablePJResourceScheduleHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  for (TzvField* f : {fObj->TimeFrom, fObj->TimeTo, fObj->TimeFromCalcMapping, fObj->TimeToCalcMapping})
    f->DisplayFormat = kClockFormat;
}

void _TTablePJResourceScheduleHead::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("SumField", zvFormatString("Fjöldi bókana", {}, 3043790), ftFloat, 0, nullptr, false, 0, 0);
}

void _TTablePJResourceScheduleHead::CreateExtraLineTable() {
  // This is called for each head whose sum is calculated, so an open table is reused rather than
  // opened again.
  if (fLineTable && fLineTable->Active()) return;
  CreateOpenTable(Database(), &k_TTablePJResourceScheduleLineClass, fLineTable);
  auto& lines = static_cast<_BaseLineTable&>(*fLineTable);
  // The table is read from inside the head's own field calculation, so it is set up to stand alone
  // and to leave the head unrefreshed.
  lines.IsStandalone = true;
  lines.SkipRefreshHead = true;
}

void _TTablePJResourceScheduleHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* sum = FieldByNameZv("SumField");
  if (sum == nullptr || !sum->Active()) return;
  CreateExtraLineTable();
  const int32_t headId = fObj->RecordId->AsInteger();
  // The range gives the first part of the key alone and so covers all of the head's lines,
  // whatever their sequence numbers. For head 12 with amounts 2, 1.5 and 4 the total becomes 7.5.
  fLineTable->SetRange({Variant(headId)}, {Variant(headId)});
  double total = 0;
  TzvField* amount = fLineTable->FieldByNameZv("BookingAmount");
  for (fLineTable->First(); !fLineTable->Eof(); fLineTable->Next()) total += amount->AsFloat();
  // The table stays open for the next head, so the range is lifted once the sum is done.
  fLineTable->CancelRange();
  // No bookings show as nothing, not as a 0 (nor as the last schedule's sum).
  if (total != 0)
    sum->SetAsFloat(total);
  else
    sum->Clear();
}

void _TTablePJResourceScheduleHead::RefreshCalcFields() { DoCalculateFields(); }

_TTablePJResourceScheduleLine::_TTablePJResourceScheduleLine(TzvDatabase* database)
    : TzvRecordTable(database, kPjResourceScheduleLineLayout) {
  // Index 0 is the pair of HeadId and SequenceNumber, the single key this table has.
  SetSeqNumberIndexNumer(0);
}

void _TTablePJResourceScheduleLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->ResourceGroupID->Viewid = IDTABLEGEREQUEST;
}

_TTablePJResourceScheduleHead* _TTablePJResourceScheduleLine::AccessMasterTable() {
  // The result is null when there is no master or it is of another class, so callers have to test
  // it before use.
  return dynamic_cast<_TTablePJResourceScheduleHead*>(GetMaster(&k_TTablePJResourceScheduleHeadClass));
}

void _TTablePJResourceScheduleLine::RefreshLineFields(_BaseHeadTable& head) {
  _BaseLineTable::RefreshLineFields(head);
  // The head's period replaces whatever the line held, so a different period set on a single line
  // does not survive a refresh.
  fObj->BookingPeriodID->SetAsString(head.FieldByNameZv("PeriodGroupID")->AsString());
}

}  // namespace zv
