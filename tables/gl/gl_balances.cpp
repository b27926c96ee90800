#include "tables/gl/gl_balances.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kBalanceFields[] = {ZV_GLABAL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBalanceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"RecordType", AltCollate("Dim"), AltCollate("AccountPeriod"), AltCollate("AccountNumber")}},
    {kdModifiable, {AltCollate("AccountNumber"), AltCollate("AccountPeriod"), "RecordType", AltCollate("Dim")}},
    {kdModifiable, {AltCollate("AccountPeriod"), AltCollate("AccountNumber"), "RecordType", AltCollate("Dim")}},
};

constexpr TzvFieldDecl kDimAccountFields[] = {ZV_GLDIMACC_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kDimAccountKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Dim"), AltCollate("AccountNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("AccountNumber")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableGLAccBalance, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLDimAccount, kTzvTableClass);

constinit const TzvTableLayout kGLAccBalanceLayout{
    .PhysicalName = "GLABAL", .TableId = IDTABLEGLACCOUNTBALANCE, .DisplayName = "Staða bókhaldslykla",
    .Fields = kBalanceFields, .Keys = kBalanceKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLAccBalanceClass};

constinit const TzvTableLayout kGLDimAccountLayout{
    .PhysicalName = "GLDIMACC", .TableId = IDTABLEGLDIMACCOUNT, .DisplayName = "Deildir og bókhaldslyklar",
    .Fields = kDimAccountFields, .Keys = kDimAccountKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLDimAccountClass};

_TTableGLAccBalance::_TTableGLAccBalance(TzvDatabase* database)
    : TzvRecordTable(database, kGLAccBalanceLayout) {}

_TTableGLDimAccount::_TTableGLDimAccount(TzvDatabase* database)
    : TzvRecordTable(database, kGLDimAccountLayout) {}

void _TTableGLDimAccount::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("DimName", zvFormatString("Nafn deildar", {}, 3044077), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("AccountName", zvFormatString("Nafn lykils", {}, 3044078), ftString, 41, nullptr, false, 0, 0);
}

void _TTableGLDimAccount::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (TzvField* f = FieldByNameZv("DimName"); f != nullptr && f->Active())
    f->SetAsString(Dim1Name(db, Obj().Dim->AsString()));
  if (TzvField* f = FieldByNameZv("AccountName"); f != nullptr && f->Active())
    f->SetAsString(AccountName(db, Obj().AccountNumber->AsString()));
}

}  // namespace zv
