// Claim operations of the database that read the claim registers: the second late-payment fee of
// a claim amount, the bank data behind a bank service id, look-ups of posted claims and their
// payments, and the municipal defaults of payment mode and payment term that a customer's posting
// group gives. They work on the database's shared
// table objects and move them. One thread: the database's.
#pragma once

#include <cstdint>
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

// Whether the bank reported a payment of the claim (index 1); with the payer's identity number,
// one of that payer (index 3). Neither raises.
bool ARBankServiceClaimPayed(TzvDefaultDatabase& db, int32_t claimNumber);
bool ARBankServiceClaimPayed(TzvDefaultDatabase& db, int32_t claimNumber, const std::string& csNumber);
// Whether a payment of the claim (index 1 range) came from that identity number.
bool ARBSSClaimAlreadyPaid(TzvDefaultDatabase& db, int32_t claimNumber, const std::string& cssNumber);
// The ClaimNumber of the posted claim with the record id, -1 when none; the RecordId of the posted
// claim with the number (index 3), -1 when none.
int32_t GetPostedClaimNumber(TzvDefaultDatabase& db, int32_t recordId);
int32_t GetPostedClaimRecID(TzvDefaultDatabase& db, int32_t claimNumber);
// The claim payment with the record id gets PostedToJournal := status; nothing when missing.
void UpdateARPayedClaimStatus(TzvDefaultDatabase& db, int32_t recordId, int32_t status);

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
