// The adapter for the bank Íslandsbanki: its factory and its payment system, which speaks to the
// bank's payments service through our SOAP client, with the security header added to and the
// message log kept of every request.
#pragma once

#include <memory>
#include <string>

#include "links/bank_web_service.h"

namespace zv {

class PaymentBatch;
class TzvSoapClient;
namespace WSIsbGreidslur {
class GreidslurWSSoap;
}

// Hands out the bank's four systems.
class IsbBankAdapterFactory : public BankAdapterFactory {
public:
  std::unique_ptr<CollectSystem> CreateCollectSystem(const std::string& webServiceURL, int timeout,
                                                     TzvDefaultDatabase* database) override;
  std::unique_ptr<PublishingSystem> CreatePublishingSystem(const std::string& webServiceURL, int timeout,
                                                           TzvDefaultDatabase* database) override;
  std::unique_ptr<PaymentSystem> CreatePaymentSystem(const std::string& webServiceURL, int timeout,
                                                     TzvDefaultDatabase* database) override;
  std::unique_ptr<StatementSystem> CreateStatementSystem(const std::string& webServiceURL, int timeout,
                                                         TzvDefaultDatabase* database) override;
};

// The bank's payment system. Every operation that calls the bank raises Exception "Villuboð frá
// vefþjónustu:", a line feed and the reason when anything fails on the way (ConvertWebServiceError);
// bank codes, ledgers and account numbers must be whole decimal numbers, else nothing is sent.
// The time-out of the system applies to connecting and to each whole call.
class IsbPaymentSystem : public PaymentSystem {
public:
  // Log name of the message log's heads.
  static constexpr const char* kLogName = "ISBPaymentSystem";

  IsbPaymentSystem(const std::string& webServiceURL, int timeout, TzvDefaultDatabase* database);
  ~IsbPaymentSystem() override;

  std::unique_ptr<Payment> AddPayment(std::unique_ptr<Payment> thePayment) override;
  void ClearPayments() override;
  // True when a transfer, C-giro or AB-giro payment is gathered.
  bool HasAnyPayments() const;
  // Registers the gathered payments as one batch from the account; 0 without a call when nothing
  // is gathered. The payments stay gathered.
  double CreatePaymentBatch(const std::string& bank, const std::string& bankGroup, const std::string& bankAccount,
                            const std::string& SSNumber, const std::string& batchName,
                            const std::string& textKey) override;
  void PostPaymentBatch(double batchNumber) override;
  std::unique_ptr<PaymentBatchResult> GetPaymentBatchResult(double batchNumber) override;
  std::unique_ptr<PaymentBatchResult> ErrorCheckPaymentBatch(double batchNumber) override;
  // Always raises "Aðgerð ekki tilbúin"; sends nothing.
  std::unique_ptr<UnpaidClaimsResult> GetUnpaidClaims(const std::string& SSNumber) override;
  void DebetCardDeposid(const std::string& fromBankCode, const std::string& fromBankAccGroup,
                        const std::string& fromBankAccount, const std::string& fromSSNumber,
                        const std::string& debetCardBankCode, const std::string& debetCardChequeGuaranteeNumber,
                        const std::string& textKey, double amount) override;
  // Characters 8-11 of the stripe are the card's bank code, 12-17 its cheque-guarantee number;
  // a shorter stripe or parts that are no numbers raise "Segulrönd ólögleg".
  void DebetCardDeposid(const std::string& fromBankCode, const std::string& fromBankAccGroup,
                        const std::string& fromBankAccount, const std::string& fromSSNumber,
                        const std::string& debetCardMagneticStripe, const std::string& textKey,
                        double amount) override;
  // The bank's answer whether the account exists for the national id.
  bool IsBankAccountValid(const std::string& bankcode, const std::string& bankGroup, const std::string& bankAccount,
                          const std::string& SSNumber) override;

  // The batches as gathered (null until a payment of the kind comes).
  const PaymentBatch* BankTransferBatch() const { return fBankTransferPaymentBatch.get(); }
  const PaymentBatch* CGiroBatch() const { return fCGiroPaymentBatch.get(); }
  const PaymentBatch* AbGiroBatch() const { return fAbGiroPaymentBatch.get(); }

private:
  // The service, checked, with the system's time-out and trusted certificates applied.
  WSIsbGreidslur::GreidslurWSSoap& Service();

  std::unique_ptr<TzvSoapClient> fHttpRio;
  std::unique_ptr<WSIsbGreidslur::GreidslurWSSoap> fGreidslurWSSoap;
  std::unique_ptr<PaymentBatch> fBankTransferPaymentBatch;
  std::unique_ptr<PaymentBatch> fCGiroPaymentBatch;
  std::unique_ptr<PaymentBatch> fAbGiroPaymentBatch;
  std::unique_ptr<PaymentBatch> fBankSlipBatch;
};

}  // namespace zv
