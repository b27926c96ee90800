// The customer file's validation: the number in its one number space, every code the record
// points to, the ledger and currency agreement of its posting group, the EDI and payer rules and
// the bank claim service's terms.
#include "tables/ar/ar_customer.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/crm_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ar/ar_ports.h"
#include "tables/ar/ar_ledger_values.h"
#include "tables/ar/ar_rules.h"
#include "tables/ge/feature_switches.h"

namespace zv {

namespace {

constexpr const char* kSharedEAN = "9999999999999";  // the EAN that stands for "none known"

// Someone who is both customer and member counts as a member when message wording is chosen.
bool IsMemberKind(int kind) { return kind == _cbCRTCustomAndMember || kind == _cbCRTMember; }

// A code rule: when the field holds a value that the lookup does not find, the message with the
// value in it.
struct CodeRule {
  // The field supplies the value to look up and is also the one the failure is reported on.
  TzvField* Field;
  bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
  // Needs exactly one %s, which receives the rejected value.
  const char* Text;
  int32_t TextNumber;
};

}  // namespace

// Returns an empty string when the number is free or belongs to this very record, otherwise the
// refusal worded for the kind of customer being worked with. Validate turns a non-empty result
// into a failure on Number.
std::string _TTableARCustomer::NumberTakenRefusal() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARCustomerObject& o = *fObj;
  TzvTable& shared = db.SharedTable(IDTABLEARCUSTOMERS);
  // The order matters: CustomerExists leaves the shared customer table on the record it found, and
  // only then does RecordId there mean anything. If this record has id 12 and the number is found
  // on id 12, it has met itself and passes; found on id 30, the number is taken.
  if (!CustomerExists(db, o.Number->AsString(), false) ||
      shared.FieldByNameZv("RecordId")->AsInteger() == o.RecordId->AsInteger())
    return {};
  const int kind = fWorkingWithType;
  if (IsMemberKind(kind)) return zvFormatString("Þegar er til félagi með þessu númeri.", {}, 3021923);
  if (kind == _cbCRTBeneficiary) return zvFormatString("Þegar er til styrkþegi með þessu númeri.", {}, 3021924);
  return zvFormatString("Þegar er til skuldunautur með þessu númeri.", {}, 3006161);
}

// Finds the holder by EAN and compares customer numbers, not record ids, to recognise this record.
// The shared placeholder EAN is let through before the lookup, so many customers can carry it.
std::string _TTableARCustomer::EANTakenRefusal() {
  const std::string ean = fObj->EANNumber->AsString();
  if (ean.empty() || ean == kSharedEAN) return {};
  const std::string holder = CustomerNumberFromEAN(GetDefaultDatabase(*this), ean);
  // StringMin gives 0 for equal strings. Both numbers go through _BOff_ first so that they are
  // compared in the same form.
  if (holder.empty() || StringMin(_BOff_(holder), _BOff_(fObj->Number->AsString())) == 0) return {};
  return zvFormatString("Annar skuldunautur er með sömu EAN kennitölu.", {}, 3006156);
}

// Failures are gathered in one rule list and execution carries on after each, so a single save can
// report several problems. Later rules must therefore cope with values that earlier ones have
// already rejected, such as a blank number.
void _TTableARCustomer::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARCustomerObject& o = *fObj;
  TzvRuleList rules(*this);
  const int kind = fWorkingWithType;
  // Picks one of three wordings by the working type; anything that is neither member nor
  // beneficiary gets the customer text.
  auto byKind = [&](const char* member, int memberNo, const char* beneficiary, int beneficiaryNo,
                    const char* customer, int customerNo) {
    if (IsMemberKind(kind)) return zvFormatString(member, {}, memberNo);
    if (kind == _cbCRTBeneficiary) return zvFormatString(beneficiary, {}, beneficiaryNo);
    return zvFormatString(customer, {}, customerNo);
  };

  const std::string number = o.Number->AsString();
  if (IsBlank(number))
    rules.Fail(o.Number, byKind("Slá verður inn númer félaga.", 3021921, "Slá verður inn númer styrkþega.", 3021922,
                                "Slá verður inn númer skuldunautar.", 3006153));
  if (const std::string taken = NumberTakenRefusal(); !taken.empty()) rules.FailMarking(o.Number, taken);
  // Set once the number has been checked, whatever the outcome and before rules.End().
  fNumberValidated = true;
  // A number held by a prospect is refused even when no customer has it, which keeps customers and
  // prospects from sharing a number.
  if (CRProspectExists(db, number, false))
    rules.FailMarking(o.Number,
                      zvFormatString("Þegar er til mögulegur viðskiptavinur með þessu númeri.", {}, 3021235));

  // An empty field passes, which makes every code checked this way optional. A country code "XX"
  // that CountryExists does not find yields the message with XX in place of %s.
  auto checkCode = [&](const CodeRule& r) {
    const std::string value = r.Field->AsString();
    if (!value.empty() && !r.Exists(db, value, false))
      rules.Fail(r.Field, zvFormatString(r.Text, {value}, r.TextNumber));
  };
  checkCode({o.CountryCode, CountryExists, "Landið %s er ekki til.", 3037066});
  checkCode({o.CountyCode, CountyExists, "Sveitarfélagið %s er ekki til.", 3037067});
  checkCode({o.Group, CustomerGroupExists, "Flokkurinn %s er ekki til.", 3037068});
  if (const std::string email = o.Email->AsString(); !email.empty() && !ValidEmailAddress(email))
    rules.Fail(o.Email, zvFormatString("Netfangið \"%s\" er ekki löglegt.", {email}, 3024189));
  checkCode({o.ISATNumber, Isat2008Exists, "ISAT númerið %s er ekki til.", 3037069});

  const std::string ledgerCode = o.LedgerCode->AsString();
  // With several municipal posting groups in use the customer must not have one of its own, so a
  // filled code is refused outright and its existence is not tested.
  if (!ledgerCode.empty() && GLSveitMultiCustLedgerCodes(db))
    rules.Fail(o.LedgerCode, zvFormatString(
        "Í sveitarfélagaútgáfu verður bókunarflokkur viðskiptamanns að vera tómur.", {}, 3042450));
  else
    checkCode({o.LedgerCode, CustomerLedgerCodeExists, "Bókunarflokkurinn %s er ekki til.", 3037070});
  // Follows the posting group's own check, because an unknown code makes it return silently and
  // has by then been reported.
  CheckLedgerCurrency(rules);

  checkCode({o.SalesPerson, SalesPersonExists, "Sölumaðurinn %s er ekki til.", 3037071});
  checkCode({o.Warehouse, WarehouseExists, "Birgðageymslan %s er ekki til.", 3037072});
  checkCode({o.Deliverer, ARDelivererExists, "Flutningsaðilinn %s er ekki til.", 3037073});
  checkCode({o.TermOfDelivery, ARDeliveryTermsExists, "Afhendingarskilmálinn %s er ekki til.", 3037074});
  checkCode({o.DeliveryMode, ARDeliveryModesExists, "Afhendingarmátinn %s er ekki til.", 3037075});
  checkCode({o.InterestTerm, ARInterestTermExists, "Vaxtaskilmálinn %s er ekki til.", 3037076});
  checkCode({o.PaymentTerm, ARPaymentTermsExists, "Greiðsluskilmálinn %s er ekki til.", 3037077});
  checkCode({o.PaymentMode, ARPaymentModesExists, "Greiðslumátinn %s er ekki til.", 3037078});
  checkCode({o.TermOfCollection, ARTermsOfCollectionExists, "Innheimtuskilmálinn %s eru ekki til.", 3037079});
  checkCode({o.Vendor, VendorExists, "Lánardrottinn %s er ekki til.", 3037080});
  checkCode({o.CurrencyCode, CurrencyExists, "Gjaldmiðillinn %s er ekki til.", 3037081});
  checkCode({o.BankCode, BankExists, "Bankinn %s er ekki til.", 3037082});

  const std::string ean = o.EANNumber->AsString();
  // Sending invoices by EDI makes both the X400 address and the EAN mandatory; each is tested
  // separately so both can be reported at once.
  if (o.SendEDIInvoice->AsBoolean()) {
    if (IsBlank(o.X400Address->AsString()))
      rules.FailMarking(o.X400Address, zvFormatString(
          "X400 addressu má ekki vanta, því hakað er við að senda sölureikning með EDI.", {}, 3006154));
    if (IsBlank(ean))
      rules.FailMarking(o.EANNumber, zvFormatString(
          "EAN kennitala má ekki vanta, því hakað er við að senda sölureikning með EDI.", {}, 3006155));
  }
  // Applies whether or not EDI is on: an EAN that is filled in must be free and well formed.
  if (!ean.empty()) {
    if (const std::string taken = EANTakenRefusal(); !taken.empty()) rules.FailMarking(o.EANNumber, taken);
    if (!ValidEANNumber(ean))
      rules.FailMarking(o.EANNumber, zvFormatString("EAN kennitala skal innihalda 13 tölustafi.", {}, 3006157));
  }
  // Runs for an empty address too, so ValidX400Address itself decides whether empty is acceptable.
  if (const std::string x400 = o.X400Address->AsString(); !ValidX400Address(x400))
    rules.FailMarking(o.X400Address, zvFormatString("X400 addressa %s er ekki lögleg.", {x400}, 3028482));
  // Outside Iceland, a customer exempted from tax must give a VAT number.
  if (!db.SystemCountryIsIceLand() && o.DisableTax->AsBoolean() && IsBlank(o.VATNumber->AsString()))
    rules.FailMarking(o.VATNumber, zvFormatString(
        "Vinsamlegast athugið að þegar valið er að sleppa VSK, þá þarf að gefa upp VSK númer", {}, 3013001));

  const std::string payer = o.PayerNumber->AsString();
  const std::string payerText = o.PayerNumber->DisplayText();
  // Built up front because two separate rules below report it.
  const std::string missingPayer = zvFormatString("Greiðandi \"%s\" er ekki til.", {payerText}, 3013832);
  if (!payer.empty()) {
    // A customer cannot be its own payer; both numbers pass through _BOff_ so that padding does
    // not hide a match.
    if (StringMin(_BOff_(payer), _BOff_(number)) == 0)
      rules.FailMarking(o.PayerNumber, zvFormatString("Greiðandi \"%s\" má ekki vera sá sami og skuldunautur.",
                                                      {payerText}, 3014047));
    if (!CustomerExists(db, payer, false)) rules.FailMarking(o.PayerNumber, missingPayer);
  }
  if (const std::string payerGroup = o.PayerGroup->AsString(); !payerGroup.empty()) {
    if (!ARPayerGExists(db, payerGroup, false))
      rules.FailMarking(o.PayerGroup, zvFormatString("Greiðandhópur \"%s\" er ekki til.", {payerGroup}, 3028177));
    // A payer group only has meaning together with a payer, so an existing group is still refused
    // when the payer is empty.
    if (payer.empty())
      rules.FailMarking(o.PayerGroup, zvFormatString(
          "Ekki má skrá greiðandahóp ef enginn greiðandi er skráður.", {}, 3028178));
  }
  // The link makes the payer mandatory: an empty payer, which the rule above accepts, fails here.
  if (o.RIIsLinkWith->AsBoolean() && (payer.empty() || !CustomerExists(db, payer, false)))
    rules.FailMarking(o.PayerNumber, missingPayer);

  const std::string bssId = _BOff_(o.BSSID->AsString());
  const int condition = o.BSSCondition->AsInteger();
  // Condition 0 stands for the general terms and forbids an identifier, while 1 stands for special
  // terms and demands one that exists. Other values meet neither rule.
  if (condition == 0 && !bssId.empty())
    rules.FailMarking(o.BSSID, zvFormatString("Auðkenni má ekki að nota við almenna skilmála innheimtukerfis.", {}, 3014048));
  if (condition == 1) {
    if (bssId.empty())
      rules.FailMarking(o.BSSID, zvFormatString(
          "Nauðsynlegt að fylla út auðkenni við sérstaka skilmála innheimtukerfis.", {}, 3014049));
    if (!ARBankServiceIDExists(db, bssId, false))
      rules.FailMarking(o.BSSID, zvFormatString("Auðkenni \"%s\" er ekki til.", {bssId}, 3014050));
  }
  checkCode({o.SecondaryCountryCode, CountryExists, "Landið %s er ekki til.", 3037084});
  // Like CodeRule, but with a visibility flag: a dimension that is switched off is not checked, so
  // an old value left in it does not block saving.
  struct DimRule {
    bool Visible;
    TzvField* Field;
    bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
    const char* Text;
    int32_t TextNumber;
  };
  for (const DimRule& d : {DimRule{Dim1Visible(db), o.Dim1, Dim1Exists, "Deildin %s er ekki til.", 3037085},
                           DimRule{Dim2Visible(db), o.Dim2, Dim2Exists, "Verkefnið %s er ekki til.", 3037086},
                           DimRule{Dim3Visible(db), o.Dim3, Dim3Exists, "Viðfangsefnið %s er ekki til.", 3037087}}) {
    const std::string value = d.Field->AsString();
    // A project code "P1" that is not found fails while Dim2 is visible and passes while it is
    // hidden.
    if (d.Visible && !IsBlank(value) && !d.Exists(db, value, false))
      rules.Fail(d.Field, zvFormatString(d.Text, {value}, d.TextNumber));
  }
  rules.End();
}

// Compares the customer's currency settings with those of the ledger account behind its posting
// group. Failures go into the caller's list, so they are reported along with the rest when
// Validate ends it.
void _TTableARCustomer::CheckLedgerCurrency(TzvRuleList& rules) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARCustomerObject& o = *fObj;
  const std::string ledgerCode = o.LedgerCode->AsString();
  // The lookup also places the shared posting group table on the row from which LedgerAccount is
  // read next, so it must stay ahead of that read.
  if (!CurrencyVisible(db) || !CustomerLedgerCodeExists(db, ledgerCode, false)) return;
  const std::string account = db.SharedTable(IDTABLEARLEDGERCODES).FieldByNameZv("LedgerAccount")->AsString();
  const std::optional<TLedgerAccountCurrency> terms = gLedgerAccountCurrency(db, account);
  if (!terms) return;
  const bool accountFixed = terms->CurrencyFixed;
  const bool accountUses = terms->UseCurrency;
  const std::string& accountCurrency = terms->CurrencyCode;
  const std::string currency = o.CurrencyCode->AsString();
  // A customer that uses currency needs an account that can take it. An account fixed to EUR
  // refuses a customer set to USD; an account that is not fixed but uses currency accepts either;
  // one with neither setting is refused.
  if (o.UseCurrency->AsBoolean() || o.CurrencyFixed->AsBoolean()) {
    if (accountFixed && StringMin(accountCurrency, currency) != 0)
      rules.Fail(o.CurrencyCode, zvFormatString("Bókunarflokkur %s - Gjaldmiðillinn %s er ekki sá sami og á bókhaldslykli.",
                                                {ledgerCode, currency}, 3039553));
    else if (!accountFixed && !accountUses)
      rules.Fail(o.UseCurrency, zvFormatString("Bókunarflokkur %s - Bókhaldslykill %s er ekki tengdur gjaldmiðli.",
                                               {ledgerCode, account}, 3039554));
  } else if (accountFixed && !ArIsLocalCurrency(db, accountCurrency)) {
    // Reached when the customer uses no currency. An account fixed to the local currency is still
    // acceptable, and only one fixed to a foreign currency conflicts.
    rules.Fail(o.CurrencyCode, zvFormatString("Bókunarflokkur %s - Bókhaldslykill er tengdur gjaldmiðli en ekki skuldunautur.",
                                              {ledgerCode}, 3039555));
  }
}

}  // namespace zv
