/*
 * Defines two history tables: one of field input weighted by user, and one of notes attached to a
 * parent record. The notes table ties its group field to a group list when fields are created, and
 * stamps each new note with the ParentType held by the table object.
 */
#include "tables/ge/history_tables.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/ge/memo_layouts.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFieldHistoryFields[] = {ZV_GETABLEFIELDHISTORY_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kFieldHistoryKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable,
     {"TableId", AltCollate("TableRecordFieldName"), AltCollate("UserID"), "Weight"}},
};

constexpr TzvFieldDecl kHistoryFields[] = {ZV_GEHISTORY_FIELDS(ZV_FIELD_DECL)};
// Record ids can coincide between parent types, so type and id are keyed together; DateFrom then
// orders one parent's notes.
constexpr TzvKeyDecl kHistoryKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ParentType", "ParentRecordID", "DateFrom"}},
};

// The groups table and the group type of history notes.

}  // namespace

constinit const TzvTableLayout kGeTableFieldHistoryLayout{
    .PhysicalName = "GEFIEHIS", .TableId = IDTABLEGETABLEFIELDHISTORY, .DisplayName = "Innsláttarsaga",
    .Fields = kFieldHistoryFields, .Keys = kFieldHistoryKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeTableFieldHistoryClass};
constinit const TzvTableLayout kGeHistoryLayout{
    .PhysicalName = "GEHIST", .TableId = IDTABLEGEHISTORY, .DisplayName = "Saga", .Fields = kHistoryFields,
    .Keys = kHistoryKeys, .VariableLength = true, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeHistoryClass};

// The slot names include the memo, in step with the layout's VariableLength setting.
GeHistoryObject::GeHistoryObject() : TFieldsBaseObject(SlotNamesWithMemo(kGeHistoryLayout), "GEHIST", 0) {}

ZV_TABLE_CLASS(_TTableGeTableFieldHistory, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeHistory, kTzvTableClass);

_TTableGeTableFieldHistory::_TTableGeTableFieldHistory(TzvDatabase* database) : TzvRecordTable(database, kGeTableFieldHistoryLayout) {}

_TTableGeHistory::_TTableGeHistory(TzvDatabase* database) : TzvRecordTable(database, kGeHistoryLayout) {}

// The base call comes first because it creates the HistoryGroup field that is configured here.
void _TTableGeHistory::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().HistoryGroup->Viewid = IDTABLEGEGROUPS;
  Obj().HistoryGroup->SubViewid = _cbGroupGeHistoryType;
}

// Set ParentType before inserting; ParentRecordID is not filled here.
void _TTableGeHistory::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().ParentType->SetAsInteger(ParentType);
}

}  // namespace zv
