/*
 * Defines the table of the company's bank accounts: its record layout and keys, which fields show,
 * and the rules for saving and deleting a row. Changing the bank code copies the bank's name and
 * office into the row, and Validate later checks that code, the account number and the ledger
 * account together. Deletion is guarded twice, in CanDelete for the caller's question and again in
 * InternalDelete within the transaction that removes the row. Both ask the same lookup by
 * RecordId, so a change to what counts as a transaction belongs in that lookup.
 */
#include "tables/gl/gl_bank_account.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/ledger_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/base/record_cascades.h"
#include "tables/gl/gl_aux_tables.h"
#include "tables/gl/gl_checks.h"
#include "tables/gl/gl_rule_messages.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGLBankAccountFields[] = {ZV_GLBNKACC_FIELDS(ZV_FIELD_DECL)};
// The position in this list is the index number used elsewhere, so entries may not be reordered.
// Index 1 allows duplicates: the key itself does not stop two rows from having the same bank
// account number.
constexpr TzvKeyDecl kGLBankAccountKeys[] = {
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
    .Fields = kGLBankAccountFields, .Keys = kGLBankAccountKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLBankAccountClass};

_TTableGLBankAccount::_TTableGLBankAccount(TzvDatabase* database)
    : TzvRecordTable(database, kGLBankAccountLayout) {
  UseDefaultRec = true;
}

void _TTableGLBankAccount::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GLBankAccountObject& o = *fObj;
  o.AccountNumber->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.URL->Viewid = kViewWebAddress;
  o.Email->Viewid = kViewEmail;
  // Outside Iceland the bank code is free text without a list to pick from; Validate checks it
  // under the same country condition.
  if (GetDefaultDatabase(*this).SystemCountry() == _scIceland) o.BankCode->Viewid = IDTABLEBANKS;
  // The pin code is typed in and kept as it is, so it never shows: displays and exports give
  // asterisks and the change log leaves it out.
  o.PinCode->SecretValue = true;
  o.PinCode->SecretExport = TzvField::TzvSecretExport::Masked;
}

void _TTableGLBankAccount::InternalOpen() {
  TzvRecordTable::InternalOpen();
  // The comma makes both calls one statement under the if, so both fields stay visible in Iceland.
  if (GetDefaultDatabase(*this).SystemCountry() != _scIceland) HideField(fObj->BankAccGroup), HideField(fObj->SSNumber);
}

void _TTableGLBankAccount::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GLBankAccountObject& o = Obj();
  if (&field != o.BankCode) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // An unknown code leaves the name and office as they stand. The call also has to come before the
  // reads below, which take the shared banks table at its current row without a search of their
  // own.
  if (!BankExists(db, o.BankCode->AsString(), false)) return;
  TzvTable& banks = db.SharedTable(IDTABLEBANKS);
  o.BankName->SetAsString(banks.FieldByNameZv("Name")->AsString());
  o.BankOffice->SetAsString(banks.FieldByNameZv("Office")->AsString());
}

void _TTableGLBankAccount::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLBankAccountObject& o = Obj();
  TzvRuleMessages m(*this);
  const std::string number = o.BankAccount->AsString();
  if (BOff(number).empty()) m.Fail(o.BankAccount, zvFormatString("Bankareikning má ekki vanta", {}, 3016796));
  if (State() == dsEdit) {
    std::string before;
    // In the old-value state the same field object gives the number as it was before the edit. The
    // inner block ends before the comparison, so the lookup and any message run in the normal
    // state again, and the guard restores it on an exception too.
    const TDataSetState saved = SetTempState(dsOldValue);
    {
      TzvTableState restore;
      restore.OnExit([&] { RestoreState(saved); });
      before = o.BankAccount->AsString();
    }
    // The transactions are looked up only when the number differs, so saving other changes to an
    // account in use passes. A new row skips the whole check.
    if (StringMin(before, number) != 0 && GLBankAccountHasTransactions(db, o.RecordId->AsInteger()))
      m.Fail(o.BankAccount,
             zvFormatString("Númer bankareiknings má ekki breyta, því hreyfingar eru til á þeim bankareikningi.", {},
                            3013828));
  }
  const std::string bank = o.BankCode->AsString();
  // An empty code is accepted; only a code that was filled in must exist.
  if (db.SystemCountry() == _scIceland && !bank.empty() && !BankExists(db, bank, false))
    m.Fail(o.BankCode, zvFormatString("Bankinn %s er ekki til.", {bank}, 3039846));
  const std::string account = o.AccountNumber->AsString();
  if (!account.empty() && !AccountExists(db, account, false))
    m.Fail(o.AccountNumber, zvFormatString("Bókhaldslykillinn %s er ekki til.", {account}, 3039847));
  // Raised once, after the last check, so the user sees every broken rule together.
  m.Raise();
}

namespace {

std::string BankAccountHasTransactionsText() {
  return zvFormatString("Bankareikningur á sér hreyfingar og því má ekki fella hann!", {}, 3013829);
}

}  // namespace

bool _TTableGLBankAccount::CanDelete(std::string& errorText) {
  // The base class is asked first, and its refusal keeps its own text.
  if (!TzvRecordTable::CanDelete(errorText)) return false;
  if (GLBankAccountHasTransactions(GetDefaultDatabase(*this), Obj().RecordId->AsInteger())) {
    errorText = BankAccountHasTransactionsText();
    return false;
  }
  return true;
}

void _TTableGLBankAccount::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The statement balances are searched by the record id written as text, so id 42 becomes "42".
  // Only the first part of their (bank account, period) index is given, which leaves the period
  // open.
  const std::vector<Variant> key{Variant(std::to_string(Obj().RecordId->AsInteger()))};
  RunInTransaction(Database(), [&] {
    // Its statement and settlement lines find the account by its id: whoever deletes, asking
    // CanDelete or not, an account with lines stays.
    if (GLBankAccountHasTransactions(db, Obj().RecordId->AsInteger())) throw Exception(BankAccountHasTransactionsText());
    // The balances go before the account, and both in one transaction: a failure in either step
    // leaves the account and its balances as they were.
    TableDeleteTransactions(db, &k_TTableGLBankStatementBalanceClass, _TTableGLBankStatementBalance::kByBankAccountAccountPeriod, key);
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
