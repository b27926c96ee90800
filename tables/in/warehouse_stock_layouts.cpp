/*
 * Describes the two stock tables to the engine as compile-time constants. The field macros of the
 * header expand here into declaration arrays, and each layout joins its array to a key list, a
 * physical name, a table id and a class. The header's record objects expand the same macros, so a
 * column changed there reaches both the layout and the object.
 */
#include "tables/in/warehouse_stock_layouts.h"

#include "engine/table_ids.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/variation_trans.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kItemWarehouseFields[] = {ZV_INITEMWAREHOUSE_FIELDS(ZV_FIELD_DECL)};
// An entry's position is its index number, so a new key goes last.
constexpr TzvKeyDecl kItemWarehouseKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable,
     {AltCollate("ItemCode"), AltCollate("Warehouse"), AltCollate("SubGroup1"), AltCollate("SubGroup2"),
      AltCollate("SubGroup3"), AltCollate("SubGroup4")}},
};

constexpr TzvFieldDecl kVariationStockFields[] = {ZV_INVARIATIONITEMWAREHOUSE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kVariationStockKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable,
     {"ItemWareHouseRecordId", AltCollate("SubGroup1"), AltCollate("SubGroup2"), AltCollate("SubGroup3"),
      AltCollate("SubGroup4")}},
};

}  // namespace

constinit const TzvTableLayout kInItemWarehouseLayout{
    .PhysicalName = "INITMWH", .TableId = IDTABLEINITEMWAREHOUSE, .DisplayName = "Vörur í birgðageymslum",
    .Fields = kItemWarehouseFields, .Keys = kItemWarehouseKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInItemWarehouseClass};
constinit const TzvTableLayout kINVariationItemWareHouseLayout{
    .PhysicalName = "INVAITWH", .TableId = IDTABLEINVARIATIONITEMWAREHOUSE,
    .DisplayName = "Afbrigði í birgðageymslum", .Fields = kVariationStockFields,
    .Keys = kVariationStockKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINVariationItemWareHouseClass};

}  // namespace zv
