#include "tables/pj/pj_journal_line.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/field_views.h"
#include "tables/ge/employee.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/ge/feature_switches.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

namespace {

constexpr int32_t kPjJournalEntryTimeType = 34;  // "PJ-JOURNALENTRYTIMETYPE"
constexpr int32_t kPjInputToolsFee = 138;        // "PJ-INPUTTOOLSFEE"

constexpr TzvFieldDecl kPjJournalLineFields[] = {ZV_PJJLINE_FIELDS(ZV_FIELD_DECL)};

// Index 1 finds an employee's lines (the employee register's delete guard).
constexpr TzvKeyDecl kPjJournalLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"EmployeeNumber"}},
};
// A line names its employee by number ("Starfsmaður er ekki til."); the employee's delete refuses
// while a line names him. The posted lines are the posting's, not a user's rule's: not declared.
constexpr TzvReferenceDecl kPjJournalLineReferences[] = {
    {"EmployeeNumber", IDTABLEGEEMPLOYEES, _TTableGeEmpl::kByNumber}};

}  // namespace

constinit const TzvTableLayout kPjJournalLineLayout{
    .PhysicalName = "PJJLINE", .TableId = IDTABLEPJJOURNALLINE, .DisplayName = "Verkdagbókarlínur",
    .Fields = kPjJournalLineFields, .Keys = kPjJournalLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjJournalLineClass, .References = kPjJournalLineReferences};
constinit const TzvTableLayout kPjPostedJournalLineLayout{
    .PhysicalName = "PJPJLINE", .TableId = IDTABLEPJPOSTEDJOURNALLINE,
    .DisplayName = "Bókaðar verkdagbókarlínur", .Fields = kPjJournalLineFields, .Keys = kPjJournalLineKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTablePjPostedJournalLineClass};

ZV_TABLE_CLASS(_TTablePjJournalLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTablePjPostedJournalLine, k_TTablePjJournalLineClass);

_TTablePjJournalLine::_TTablePjJournalLine(TzvDatabase* database) : TzvRecordTable(database, kPjJournalLineLayout) {
  SetSeqNumberIndexNumer(0);
  ChangeLogEntryNameField = "Text";
}

_TTablePjJournalLine::~_TTablePjJournalLine() = default;

_TTablePjJournalHead* _TTablePjJournalLine::GetMasterTable() {
  TzvTableClass headClass =
      IsPostedTable ? &k_TTablePjPostedJournalHeadClass : &k_TTablePjJournalHeadClass;
  return dynamic_cast<_TTablePjJournalHead*>(GetMaster(headClass));
}

void _TTablePjJournalLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PjJournalLineObject& o = *fObj;
  // Employee numbers are numbers kept as text: right-justified they sort as numbers.
  o.EmployeeNumber->StringRJust = true;
  const TzvFieldLink views[] = {
      {o.EmployeeNumber, IDTABLEGEEMPLOYEES},
      {o.JobNumber, IDTABLEPJJOB},
      {o.ItemNumber, IDTABLEINITEMS},
      {o.UnitCode, IDTABLEINUNITS},
      {o.PhaseId, IDTABLEPJPHASES},
      {o.TaskId, IDTABLEPJTASKS},
      {o.Warehouse, IDTABLEINWAREHOUSE},
      {o.Reference, IDTABLEGEREFERENCE},
      {o.CurrencyCode, IDTABLECURRENCYHEADS},
      {o.ToolsFeeType, IDTABLEGEGROUPS},
      {o.JobRequestId, IDTABLEGEREQUEST},
      {o.ItemSalesPerson, IDTABLEGESALESPERSONS},
  };
  SetFieldViews(views);
  // Tools fees are kinds of group; work requests are the job requests.
  o.ToolsFeeType->SubViewid = _cbGroupPjTools;
  o.ToolsFeeType->FieldOptions = foLookup;
  o.JobRequestId->SubViewid = _cbRequestTypeJob;
  // The margin percent of several lines is their margin over their amount, not a plain average.
  o.MarginRatioPercent->FieldOptions = foSumKindWeightedAVG;
  o.MarginRatioPercent->NumeratorField = o.MarginRatio;
  o.MarginRatioPercent->DenominatorField = o.Amount;
  if (TzvField* memo = FieldByNameZv("MemoText")) memo->RecordModifiedOnChange = true;
  if (!Dim1Visible(GetDefaultDatabase(*this))) HideField(o.Dim1);
  if (!Dim2Visible(GetDefaultDatabase(*this))) HideField(o.Dim2);
  if (!Dim3Visible(GetDefaultDatabase(*this))) HideField(o.Dim3);

  // Options the company does not use are not shown.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!PjPhasesVisible(db)) HideField(o.PhaseId);
  if (!PjTasksVisible(db)) HideField(o.TaskId);
  if (!PjJobRequestInCompanyVisible(db)) HideField(o.JobRequestId);
  // Work is entered either as clock times (the day time computed from them) or as hours of day
  // time and overtime.
  if (db.GetGeCtrlNumber(kPjJournalEntryTimeType) == 0) {
    HideField(o.FromTime);
    HideField(o.ToTime);
    HideField(o.SubtractTime);
  } else {
    HideField(o.QuantityOverTime);
  }
  if (db.GetGeCtrlNumber(kPjInputToolsFee) == 0) {
    HideField(o.ToolsFeeType);
    HideField(o.ToolsFeeQuantity);
  }
}

_TTablePjPostedJournalLine::_TTablePjPostedJournalLine(TzvDatabase* database)
    : _TTablePjJournalLine(database) {
  UseLayout(kPjPostedJournalLineLayout);
  SetTableDefFileName("PJJLINE");
  IsPostedTable = true;
}

}  // namespace zv
