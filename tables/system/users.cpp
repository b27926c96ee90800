#include "tables/system/users.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kUsersFields[] = {ZV_USERS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kUsersKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("UserId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};

constexpr TzvFieldDecl kLoggedInFields[] = {ZV_LOGGEDIN_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLoggedInKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("UserId")}},
    {kdDuplicates | kdModifiable, {"RecordType", AltCollate("UserId"), AltCollate("System")}},
};

}  // namespace

constinit const TzvTableLayout kLoggedInLayout{
    .PhysicalName = "LOGGEDIN", .TableId = IDTABLELOGGEDIN, .DisplayName = "Innskráningar",
    .Fields = kLoggedInFields, .RecordLength = 359, .Keys = kLoggedInKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableLoggedInClass};
ZV_TABLE_CLASS(_TTableLoggedIn, kTzvTableClass);

_TTableLoggedIn::_TTableLoggedIn(TzvDatabase* database) : TzvRecordTable(database, kLoggedInLayout) {}

constinit const TzvTableLayout kUsersLayout{
    .PhysicalName = "USERS", .TableId = IDTABLEUSERS, .DisplayName = "Notendur", .Fields = kUsersFields,
    .RecordLength = 1783, .Keys = kUsersKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableUsersClass};

const TzvTableClassInfo k_TBaseTableUsersClass{"_TBaseTableUsers", &kTzvTableClass, nullptr};
ZV_TABLE_CLASS(_TTableUsers, k_TBaseTableUsersClass);

_TBaseTableUsers::_TBaseTableUsers(TzvDatabase* database) : TzvRecordTable(database, kUsersLayout) {}

}  // namespace zv
