#include "tables/gl/gl_bank_account.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_GLBNKACC_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"BankAccount"}},
    {kdDuplicates | kdModifiable, {AltCollate("AccountNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("BankAccountName")}},
    {kdDuplicates | kdModifiable, {"BankCode", "BankAccGroup", "BankAccount"}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableGLBankAccount, kTzvTableClass);

constinit const TzvTableLayout kGLBankAccountLayout{
    .PhysicalName = "GLBNKACC", .TableId = IDTABLEGLBANKACCOUNTS, .DisplayName = "Bankareikningar",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLBankAccountClass};

_TTableGLBankAccount::_TTableGLBankAccount(TzvDatabase* database)
    : TzvRecordTable(database, kGLBankAccountLayout) {}

}  // namespace zv
