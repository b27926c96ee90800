// Claim operations of the database that read the claim registers: the second late-payment fee of
// a claim amount, the bank data behind a bank service id, and the municipal defaults of payment
// mode and payment term that a customer's posting group gives. They work on the database's shared
// table objects and move them. One thread: the database's.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;
class TField;

// The fee of the fee row with the largest ClaimAmount not above the claim amount; raises
// "Ekki til seinna vanskilagjald fyrir kröfuupphæð <amount>" when no row is that low.
double GetSecondFinanceChargeFromTable(TzvDefaultDatabase& db, double claimAmount);

// The bank code, ledger, account and identity number of the ledger bank account the bank
// service id names; all four empty when the id or the account does not exist.
void ARBankInfoFromBankServiceID(TzvDefaultDatabase& db, const std::string& id, std::string& bank,
                                 std::string& hb, std::string& account, std::string& ssNumber);

// The payment mode the customer pays with under the posting group (both given, the row found and
// its mode not empty) replaces paymMode; otherwise paymMode stays. The Field form writes it to the
// field.
void SetSveitPaymentMode(TzvDefaultDatabase& db, std::string& paymMode, const std::string& custNumber,
                         const std::string& ledgerCode);
void SetSveitPaymentModeField(TzvDefaultDatabase& db, TField& paymModeField, const std::string& custNumber,
                              const std::string& ledgerCode);
// The posting group's payment term, when the group exists and has one, replaces paymTerm.
void SetSveitPaymentTerm(TzvDefaultDatabase& db, std::string& paymTerm, const std::string& ledgerCode);
void SetSveitPaymentTermField(TzvDefaultDatabase& db, TField& paymTermField, const std::string& ledgerCode);

}  // namespace zv
