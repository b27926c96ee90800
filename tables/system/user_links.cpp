#include "tables/system/user_links.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/paths.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kUserCompanyFields[] = {ZV_USERCOMPANY_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kUserCompanyKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("UserId"), AltCollate("Company")}},
};

constexpr TzvFieldDecl kUserApiKeysFields[] = {ZV_USERAPIKEYS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kUserApiKeysKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("UserId")}},
    {kdDuplicates | kdModifiable, {AltCollate("UserId"), "MediaType"}},
    {kdModifiable, {"ApiKey"}},
};

}  // namespace

constinit const TzvTableLayout kUserCompanyLayout{
    .PhysicalName = "USERCOMP", .TableId = IDTABLEUSERCOMPANY, .DisplayName = "Notendur fyrirtækja",
    .Fields = kUserCompanyFields, .RecordLength = 200, .Keys = kUserCompanyKeys,
    .Folder = TzvDataFolder::System, .Class = &k_TTableUserCompanyClass};

// No class in the layout: the registry has none for the file, and the file is made all the same.
constinit const TzvTableLayout kUserApiKeysLayout{
    .PhysicalName = "UAPIKEYS", .TableId = IDTABLEUSERAPIKEYS, .DisplayName = "API lyklar notenda",
    .Fields = kUserApiKeysFields, .Keys = kUserApiKeysKeys, .Folder = TzvDataFolder::System};

const TzvTableClassInfo k_TBaseTableUserCompanyClass{"_TBaseTableUserCompany", &kTzvTableClass, nullptr};
ZV_TABLE_CLASS(_TTableUserCompany, k_TBaseTableUserCompanyClass);
ZV_TABLE_CLASS(_TTableUserApiKeys, kTzvTableClass);

_TBaseTableUserCompany::_TBaseTableUserCompany(TzvDatabase* database)
    : TzvRecordTable(database, kUserCompanyLayout) {}

_TTableUserApiKeys::_TTableUserApiKeys(TzvDatabase* database) : TzvRecordTable(database, kUserApiKeysLayout) {}

// A key that unlocks an account must not be guessable: a version-4 GUID from the operating
// system's random source, never a seeded generator.
void _TTableUserApiKeys::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().ApiKey->SetAsString(CreateNewGUID());
}

}  // namespace zv
