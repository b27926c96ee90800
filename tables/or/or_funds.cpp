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
  o.FundCode->Viewid = o.ParentFundCode->Viewid = IDTABLEDOFUNDS;
  o.FundGroup->Viewid = IDTABLEDOFUNDGROUPS;
  o.Dim1->Viewid = o.DimzvCompany->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.MembershipNumber->Viewid = o.AllMembersAreActiveMembComp->Viewid = IDTABLEMEMBERSHIPCOMPANY;
  o.FundzvCompany->Viewid = 12036;
  for (TzvField* f : {o.GLIncomeAccount, o.GLContraAccount, o.IncomeAcczvCompany, o.TaxAccountzvCompany,
                      o.TempBookingAccount, o.HeadCompanyServiceAccount, o.UnpaidAccountzvCompany,
                      o.UnpaidAccountToFund})
    f->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  for (TzvField* f : {o.GLBankAccount, o.BankAcczvCompany, o.GLBankAccountIncoming, o.BankAccIncomingzvCompany})
    f->Viewid = IDTABLEGLBANKACCOUNTS;
  o.SubGroup->Viewid = o.MembersGroupLine->Viewid = o.CustomerLineGroup->Viewid = IDTABLEORGROUPLINE;
  for (TzvField* f : {o.AllMembersAreActiveInGroup, o.MembersGroupHead}) {
    f->Viewid = IDTABLEORGROUPHEAD;
    f->SubViewid = 11;
  }
  o.AllMembersAreActiveCustomer->Viewid = IDTABLEARCUSTOMERS;
  o.AllMembersAreActiveWorkplace->Viewid = IDTABLEARWORKPLACE;
  for (TzvField* f : {o.HasAllDocumentsReport, o.NeedsDocumentsReport}) {
    f->Viewid = IDTABLEGEREPORTS;
    f->SubViewid = 13;
  }
}

}  // namespace zv
