#include "tables/in/bom_head.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_INBMHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableInBOMHead, k_BaseHeadTableClass);

constinit const TzvTableLayout kInBOMHeadLayout{
    .PhysicalName = "INBMHEAD", .TableId = IDTABLEINBOMHEAD, .DisplayName = "Uppskriftir", .Fields = kFields,
    .Keys = kKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableInBOMHeadClass};

_TTableInBOMHead::_TTableInBOMHead(TzvDatabase* database) : TzvRecordTable(database, kInBOMHeadLayout) {}

}  // namespace zv
