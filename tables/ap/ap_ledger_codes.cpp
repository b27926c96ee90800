/*
 * Defines the table of vendor posting groups and the rules a group must meet. The layout ties the
 * field and key lists to the table class; creating the fields links the account fields to the
 * chart of accounts, and opening hides the department field where departments are not in use.
 * Validate applies the same department switch, so a hidden field is not demanded.
 */
#include "tables/ap/ap_ledger_codes.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/ge/feature_switches.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// The same field macro also builds the record object in the header, which keeps the object's
// members and the stored fields in step.
constexpr TzvFieldDecl kAPLedgerCodesFields[] = {ZV_APLEDGERCODES_FIELDS(ZV_FIELD_DECL)};
// Position in this list is the index number. The group code has no kdDuplicates flag and so must
// be unique, while descriptions may repeat.
constexpr TzvKeyDecl kAPLedgerCodesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("VendorLedgerCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

}  // namespace

constinit const TzvTableLayout kAPLedgerCodesLayout{
    .PhysicalName = "APLCODES", .TableId = IDTABLEAPLEDGERCODES, .DisplayName = "Bókunarflokkar lánardrottna",
    .Fields = kAPLedgerCodesFields, .RecordLength = 317, .Keys = kAPLedgerCodesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPLedgerCodesClass};

ZV_TABLE_CLASS(_TTableAPLedgerCodes, kTzvTableClass);

_TTableAPLedgerCodes::_TTableAPLedgerCodes(TzvDatabase* d) : TzvRecordTable(d, kAPLedgerCodesLayout) {
  UseDefaultRec = true;
}

// The base step must come first, since it creates the fields whose pointers are used here. The
// commitments account gets the chart of accounts as its view too, although Validate leaves it
// unchecked.
void _TTableAPLedgerCodes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APLedgerCodesObject& o = *fObj;
  for (TzvField* f : {o.LedgerAccount, o.InterestAccount, o.BankAccount, o.ExchServiceAccount, o.DiscountAccount,
                      o.AfrAccount, o.CheckAccount, o.DebetCardAccount, o.CreditCardAccount, o.CommitmentAccount})
    f->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.LedgerDim1->Viewid = IDTABLEGEDIMENSION1;
}

void _TTableAPLedgerCodes::InternalOpen() {
  TzvRecordTable::InternalOpen();
  if (!Dim1Visible(GetDefaultDatabase(*this))) HideField(Obj().LedgerDim1);
}

void _TTableAPLedgerCodes::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APLedgerCodesObject& o = Obj();
  TzvRuleList rules(*this);
  if (IsBlank(o.VendorLedgerCode->AsString()))
    rules.Fail(o.VendorLedgerCode, zvFormatString("Slá verður inn númer bókunarflokks.", {}, 3041263));
  if (Dim1Visible(db) && IsBlank(o.LedgerDim1->AsString()))
    rules.Fail(o.LedgerDim1, zvFormatString("Deild verður að slá inn.", {}, 3041264));
  // Each account owns two consecutive text numbers: MissingNo for an account that does not exist
  // and MissingNo + 1 for one of the wrong type. For LedgerAccount these are 3041265 and 3041266,
  // so a new row must leave the number after its own free.
  struct AccountRule {
    TzvField* Field;
    const char* What;
    int32_t MissingNo;
  };
  // The commitments account is free text to this table: it is never checked.
  const AccountRule accounts[] = {
      {o.LedgerAccount, "safnreikning", 3041265},     {o.InterestAccount, "vaxtagjöld", 3041267},
      {o.BankAccount, "bankareikning", 3041269},      {o.ExchServiceAccount, "þóknun", 3041271},
      {o.DiscountAccount, "staðgreiðsluafslátt", 3041273}, {o.AfrAccount, "afrúning", 3041275},
      {o.CheckAccount, "ávísanir", 3041277},          {o.DebetCardAccount, "debetkort", 3041279},
      {o.CreditCardAccount, "kreditkort", 3041281}};
  for (const AccountRule& a : accounts) {
    const std::string account = a.Field->AsString();
    // Blank accounts pass: a group may be saved with some or all of its accounts left out.
    if (IsBlank(account)) continue;
    // A successful lookup leaves the shared chart of accounts on this account, and the next branch
    // reads AccountType from that row. The existence test therefore has to stay first.
    if (!GLAccountExists(db, account, false))
      rules.Fail(a.Field, zvFormatString(std::string("Innsleginn bókhaldslykill fyrir ") + a.What + " er ekki til.",
                                         {}, a.MissingNo));
    else if (db.SharedTable(IDTABLEGLCHARTOFACCOUNTS).FieldByNameZv("AccountType")->AsInteger() != _cbPostable)
      rules.Fail(a.Field, zvFormatString(std::string("Valinn bókhaldslykill fyrir ") + a.What +
                                             " verður að vera af tegundinni bókunarlykill.",
                                         {}, a.MissingNo + 1));
  }
  // End closes the rule list and must follow the last check, so new rules belong above it.
  rules.End();
}

}  // namespace zv
