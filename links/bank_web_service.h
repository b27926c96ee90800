// The bank systems: the common base that keeps a system's address, credentials, certificate data
// and message log, the kinds of system a bank adapter hands out, the adapters' factory, and the
// turning of a failed web-service call into the error the user sees.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <cstdint>

#include "foundation/exception.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

class TzvDefaultDatabase;
class TzvXMLNode;
class TSOAPMessageLogger;
class Payment;
class PaymentBatchResult;
class UnpaidClaimsResult;
class TClaimItem;
class TClaimCollection;
class TClaimKeyCollection;
class TClaimResultCollection;
class TClaimQueryCollection;
class TClaimPaymentCollection;
class TBankStatementList;
class CurrencyRecord;
namespace iobs {
class Payment;
class Payment2;
class Payments;
class PaymentsResult;
}  // namespace iobs

// The banks a fault conversion can be asked for.
enum TzvBankType : int { _btNone, _btLandsbanki, _btIslandsbanki, _btBunadarbanki, _btSparisjodir, _btMPBanki };

// Raised by an operation that the bank system's class does not provide.
class EAbstractError : public Exception {
public:
  EAbstractError();
  ~EAbstractError() override;
};

// The base of every bank system. A system is made for one service address and one database: its
// message log writes to that database's company (no company, no log). It belongs to the thread
// that made it.
class AbstractBankSystem {
public:
  // Stores the address and the time-out (seconds, applied to every call of the adapters) and makes
  // the message log on the database; raises what opening the log's tables raises.
  AbstractBankSystem(std::string webServiceURL, int timeout, TzvDefaultDatabase* database);
  virtual ~AbstractBankSystem();
  AbstractBankSystem(const AbstractBankSystem&) = delete;
  AbstractBankSystem& operator=(const AbstractBankSystem&) = delete;

  // Keeps the credentials for every later request; sends nothing.
  virtual void Login(const std::string& userName, const std::string& password);
  // Ends nothing.
  virtual void Logout();

  // Takes the certificate when issued-to, issued-by and expiry are all given, or an import id is;
  // else raises error 3024291 and changes nothing.
  void SetCertificateInfo(const std::string& issuedTo, const std::string& issuedBy, const std::string& expirationDate,
                          const std::string& serialNumber, const std::string& defaultCertificateImportId);

  // Hands the message to the log when there is one (it never raises).
  void SaveSOAPMessage(const std::string& soapMessage, const std::string& webService, const std::string& remoteAddress,
                       const std::string& remoteHost, const std::string& userAgent, const std::string& methodName,
                       TComboBox_WSMessageLineType messageLineType);

  const std::string& UserName() const { return fUserName; }
  const std::string& Password() const { return fPassword; }
  const std::string& WebServiceURL() const { return fWebServiceURL; }
  int TimeOut() const { return fTimeOut; }
  // A file of trusted certificates (PEM) for the service's TLS; empty for the system's own store.
  const std::string& CAFile() const { return fCAFile; }
  void SetCAFile(std::string file) { fCAFile = std::move(file); }
  bool DebugMode() const { return fDebugMode; }
  void SetDebugMode(bool value) { fDebugMode = value; }
  bool UseCertificate() const { return fUseCertificate; }
  bool UseUsernameToken() const { return fUseUsernameToken; }
  void SetUseUsernameToken(bool value) { fUseUsernameToken = value; }
  const std::string& CertificateIssuedTo() const { return fCertificateIssuedTo; }
  const std::string& CertificateIssuedBy() const { return fCertificateIssuedBy; }
  const std::string& CertificateExpirationDate() const { return fCertificateExpirationDate; }
  const std::string& CertificateSerialNumber() const { return fCertificateSerialNumber; }
  const std::string& CertificateImportId() const { return fCertificateImportId; }
  int ProgressCount() const { return fProgressCount; }
  void SetProgressCount(int value) { fProgressCount = value; }
  // The database the system was made for (may be null).
  TzvDefaultDatabase* Database() const { return fDatabase; }
  // True when the system has a message log.
  bool HasMessageLog() const { return fSOAPMessageLogger != nullptr; }

private:
  std::string fCertificateIssuedTo;
  std::string fCertificateExpirationDate;
  std::string fCertificateIssuedBy;
  std::string fCertificateSerialNumber;
  std::string fCertificateImportId;
  bool fUseUsernameToken = false;
  bool fUseCertificate = false;
  std::unique_ptr<TSOAPMessageLogger> fSOAPMessageLogger;
  std::string fUserName;
  std::string fPassword;
  bool fTestMode = false;
  bool fDebugMode = false;
  std::string fWebServiceURL;
  int fTimeOut = 0;
  std::string fCAFile;
  int fProgressCount = 0;
  TzvDefaultDatabase* fDatabase = nullptr;
};

// Raised by the statement system's currency rates in place of the plain error, with the same text.
class ECurrencyWebServiceException : public Exception {
public:
  using Exception::Exception;
  ~ECurrencyWebServiceException() override;
};

// Claims the company sends to its customers through the bank. Every operation a bank's class does
// not provide raises EAbstractError. Results are new collections owned by the caller.
class CollectSystem : public AbstractBankSystem {
public:
  using AbstractBankSystem::AbstractBankSystem;

  virtual std::unique_ptr<TClaimResultCollection> CreateClaim(const TClaimItem& claim);
  virtual std::unique_ptr<TClaimResultCollection> AlterClaim(const TClaimItem& claim);
  virtual std::unique_ptr<TClaimResultCollection> CancelClaim(const std::string& ClaimantID,
                                                              const std::string& BankCode, int32_t ClaimNumber,
                                                              int32_t ClaimDate);
  virtual std::unique_ptr<TClaimResultCollection> CreateClaims(const TClaimCollection& claims);
  virtual std::unique_ptr<TClaimResultCollection> AlterClaims(const TClaimCollection& claims);
  virtual std::unique_ptr<TClaimResultCollection> CancelClaims(const TClaimKeyCollection& keys);
  virtual std::unique_ptr<TClaimResultCollection> GetClaimOperationResult(const std::string& id);
  virtual std::unique_ptr<TClaimQueryCollection> QueryClaims(const std::string& ClaimantID,
                                                             const std::string& Identifier, int32_t DateFrom,
                                                             int32_t DateTo, const std::string& Payor,
                                                             const std::string& Status, uint32_t EntryFrom,
                                                             uint32_t EntryTo);
  virtual std::unique_ptr<TClaimPaymentCollection> QueryPayments(const std::string& ClaimantID,
                                                                 const std::string& Identifier,
                                                                 const std::string& DisposalAccount, int32_t DateFrom,
                                                                 int32_t DateTo, uint32_t EntryFrom, uint32_t EntryTo);
};

// Files shown in the payers' online bank. SendFile raises EAbstractError unless a bank provides it.
class PublishingSystem : public AbstractBankSystem {
public:
  using AbstractBankSystem::AbstractBankSystem;

  // contentType names the file's kind; no bank here reads it.
  virtual void SendFile(const std::string& companySSNumber, const std::string& fileName,
                        const std::string& fileContent, int contentType);
};

// Account statements and currency rates. Each raises EAbstractError unless a bank provides it.
class StatementSystem : public AbstractBankSystem {
public:
  using AbstractBankSystem::AbstractBankSystem;

  // The account's entries over the dates (packed), owned by the caller.
  virtual std::unique_ptr<TBankStatementList> GetBankStatement(const std::string& bank, const std::string& bankGroup,
                                                               const std::string& bankAccount, int32_t dateFrom,
                                                               int32_t dateTo, int32_t recordFrom, int32_t recordTo);
  // The rates of the day (packed date); none when the bank has none.
  virtual std::unique_ptr<std::vector<std::unique_ptr<CurrencyRecord>>> GetCurrency(int32_t date);
};

// Payments from the company's account and account checks. Every operation a bank's class does not
// provide raises EAbstractError. Batch numbers are the bank's, as doubles.
class PaymentSystem : public AbstractBankSystem {
public:
  using AbstractBankSystem::AbstractBankSystem;

  virtual void AddPaymentToBatch(iobs::Payment& thePayment);
  virtual std::unique_ptr<iobs::PaymentsResult> DoPayment(iobs::Payment2& thePayment);
  virtual std::string DoPayments(iobs::Payments& thePayments);
  virtual std::unique_ptr<iobs::PaymentsResult> GetPaymentsResult(const std::string& operationID);
  // Files the payment for the next batch; takes it when its kind is known, else hands it back.
  virtual std::unique_ptr<Payment> AddPayment(std::unique_ptr<Payment> thePayment);
  virtual void ClearPayments();
  virtual double CreatePaymentBatch(const std::string& bank, const std::string& bankGroup, const std::string& bankAccount,
                                    const std::string& SSNumber, const std::string& batchName,
                                    const std::string& textKey);
  virtual void PostPaymentBatch(double batchNumber);
  virtual std::unique_ptr<PaymentBatchResult> GetPaymentBatchResult(double batchNumber);
  virtual std::unique_ptr<PaymentBatchResult> ErrorCheckPaymentBatch(double batchNumber);
  virtual std::unique_ptr<UnpaidClaimsResult> GetUnpaidClaims(const std::string& SSNumber);
  // Card form: the card's bank code and cheque-guarantee number.
  virtual void DebetCardDeposid(const std::string& fromBankCode, const std::string& fromBankAccGroup,
                                const std::string& fromBankAccount, const std::string& fromSSNumber,
                                const std::string& debetCardBankCode, const std::string& debetCardChequeGuaranteeNumber,
                                const std::string& textKey, double amount);
  // Stripe form: the card's magnetic stripe text.
  virtual void DebetCardDeposid(const std::string& fromBankCode, const std::string& fromBankAccGroup,
                                const std::string& fromBankAccount, const std::string& fromSSNumber,
                                const std::string& debetCardMagneticStripe, const std::string& textKey, double amount);
  virtual bool IsBankAccountValid(const std::string& bankcode, const std::string& bankGroup,
                                  const std::string& bankAccount, const std::string& SSNumber);
};

// A bank adapter's factory: each operation makes a new system of its kind for the address,
// time-out (seconds) and database, owned by the caller.
class BankAdapterFactory {
public:
  virtual ~BankAdapterFactory();
  virtual std::unique_ptr<CollectSystem> CreateCollectSystem(const std::string& webServiceURL, int timeout,
                                                             TzvDefaultDatabase* database) = 0;
  virtual std::unique_ptr<PublishingSystem> CreatePublishingSystem(const std::string& webServiceURL, int timeout,
                                                                   TzvDefaultDatabase* database) = 0;
  virtual std::unique_ptr<PaymentSystem> CreatePaymentSystem(const std::string& webServiceURL, int timeout,
                                                             TzvDefaultDatabase* database) = 0;
  virtual std::unique_ptr<StatementSystem> CreateStatementSystem(const std::string& webServiceURL, int timeout,
                                                                 TzvDefaultDatabase* database) = 0;
};

// The texts of a fault detail's "errorDetail", "GeneralErrorText" and "BanksErrorText" elements
// (children of the detail's root, in that order, present ones joined by a line feed). A detail
// that is not well-formed XML has none of them: "".
std::string GetErrorDetailText(std::string_view detail);
std::string GetErrorDetailText(const TzvXMLNode& root);

// Turns a failed call into the error the user sees and raises it (never returns): the failure in
// error, or the exception being handled when error is null. Authentication and certificate faults
// become their own texts; other faults carry their detail texts (alone for bank types 4 and 5).
// Anything that is not a std::exception is raised again unchanged.
[[noreturn]] void HandleException(TzvBankType bankType, std::exception_ptr error = nullptr);

// The adapters' conversion of a failure inside an operation: raises Exception "Villuboð frá
// vefþjónustu:", a line feed, and the fault's decoded message with its detail texts after a line
// feed, or another error's message as it is. Anything that is not a std::exception is raised again
// unchanged. Never returns.
[[noreturn]] void ConvertWebServiceError(std::exception_ptr error);

// Runs one call of a bank's service inside the fault conversion: whatever fails on the way (a
// conversion, the request hook, the transport, a fault) reaches the caller as ConvertWebServiceError
// raises it.
template <class F>
auto WebServiceGuarded(F&& call) -> decltype(call()) {
  try {
    return call();
  } catch (...) {
    ConvertWebServiceError(std::current_exception());
  }
}

}  // namespace zv
