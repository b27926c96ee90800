/*
 * Answers what the claim work needs to know: fees, bank details, whether a claim is paid or
 * dropped, which payment modes lead to claims, and which dates and numbers a claim gets. Most
 * functions pick an index on a shared table, find a row and read fields from it, so they leave
 * that table moved. A payment mode is judged by its stored type, by the mode \"IB\" and by the
 * modes named in the settings, and the functions weigh these three differently. Dropping a claim
 * is the one larger write: it copies a claim with its lines into a new unposted claim, in one
 * transaction.
 */
#include "tables/ar/ar_claim_operations.h"

#include <cstdio>

#include "dataset/field.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/identity_numbers.h"
#include "lookups/company_lookups.h"
#include "foundation/utf8.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_customer_registers.h"
#include "tables/ar/ar_giro_factoring.h"
#include "tables/ar/ar_ports.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/forms_tasks.h"
#include "tables/ge/number_series.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

// Each row holds from its ClaimAmount up to the next row's. With rows 0, 1000 and 5000 and fees
// 100, 250 and 400, a claim of 999 costs 100, a claim of 1000 costs 250 and a claim of 7000 costs
// 400. A claim below the first row has no fee and raises.
double GetSecondFinanceChargeFromTable(TzvDefaultDatabase& db, double claimAmount) {
  TzvTable& fees = db.SharedTable(IDTABLEARBSFINANCECHARGE);
  fees.SetIndexNumber(_TTableARBSFinanceCharge::kByClaimAmount);
  // Kept apart from the fee, because a row may well hold a fee of 0.
  bool found = false;
  double fee = 0;
  // Rows ascend by ClaimAmount: the last one not above the claim holds.
  for (fees.First(); !fees.Eof(); fees.Next()) {
    if (fees.FieldByNameZv("ClaimAmount")->AsFloat() > claimAmount) break;
    fee = fees.FieldByNameZv("FinanceChargeAmount")->AsFloat();
    found = true;
  }
  if (!found) {
    char amount[64];
    // Printed to a width of 15 with two decimals; BOff then takes off the padding for the message.
    std::snprintf(amount, sizeof amount, "%15.2f", claimAmount);
    throw Exception(zvFormatString("Ekki til seinna vanskilagjald fyrir kröfuupphæð %s", {BOff(amount)}, 3043049));
  }
  return fee;
}

// Follows the identifier to its ledger bank account. The four results are cleared first, so
// whichever step fails, the caller gets four empty strings and no remains of an earlier call.
void ARBankInfoFromBankServiceID(TzvDefaultDatabase& db, const std::string& id, std::string& bank,
                                 std::string& hb, std::string& account, std::string& ssNumber) {
  bank.clear();
  hb.clear();
  account.clear();
  ssNumber.clear();
  if (!ARBankServiceIDExists(db, id, false)) return;
  int32_t recordId = 0;
  // Reads the record on which the existence check left the shared table, so no other use of that
  // table may come in between.
  const std::string named = db.SharedTable(IDTABLEARBANKSERVICEID).FieldByNameZv("BankAccount")->AsString();
  if (IsBlank(named) || !TryStrToInt(named, recordId)) return;
  const std::optional<TLedgerBankAccount> found = gLedgerBankAccount(db, recordId);
  if (!found) return;
  bank = found->BankCode;
  hb = found->BankAccGroup;
  account = found->BankAccount;
  ssNumber = found->SSNumber;
}

// Looks at the claim number alone; a hit leaves the shared table on a payment of that claim.
bool ARBankServiceClaimPayed(TzvDefaultDatabase& db, int32_t claimNumber) {
  TzvTable& paid = db.SharedTable(IDTABLEARPAIDCLAIMS);
  paid.SetIndexNumber(_TTableARBankServicePayedClaims::kByClaimNumber);
  return paid.Findkey({Variant(claimNumber)});
}

// Asks for the pair, so a payment of the same claim number under another identity number does not
// count.
bool ARBankServiceClaimPayed(TzvDefaultDatabase& db, int32_t claimNumber, const std::string& csNumber) {
  TzvTable& paid = db.SharedTable(IDTABLEARPAIDCLAIMS);
  paid.SetIndexNumber(_TTableARBankServicePayedClaims::kByCSSNumberClaimNumber);
  return paid.Findkey({Variant(csNumber), Variant(claimNumber)});
}

// Walks the payments of the claim number and compares CSSNumber as exact text, where the overload
// above leaves the match to the index.
bool ARBSSClaimAlreadyPaid(TzvDefaultDatabase& db, int32_t claimNumber, const std::string& cssNumber) {
  TzvTable& paid = db.SharedTable(IDTABLEARPAIDCLAIMS);
  paid.SetIndexNumber(_TTableARBankServicePayedClaims::kByClaimNumber);
  paid.SetRange({Variant(claimNumber)}, {Variant(claimNumber)});
  bool found = false;
  {
    TzvTableState restore;
    // Cancels the range when the block is left, so later users of the shared table see all its
    // rows again.
    restore.OnExit([&] { paid.CancelRange(); });
    for (paid.First(); !paid.Eof() && !found; paid.Next())
      found = paid.FieldByNameZv("CSSNumber")->AsString() == cssNumber;
  }
  return found;
}

// Searches the posted claims only; -1 stands for no such claim.
int32_t GetPostedClaimNumber(TzvDefaultDatabase& db, int32_t recordId) {
  TzvTable& heads = db.SharedTable(IDTABLEARPOSTEDBANKSYSTEMHEAD);
  heads.SetIndexNumber(_TTableARBankServiceHead::kByRecordId);
  return heads.Findkey({Variant(recordId)}) ? heads.FieldByNameZv("ClaimNumber")->AsInteger() : -1;
}

// The reverse of GetPostedClaimNumber, with the same -1 for none.
int32_t GetPostedClaimRecID(TzvDefaultDatabase& db, int32_t claimNumber) {
  TzvTable& heads = db.SharedTable(IDTABLEARPOSTEDBANKSYSTEMHEAD);
  heads.SetIndexNumber(_TTableARBankServiceHead::kByClaimNumber);
  return heads.Findkey({Variant(claimNumber)}) ? heads.FieldByNameZv("RecordId")->AsInteger() : -1;
}

void UpdateARPayedClaimStatus(TzvDefaultDatabase& db, int32_t recordId, int32_t status) {
  TzvTable& paid = db.SharedTable(IDTABLEARPAIDCLAIMS);
  paid.SetIndexNumber(_TTableARBankServicePayedClaims::kByRecordId);
  // An unknown record id is passed over without an error.
  if (!paid.Findkey({Variant(recordId)})) return;
  paid.Edit();
  paid.FieldByNameZv("PostedToJournal")->SetAsInteger(status);
  paid.Post();
}

// Replaces paymMode only when the customer has a mode for this posting group; otherwise the
// caller's value stays as it was.
void SetSveitPaymentMode(TzvDefaultDatabase& db, std::string& paymMode, const std::string& custNumber,
                         const std::string& ledgerCode) {
  if (IsBlank(custNumber) || IsBlank(ledgerCode)) return;
  TzvTable& modes = db.SharedTable(IDTABLEARCUSTOMERSPAYMENTMODES);
  modes.SetIndexNumber(_TTableArCustomersPaymentModes::kByCustomerNumberCustLedgerCodePaymentMode);
  // The first mode of the customer's posting group, in the order of the modes.
  modes.SetRange({Variant(custNumber), Variant(ledgerCode)}, {Variant(custNumber), Variant(ledgerCode)});
  std::string mode;
  {
    TzvTableState restore;
    restore.OnExit([&] { modes.CancelRange(); });
    // One row is enough: with customer and posting group fixed, the index orders the rows by
    // payment mode, so this is the lowest one.
    modes.First();
    if (!modes.Eof()) mode = modes.FieldByNameZv("PaymentMode")->AsString();
  }
  if (!IsBlank(mode)) paymMode = mode;
}

void SetSveitPaymentModeField(TzvDefaultDatabase& db, TField& paymModeField, const std::string& custNumber,
                              const std::string& ledgerCode) {
  // Starts from the field's present value, so when no mode is found the same value is written
  // back; a blank one is not written at all.
  std::string mode = paymModeField.AsString();
  SetSveitPaymentMode(db, mode, custNumber, ledgerCode);
  if (!IsBlank(mode)) paymModeField.SetAsString(mode);
}

void SetSveitPaymentTerm(TzvDefaultDatabase& db, std::string& paymTerm, const std::string& ledgerCode) {
  // The check also places the shared table on the posting group, from which the next line reads
  // the term.
  if (!CustomerLedgerCodeExists(db, ledgerCode, false)) return;
  const std::string term = db.SharedTable(IDTABLEARLEDGERCODES).FieldByNameZv("PaymentTerm")->AsString();
  if (!IsBlank(term)) paymTerm = term;
}

void SetSveitPaymentTermField(TzvDefaultDatabase& db, TField& paymTermField, const std::string& ledgerCode) {
  // As with the payment mode, the present term goes in and comes back unless the posting group has
  // one of its own.
  std::string term = paymTermField.AsString();
  SetSveitPaymentTerm(db, term, ledgerCode);
  if (!IsBlank(term)) paymTermField.SetAsString(term);
}

namespace {

// Settings of the claim work.
constexpr int32_t kSetUseSedilgjald = 16646;           // AR-BSSUSESEDILGJALD
constexpr int32_t kSetUseCollectService = 16649;       // AR-BSSUSECOLLECTSERVICE
constexpr int32_t kSetCollectService = 16650;          // AR-BSSCOLLECTSERVICE
constexpr int32_t kSetPremiumMode = 20595;             // string AR-BSSPREMIUMPAYMENTMODE
constexpr int32_t kSetMotusMode = 20596;               // string AR-BSSINTRUMPAYMENTMODE
constexpr int32_t kSetAlskilMode = 20598;              // string AR-BSSALSKILPAYMENTMODE
constexpr int32_t kSetMomentumMode = 20610;            // string AR-BSSMOMENTUMPAYMENTMODE
constexpr int32_t kSetInkassoMode = 20617;             // string AR-BSSINKASSOPAYMENTMODE
constexpr int32_t kSetClaimDateDays = 24795;           // OR-CLAIMDATEDAYCOUNTAFTERJOURNALTODATE
constexpr int32_t kSetUseClaimWebService = 24836;      // IOBS-USECLAIMSYSTEM
constexpr int32_t kSetCollectorWebService = 24846;     // AR-BSSUSEWEBSERVICEFORCOLLECTERVICE
constexpr int32_t kSetCalcClaimDate = 24902;           // USECALCCLAIMDATE
constexpr int32_t kSetDaysBeforeDueDate = 24903;       // NUMBEROFDAYSBEFOREDUEDATE
constexpr int32_t kClaimNumberSeries = 2;              // AR-BSSNUMBER

// Compared without blanks, as a mode may be stored padded.
bool IsBankClaimMode(const std::string& paymentMode) { return BOff(paymentMode) == "IB"; }

// Both sides go through StringMin and not through a plain comparison of the strings.
bool IsSetting(TzvDefaultDatabase& db, const std::string& paymentMode, int32_t setting) {
  return StringMin(paymentMode, db.GetGeCtrlString(setting)) == 0;
}

// The configured mode of a collector's type 5 to 8.
bool IsConfiguredMode(TzvDefaultDatabase& db, const std::string& paymentMode, int32_t type) {
  // Only four collectors have a type here, so for any other type, plain bank claims included, the
  // answer is false.
  switch (type) {
    case _cbORMFPremiumClaims: return IsSetting(db, paymentMode, kSetPremiumMode);
    case _cbORMFAlskilClaims: return IsSetting(db, paymentMode, kSetAlskilMode);
    case _cbORMFMotusClaims: return IsSetting(db, paymentMode, kSetMotusMode);
    case _cbORMFInkassoClaims: return IsSetting(db, paymentMode, kSetInkassoMode);
    default: return false;
  }
}

// The stored type of an existing payment mode; -1 when the mode does not exist.
int32_t StoredModeType(TzvDefaultDatabase& db, const std::string& paymentMode) {
  // The -1 keeps a missing mode apart from an existing one whose type is _cbORMFUnknown; callers
  // test for a negative value.
  if (!ARPaymentModesExists(db, paymentMode, false)) return -1;
  return db.SharedTable(IDTABLEARPAYMENTMODES).FieldByNameZv("PaymentModeType")->AsInteger();
}

// Copies every field after the record header (from the first field after RecordModified).
void CopyAfterHeader(TzvTable& from, TzvTable& to) {
  // Relies on the order of the fields: nothing is copied up to and including RecordModified, so
  // the target keeps its own record id and its own marks of creation and change.
  bool after = false;
  const TzvFieldList& list = from.zvFieldList();
  for (int i = 0; i < list.Count(); ++i) {
    TzvField* f = list.Fields(i);
    // Calculated and lookup fields have no stored value to carry over.
    if (f->InternalFieldKind() != ifkData) continue;
    if (after) {
      // Fields are matched by name, and one that the target lacks is skipped, so the two tables
      // need not have the same layout.
      if (TzvField* t = to.FieldByNameZv(f->FieldName())) t->SetAsVariant(f->AsVariant());
    } else if (f->FieldName() == "RecordModified") {
      after = true;
    }
  }
}

// Visits the rows whose index fields equal key, until visit answers true. The caller chooses the
// index beforehand. A key with fewer fields than the index takes in the rows of every value of the
// fields left out.
template <class F>
void InRange(TzvTable& t, const std::vector<Variant>& key, F&& visit) {
  TzvTableState restore(t);
  restore.Range(key, key);
  for (t.First(); !t.Eof(); t.Next())
    if (visit(t)) break;
}

}  // namespace

// Raises at the first thing that is missing, in the order company identity number, bank, bank type
// and number series. It changes no settings, so it can be called before any claim work starts.
void CheckBSSControlRecord(TzvDefaultDatabase& db) {
  // A company that is not found is checked with an empty identity number instead of raising an
  // error of its own.
  const std::string ss = CompanyExists(db, db.Company(), false)
                             ? db.SharedTable(IDTABLECOMPANY).FieldByNameZv("SSNumber")->AsString()
                             : std::string();
  if (!LegalPersonalIdNumber(ss))
    throw Exception(zvFormatString("Kennitala fyrirtækis er röng.  Ekki verður unnt að útbúa innheimtukröfur.", {},
                                   3001300));
  const std::string bank = db.GetGeCtrlString(setting::kArBankServiceSystemBankNumber);
  if (!BankExists(db, bank, false))
    throw Exception(zvFormatString("Banki %s ekki til.  Sjá uppsetningu fyrir innheimtukerfi.", {bank}, 3001302));
  // Comes after the existence check, so this message is about a bank that exists but has no known
  // type.
  if (GetBankType(bank) == 0)
    throw Exception(zvFormatString("Vantar að skilgreina banka.%sSjá uppsetningu fyrir innheimtukerfi.", {"\n"},
                                   3001301));
  if (GetGeNumbers(db, kClaimNumberSeries) == 0)
    throw Exception(zvFormatString(
        "Þú þarft að fara í uppsetningu fyrir%sinnheimtukerfi og stilla af kröfunúmeraseríu.", {"\n"}, 3001303));
}

// A mode makes claims in one of three ways: it is \"IB\", its stored type is a claim type, or it
// is the mode set for the collector in use. The first needs no payment mode record.
bool IsCreatingClaim(TzvDefaultDatabase& db, const std::string& paymentMode) {
  if (IsBankClaimMode(paymentMode)) return true;
  const int32_t type = StoredModeType(db, paymentMode);
  // The second test takes the collector types as one unbroken run, 5 to 8; a missing mode has type
  // -1 and fails both tests.
  if (type == _cbORMFClaims || (type >= _cbORMFPremiumClaims && type <= _cbORMFInkassoClaims)) return true;
  // The blank test keeps a mode that is not filled in from matching a collector setting that is
  // not filled in either.
  if (db.GetGeCtrlNumber(kSetUseCollectService) != 1 || IsBlank(paymentMode)) return false;
  // Only the chosen collector's mode counts: with Motus chosen, a mode named only in the Premium
  // setting gives false.
  switch (db.GetGeCtrlNumber(kSetCollectService)) {
    case _cbBSSPremium: return IsSetting(db, paymentMode, kSetPremiumMode);
    case _cbBSSMotus: return IsSetting(db, paymentMode, kSetMotusMode);
    case _cbBSSAlskil: return IsSetting(db, paymentMode, kSetAlskilMode);
    case _cbBSSInkasso: return IsSetting(db, paymentMode, kSetInkassoMode);
    default: return false;  // Momentum's mode makes no claim here
  }
}

// Stricter than IsCreatingClaim, as the mode must exist, even \"IB\". With
// checkAllPaymentModeTypes a collector's mode counts too, but only when its stored type and the
// setting for that type agree.
bool ARClaimPaymentMode(TzvDefaultDatabase& db, const std::string& paymentMode, bool checkAllPaymentModeTypes) {
  const int32_t type = StoredModeType(db, paymentMode);
  if (type < 0) return false;
  // \"IB\" counts while its type is still unknown; once it has been given another type, that type
  // decides.
  if ((IsBankClaimMode(paymentMode) && type == _cbORMFUnknown) || type == _cbORMFClaims) return true;
  return checkAllPaymentModeTypes && IsConfiguredMode(db, paymentMode, type);
}

// Asks whether the mode serves one given type. A stored type that matches is enough, and so is
// being the mode set for that collector, even when the stored type is a different one.
bool ARClaimPaymentMode(TzvDefaultDatabase& db, const std::string& paymentMode,
                        TComboBox_ORMemberFeeType paymentModeType) {
  // Both the unknown and the claim type are taken as a question about bank claims when the mode is
  // \"IB\".
  if (IsBankClaimMode(paymentMode) && (paymentModeType == _cbORMFUnknown || paymentModeType == _cbORMFClaims) &&
      ARClaimPaymentMode(db, paymentMode, false))
    return true;
  const int32_t type = StoredModeType(db, paymentMode);
  if (type < 0) return false;
  if (type == paymentModeType) return true;
  return IsConfiguredMode(db, paymentMode, paymentModeType);
}

// Two separate switches: one for claims sent to the bank, one for those sent to a collector.
// Premium is not among the collectors tried, so the second switch does nothing for a Premium mode.
bool ARClaimPaymentModeUsesWebService(TzvDefaultDatabase& db, const std::string& paymentMode) {
  if (ARClaimPaymentMode(db, paymentMode, false) && db.GetGeCtrlNumber(kSetUseClaimWebService) == 1) return true;
  if (db.GetGeCtrlNumber(kSetCollectorWebService) != 1) return false;
  // The variable has the enumeration's type so that the call picks the overload that takes a type
  // and not the one that takes a bool.
  for (TComboBox_ORMemberFeeType t : {_cbORMFAlskilClaims, _cbORMFMotusClaims, _cbORMFInkassoClaims})
    if (ARClaimPaymentMode(db, paymentMode, t)) return true;
  return false;
}

// The stored type wins; \"IB\" and the settings are asked only when it is unknown. A mode that
// does not exist is unknown too, whatever the settings say.
TComboBox_ORMemberFeeType GetARClaimPaymentModeType(TzvDefaultDatabase& db, const std::string& paymentMode) {
  const int32_t type = StoredModeType(db, paymentMode);
  if (type < 0) return _cbORMFUnknown;
  if (type != _cbORMFUnknown) return static_cast<TComboBox_ORMemberFeeType>(type);
  if (IsBankClaimMode(paymentMode)) return _cbORMFClaims;
  // The order matters when two settings name the same mode: the one tested first gives the type,
  // so Alskil comes before Premium.
  if (IsSetting(db, paymentMode, kSetAlskilMode)) return _cbORMFAlskilClaims;
  if (IsSetting(db, paymentMode, kSetPremiumMode)) return _cbORMFPremiumClaims;
  if (IsSetting(db, paymentMode, kSetMotusMode)) return _cbORMFMotusClaims;
  if (IsSetting(db, paymentMode, kSetInkassoMode)) return _cbORMFInkassoClaims;
  return _cbORMFUnknown;
}

// The claim lies with the collector only when the collector chosen in the settings is also the one
// whose mode this is; in the remaining cases it lies in the claim pot. Momentum has a location
// here, although IsCreatingClaim makes no claim for its mode.
int32_t ARBSSClaimLocation(TzvDefaultDatabase& db, const std::string& paymentMode) {
  if (IsBlank(paymentMode)) return _cbBSSLocClaimpot;
  // Only the low seven bits choose the collector, so a setting of 130 is read as 2.
  switch (db.GetGeCtrlNumber(kSetCollectService) & 0x7f) {
    case _cbBSSPremium: return IsSetting(db, paymentMode, kSetPremiumMode) ? _cbBSSLocPremium : _cbBSSLocClaimpot;
    case _cbBSSMotus: return IsSetting(db, paymentMode, kSetMotusMode) ? _cbBSSLocMotus : _cbBSSLocClaimpot;
    case _cbBSSAlskil: return IsSetting(db, paymentMode, kSetAlskilMode) ? _cbBSSLocAlskil : _cbBSSLocClaimpot;
    case _cbBSSMomentum: return IsSetting(db, paymentMode, kSetMomentumMode) ? _cbBSSLocMomentum : _cbBSSLocClaimpot;
    case _cbBSSInkasso: return IsSetting(db, paymentMode, kSetInkassoMode) ? _cbBSSLocInkasso : _cbBSSLocClaimpot;
    default: return _cbBSSLocClaimpot;
  }
}

bool ARBSSDueDateNotOnBankHolidays(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(setting::kArBssDueDateNotOnBankHolidays) != 0;
}

bool ARBSSUseSedilgjald(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kSetUseSedilgjald) != 0; }

bool PrintClaimWithInvoice(TzvDefaultDatabase& db) {
  // A table object of its own, so the read does not move a shared one.
  _TTableGeForms forms(&db);
  forms.Open();
  return forms.PrintClaimWithInvoice();
}

uint32_t GetClaimDateFromORJournalDate(TzvDefaultDatabase& db, uint32_t orJournalDateTo) {
  const int32_t days = db.GetGeCtrlNumber(kSetClaimDateDays);
  // Zero and negative counts leave the date alone; with 10 the claim is dated ten days after the
  // end of the journal period.
  return days > 0 ? IncDay(orJournalDateTo, days) : orJournalDateTo;
}

// With the calculation switched on, claimDate is ignored and the date is counted back from the due
// date: due on the 20th with 5 days gives the 15th.
uint32_t SOClaimDateFromDueDate(TzvDefaultDatabase& db, uint32_t claimDate, uint32_t dueDate) {
  if (db.GetGeCtrlNumber(kSetCalcClaimDate) == 0) return claimDate;
  return DecDay(dueDate, db.GetGeCtrlNumber(kSetDaysBeforeDueDate));
}

// Searches the unposted claims only; GetPostedClaimRecID answers for the posted ones.
bool ARBankServiceHeadExist(TzvDefaultDatabase& db, int32_t claimNumber) {
  TzvTable& heads = db.SharedTable(IDTABLEARBANKSYSTEMHEAD);
  heads.SetIndexNumber(_TTableARBankServiceHead::kByClaimNumber);
  return heads.Findkey({Variant(claimNumber)});
}

// A claim counts as dropped when a drop claim with the same number, customer and amount exists.
// The unposted claims are searched first, so a drop found there is reported as not posted even if
// a posted one exists too. Without a hit isPosted is not written.
bool ARBSSClaimAlreadyDropped(TzvDefaultDatabase& db, int32_t claimNumber, const std::string& customer,
                              double amount, bool& isPosted) {
  for (const bool posted : {false, true}) {
    TzvTable& heads = db.SharedTable(posted ? IDTABLEARPOSTEDBANKSYSTEMHEAD : IDTABLEARBANKSYSTEMHEAD);
    heads.SetIndexNumber(_TTableARBankServiceHead::kByClaimNumber);
    bool found = false;
    InRange(heads, {Variant(claimNumber)}, [&](TzvTable& t) {
      // The number alone is not enough, because the claim itself carries it as well; the type
      // tells the drop from the original. The amounts are compared by their difference, as they
      // are floating-point values.
      found = t.FieldByNameZv("TypeOfClaim")->AsInteger() == _cbBSSDropClaim &&
              StringMin(t.FieldByNameZv("Customer")->AsString(), customer) == 0 &&
              IsZero(t.FieldByNameZv("Amount")->AsFloat() - amount);
      return found;
    });
    if (found) {
      isPosted = posted;
      return true;
    }
  }
  return false;
}

// Makes a new unposted claim that cancels an existing one and returns its record id. The original
// claim and its lines are only read.
int32_t ARBSSClaimDrop(TzvDefaultDatabase& db, int32_t recordId, bool posted) {
  std::unique_ptr<_TTableARBankServiceHead> source;
  std::unique_ptr<_TTableARBankServiceLine> sourceLines;
  if (posted) {
    // The posted tables are held through pointers to the unposted classes, so the code below, with
    // its index constants, serves both.
    source = std::make_unique<_TTableARPostedBankServiceHead>(&db);
    sourceLines = std::make_unique<_TTableARPostedBankServiceLine>(&db);
  } else {
    source = std::make_unique<_TTableARBankServiceHead>(&db);
    sourceLines = std::make_unique<_TTableARBankServiceLine>(&db);
  }
  source->Open();
  source->SetIndexNumber(_TTableARBankServiceHead::kByRecordId);
  // Done before the transaction starts, so an unknown record id raises with nothing written.
  if (!source->Findkey({Variant(recordId)}))
    throw Exception(
        zvFormatString("Finn ekki kröfu til að fella með auðkenni %s", {std::to_string(recordId)}, 3038500));
  sourceLines->Open();
  // Separate from the source objects even when both are on the unposted tables: an insert on the
  // source object itself would lose the record that is being copied.
  _TTableARBankServiceHead head(&db);
  head.Open();
  _TTableARBankServiceLine lines(&db);
  lines.Open();
  int32_t newId = 0;
  // Head and lines are written together, so a failure on a line does not leave a drop claim with
  // some of its lines missing.
  RunInTransaction(&db, [&] {
    head.Insert();
    // The copy must come before the assignments below, or it would overwrite them with the values
    // of the original claim.
    CopyAfterHeader(*source, head);
    ARBankServiceHeadObject& o = head.Obj();
    // A claim without a payment mode takes the customer's, and \"IB\" when the customer is not
    // found.
    if (IsBlank(o.PaymentMode->AsString()))
      o.PaymentMode->SetAsString(CustomerExists(db, o.Customer->AsString(), false)
                                     ? db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("PaymentMode")->AsString()
                                     : std::string("IB"));
    // From here on the copy loses the state of the original: it becomes a drop claim that is not
    // printed, not posted and in no batch.
    o.TypeOfClaim->SetAsInteger(_cbBSSDropClaim);
    o.ClaimStatus->SetAsInteger(0);
    o.Printed->SetAsBoolean(false);
    o.Posted->SetAsBoolean(false);
    o.AutoPosting->SetAsBoolean(false);
    o.PostedDate->SetAsDateTime(0);
    o.CreatedDate->SetAsDateTime(0);
    o.ClaimBatchID->SetAsInteger(0);
    head.Post();
    // Read after the post, when the new record has its id; the lines need it to refer to their
    // head.
    newId = o.RecordId->AsInteger();
    sourceLines->SetIndexNumber(_TTableARBankServiceLine::kByHeadIdSequenceNumber);
    // When source and target are the same file, the new lines go in under newId, outside the range
    // being walked, so they are not met and copied again.
    InRange(*sourceLines, {Variant(recordId)}, [&](TzvTable& from) {
      lines.Insert();
      CopyAfterHeader(from, lines);
      // Set after the copy, which brings along the head id of the original.
      lines.Obj().HeadId->SetAsInteger(newId);
      lines.Post();
      return false;
    });
  });
  return newId;
}

// Counts by walking the lines of the head; a head without lines gives 0.
int32_t GetARBSLineCount(TzvDefaultDatabase& db, int32_t headId, bool posted) {
  TzvTable& lines = db.SharedTable(posted ? IDTABLEARPOSTEDBANKSYSTEMLINE : IDTABLEARBANKSYSTEMLINE);
  lines.SetIndexNumber(_TTableARBankServiceLine::kByHeadIdSequenceNumber);
  lines.SetRange({Variant(headId)}, {Variant(headId)});
  int32_t count = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) ++count;
  return count;
}

std::string GetClaimBankNumber(TzvDefaultDatabase& db, int32_t claimNumber) {
  // The posted claims come first, so their bank number is used when the claim number is found in
  // both tables.
  for (int32_t id : {IDTABLEARPOSTEDBANKSYSTEMHEAD, IDTABLEARBANKSYSTEMHEAD}) {
    TzvTable& heads = db.SharedTable(id);
    heads.SetIndexNumber(_TTableARBankServiceHead::kByClaimNumber);
    if (heads.Findkey({Variant(claimNumber)})) return heads.FieldByNameZv("BankNumber")->AsString();
  }
  return "";
}

// Number and date are given but not the bank, so the claim is found at whichever bank it lies;
// with several, the first in bank order answers.
bool GetClaimPaymentMode(TzvDefaultDatabase& db, int32_t claimNumber, uint32_t claimDate, std::string& paymentMode) {
  TzvTable& heads = db.SharedTable(IDTABLEARPOSTEDBANKSYSTEMHEAD);
  heads.SetIndexNumber(_TTableARBankServiceHead::kByClaimNumberClaimDateBankNumber);
  // Cleared before the search, so a miss leaves it empty. A true answer can still come with a
  // blank mode, when the claim has none.
  paymentMode.clear();
  bool found = false;
  InRange(heads, {Variant(claimNumber), Variant(static_cast<int32_t>(claimDate))}, [&](TzvTable& t) {
    paymentMode = t.FieldByNameZv("PaymentMode")->AsString();
    found = true;
    return true;
  });
  return found;
}

// Passes the claim number on to the sales invoice of each line of the claim. The answer is true
// even when the claim has no lines.
bool SetClaimNumberToInvoices(TzvDefaultDatabase& db, int32_t recordId, int32_t claimNumber, bool posted) {
  TzvTable& lines = db.SharedTable(posted ? IDTABLEARPOSTEDBANKSYSTEMLINE : IDTABLEARBANKSYSTEMLINE);
  lines.ActivateAllFields();
  lines.SetIndexNumber(_TTableARBankServiceLine::kByHeadIdSequenceNumber);
  InRange(lines, {Variant(recordId)}, [&](TzvTable& line) {
    gSetClaimNumberOfSalesInvoice(db, line.FieldByNameZv("InvoiceNumber")->AsInteger(), claimNumber);
    // False keeps the walk going, as a claim may cover several invoices.
    return false;
  });
  return true;
}

int32_t GetClaimNumberForInvoice(TzvDefaultDatabase& db, int32_t invoiceNumber) {
  return gClaimNumberOfSalesInvoice(db, invoiceNumber);
}

std::string GetSveitSSNoFromDim1(TzvDefaultDatabase& db, const std::string& dim1) {
  // A department that does not exist gives an empty string, just as a lookup without a result
  // would have to be handled by the caller.
  if (!Dim1Exists(db, dim1, false)) return "";
  return gCategoryInstitutionSSNumber(db, Utf8Cut(dim1, 2));
}

// Overwrites dim3 only with a fund that is filled in; for claim number 0 or a blank fund the
// caller's value stays.
void GetClaimORMemFeeDim3(TzvDefaultDatabase& db, int32_t claimNumber, std::string& dim3) {
  if (claimNumber == 0) return;
  const std::string feeDim3 = gMemberFeeFundOfClaim(db, claimNumber);
  if (!IsBlank(feeDim3)) dim3 = feeDim3;
}

// False means that no membership fee was found for the member and claim, and campaignId is then
// left alone. A fee without a campaign is still true, with a blank campaignId.
bool GetClaimORMemFeeTransCampaignID(TzvDefaultDatabase& db, const std::string& member, int32_t claimNumber,
                                     std::string& campaignId) {
  if (claimNumber == 0) return false;
  std::optional<std::string> campaign = gMemberFeeCampaignOfClaim(db, member, claimNumber);
  if (!campaign) return false;
  campaignId = std::move(*campaign);
  return true;
}

}  // namespace zv
