#include "tables/or/or_funds.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_DOFUNDS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("FundCode")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableDoFund, kTzvTableClass);

constinit const TzvTableLayout kDoFundLayout{
    .PhysicalName = "DOFUNDS", .TableId = IDTABLEGEDIMENSION3, .DisplayName = "Sjóðir",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoFundClass};

_TTableDoFund::_TTableDoFund(TzvDatabase* database) : TzvRecordTable(database, kDoFundLayout) {}

void _TTableDoFund::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  DoFundObject& o = *fObj;
  o.FundzvCompany->Viewid = 12036;
  for (TzvField* f : {o.IncomeAcczvCompany, o.TaxAccountzvCompany, o.UnpaidAccountzvCompany})
    f->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.BankAcczvCompany->Viewid = o.BankAccIncomingzvCompany->Viewid = IDTABLEGLBANKACCOUNTS;
}

}  // namespace zv
