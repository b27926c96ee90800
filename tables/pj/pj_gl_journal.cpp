#include "tables/pj/pj_gl_journal.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kHeadFields[] = {ZV_PJGJHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
};
constexpr TzvFieldDecl kLineFields[] = {ZV_PJGJLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"RecordId", "GlPostingType"}},
};
constexpr TzvFieldDecl kBalanceFields[] = {ZV_PJJBAL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBalanceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "AccountPeriod", "RecordType", "Employee"}},
};

}  // namespace

constinit const TzvTableLayout kPjGJournalHeadLayout{
    .PhysicalName = "PJGJHEAD", .TableId = IDTABLEPJGJOURNALHEAD, .DisplayName = "Fjárhagsbókanir verka",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjGJournalHeadClass};
constinit const TzvTableLayout kPjGJournalLineLayout{
    .PhysicalName = "PJGJLINE", .TableId = IDTABLEPJGJOURNALLINE, .DisplayName = "Línur fjárhagsbókana verka",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjGJournalLineClass};
constinit const TzvTableLayout kPjJobBalanceLayout{
    .PhysicalName = "PJJBAL", .TableId = IDTABLEPJJOBBALANCE, .DisplayName = "Staða verka",
    .Fields = kBalanceFields, .Keys = kBalanceKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjJobBalanceClass};

ZV_TABLE_CLASS(_TTablePjGJournalHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTablePjGJournalLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTablePjJobBalance, kTzvTableClass);

_TTablePjGJournalHead::_TTablePjGJournalHead(TzvDatabase* database) : TzvRecordTable(database, kPjGJournalHeadLayout) {}

_TTablePjGJournalLine::_TTablePjGJournalLine(TzvDatabase* database) : TzvRecordTable(database, kPjGJournalLineLayout) {
  SetSeqNumberIndexNumer(0);
}

void _TTablePjGJournalLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->EmployeeNumber->StringRJust = true;
}

_TTablePjJobBalance::_TTablePjJobBalance(TzvDatabase* database) : TzvRecordTable(database, kPjJobBalanceLayout) {}

}  // namespace zv
