#include "tables/or/or_grants.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_ORGRANT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("FundCode"), AltCollate("Grant")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableORGrant, kTzvTableClass);

constinit const TzvTableLayout kORGrantLayout{
    .PhysicalName = "ORGRANT", .TableId = IDTABLEORGRANT, .DisplayName = "Styrkir",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableORGrantClass};

_TTableORGrant::_TTableORGrant(TzvDatabase* database) : TzvRecordTable(database, kORGrantLayout) {}

void _TTableORGrant::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ORGrantObject& o = *fObj;
  o.FundCode->Viewid = IDTABLEDOFUNDS;
  o.Grant->Viewid = IDTABLEORGRANT;
  o.Account->Viewid = o.CostAccount->Viewid = o.PaidinadvanceAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.BankAccount->Viewid = IDTABLEGLBANKACCOUNTS;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Group->Viewid = 10336;
  o.Group->SubViewid = 20;
  o.NOT_USED2->SetVisible(false);
}

}  // namespace zv
