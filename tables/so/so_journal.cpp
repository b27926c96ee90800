#include "tables/so/so_journal.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_SOJOURNALHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("UserName"), AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("UserName"), "CreatedDate"}},
    {kdDuplicates | kdModifiable, {"Posted", AltCollate("UserName"), "CreatedDate"}},
};

}  // namespace

constinit const TzvTableLayout kSOJournalHeadLayout{
    .PhysicalName = "SOJHEAD", .TableId = IDTABLESOJOURNALHEAD, .DisplayName = "Sölubókarhausar",
    .Fields = kFields, .RecordLength = 353, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOJournalHeadClass};

ZV_TABLE_CLASS(_TTableSOJournalHead, kTzvTableClass);

_TTableSOJournalHead::_TTableSOJournalHead(TzvDatabase* d) : TzvRecordTable(d, kSOJournalHeadLayout) {}

void _TTableSOJournalHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().Voucher->StringRJust = true;
}

}  // namespace zv
