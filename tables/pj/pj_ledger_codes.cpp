#include "tables/pj/pj_ledger_codes.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_PJLCODES_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("PjJobLedgerCode")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTablePjLedgerCodes, kTzvTableClass);

constinit const TzvTableLayout kPjLedgerCodesLayout{
    .PhysicalName = "PJLCODES", .TableId = IDTABLEPJLEDGERCODES, .DisplayName = "Bókunarflokkar verka",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePjLedgerCodesClass};

_TTablePjLedgerCodes::_TTablePjLedgerCodes(TzvDatabase* database) : TzvRecordTable(database, kPjLedgerCodesLayout) {}

void _TTablePjLedgerCodes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PJLedgerCodesObject& o = *fObj;
  o.LedgerAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.CostAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.ItemCode->Viewid = IDTABLEINITEMS;
}

}  // namespace zv
