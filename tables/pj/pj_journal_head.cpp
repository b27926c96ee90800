#include "tables/pj/pj_journal_head.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPjJournalHeadFields[] = {ZV_PJJHEAD_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeyDecl kPjJournalHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
};

}  // namespace

constinit const TzvTableLayout kPjJournalHeadLayout{
    .PhysicalName = "PJJHEAD", .TableId = IDTABLEPJJOURNALHEAD, .DisplayName = "Verkdagbækur",
    .Fields = kPjJournalHeadFields, .Keys = kPjJournalHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjJournalHeadClass};
constinit const TzvTableLayout kPjPostedJournalHeadLayout{
    .PhysicalName = "PJPJHEAD", .TableId = IDTABLEPJPOSTEDJOURNALHEAD,
    .DisplayName = "Bókaðar verkdagbækur", .Fields = kPjJournalHeadFields, .Keys = kPjJournalHeadKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTablePjPostedJournalHeadClass};

ZV_TABLE_CLASS(_TTablePjJournalHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTablePjPostedJournalHead, k_TTablePjJournalHeadClass);

_TTablePjJournalHead::_TTablePjJournalHead(TzvDatabase* database) : TzvRecordTable(database, kPjJournalHeadLayout) {
  ChangeLogEntryIDField = "RecordId";
}

void _TTablePjJournalHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Employee numbers are numbers kept as text: right-justified they sort as numbers.
  fObj->EmployeeNumber->StringRJust = true;
  fObj->EmployeeNumber->Viewid = IDTABLEGEEMPLOYEES;
}

bool _TTablePjJournalHead::isTimeJournal() { return Obj().JournalCode->AsInteger() == 0; }
bool _TTablePjJournalHead::isCostJournal() { return Obj().JournalCode->AsInteger() == 1; }

_TTablePjPostedJournalHead::_TTablePjPostedJournalHead(TzvDatabase* database)
    : _TTablePjJournalHead(database) {
  UseLayout(kPjPostedJournalHeadLayout);
  // The posted heads keep the open heads' table id: their lines and links name the open table.
  SetTableID(IDTABLEPJJOURNALHEAD);
  SetTableDefFileName("PJJHEAD");
  IsPostedTable = true;
}

}  // namespace zv
