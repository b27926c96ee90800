#include "tables/ge/activity_link.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_GEACTIVITYLINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ActivityID", "LineId"}},
    {kdDuplicates | kdModifiable, {"ActivityLinkType", AltCollate("LinkNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("LinkNumber")}},
    {kdDuplicates | kdModifiable, {"ActivityID", "ActivityLinkType", AltCollate("LinkNumber")}},
    {kdDuplicates | kdModifiable, {"ActivityLinkType", "ActivityID"}},
    {kdDuplicates | kdModifiable, {"ActivityID", "LineId"}},
};

}  // namespace

constinit const TzvTableLayout kGeActivityLinkLayout{
    .PhysicalName = "GEACTLNK", .TableId = IDTABLEGEACTIVITYLINK, .DisplayName = "Aðgerðatengingar",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeActivityLinkClass};

ZV_TABLE_CLASS(_TTableGeActivityLink, kTzvTableClass);

_TTableGeActivityLink::_TTableGeActivityLink(TzvDatabase* database) : TzvRecordTable(database, kGeActivityLinkLayout) {}

}  // namespace zv
