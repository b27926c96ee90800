/*
 * Defines the two registers behind bank claims and the rules for a bank service identifier. An
 * identifier names its bank account by record id stored as text, so display and validation both
 * turn that text into a number before they look the account up. The lookups go through the
 * database's shared tables and move them. Claim batches have a layout and keys here but no rules
 * of their own.
 */
#include "tables/ar/ar_claim_lists.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/identity_numbers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_ports.h"
#include "tables/ar/ar_rules.h"
#include "tables/ge/feature_switches.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kServiceFields[] = {ZV_ARBANKSERVICEID_FIELDS(ZV_FIELD_DECL)};
// ID is the one business key without kdDuplicates, so two identifiers cannot share it;
// descriptions and bank accounts may repeat.
constexpr TzvKeyDecl kServiceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ID")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {"BankAccount"}},
};
constexpr TzvFieldDecl kBatchFields[] = {ZV_ARCLAIMBATCH_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBatchKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"BatchNumberOld"}},
    {kdDuplicates | kdModifiable, {"BatchStatus", "BatchNumber"}},
    {kdDuplicates | kdModifiable, {"RecordCreated"}},
    {kdDuplicates | kdModifiable, {"BatchNumber"}},
};

// The ledger bank account a bank service id names by record id; false for none or no number.
bool FindBankAccount(TzvDefaultDatabase& db, const std::string& recordId) {
  int32_t id = 0;
  // Tested from left to right: blank text or text that is no number answers false before a lookup
  // is made, and id is only used once it has been filled.
  return !IsBlank(recordId) && TryStrToInt(recordId, id) && GLBankaccountExits(db, id, false);
}

}  // namespace

constinit const TzvTableLayout kARBankServiceIDLayout{
    .PhysicalName = "ARBSID", .TableId = IDTABLEARBANKSERVICEID, .DisplayName = "Auðkenni innheimtukerfis",
    .Fields = kServiceFields, .RecordLength = 368, .Keys = kServiceKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARBankServiceIDClass};
constinit const TzvTableLayout kARClaimBatchLayout{
    .PhysicalName = "ARCLABAT", .TableId = IDTABLEARCLAIMBATCH, .DisplayName = "Kröfubunkar",
    .Fields = kBatchFields, .RecordLength = 389, .Keys = kBatchKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARClaimBatchClass};

ZV_TABLE_CLASS(_TTableARBankServiceID, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARClaimBatch, kTzvTableClass);

_TTableARBankServiceID::_TTableARBankServiceID(TzvDatabase* d) : TzvRecordTable(d, kARBankServiceIDLayout) {}
_TTableARClaimBatch::_TTableARClaimBatch(TzvDatabase* d) : TzvRecordTable(d, kARClaimBatchLayout) {}

// The base call comes first, since the lines below work on the field objects. The view ids tie the
// three fields to the tables their values come from.
void _TTableARBankServiceID::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->BankAccount->Viewid = IDTABLEGLBANKACCOUNTS;
  fObj->RevenueDim1->Viewid = IDTABLEGEDIMENSION1;
  fObj->BankNumber->Viewid = IDTABLEBANKS;
  // Without dimension 1 in use there is no department to choose, so the field is hidden.
  if (!Dim1Visible(GetDefaultDatabase(*this))) HideField(fObj->RevenueDim1);
}

// Only adds the display field; DoOnLookupfields fills it for the current record.
void _TTableARBankServiceID::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("BankAccountDisplayText", zvFormatString("Bankareikningur", {}, 3039838), ftString, 41, nullptr,
                 false, 0, 0);
}

void _TTableARBankServiceID::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* shown = FieldByNameZv("BankAccountDisplayText");
  // A table without the display field has nothing to fill.
  if (shown == nullptr) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Starts empty and is written in every case below, so a record without a usable account clears
  // the text instead of showing that of the record before.
  std::string text;
  const std::string named = fObj->BankAccount->AsString();
  if (int32_t id = 0; !IsBlank(named) && TryStrToInt(named, id)) {
    if (const std::optional<TLedgerBankAccount> a = gLedgerBankAccount(db, id))
      text = FormatBankAccount(a->BankCode, a->BankAccGroup, a->BankAccount);
  }
  shown->SetAsString(text);
}

// An id is required, while the bank account, bank and department may stay blank; they are looked
// up only when filled. The lookups are called with false, so that a missing record is reported as
// a failure on the field concerned.
void _TTableARBankServiceID::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARBankServiceIDObject& o = Obj();
  TzvRuleList rules(*this);
  const std::string id = o.ID->AsString();
  // The existence check leaves the shared table on the record it found. Comparing record ids then
  // tells this record, met again while it is edited, from another one with the same id.
  if (IsBlank(id)) {
    rules.Fail(o.ID, zvFormatString("Slá verður inn auðkenni.", {}, 3039839));
  } else if (ARBankServiceIDExists(db, id, false) &&
             db.SharedTable(IDTABLEARBANKSERVICEID).FieldByNameZv("RecordId")->AsInteger() !=
                 o.RecordId->AsInteger()) {
    rules.Fail(o.ID, zvFormatString("Þegar er til færsla með auðkenninu %s.", {id}, 3039840));
  }
  // The stored value is a record id, so the message shows the field's display text, while the
  // lookup uses the id itself.
  const std::string account = o.BankAccount->AsString();
  if (!IsBlank(account) && !FindBankAccount(db, account))
    rules.Fail(o.BankAccount, zvFormatString("Bankareikningur með auðkennið %s er ekki til.",
                                             {o.BankAccount->GetDisplayText()}, 3039845));
  const std::string bank = o.BankNumber->AsString();
  if (!IsBlank(bank) && !BankExists(db, bank, false))
    rules.Fail(o.BankNumber, zvFormatString("Banki númer %s er ekki til.", {bank}, 3045894));
  const std::string dim = o.RevenueDim1->AsString();
  if (!IsBlank(dim) && !Dim1Exists(db, dim, false))
    rules.Fail(o.RevenueDim1, zvFormatString("Deildin %s er ekki til.", {dim}, 3045895));
  // Comes after the last check, so that the rule list is closed with the failures of all the
  // fields.
  rules.End();
}

}  // namespace zv
