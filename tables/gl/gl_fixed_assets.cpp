#include "tables/gl/gl_fixed_assets.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAssetFields[] = {ZV_FAASSETS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kAssetKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};
constexpr TzvFieldDecl kGroupFields[] = {ZV_FAGROUPS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("GroupId")}},
};
constexpr TzvFieldDecl kLedgerCodeFields[] = {ZV_FALCODES_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLedgerCodeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("AssetsLedgerCode")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableFAAssets, kTzvTableClass);
ZV_TABLE_CLASS(_TTableFAGroups, kTzvTableClass);
ZV_TABLE_CLASS(_TTableFALedgerCodes, kTzvTableClass);

constinit const TzvTableLayout kFAAssetsLayout{
    .PhysicalName = "FAASSETS", .TableId = IDTABLEGLFAASSETS, .DisplayName = "Eignir",
    .Fields = kAssetFields, .Keys = kAssetKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableFAAssetsClass};
constinit const TzvTableLayout kFAGroupsLayout{
    .PhysicalName = "FAGROUPS", .TableId = IDTABLEGLFAGROUPS, .DisplayName = "Eignaflokkar",
    .Fields = kGroupFields, .Keys = kGroupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableFAGroupsClass};
constinit const TzvTableLayout kFALedgerCodesLayout{
    .PhysicalName = "FALCODES", .TableId = IDTABLEGLFALEDGERCODES, .DisplayName = "Eignabókunarflokkar",
    .Fields = kLedgerCodeFields, .Keys = kLedgerCodeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableFALedgerCodesClass};

_TTableFAAssets::_TTableFAAssets(TzvDatabase* database) : TzvRecordTable(database, kFAAssetsLayout) {}
_TTableFAGroups::_TTableFAGroups(TzvDatabase* database) : TzvRecordTable(database, kFAGroupsLayout) {}
_TTableFALedgerCodes::_TTableFALedgerCodes(TzvDatabase* database) : TzvRecordTable(database, kFALedgerCodesLayout) {}

}  // namespace zv
