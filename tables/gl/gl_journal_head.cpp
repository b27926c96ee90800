#include "tables/gl/gl_journal_head.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_GLJHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code"), "RecordId"}},
    {kdDuplicates | kdModifiable, {AltCollate("AccountPeriod")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableGLJournalHead, kTzvTableClass);

constinit const TzvTableLayout kGLJournalHeadLayout{
    .PhysicalName = "GLJHEAD", .TableId = IDTABLEGLJOURNALHEAD, .DisplayName = "Dagbækur",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLJournalHeadClass};

_TTableGLJournalHead::_TTableGLJournalHead(TzvDatabase* database)
    : TzvRecordTable(database, kGLJournalHeadLayout) {}

}  // namespace zv
