/*
 * Keeps the posting groups that tell which ledger accounts a customer's receivables use. Two
 * switches shape nearly everything here: whether the municipal ledger is in use, and which country
 * the system is set to. DoCreateFields ties fields to their views, InternalOpen hides those the
 * set-up does not use, and Validate asks the rules, handing its rule list to two helpers for
 * accounts and departments. ArCustomerLedgerCode stands apart from the table class and finds a
 * customer's group through the shared tables.
 */
#include "tables/ar/ar_ledger_codes.h"

#include <utility>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/ge/feature_switches.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kARLedgerCodesFields[] = {ZV_ARLEDGERCODES_FIELDS(ZV_FIELD_DECL)};
// The order gives the index numbers that kByRecordId (0) and kByCustLedgerCode (1) stand for. The
// code is unique; descriptions may repeat.
constexpr TzvKeyDecl kARLedgerCodesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("CustLedgerCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

// View ids given as plain numbers; they go into Viewid just as the IDTABLE constants do.
constexpr int32_t kAccountView = 8192, kDepartmentView = 10242, kBankServiceView = 8484;

}  // namespace

constinit const TzvTableLayout kARLedgerCodesLayout{
    .PhysicalName = "ARLCODES", .TableId = IDTABLEARLEDGERCODES, .DisplayName = "Bókunarflokkar skuldunauta",
    .Fields = kARLedgerCodesFields, .RecordLength = 445, .Keys = kARLedgerCodesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARLedgerCodesClass};

ZV_TABLE_CLASS(_TTableARLedgerCodes, kTzvTableClass);

_TTableARLedgerCodes::_TTableARLedgerCodes(TzvDatabase* d) : TzvRecordTable(d, kARLedgerCodesLayout) {
  UseDefaultRec = true;
}

void _TTableARLedgerCodes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ARLedgerCodesObject& o = *fObj;
  for (TzvField* f : {o.LedgerAccount, o.InterestAccount, o.InterestTaxAccount, o.BankAccount,
                      o.BankServiceAccount, o.DiscountAccount, o.FinanceChargeAccount, o.AfrAccount,
                      o.CommissionAccount})
    f->Viewid = kAccountView;
  o.LedgerDim1->Viewid = kDepartmentView;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The fields below belong to the municipal ledger. Without it they get no view, and InternalOpen
  // hides them.
  if (!GLSveitVisible(db)) return;
  for (TzvField* f : {o.InterestDim1, o.InterestTaxDim1, o.BankDim1, o.BankServiceDim1, o.DiscountDim1,
                      o.FinanceChargeDim1, o.AfrDim1})
    f->Viewid = kDepartmentView;
  o.PaymentTerm->Viewid = IDTABLEARPAYMENTTERMS;
  if (db.SystemCountryIsIceLand()) o.BSSID->Viewid = kBankServiceView;
}

void _TTableARLedgerCodes::InternalOpen() {
  TzvRecordTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARLedgerCodesObject& o = Obj();
  if (!Dim1Visible(db)) HideField(o.LedgerDim1);
  // With the municipal ledger off, all its fields go, the bank service pair included. With it on
  // but outside Iceland, only that pair goes and the payment term stays.
  if (!GLSveitVisible(db)) {
    for (TzvField* f : {o.InterestDim1, o.InterestTaxDim1, o.BankDim1, o.BankServiceDim1, o.DiscountDim1,
                        o.FinanceChargeDim1, o.AfrDim1, o.PaymentTerm, o.BSSCondition, o.BSSID})
      HideField(f);
  } else if (!db.SystemCountryIsIceLand()) {
    HideField(o.BSSCondition);
    HideField(o.BSSID);
  }
  // Asked apart from the municipal switch, so a Danish system loses these three accounts with or
  // without that ledger.
  if (db.SystemCountry() == _scDenmark) {
    HideField(o.InterestTaxAccount);
    HideField(o.BankServiceAccount);
    HideField(o.FinanceChargeAccount);
  }
  HideField(o.CommissionAccount);
}

void _TTableARLedgerCodes::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARLedgerCodesObject& o = Obj();
  TzvRuleList rules(*this);
  if (IsBlank(o.CustLedgerCode->AsString()))
    rules.Fail(o.CustLedgerCode, zvFormatString("Slá verður inn númer bókunarflokks.", {}, 3006171));
  if (IsBlank(o.Description->AsString()))
    rules.Fail(o.Description, zvFormatString("Slá verður inn lýsingu", {}, 3037425));
  // Where departments are in use the group must have one, and it must exist; elsewhere the field
  // is neither required nor checked.
  if (Dim1Visible(db)) {
    const std::string dim = o.LedgerDim1->AsString();
    if (IsBlank(dim)) rules.Fail(o.LedgerDim1, zvFormatString("Deild verður að slá inn.", {}, 3006172));
    else if (!Dim1Exists(db, dim, false))
      rules.Fail(o.LedgerDim1, zvFormatString("Deild %s er ekki til.", {dim}, 3043543));
  }
  CheckAccounts(rules);
  // The remaining rules concern fields hidden without the municipal ledger, so the list is closed
  // here. Each way out of this method must call rules.End().
  if (!GLSveitVisible(db)) {
    rules.End();
    return;
  }
  CheckMunicipalDepartments(rules);
  if (const std::string term = o.PaymentTerm->AsString(); !IsBlank(term) && !ARPaymentTermsExists(db, term, false))
    rules.Fail(o.PaymentTerm, zvFormatString("Greiðsluskilmálinn %s er ekki til.", {term}, 3044574));
  if (db.SystemCountryIsIceLand()) {
    // Condition and identifier must agree. Condition 0 with identifier "A1" is refused, and so is
    // condition 1 with none; condition 1 with "A1" passes if "A1" is on file. Other conditions are
    // not checked.
    const std::string id = _BOff_(o.BSSID->AsString());
    const int condition = o.BSSCondition->AsInteger();
    if (condition == 0 && !id.empty())
      rules.FailMarking(o.BSSID,
                        zvFormatString("Auðkenni má ekki að nota við almenna skilmála innheimtukerfis.", {}, 3014048));
    if (condition == 1) {
      if (id.empty())
        rules.FailMarking(o.BSSID, zvFormatString(
            "Nauðsynlegt að fylla út auðkenni við sérstaka skilmála innheimtukerfis.", {}, 3014049));
      if (!ARBankServiceIDExists(db, id, false))
        rules.FailMarking(o.BSSID, zvFormatString("Auðkenni \"%s\" er ekki til.", {id}, 3014050));
    }
  }
  rules.End();
}

// Asks two things of each account in turn, so an account that does not exist is reported as
// missing and not also as being of the wrong type.
void _TTableARLedgerCodes::CheckAccounts(TzvRuleList& rules) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARLedgerCodesObject& o = Obj();
  struct AccountRule {
    TzvField* Field;
    const char* What;
    int32_t MissingNo, WrongTypeNo;
  };
  // What is the part of the sentence that names the account, followed by the text numbers for a
  // missing account and for one that takes no postings. An unknown AfrAccount gives "Innsleginn
  // bókhaldslykill fyrir afrúning er ekki til." under 3029040; one that exists but can't be posted
  // to uses 3029041.
  const AccountRule accounts[] = {
      {o.LedgerAccount, "safnreikning", 3029026, 3029027},
      {o.InterestAccount, "vaxtatekjur", 3029028, 3029029},
      {o.InterestTaxAccount, "fjámagnstekjuskatt", 3029030, 3029031},
      {o.BankAccount, "bankareikning", 3029032, 3029033},
      {o.BankServiceAccount, "þjónustutekjur", 3029034, 3029035},
      {o.DiscountAccount, "staðgreiðsluafslátt", 3029036, 3029037},
      {o.FinanceChargeAccount, "vanskilagjald", 3029038, 3029039},
      {o.AfrAccount, "afrúning", 3029040, 3029041},
      {o.CommissionAccount, "þóknunargjöld", 3029042, 3029043}};
  for (const AccountRule& a : accounts) {
    const std::string account = a.Field->AsString();
    // No account is compulsory here; an empty one is passed over.
    if (IsBlank(account)) continue;
    if (!AccountExists(db, account, false)) {
      rules.Fail(a.Field, zvFormatString(std::string("Innsleginn bókhaldslykill fyrir ") + a.What + " er ekki til.", {},
                                         a.MissingNo));
    } else if (!PostableAccount(db, account)) {
      rules.Fail(a.Field, zvFormatString(std::string("Valinn bókhaldslykill fyrir ") + a.What +
                                             " verður\nað vera af tegundinni bókunarlykill.",
                                         {}, a.WrongTypeNo));
    }
  }
}

void _TTableARLedgerCodes::CheckMunicipalDepartments(TzvRuleList& rules) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARLedgerCodesObject& o = Obj();
  // LedgerAccount is not paired here because its department, LedgerDim1, is checked in Validate.
  const std::pair<TzvField*, TzvField*> pairs[] = {
      {o.InterestAccount, o.InterestDim1},       {o.InterestTaxAccount, o.InterestTaxDim1},
      {o.BankAccount, o.BankDim1},               {o.BankServiceAccount, o.BankServiceDim1},
      {o.DiscountAccount, o.DiscountDim1},       {o.FinanceChargeAccount, o.FinanceChargeDim1},
      {o.AfrAccount, o.AfrDim1}};
  for (const auto& [account, dim] : pairs) {
    // The account decides: with InterestAccount empty, whatever InterestDim1 holds goes unchecked,
    // but once the account is filled in, a blank department is refused.
    if (IsBlank(account->AsString())) continue;
    const std::string department = dim->AsString();
    if (IsBlank(department))
      rules.Fail(dim, zvFormatString("Í sveitarfélagaútgáfu verður deild að fylgja með fjárhagsreikningi.", {}, 3043541));
    else if (!Dim1Exists(db, department, false))
      rules.Fail(dim, zvFormatString("Deild %s er ekki til.", {department}, 3043542));
  }
}

// Works in two steps, each relying on where the lookup before it left a shared table: the customer
// gives the group code, and the group code gives the record.
ARLedgerCodesObject* ArCustomerLedgerCode(TzvDefaultDatabase& db, const std::string& customer) {
  if (!CustomerExists(db, customer, false)) return nullptr;
  // Copied out as text at once, since the shared customer table may be moved by a later lookup.
  const std::string group = db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("LedgerCode")->AsString();
  if (!CustomerLedgerCodeExists(db, group, false)) return nullptr;
  // The caller gets a view into the shared table and does not own it. The next search in that
  // table changes what the pointer shows, so values needed for longer must be copied.
  return &static_cast<_TTableARLedgerCodes&>(db.SharedTable(&k_TTableARLedgerCodesClass)).Obj();
}

}  // namespace zv
