#include "tables/in/warehouse_stock_layouts.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kItemWarehouseFields[] = {ZV_INITEMWAREHOUSE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kItemWarehouseKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "ItemCode", kdModifiable | kdAltCollate},
    {1, "Warehouse", kdModifiable | kdAltCollate},
    {1, "SubGroup1", kdModifiable | kdAltCollate},
    {1, "SubGroup2", kdModifiable | kdAltCollate},
    {1, "SubGroup3", kdModifiable | kdAltCollate},
    {1, "SubGroup4", kdModifiable | kdAltCollate},
};

constexpr TzvFieldDecl kVariationStockFields[] = {ZV_INVARIATIONITEMWAREHOUSE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kVariationStockKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "ItemWareHouseRecordId", kdModifiable},
    {1, "SubGroup1", kdModifiable | kdAltCollate},
    {1, "SubGroup2", kdModifiable | kdAltCollate},
    {1, "SubGroup3", kdModifiable | kdAltCollate},
    {1, "SubGroup4", kdModifiable | kdAltCollate},
};

}  // namespace

const TzvTableLayout kInItemWarehouseLayout{"INITMWH", IDTABLEINITEMWAREHOUSE, "Vörur í birgðageymslum", 0,
                                            kItemWarehouseFields, 0, kItemWarehouseKeys};
const TzvTableLayout kINVariationItemWareHouseLayout{"INVAITWH", IDTABLEINVARIATIONITEMWAREHOUSE,
                                                     "Afbrigði í birgðageymslum", 0, kVariationStockFields, 0,
                                                     kVariationStockKeys};

}  // namespace zv
