/*
 * Defines the layouts and keys of eight record tables and the behaviour some of them add to the
 * shared record base. Each constructor hands its layout to that base, which then calls the
 * overridden hooks as rows are created, edited, posted or deleted. Those hooks stamp new rows from
 * members of the table object, remove lines along with their head, and carry earlier values into
 * an edited row. Code that selects an index does so by its position in the key array, so the key
 * arrays and the index constants have to change together.
 */
#include "tables/ge/group_tables.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "tables/base/base_transaction.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGroupCatFields[] = {ZV_GEGROUPCAT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGroupCatKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"TheSystemId", AltCollate("TheId")}},
    {kdDuplicates | kdModifiable, {"TheSystemId", "TheSortIndex"}},
};
constexpr TzvFieldDecl kGroupHeadFields[] = {ZV_GEGROUPHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGroupHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"GroupTypeRecordId", AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"GroupTypeRecordId", AltCollate("Name")}},
};
constexpr TzvFieldDecl kGroupLineFields[] = {ZV_GEGROUPLINE_FIELDS(ZV_FIELD_DECL)};
// There is no RecordId key here, so the head and sequence key sits at position 0.
// kByHeadIdSequenceNumber and the constructor's SetSeqNumberIndexNumer(0) both count on that; a
// key inserted ahead of it would redirect the numbering and the range used when a head is deleted.
constexpr TzvKeyDecl kGroupLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"GroupTypeRecordId", AltCollate("MemberNumber")}},
};
constexpr TzvFieldDecl kRuleHeadFields[] = {ZV_GERULEHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kRuleHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("IdCode")}},
};
constexpr TzvFieldDecl kRuleLineFields[] = {ZV_GERULELINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kRuleLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", "PrioritySeq"}},
};
constexpr TzvFieldDecl kRuleValueFields[] = {ZV_GERULEVALUE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kRuleValueKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("UpdateFieldName")}},
};
constexpr TzvFieldDecl kValueChangeFields[] = {ZV_GEVALUECHANGE_FIELDS(ZV_FIELD_DECL)};
// The second key allows duplicates, so the same field and key value can be logged many times.
constexpr TzvKeyDecl kValueChangeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TableID", AltCollate("KeyFieldName"), "ValueType", AltCollate("KeyValue")}},
};
constexpr TzvFieldDecl kInpTmpFields[] = {ZV_GEINPTMP_FIELDS(ZV_FIELD_DECL)};
// The unique (Key, LineId) key must stay third, because kByKeyLineId is 2.
constexpr TzvKeyDecl kInpTmpKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"LinkToKey"}},
    {kdModifiable, {"Key", "LineId"}},
};

}  // namespace

// With constinit the layouts are built at compile time, so table objects constructed during static
// initialisation can already use them. The class objects they point to are defined further down,
// which works because only their addresses are needed.
constinit const TzvTableLayout kGeGroupCatLayout{
    .PhysicalName = "GEGCAT", .TableId = IDTABLEGECATEGORYTYPES, .DisplayName = "Gagnaflokkar, tegundir",
    .Fields = kGroupCatFields, .Keys = kGroupCatKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEGroupCatClass};
constinit const TzvTableLayout kGeGroupHeadLayout{
    .PhysicalName = "GEGHEAD", .TableId = IDTABLEGEDATAHEADS, .DisplayName = "Gagnaflokkar",
    .Fields = kGroupHeadFields, .Keys = kGroupHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEGroupHeadClass};
constinit const TzvTableLayout kGeGroupLineLayout{
    .PhysicalName = "GEGLINE", .TableId = IDTABLEGEDATALINES, .DisplayName = "Gagnaflokkar, línur",
    .Fields = kGroupLineFields, .Keys = kGroupLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEGroupLineClass};
constinit const TzvTableLayout kGeRuleHeadLayout{
    .PhysicalName = "GERULEH", .TableId = IDTABLEGERULEHEAD, .DisplayName = "Reiknireglur",
    .Fields = kRuleHeadFields, .Keys = kRuleHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGERuleHeadClass};
constinit const TzvTableLayout kGeRuleLineLayout{
    .PhysicalName = "GERULEL", .TableId = IDTABLEGERULELINE, .DisplayName = "Reiknireglur, línur",
    .Fields = kRuleLineFields, .Keys = kRuleLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGERuleLineClass};
constinit const TzvTableLayout kGeRuleValueLayout{
    .PhysicalName = "GERULEV", .TableId = IDTABLEGERULEVALUE, .DisplayName = "Reiknireglur, gildi",
    .Fields = kRuleValueFields, .Keys = kRuleValueKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGERuleValueClass};
constinit const TzvTableLayout kGeValueChangeLayout{
    .PhysicalName = "GEVALUEC", .TableId = IDTABLEGEVALUECHANGE, .DisplayName = "Gildisbreytingar",
    .Fields = kValueChangeFields, .Keys = kValueChangeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeValueChangeClass};
constinit const TzvTableLayout kGeInpTmpLayout{
    .PhysicalName = "GEINPTMP", .TableId = IDTABLEGEINPTMP, .DisplayName = "Innsláttur, vinnuskrá",
    .Fields = kInpTmpFields, .Keys = kInpTmpKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeInpTmpClass};

ZV_TABLE_CLASS(_TTableGEGroupCat, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGEGroupHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGEGroupLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGERuleHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGERuleLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGERuleValue, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeValueChange, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeInpTmp, kTzvTableClass);

// ---- data groups

_TTableGEGroupCat::_TTableGEGroupCat(TzvDatabase* database) : TzvRecordTable(database, kGeGroupCatLayout) {}

_TTableGEGroupHead::_TTableGEGroupHead(TzvDatabase* database) : TzvRecordTable(database, kGeGroupHeadLayout) {}

// GroupType starts at 0, so set it before inserting; otherwise the new head is filed under type 0.
void _TTableGEGroupHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().GroupTypeRecordId->SetAsInteger(GroupType);
}

void _TTableGEGroupHead::InternalDelete() {
  // Read while the cursor is still on the head, since the id selects the lines to remove.
  const int32_t headId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    _TTableGEGroupLine lines(Database());
    lines.Open();
    lines.SetIndexNumber(_TTableGEGroupLine::kByHeadIdSequenceNumber);
    // Only the first key segment is given, so the range takes in every sequence number: for head
    // 42 it covers (42, 1), (42, 2) and so on, but nothing of head 43.
    lines.SetRange({Variant(headId)}, {Variant(headId)});
    // There is no Next here because Delete itself brings the following row under the cursor; an
    // added Next would skip lines. A head without lines is at Eof at once.
    for (lines.First(); !lines.Eof();) lines.Delete();
    // The head goes last, so an exception while deleting lines leaves this step unreached. The
    // qualified call runs the base deletion instead of re-entering this override.
    TzvRecordTable::InternalDelete();
  });
}

_TTableGEGroupLine::_TTableGEGroupLine(TzvDatabase* database) : TzvRecordTable(database, kGeGroupLineLayout) {
  SetSeqNumberIndexNumer(0);
}

// ---- rules

_TTableGERuleHead::_TTableGERuleHead(TzvDatabase* database) : TzvRecordTable(database, kGeRuleHeadLayout) {}

_TTableGERuleLine::_TTableGERuleLine(TzvDatabase* database) : TzvRecordTable(database, kGeRuleLineLayout) {
  SetSeqNumberIndexNumer(0);
}

void _TTableGERuleLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // The part after the semicolon formats negatives: 5 shows as 5, 0 as 0 and -5 as 5-.
  Obj().PrioritySeq->DisplayFormat = "#0;#0-";
}

_TTableGERuleValue::_TTableGERuleValue(TzvDatabase* database) : TzvRecordTable(database, kGeRuleValueLayout) {
  SetSeqNumberIndexNumer(0);
}

// ---- value changes

_TTableGeValueChange::_TTableGeValueChange(TzvDatabase* database)
    : TzvRecordTable(database, kGeValueChangeLayout) {}

// Takes the snapshot as the edit begins, before the fields can be changed; InternalPost writes it
// back.
void _TTableGeValueChange::DoAfterEdit() {
  GeValueChangeObject& o = Obj();
  fOldFloat = o.ValueFloat->AsFloat();
  fOldString = o.ValueString->AsString();
  fOldInteger = o.ValueInteger->AsInteger();
  fOldBoolean = o.ValueBoolean->AsBoolean();
  TzvRecordTable::DoAfterEdit();
}

// Only an edit has a snapshot of its own, so an inserted row is posted without touching the Old
// fields. If ValueInteger 10 is edited to 12, the row is stored with 12 and old value 10; a later
// edit to 15 stores 15 and 12. All four value kinds are copied, whatever ValueType says.
void _TTableGeValueChange::InternalPost() {
  if (State() == dsEdit) {
    GeValueChangeObject& o = Obj();
    o.OldValueFloat->SetAsFloat(fOldFloat);
    o.OldValueString->SetAsString(fOldString);
    o.OldValueInteger->SetAsInteger(fOldInteger);
    o.OldValueBoolean->SetAsBoolean(fOldBoolean);
  }
  TzvRecordTable::InternalPost();
}

// ---- scratch input

_TTableGeInpTmp::_TTableGeInpTmp(TzvDatabase* database) : TzvRecordTable(database, kGeInpTmpLayout) {
  // The flag is already true by its initialiser; the call is needed to select the numbering index.
  SetAutoSetLineId(true);
}

// With false the index passed is -1, and callers must then supply LineIds that are unique within a
// Key.
void _TTableGeInpTmp::SetAutoSetLineId(bool value) {
  fAutoSetLineId = value;
  SetSeqNumberIndexNumer(value ? _TTableGeInpTmp::kByKeyLineId : -1);
}

void _TTableGeInpTmp::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().Key->SetAsString(fKey);
  Obj().LinkToKey->SetAsString(fLinkToKey);
}

// Works on the current fKey, so set that first. The table is left on the (Key, LineId) index with
// no range; an earlier index or range is not restored.
void _TTableGeInpTmp::Clear() {
  SetIndexNumber(_TTableGeInpTmp::kByKeyLineId);
  RunInTransaction(Database(), [&] {
    DisableControls();
    TzvTableState undo;
    // Covers an exception during the deletes, so the table does not stay ranged with its controls
    // disabled. The normal path makes the same two calls itself, after KeepChanges.
    undo.OnExit([&] {
      CancelRange();
      EnableControls();
    });
    SetRange({Variant(fKey)}, {Variant(fKey)});
    for (First(); !Eof();) Delete();
    CancelRange();
    undo.KeepChanges();
    EnableControls();
  });
}

}  // namespace zv
