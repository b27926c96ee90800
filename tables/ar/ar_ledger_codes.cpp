#include "tables/ar/ar_ledger_codes.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_ARLCODES_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("CustLedgerCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableARLedgerCodes, kTzvTableClass);

constinit const TzvTableLayout kARLedgerCodesLayout{
    .PhysicalName = "ARLCODES", .TableId = IDTABLEARLEDGERCODES, .DisplayName = "Bókunarflokkar skuldunauta",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARLedgerCodesClass};

_TTableARLedgerCodes::_TTableARLedgerCodes(TzvDatabase* database) : TzvRecordTable(database, kARLedgerCodesLayout) {
  UseDefaultRec = true;
}

void _TTableARLedgerCodes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ARLedgerCodesObject& o = *fObj;
  for (TzvField* f : {o.LedgerAccount, o.InterestAccount, o.InterestTaxAccount, o.BankAccount, o.BankServiceAccount,
                      o.DiscountAccount, o.FinanceChargeAccount, o.AfrAccount, o.CommissionAccount})
    f->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.LedgerDim1->Viewid = IDTABLEGEDIMENSION1;
}

}  // namespace zv
