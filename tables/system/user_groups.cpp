#include "tables/system/user_groups.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kHeadFields[] = {ZV_USERGROUPHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("UserGroupId")}},
};

constexpr TzvFieldDecl kLineFields[] = {ZV_USERGROUPLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdModifiable, {"HeadId", AltCollate("UserId")}},
};

}  // namespace

constinit const TzvTableLayout kUserGroupHeadLayout{
    .PhysicalName = "USGRHEAD", .TableId = IDTABLEUSERGROUPHEADS, .DisplayName = "Notendahópar",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableUserGroupHeadClass};
constinit const TzvTableLayout kUserGroupLineLayout{
    .PhysicalName = "USGRLINE", .TableId = IDTABLEUSERGROUPLINES, .DisplayName = "Notendur í hópum",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableUserGroupLineClass};

ZV_TABLE_CLASS(_TTableUserGroupHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableUserGroupLine, kTzvTableClass);

_TTableUserGroupHead::_TTableUserGroupHead(TzvDatabase* database)
    : TzvRecordTable(database, kUserGroupHeadLayout) {}
_TTableUserGroupLine::_TTableUserGroupLine(TzvDatabase* database)
    : TzvRecordTable(database, kUserGroupLineLayout) {}

}  // namespace zv
