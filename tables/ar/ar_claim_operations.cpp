#include "tables/ar/ar_claim_operations.h"

#include <cstdio>

#include "dataset/field.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_rules.h"

namespace zv {

double GetSecondFinanceChargeFromTable(TzvDefaultDatabase& db, double claimAmount) {
  TzvTable& fees = db.SharedTable(IDTABLEARBSFINANCECHARGE);
  fees.SetIndexNumber(1);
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
    std::snprintf(amount, sizeof amount, "%15.2f", claimAmount);
    throw Exception(zvFormatString("Ekki til seinna vanskilagjald fyrir kröfuupphæð %s", {BOff(amount)}, 3043049));
  }
  return fee;
}

void ARBankInfoFromBankServiceID(TzvDefaultDatabase& db, const std::string& id, std::string& bank,
                                 std::string& hb, std::string& account, std::string& ssNumber) {
  bank.clear();
  hb.clear();
  account.clear();
  ssNumber.clear();
  if (!ARBankServiceIDExists(db, id, false)) return;
  int32_t recordId = 0;
  const std::string named = db.SharedTable(IDTABLEARBANKSERVICEID).FieldByNameZv("BankAccount")->AsString();
  if (IsBlank(named) || !TryStrToInt(named, recordId) || !GLBankaccountExits(db, recordId, false)) return;
  TzvTable& accounts = db.SharedTable(IDTABLEGLBANKACCOUNTS);
  bank = accounts.FieldByNameZv("BankCode")->AsString();
  hb = accounts.FieldByNameZv("BankAccGroup")->AsString();
  account = accounts.FieldByNameZv("BankAccount")->AsString();
  ssNumber = accounts.FieldByNameZv("SSNumber")->AsString();
}

bool ARBankServiceClaimPayed(TzvDefaultDatabase& db, int32_t claimNumber) {
  TzvTable& paid = db.SharedTable(IDTABLEARPAIDCLAIMS);
  paid.SetIndexNumber(1);
  return paid.Findkey({Variant(claimNumber)});
}

bool ARBankServiceClaimPayed(TzvDefaultDatabase& db, int32_t claimNumber, const std::string& csNumber) {
  TzvTable& paid = db.SharedTable(IDTABLEARPAIDCLAIMS);
  paid.SetIndexNumber(3);
  return paid.Findkey({Variant(csNumber), Variant(claimNumber)});
}

bool ARBSSClaimAlreadyPaid(TzvDefaultDatabase& db, int32_t claimNumber, const std::string& cssNumber) {
  TzvTable& paid = db.SharedTable(IDTABLEARPAIDCLAIMS);
  paid.SetIndexNumber(1);
  paid.SetRange({Variant(claimNumber)}, {Variant(claimNumber)});
  bool found = false;
  try {
    for (paid.First(); !paid.Eof() && !found; paid.Next())
      found = paid.FieldByNameZv("CSSNumber")->AsString() == cssNumber;
  } catch (...) {
    paid.CancelRange();
    throw;
  }
  paid.CancelRange();
  return found;
}

int32_t GetPostedClaimNumber(TzvDefaultDatabase& db, int32_t recordId) {
  TzvTable& heads = db.SharedTable(IDTABLEARPOSTEDBANKSYSTEMHEAD);
  heads.SetIndexNumber(0);
  return heads.Findkey({Variant(recordId)}) ? heads.FieldByNameZv("ClaimNumber")->AsInteger() : -1;
}

int32_t GetPostedClaimRecID(TzvDefaultDatabase& db, int32_t claimNumber) {
  TzvTable& heads = db.SharedTable(IDTABLEARPOSTEDBANKSYSTEMHEAD);
  heads.SetIndexNumber(3);
  return heads.Findkey({Variant(claimNumber)}) ? heads.FieldByNameZv("RecordId")->AsInteger() : -1;
}

void UpdateARPayedClaimStatus(TzvDefaultDatabase& db, int32_t recordId, int32_t status) {
  TzvTable& paid = db.SharedTable(IDTABLEARPAIDCLAIMS);
  paid.SetIndexNumber(0);
  if (!paid.Findkey({Variant(recordId)})) return;
  paid.Edit();
  paid.FieldByNameZv("PostedToJournal")->SetAsInteger(status);
  paid.Post();
}

void SetSveitPaymentMode(TzvDefaultDatabase& db, std::string& paymMode, const std::string& custNumber,
                         const std::string& ledgerCode) {
  if (IsBlank(custNumber) || IsBlank(ledgerCode)) return;
  TzvTable& modes = db.SharedTable(IDTABLEARCUSTOMERSPAYMENTMODES);
  modes.SetIndexNumber(1);
  // The first mode of the customer's posting group, in the order of the modes.
  modes.SetRange({Variant(custNumber), Variant(ledgerCode)}, {Variant(custNumber), Variant(ledgerCode)});
  std::string mode;
  try {
    modes.First();
    if (!modes.Eof()) mode = modes.FieldByNameZv("PaymentMode")->AsString();
  } catch (...) {
    modes.CancelRange();
    throw;
  }
  modes.CancelRange();
  if (!IsBlank(mode)) paymMode = mode;
}

void SetSveitPaymentModeField(TzvDefaultDatabase& db, TField& paymModeField, const std::string& custNumber,
                              const std::string& ledgerCode) {
  std::string mode = paymModeField.AsString();
  SetSveitPaymentMode(db, mode, custNumber, ledgerCode);
  if (!IsBlank(mode)) paymModeField.SetAsString(mode);
}

void SetSveitPaymentTerm(TzvDefaultDatabase& db, std::string& paymTerm, const std::string& ledgerCode) {
  if (!CustomerLedgerCodeExists(db, ledgerCode, false)) return;
  const std::string term = db.SharedTable(IDTABLEARLEDGERCODES).FieldByNameZv("PaymentTerm")->AsString();
  if (!IsBlank(term)) paymTerm = term;
}

void SetSveitPaymentTermField(TzvDefaultDatabase& db, TField& paymTermField, const std::string& ledgerCode) {
  std::string term = paymTermField.AsString();
  SetSveitPaymentTerm(db, term, ledgerCode);
  if (!IsBlank(term)) paymTermField.SetAsString(term);
}

}  // namespace zv
