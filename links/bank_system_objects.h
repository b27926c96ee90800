// The bank-neutral objects the bank systems take and give: payments of three kinds and their
// results, the batch they are gathered in and a batch's result, each built from the bank's
// payment messages; and the mappings of the payments to those messages. Amounts are doubles,
// dates packed dates; bank codes, ledgers and account numbers are decimal text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/abstract_list.h"

namespace zv {

namespace WSIsbGreidslur {
class Greidsla;
class Millifaersla;
class CGiro;
class AbGiro;
class MillifaerslaSvar;
class CGiroSvar;
class AbGiroSvar;
class Greidslusedill;
class Greidslubunkasvar;
}  // namespace WSIsbGreidslur
namespace WSYfirlit {
class ReikningsyfirlitFaersla;
class Gengi;
}  // namespace WSYfirlit
namespace iobs {
class AccountTransaction;
class CurrencyRate;
}  // namespace iobs
class TzvXMLNode;

// A payment from the company's account.
class Payment : public AbstractListItem {
public:
  Payment() = default;
  explicit Payment(const WSIsbGreidslur::Greidsla& source);
  ~Payment() override;

  std::string fBank;
  std::string fBankGroup;  // the ledger
  double FAmount = 0;
  std::string FTextKey;
  std::string FPayerDescription;
  uint32_t FDateOfPayment = 0;
  int32_t FReceipt = 0;  // ordinal of TegundKvittunarGreidanda
  std::string FaccountingReference;
};

// A transfer to another account.
class BankTransfer : public Payment {
public:
  BankTransfer() = default;
  explicit BankTransfer(const WSIsbGreidslur::Millifaersla& source);
  ~BankTransfer() override;

  std::string fAccountNumber;
  std::string fSSNumber;  // the receiver's national id
  std::string fReference;
  std::string fReceiverDescription;
  std::string fReceiverEmail;
  int32_t fReceiverReceipt = 0;  // ordinal of TegundKvittunarMottakanda
};

class BankTransferResult : public BankTransfer {
public:
  BankTransferResult() = default;
  explicit BankTransferResult(const WSIsbGreidslur::MillifaerslaSvar& source);
  ~BankTransferResult() override;

  int32_t Fstatus = 0;  // ordinal of Greidslustada
  uint32_t fTransactionDate = 0;
  std::string fErrorMessage;
};

// A payment of a C-giro slip.
class CGiroPayment : public Payment {
public:
  CGiroPayment() = default;
  explicit CGiroPayment(const WSIsbGreidslur::CGiro& source);
  ~CGiroPayment() override;

  int32_t fInvoiceNumber = 0;
  std::string fSSNumber;
  std::string fSlipNumber;
  std::string fReceiverDescription;
  std::string fReceiverEmail;
  int32_t FReceiverReceipt = 0;
};

class CGiroResult : public CGiroPayment {
public:
  CGiroResult() = default;
  explicit CGiroResult(const WSIsbGreidslur::CGiroSvar& source);
  ~CGiroResult() override;

  int32_t Fstatus = 0;
  uint32_t fTransactionDate = 0;
  std::string fErrorMessage;
};

// A payment of an AB-giro slip.
class AbGiroPayment : public Payment {
public:
  AbGiroPayment() = default;
  explicit AbGiroPayment(const WSIsbGreidslur::AbGiro& source);
  ~AbGiroPayment() override;

  int32_t fInvoiceNumber = 0;
  std::string fReference;
  std::string fSlipNumber;
};

class ABGiroResult : public AbGiroPayment {
public:
  ABGiroResult() = default;
  explicit ABGiroResult(const WSIsbGreidslur::AbGiroSvar& source);
  ~ABGiroResult() override;

  int32_t Fstatus = 0;
  uint32_t fTransactionDate = 0;
  std::string fErrorMessage;
};

// The payments of one kind gathered for the next batch; owns them.
class PaymentBatch {
public:
  std::string fName, fTextKey, fBankCode, fBankAccGroup, fBankAccount, fSSNumber;
  std::vector<std::unique_ptr<Payment>> fPaymentList;

  size_t Count() const { return fPaymentList.size(); }
};

// A payment of a bank slip (a claim of another claimant, paid by its number and due date).
class BankSlipPayment : public Payment {
public:
  BankSlipPayment() = default;
  ~BankSlipPayment() override;

  int32_t fClaimNumber = 0;
  std::string fSSNumber;  // the claimant's national id
  uint32_t fDueDate = 0;
  uint8_t fPaymentType = 0;  // ordinal of TegundGreidslu
};

// A batch's answer: its name and number and the result of each payment, by kind. Bank-slip
// answers are not taken (fBankSlips stays empty).
class PaymentBatchResult {
public:
  PaymentBatchResult() = default;
  explicit PaymentBatchResult(const WSIsbGreidslur::Greidslubunkasvar& source);

  std::string fName;
  double fBatchNumber = 0;
  std::vector<std::unique_ptr<CGiroResult>> fCGiro;
  std::vector<std::unique_ptr<ABGiroResult>> fAbGiro;
  std::vector<std::unique_ptr<BankTransferResult>> fBankTransfers;
  std::vector<std::unique_ptr<Payment>> fBankSlips;
};

class UnpaidClaimsResult {};

// One entry of an account statement, from the bank's statement service or from a statement line
// of an XML file. Dates are packed; a value the source lacks stays empty or 0.
class StatementRecord : public AbstractListItem {
public:
  StatementRecord() = default;
  StatementRecord(const StatementRecord& source);
  explicit StatementRecord(const WSYfirlit::ReikningsyfirlitFaersla& source);
  // From a transaction of the online-banking standard: dates and amounts only when present, the
  // reference trimmed at both ends, the other texts as they came (unassigned ones empty).
  explicit StatementRecord(const iobs::AccountTransaction& source);
  // From the child elements of a statement line, each by its exact name: "bokunardags" and
  // "vaxtadags" as year-month-day, "upphaed" and "stada_reiknings" as numbers, the others as text.
  explicit StatementRecord(const TzvXMLNode& line);
  ~StatementRecord() override;

  std::string fTransactionCode;
  std::string fTransactionKey;
  std::string fReference;
  uint32_t fInterestDate = 0;
  std::string fSlipNumber;
  uint32_t fTransactionDate = 0;
  double fAmount = 0;
  std::string fBank;
  std::string fBatchNumber;
  double fBalance = 0;
  std::string fTransactionUniqueID;
  std::string fPayorID;
  std::string fTransactionDescription;
  uint32_t fValueDate = 0;
  std::string fReferenceDetail;
  std::string fCurrencyCode;
  std::string fTransactionKeyText;
};

// The entries of one account's statement over a period, in the bank's order; owns its records.
class TBankStatementList {
public:
  std::string FBankCode;
  std::string FBankAccGroup;
  std::string FBankAccount;
  uint32_t FStatementDateFrom = 0;
  uint32_t FStatementDateTo = 0;
  std::vector<std::unique_ptr<StatementRecord>> Records;

  size_t Count() const { return Records.size(); }
};

// One currency's rates on a day.
class CurrencyRecord : public AbstractListItem {
public:
  CurrencyRecord() = default;
  // The selling and buying rates; the bank's mean rate is not taken.
  explicit CurrencyRecord(const WSYfirlit::Gengi& source);
  // From a rate of the online-banking standard: the rates only when present, and the time stamp
  // as the number of its packed date (its time of day is dropped).
  explicit CurrencyRecord(const iobs::CurrencyRate& source);
  ~CurrencyRecord() override;

  double fRateBuy = 0;
  std::string fCurrencyCode;
  double fRateCust = 0;
  std::string fDescription;
  double fRateSell = 0;
  double fTimeStamp = 0;
};

// The bank's message for a payment, owned by the caller. Raise Exception when the bank code,
// the ledger or (for a transfer) the account number is no integer: "Vantar að skrá  bankanúmer
// fyrir %s", "Vantar að skrá höfuðbók fyrir %s", "Vantar að skrá reikningsnúmer fyrir %s" with the
// payment's national id ("Vantar að skrá  bankanúmer." and "Vantar að skrá höfuðbók." for an
// AB-giro). The payer's receipt is never sent; a transfer's receiver always gets hers by e-mail.
std::unique_ptr<WSIsbGreidslur::Millifaersla> GetIsbBankTransfer(const BankTransfer& payment);
std::unique_ptr<WSIsbGreidslur::CGiro> GetIsbCGiro(const CGiroPayment& payment);
std::unique_ptr<WSIsbGreidslur::AbGiro> GetIsbABGiro(const AbGiroPayment& payment);
// As the others, naming the slip's own national id; the payment type travels by its ordinal.
std::unique_ptr<WSIsbGreidslur::Greidslusedill> GetIsbBankSlip(const BankSlipPayment& payment);

}  // namespace zv
