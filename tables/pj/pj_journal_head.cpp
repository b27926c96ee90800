#include "tables/pj/pj_journal_head.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/company_table.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPjJournalHeadFields[] = {ZV_PJJHEAD_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeySegmentDecl kPjJournalHeadKeys[] = {
    {0, "RecordId", kdAutoInc},
};

std::unique_ptr<TzvTable> MakePjJournalHead() { return std::make_unique<_TTablePjJournalHead>(); }
std::unique_ptr<TzvTable> MakePjPostedJournalHead() {
  return std::make_unique<_TTablePjPostedJournalHead>();
}

}  // namespace

const TzvTableLayout kPjJournalHeadLayout{"PJJHEAD",         IDTABLEPJJOURNALHEAD, "Verkdagbækur", 0,
                                          kPjJournalHeadFields, 0,                 kPjJournalHeadKeys};
const TzvTableLayout kPjPostedJournalHeadLayout{
    "PJPJHEAD", IDTABLEPJPOSTEDJOURNALHEAD, "Bókaðar verkdagbækur", 0, kPjJournalHeadFields, 0,
    kPjJournalHeadKeys};

const TzvTableClassInfo k_TTablePjJournalHeadClass{"_TTablePjJournalHead", &k_BaseHeadTableClass,
                                                   MakePjJournalHead};
const TzvTableClassInfo k_TTablePjPostedJournalHeadClass{
    "_TTablePjPostedJournalHead", &k_TTablePjJournalHeadClass, MakePjPostedJournalHead};

_TTablePjJournalHead::_TTablePjJournalHead(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "PJJHEAD.DAT", IDTABLEPJJOURNALHEAD);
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
  SetTableName("PJPJHEAD.DAT");
  SetTableDefFileName("PJJHEAD");
  IsPostedTable = true;
}

}  // namespace zv
