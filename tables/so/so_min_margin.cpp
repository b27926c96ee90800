#include "tables/so/so_min_margin.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "facade/default_database.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kMinMarginFields[] = {ZV_SOMINMRA_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kMinMarginKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson"), AltCollate("ItemCode"), "ToDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson"), AltCollate("ItemGroup"), "ToDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson"), AltCollate("DiscountGroupId"), "ToDate"}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableSOMinMarginRatio, kTzvTableClass);

constinit const TzvTableLayout kSOMinMarginRatioLayout{
    .PhysicalName = "SOMINMRA", .TableId = IDTABLESOMINMARGINRATIO, .DisplayName = "Lágmarksframlegð",
    .Fields = kMinMarginFields, .Keys = kMinMarginKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOMinMarginRatioClass};

_TTableSOMinMarginRatio::_TTableSOMinMarginRatio(TzvDatabase* database)
    : TzvRecordTable(database, kSOMinMarginRatioLayout) {}

_TTableSOMinMarginRatio* GetSOMinMarginRatioTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableSOMinMarginRatio*>(&db.SharedTable(&k_TTableSOMinMarginRatioClass));
}

}  // namespace zv
