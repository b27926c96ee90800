#include "tables/system/users.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kUsersFields[] = {ZV_USERS_FIELDS(ZV_FIELD_DECL)};
constexpr uint16_t kDupMod = kdDuplicates | kdModifiable;
constexpr TzvKeySegmentDecl kUsersKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "UserId", kdModifiable | kdAltCollate},
    {2, "Name", kDupMod | kdAltCollate},
    {3, "Employee", kDupMod},
};

constexpr TzvFieldDecl kLoggedInFields[] = {ZV_LOGGEDIN_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kLoggedInKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "UserId", kDupMod | kdAltCollate},
    {2, "RecordType", kDupMod},
    {2, "UserId", kDupMod | kdAltCollate},
    {2, "System", kDupMod | kdAltCollate},
};

}  // namespace

const TzvTableLayout kLoggedInLayout{"LOGGEDIN", IDTABLELOGGEDIN, "Innskráningar", 0, kLoggedInFields,
                                     40, kLoggedInKeys};
const TzvTableClassInfo k_TTableLoggedInClass{
    "_TTableLoggedIn", &kTzvTableClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableLoggedIn>(); }};

_TTableLoggedIn::_TTableLoggedIn(TzvDatabase* database) : TzvRecordTable(database) {
  SetTableName(IdTableConsToFileName(IDTABLELOGGEDIN, ".DAT"));
  SetDatapath("SYSTEM");
  SetTableID(IDTABLELOGGEDIN);
}

const TzvTableLayout kUsersLayout{"USERS", IDTABLEUSERS, "Notendur", 0, kUsersFields, 40, kUsersKeys};

const TzvTableClassInfo k_TBaseTableUsersClass{"_TBaseTableUsers", &kTzvTableClass, nullptr};
const TzvTableClassInfo k_TTableUsersClass{
    "_TTableUsers", &k_TBaseTableUsersClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableUsers>(); }};

_TBaseTableUsers::_TBaseTableUsers(TzvDatabase* database) : TzvRecordTable(database) {
  SetTableName("USERS.DAT");
  SetDatapath("SYSTEM");
  SetTableID(IDTABLEUSERS);
}

}  // namespace zv
