/*
 * Sets up the table of vendor settlements: a field list and a key list feed one layout, which the
 * constructor applies to the shared settlement base; the class adds no methods of its own.
 */
#include "tables/ap/ap_settled.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAPSettledFields[] = {ZV_APSETTLED_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kAPSettledKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"SettlementId"}},
    {kdDuplicates | kdModifiable, {"GroupId"}},
    {kdDuplicates | kdModifiable, {"Vendor", "GroupId"}},
};

}  // namespace

constinit const TzvTableLayout kAPSettledLayout{
    .PhysicalName = "APSETTLE", .TableId = IDTABLEAPSETTLED, .DisplayName = "Jöfnun lánardrottna", .Fields = kAPSettledFields,
    .RecordLength = 246, .Keys = kAPSettledKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableAPSettledClass};

ZV_TABLE_CLASS(_TTableAPSettled, k_TTableBaseSettleTableClass);

_TTableAPSettled::_TTableAPSettled(TzvDatabase* database) : _TTableBaseSettleTable(nullptr) {
  // The base is built without a database, so this layout is in place before SetDatabase attaches
  // one.
  UseLayout(kAPSettledLayout);
  if (database) SetDatabase(database);
}

}  // namespace zv
