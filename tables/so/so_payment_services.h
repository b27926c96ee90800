// What the registers answer about an invoice's payments, the card authorisations a payment
// terminal returns, and the numbering and system rows of the payment modes. All work on the
// database's shared tables of the company they are called on.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The result of a terminal transaction, as the terminal link hands it over.
struct TPOSReturnParameters {
  int32_t TransactionNumber = 0;
  std::string AuthCode;
  double Amount = 0;
  std::string CardNumber;
  std::string Expire;
  std::string BatchNumber;
  std::string CardName;
  double DateTime = 0;
  int32_t PaymentType = 0;
  int32_t SubPaymentType = 0;
  int32_t CardIssuerType = 0;
  int32_t CardType = 0;
  std::string MerchantID;
  std::string MerchantNumber;
  std::string TerminalID;
  std::string TerminalNumber;
  bool PhonePayment = false;
  std::string locationID;
  std::string AuthorisationCode;
  std::string EntrySourceCode;
  std::string BatchNumberEx;
  std::string AuthNumberRAS;
  std::string AcquirerName;
  std::string ReferralTelNumber;
  std::string ResponseMessage;
  std::string ReceiptXML;
  std::string CurrencyCode;
  double DiscountTotalAmount = 0;
  std::string TransactionId;
  std::string CardAcceptorID;
  std::string TransactionInfo;
  std::string StoreTerminalNumber;
  std::string TerminalCapabilities;
  std::string SoftwareInfo;
  int32_t CardDataInputMode = 0;
  std::string OriginalTransactionNumber;
  std::string MerchantReceiptHTML;
  std::string CardHolderReceiptHTML;
  int32_t IsMobilePayment = 0;
  int32_t ServiceProcessor = 0;
  std::string ProviderTransactionId;
  std::string XLSRegPayId;
  std::string MobilePaymentUserId;
  std::string CardReceiptInfo;
};

// The memo slot of an authorisation's receipt.
inline constexpr int32_t kAuthorisationReceiptMiscId = 100;

// ---- an invoice's register payments (open or posted heads and payments)

// Whether the payments settle the head's total within its currency's precision; `difference` is
// what remains. Raises for a missing head or payment mode.
bool DoSOInvoicePaymentMatch(TzvDefaultDatabase& db, int32_t invoiceRecordId, bool posted, double& difference);
// Whether the lines add up to the head's total.
bool DoSOInvoiceLinesMatch(TzvDefaultDatabase& db, int32_t invoiceRecordId, bool posted, double& difference);
bool SOInvoiceHasPayment(TzvDefaultDatabase& db, int32_t invoiceRecordId, bool postedInvoice);
bool SOInvoiceHasOnlyInvoicePayments(TzvDefaultDatabase& db, int32_t invoiceRecordId, bool postedInvoice,
                                     bool returnValueIfNoPayment);
// The amount paid other than on account, in the payments' own currency.
double SoInvoiceDepositAmount(TzvDefaultDatabase& db, int32_t invoiceRecordId, bool postedInvoice);
// Whether the payments, in local currency, settle totalAmount (local currency) within the
// company's decimals; never while one is on account.
bool SoInvoiceFullyPaid(TzvDefaultDatabase& db, double totalAmount, int32_t invoiceRecordId, bool postedInvoice);
// The posted invoice's payments of one kind.
double GetSORUPaymentAmount(TzvDefaultDatabase& db, int32_t invoiceNumber, int32_t paymentType);

// ---- card authorisations

// The card number as it may be kept: its first six and last four digits, the rest "*".
std::string MaskedCardNumber(const std::string& cardNumber);
// The stored form of a card value: the masked number under the installation's cipher key.
std::string StoredCardNumber(TzvDefaultDatabase& db, const std::string& cardNumber);
// The cipher key of stored card values: the installation setting "SO-CARDSCRAMBLEKEY" when set,
// else the program's own.
uint16_t CardScrambleKey(TzvDefaultDatabase& db);
inline constexpr const char* kCardScrambleKeySetting = "SO-CARDSCRAMBLEKEY";

// Writes the terminal's answer as the authorisation of the parent (recordId -1: the row of those
// parent keys, else that row, whose parent keys another row loses) and its receipt as memo pages;
// all or nothing. Answers the row's RecordId.
int32_t InsertUpdateSOPaymentAuthorisation(TzvDefaultDatabase& db, int32_t authParentType, int32_t recordId,
                                           int32_t parentHeadId, int32_t parentRecId, const std::string& currencyCode,
                                           const std::string& salesPerson, const std::string& registerId,
                                           const TPOSReturnParameters& posResult);
// The first authorisation of a payment row of the document; the card number as stored.
bool GetLastSOPaymentAuthorisationInfo(TzvDefaultDatabase& db, int32_t authParentType, int32_t recordId,
                                       int32_t& transactionNumber, std::string& authorisationNumber,
                                       double& lastClaimTransactionAmount, std::string& lastCardNumber);
void DeleteSOPaymentAuthorisation(TzvDefaultDatabase& db, int32_t recordId);
// Whether the document has an authorisation of a payment row numbered 2 or above.
bool HasSOInvoiceAuthClaims(TzvDefaultDatabase& db, int32_t authType, int32_t recordId);

// ---- payment modes

// The id after the highest (1 for none), and the payment-form place after the last shown mode.
int32_t GetNextSORUPaymentTypeID(TzvDefaultDatabase& db);
int32_t GetNextSORUPaymentTypeFormIndexNumber(TzvDefaultDatabase& db);
// The system modes for unidentified credit and debit cards (ids 98 and 99, or the next free),
// each written when missing; a failure of one leaves the other to be tried.
void InitSORUPaymentModes(TzvDefaultDatabase& db);

}  // namespace zv
