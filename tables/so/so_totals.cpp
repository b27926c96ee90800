#include "tables/so/so_totals.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kTotalsFields[] = {ZV_SOTOTALS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kTotalsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable,
     {"Period", AltCollate("ItemCode"), AltCollate("Customer"), AltCollate("SalesPerson"), AltCollate("Warehouse")}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), AltCollate("ItemCode"), "Period"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), AltCollate("Customer"), "Period"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "Period", AltCollate("Customer")}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), "Period", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson"), AltCollate("ItemCode"), "Period"}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson"), AltCollate("Customer"), AltCollate("ItemCode"), "Period"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Warehouse"), "Period", AltCollate("ItemCode"), AltCollate("Customer"), AltCollate("SalesPerson")}},
};

}  // namespace

constinit const TzvTableLayout kSOTotalsLayout{
    .PhysicalName = "SOTOTALS", .TableId = IDTABLESOTOTALS, .DisplayName = "Sala á tímabilum",
    .Fields = kTotalsFields, .RecordLength = 252, .Keys = kTotalsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOTotalsClass};

ZV_TABLE_CLASS(_TTableSOTotals, kTzvTableClass);

_TTableSOTotals::_TTableSOTotals(TzvDatabase* database) : TzvRecordTable(database, kSOTotalsLayout) {}

}  // namespace zv
