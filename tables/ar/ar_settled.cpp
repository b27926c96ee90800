/*
 * Binds the shared settlement table base to the ARSETTLE file: the fields and keys declared here
 * feed one layout, and the constructor gives that layout to the base.
 */
#include "tables/ar/ar_settled.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kARSettledFields[] = {ZV_ARSETTLED_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kARSettledKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"SettlementId"}},
    {kdDuplicates | kdModifiable, {"GroupId"}},
    {kdDuplicates | kdModifiable, {"Customer", "GroupId"}},
};

}  // namespace

constinit const TzvTableLayout kARSettledLayout{
    .PhysicalName = "ARSETTLE", .TableId = IDTABLEARSETTLED, .DisplayName = "Jöfnun skuldunauta", .Fields = kARSettledFields, .RecordLength = 246,
    .Keys = kARSettledKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableARSettledClass};

ZV_TABLE_CLASS(_TTableARSettled, k_TTableBaseSettleTableClass);

// The base starts without a database, so the layout is in place before SetDatabase runs; a null
// argument leaves the table unattached.
_TTableARSettled::_TTableARSettled(TzvDatabase* database) : _TTableBaseSettleTable(nullptr) {
  UseLayout(kARSettledLayout);
  if (database) SetDatabase(database);
}

}  // namespace zv
