// Claim operations of the database: the company's claim set-up, which payment modes make claims
// and through which collector, the second late-payment fee of a claim amount, the bank data
// behind a bank service id, look-ups of claims and their payments, turning a claim into a
// cancellation, claim numbers on invoices, claim dates, and the municipal defaults of payment
// mode and payment term that a customer's posting group gives. They work on the database's
// shared table objects and move them; a caller holding a position on one sets it again. One
// thread: the database's.
#pragma once

#include <cstdint>
#include <string>

#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

class TzvDefaultDatabase;
class TField;

// Raises, in this order, when the company's identity number is not valid, the claim bank
// (setting AR-BANKSERVICESYSTEMBANKNUMBER) does not exist or has no bank type, or the claim-number
// series AR-BSSNUMBER stands at 0.
void CheckBSSControlRecord(TzvDefaultDatabase& db);
// Whether invoices of the payment mode make claims: "IB" (blanks ignored), a mode of a claim type
// (1, 5 to 8), or, with a collection service in use, the service's configured mode.
bool IsCreatingClaim(TzvDefaultDatabase& db, const std::string& paymentMode);
// Whether the existing mode is a bank claim mode ("IB" of type 0, or type 1); with
// checkAllPaymentModeTypes also a collector's mode of type 5 to 8 that is its type's configured one.
bool ARClaimPaymentMode(TzvDefaultDatabase& db, const std::string& paymentMode, bool checkAllPaymentModeTypes);
// Whether the mode is a claim mode of the given type.
bool ARClaimPaymentMode(TzvDefaultDatabase& db, const std::string& paymentMode,
                        TComboBox_ORMemberFeeType paymentModeType);
// Whether claims of the mode go through a web service (the bank's, or the collector's).
bool ARClaimPaymentModeUsesWebService(TzvDefaultDatabase& db, const std::string& paymentMode);
// The claim type of the mode: its stored type, else by "IB" and the configured collector modes; 0
// when the mode does not exist or is none of these.
TComboBox_ORMemberFeeType GetARClaimPaymentModeType(TzvDefaultDatabase& db, const std::string& paymentMode);
// Where claims of the mode are collected (TComboBox_BSSClaimLocation), by the collection service
// chosen in AR-BSSCOLLECTSERVICE and that service's configured mode; 0 otherwise.
int32_t ARBSSClaimLocation(TzvDefaultDatabase& db, const std::string& paymentMode);
bool ARBSSDueDateNotOnBankHolidays(TzvDefaultDatabase& db);
bool ARBSSUseSedilgjald(TzvDefaultDatabase& db);
// Whether an enabled claim form asks to be printed with the invoice.
bool PrintClaimWithInvoice(TzvDefaultDatabase& db);

// The claim date of a membership journal ending on the date: that many days later as
// OR-CLAIMDATEDAYCOUNTAFTERJOURNALTODATE says, when above 0.
uint32_t GetClaimDateFromORJournalDate(TzvDefaultDatabase& db, uint32_t orJournalDateTo);
// With USECALCCLAIMDATE on, the due date less NUMBEROFDAYSBEFOREDUEDATE days, else claimDate.
uint32_t SOClaimDateFromDueDate(TzvDefaultDatabase& db, uint32_t claimDate, uint32_t dueDate);

// Whether a claim being prepared has the number (index 3).
bool ARBankServiceHeadExist(TzvDefaultDatabase& db, int32_t claimNumber);
// Whether a cancellation request (TypeOfClaim 1) of the claim number for the customer and amount
// exists, unposted first, then posted (isPosted tells where). Amounts are equal within the
// system's amount tolerance (IsZero of the difference).
bool ARBSSClaimAlreadyDropped(TzvDefaultDatabase& db, int32_t claimNumber, const std::string& customer,
                              double amount, bool& isPosted);
// Copies the claim (posted or unposted) with the record id and its lines into a new unposted
// cancellation request (TypeOfClaim 1, not sent, not printed or posted, no batch), in one
// transaction. An empty payment mode becomes the customer's, or "IB" without a customer. Raises
// "Finn ekki kröfu til að fella með auðkenni <id>" when the claim is missing. Returns the new
// head's record id. The claim's ledger entries are not changed.
int32_t ARBSSClaimDrop(TzvDefaultDatabase& db, int32_t recordId, bool posted);
// The number of lines of the head in the posted or unposted lines (the range stays set).
int32_t GetARBSLineCount(TzvDefaultDatabase& db, int32_t headId, bool posted);
// BankNumber of the posted claim with the number, else of the unposted one, else empty.
std::string GetClaimBankNumber(TzvDefaultDatabase& db, int32_t claimNumber);
// The payment mode of the first posted claim of the number and date; false and empty when none.
bool GetClaimPaymentMode(TzvDefaultDatabase& db, int32_t claimNumber, uint32_t claimDate, std::string& paymentMode);
// Every posted invoice (sales type 0) named by a line of the claim head gets the claim number.
bool SetClaimNumberToInvoices(TzvDefaultDatabase& db, int32_t recordId, int32_t claimNumber, bool posted);
// The claim number of the posted invoice (sales type 0) of the number, 0 when none.
int32_t GetClaimNumberForInvoice(TzvDefaultDatabase& db, int32_t invoiceNumber);

// Dim3 of the member fee a claim collects (the fee transaction of the claim number, index 15, and
// its fee by BatchKey), when the fee has one; otherwise dim3 stays. Nothing for claim number 0.
void GetClaimORMemFeeDim3(TzvDefaultDatabase& db, int32_t claimNumber, std::string& dim3);
// The campaign of the member's first fee transaction of the claim with a payer type; false (and
// campaignId unchanged) when none or for claim number 0.
bool GetClaimORMemFeeTransCampaignID(TzvDefaultDatabase& db, const std::string& member, int32_t claimNumber,
                                     std::string& campaignId);

// The identity number of the municipal institution behind dimension 1: its first two characters
// name a budget category whose institution exists; empty when any link is missing.
std::string GetSveitSSNoFromDim1(TzvDefaultDatabase& db, const std::string& dim1);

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
