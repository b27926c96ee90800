#include "tables/gl/gl_aux_tables.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kMappingFields[] = {ZV_GLACCMAP_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kMappingKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ZVAccountNumber")}},
};
constexpr TzvFieldDecl kStatementFields[] = {ZV_GLBSMEB_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kStatementKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"BankAccount", AltCollate("AccountPeriod")}},
};
constexpr TzvFieldDecl kKeyFields[] = {ZV_GLBAKEY_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kKeySetupFields[] = {ZV_GLBATRAK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kTransactionKeyKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("TransactionKey")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableGLAccountMapping, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLBankStatementBalance, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLBankTransactionKey, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLBankTransactionKeySetup, kTzvTableClass);

constinit const TzvTableLayout kGLAccountMappingLayout{
    .PhysicalName = "GLACCMAP", .TableId = IDTABLEGLACCOUNTMAPPING, .DisplayName = "Lyklavörpun",
    .Fields = kMappingFields, .Keys = kMappingKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLAccountMappingClass};
constinit const TzvTableLayout kGLBankStatementBalanceLayout{
    .PhysicalName = "GLBSMEB", .TableId = IDTABLEGLBANKSTATEMENTBALANCE,
    .DisplayName = "Mánaðarstaða bankayfirlita", .Fields = kStatementFields, .Keys = kStatementKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGLBankStatementBalanceClass};
constinit const TzvTableLayout kGLBankTransactionKeyLayout{
    .PhysicalName = "GLBAKEY", .TableId = IDTABLEGLBANKTRANSACTIONKEY, .DisplayName = "Textalyklar",
    .Fields = kKeyFields, .Keys = kTransactionKeyKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLBankTransactionKeyClass};
constinit const TzvTableLayout kGLBankTransactionKeySetupLayout{
    .PhysicalName = "GLBATRAK", .TableId = IDTABLEGLBANKTRANSACTIONKEYSETUP,
    .DisplayName = "Uppsetning textalykla", .Fields = kKeySetupFields, .Keys = kTransactionKeyKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGLBankTransactionKeySetupClass};

_TTableGLAccountMapping::_TTableGLAccountMapping(TzvDatabase* database)
    : TzvRecordTable(database, kGLAccountMappingLayout) {}

_TTableGLBankStatementBalance::_TTableGLBankStatementBalance(TzvDatabase* database)
    : TzvRecordTable(database, kGLBankStatementBalanceLayout) {}

void _TTableGLBankStatementBalance::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->AccountPeriod->Viewid = IDTABLEGEACCOUNTPERIODS;
}

_TTableGLBankTransactionKey::_TTableGLBankTransactionKey(TzvDatabase* database)
    : TzvRecordTable(database, kGLBankTransactionKeyLayout) {}

_TTableGLBankTransactionKeySetup::_TTableGLBankTransactionKeySetup(TzvDatabase* database)
    : TzvRecordTable(database, kGLBankTransactionKeySetupLayout) {}

void _TTableGLBankTransactionKeySetup::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GLBankTransactionKeySetupObject& o = *fObj;
  o.TransactionKey->Viewid = 12100;
  o.ContraAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.ContraDim1->Viewid = o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.ContraDim2->Viewid = o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.ContraDim3->Viewid = o.Dim3->Viewid = IDTABLEGEDIMENSION3;
}

}  // namespace zv
