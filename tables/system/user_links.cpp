#include "tables/system/user_links.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/paths.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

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

// The registry names the class so that the maintenance tool can open and export the file.
constinit const TzvTableLayout kUserApiKeysLayout{
    .PhysicalName = "UAPIKEYS", .TableId = IDTABLEUSERAPIKEYS, .DisplayName = "API lyklar notenda",
    .Fields = kUserApiKeysFields, .Keys = kUserApiKeysKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableUserApiKeysClass};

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

// A row without a key would unlock nothing, yet it would count as the user's key and keep him
// from being deleted: it is refused on every post, validated by the caller or not.
void _TTableUserApiKeys::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  if (BOff(Obj().ApiKey->AsString()).empty())
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn API lykil.", {}, 0), Obj().ApiKey, messages);
  ThrowValidateMessageIfNeeded(messages, Obj().ApiKey);
}

void _TTableUserApiKeys::InternalPost() {
  Validate(nullptr);
  TzvRecordTable::InternalPost();
}

}  // namespace zv
