#include "tables/in/warehouses.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kWarehouseFields[] = {ZV_INWAREHOUSE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kWarehouseKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"EANumber"}},
};

}  // namespace

constinit const TzvTableLayout kInWarehouseLayout{
    .PhysicalName = "INWHOUSE", .TableId = IDTABLEINWAREHOUSE, .DisplayName = "Birgðageymslur",
    .Fields = kWarehouseFields, .Keys = kWarehouseKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInWarehouseClass};

ZV_TABLE_CLASS(_TTableInWarehouse, kTzvTableClass);

_TTableInWarehouse::_TTableInWarehouse(TzvDatabase* database) : TzvRecordTable(database, kInWarehouseLayout) {
  UseDefaultRec = true;
}

void _TTableInWarehouse::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InWarehouseObject& o = *fObj;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  o.ZipCode->Viewid = 12032;
  o.CountryCode->Viewid = 12033;
}

}  // namespace zv
