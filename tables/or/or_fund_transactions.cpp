#include "tables/or/or_fund_transactions.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_DOTRANS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Fund"), "ReceivingDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Supporter"), "ReceivingDate"}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableOrFundTrans, kTzvTableClass);

constinit const TzvTableLayout kDoTransLayout{
    .PhysicalName = "DOTRANS", .TableId = IDTABLEDOTRANSACTIONS, .DisplayName = "Sjóðafærslur",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableOrFundTransClass};

_TTableOrFundTrans::_TTableOrFundTrans(TzvDatabase* database) : TzvRecordTable(database, kDoTransLayout) {}

void _TTableOrFundTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  DoTransObject& o = *fObj;
  for (TzvField* f : {o.Supporter, o.BatchCustomer, o.BatchWorkplaceId}) f->StringRJust = true;
  o.Supporter->Viewid = o.BatchCustomer->Viewid = IDTABLEARCUSTOMERS;
  o.Fund->Viewid = IDTABLEDOFUNDS;
  o.Appeal->Viewid = IDTABLEDOAPPEALS;
  o.BatchWorkplaceId->Viewid = IDTABLEARWORKPLACE;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.GLIncomeAccount->Viewid = o.GLContraAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.CurrencyCode->Viewid = 12046;
  o.GLBankAccount->Viewid = IDTABLEGLBANKACCOUNTS;
  o.Grant->Viewid = 10587;
}

}  // namespace zv
