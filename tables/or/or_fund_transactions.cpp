#include "tables/or/or_fund_transactions.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/donation_lookups.h"
#include "tables/ge/memo_services.h"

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
ZV_TABLE_CLASS(_TTableDoTransaction, kTzvTableClass);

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

namespace {

constexpr const char* kSupporterName = "Supporter name";
constexpr const char* kDetailText = "Detail text";
constexpr const char* kSupporterEmail = "Supporter email";
constexpr size_t kDetailTextSize = 2000;

}  // namespace

_TTableDoTransaction::_TTableDoTransaction(TzvDatabase* database) : _TTableOrFundTrans(database) {}

void _TTableDoTransaction::DoCreateCalcFields() {
  _TTableOrFundTrans::DoCreateCalcFields();
  AddLookupField(kSupporterName, zvFormatString(kSupporterName, {}, 3025704), ftString, 51, nullptr, false, 0, 0);
  AddLookupField(kDetailText, zvFormatString(kDetailText, {}, 3025897), ftString, 2001, nullptr, false, 0, 0);
  AddLookupField(kSupporterEmail, zvFormatString(kSupporterEmail, {}, 3028265), ftString, 101, nullptr, false, 0, 0);
}

void _TTableDoTransaction::DoOnLookupfields() {
  _TTableOrFundTrans::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  DoTransObject& o = *fObj;
  if (TzvField* f = FieldByNameZv(kSupporterName); f->Active()) f->SetAsString(DoSupporterName(db, o.Supporter->AsString()));
  if (TzvField* f = FieldByNameZv(kDetailText); f->Active())
    f->SetAsString(GetGeMemo(db, IDTABLEDOTRANSACTIONS, o.RecordId->AsInteger(), 0, 0).substr(0, kDetailTextSize));
  if (TzvField* f = FieldByNameZv(kSupporterEmail); f->Active())
    f->SetAsString(DoSupporterEmail(db, o.Supporter->AsString()));
}

}  // namespace zv
