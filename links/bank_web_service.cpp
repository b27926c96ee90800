/*
 * Supplies the shared behaviour beneath the bank adapters: keeping connection data, passing
 * messages to an optional log, and turning failures into errors with readable text. The operations
 * of the collect, publishing, statement and payment systems raise EAbstractError here, so an
 * adapter overrides those its bank offers. A certificate and credentials are stored on the system
 * first and read back through its getters when requests are made. When a call fails, one of two
 * converters unpacks the fault, decodes its message, looks for texts in its XML detail and raises
 * a new Exception.
 */
#include "links/bank_web_service.h"

#include "facade/default_database.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/xml_node.h"
#include "links/bank_system_objects.h"
#include "links/claim_collections.h"
#include "links/isb_soap_headers.h"
#include "tables/system/soap_message_logger.h"
#include "links/soap_serializer.h"

namespace zv {

namespace {

// Returns a view into the caller's text, so that text must outlive the result. For two blanks,
// "ab" and a line feed, first is 2, the last kept position is 3, and the length is 3 - 2 + 1 = 2.
// Text of blanks alone gives an empty view.
std::string_view TrimBlanks(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\n";
  size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// A missing element leaves the text untouched, and the line feed is added only after earlier text,
// so the result never starts with a separator. With "A" found, the second element missing and "C"
// found, the text becomes "A", a line feed, "C".
void JoinPiece(std::string& text, const TzvXMLNode& root, std::string_view name) {
  TzvXMLNode node = FindXMLNode(root, name);
  if (!node) return;
  if (!text.empty()) text += "\n";
  text += node.Text();
}

}  // namespace

EAbstractError::EAbstractError() : Exception("Abstract Error") {}
EAbstractError::~EAbstractError() = default;

ECurrencyWebServiceException::~ECurrencyWebServiceException() = default;

// These defaults throw instead of being pure virtual, so a bank's class can still be created when
// it provides only some operations; a call to one it lacks fails at run time.
std::unique_ptr<TClaimResultCollection> CollectSystem::CreateClaim(const TClaimItem&) { throw EAbstractError(); }
std::unique_ptr<TClaimResultCollection> CollectSystem::AlterClaim(const TClaimItem&) { throw EAbstractError(); }
std::unique_ptr<TClaimResultCollection> CollectSystem::CancelClaim(const std::string&, const std::string&, int32_t,
                                                                   int32_t) {
  throw EAbstractError();
}
std::unique_ptr<TClaimResultCollection> CollectSystem::CreateClaims(const TClaimCollection&) { throw EAbstractError(); }
std::unique_ptr<TClaimResultCollection> CollectSystem::AlterClaims(const TClaimCollection&) { throw EAbstractError(); }
std::unique_ptr<TClaimResultCollection> CollectSystem::CancelClaims(const TClaimKeyCollection&) {
  throw EAbstractError();
}
std::unique_ptr<TClaimResultCollection> CollectSystem::GetClaimOperationResult(const std::string&) {
  throw EAbstractError();
}
std::unique_ptr<TClaimQueryCollection> CollectSystem::QueryClaims(const std::string&, const std::string&, int32_t,
                                                                  int32_t, const std::string&, const std::string&,
                                                                  uint32_t, uint32_t) {
  throw EAbstractError();
}
std::unique_ptr<TClaimPaymentCollection> CollectSystem::QueryPayments(const std::string&, const std::string&,
                                                                      const std::string&, int32_t, int32_t, uint32_t,
                                                                      uint32_t) {
  throw EAbstractError();
}

void PublishingSystem::SendFile(const std::string&, const std::string&, const std::string&, int) {
  throw EAbstractError();
}

std::unique_ptr<TBankStatementList> StatementSystem::GetBankStatement(const std::string&, const std::string&,
                                                                      const std::string&, int32_t, int32_t, int32_t,
                                                                      int32_t) {
  throw EAbstractError();
}

std::unique_ptr<std::vector<std::unique_ptr<CurrencyRecord>>> StatementSystem::GetCurrency(int32_t) {
  throw EAbstractError();
}

// The database pointer is kept but not owned, and the log is made on it, so the database must
// outlive the system. The null test comes first because Company() is read through the pointer.
AbstractBankSystem::AbstractBankSystem(std::string webServiceURL, int timeout, TzvDefaultDatabase* database)
    : fWebServiceURL(std::move(webServiceURL)), fTimeOut(timeout), fDatabase(database) {
  // The log lives in the company's tables: a database without a company keeps no log and the
  // calls go on without one.
  if (database && !database->Company().empty()) fSOAPMessageLogger = std::make_unique<TSOAPMessageLogger>(*database);
}

// Defined here, where the logger's header is included: the class header only forward-declares
// TSOAPMessageLogger, and unique_ptr needs the full type to delete it.
AbstractBankSystem::~AbstractBankSystem() = default;

void AbstractBankSystem::Login(const std::string& userName, const std::string& password) {
  fUserName = userName;
  fPassword = password;
}

// The name and password from the last Login stay in place; a bank with a session to close must
// override this.
void AbstractBankSystem::Logout() {}

void AbstractBankSystem::SetCertificateInfo(const std::string& issuedTo, const std::string& issuedBy,
                                            const std::string& expirationDate, const std::string& serialNumber,
                                            const std::string& defaultCertificateImportId) {
  // The serial number does not count towards completeness. An issuer and a holder without an
  // expiry date are refused if the import id is empty, but accepted with one, and the empty date
  // is then stored as given.
  const bool complete = !issuedTo.empty() && !issuedBy.empty() && !expirationDate.empty();
  if (!complete && defaultCertificateImportId.empty())
    throw Exception(zvFormatString("Ekkert rafrænt skilríki er uppsett (Almennt->Umsjón->Rafræn skilríki)%sÞað er "
                                   "nauðsynlegt að hafa rafrænt skilríki til að geta framkvæmt bankaaðgerðir.",
                                   {std::string("\n")}, 3024291));
  // Reached only after the check has passed, so a refused call keeps the earlier certificate. The
  // flag has no setter and stays true from here on; all five texts are overwritten together, so
  // nothing of a former certificate is mixed in.
  fUseCertificate = true;
  fCertificateIssuedTo = issuedTo;
  fCertificateExpirationDate = expirationDate;
  fCertificateIssuedBy = issuedBy;
  fCertificateSerialNumber = serialNumber;
  fCertificateImportId = defaultCertificateImportId;
}

void AbstractBankSystem::SaveSOAPMessage(const std::string& soapMessage, const std::string& webService,
                                         const std::string& remoteAddress, const std::string& remoteHost,
                                         const std::string& userAgent, const std::string& methodName,
                                         TComboBox_WSMessageLineType messageLineType) {
  if (fSOAPMessageLogger)
    fSOAPMessageLogger->SaveSOAPMessage(soapMessage, webService, remoteAddress, remoteHost, userAgent, methodName,
                                        messageLineType);
}

void PaymentSystem::AddPaymentToBatch(iobs::Payment&) { throw EAbstractError(); }
std::unique_ptr<iobs::PaymentsResult> PaymentSystem::DoPayment(iobs::Payment2&) { throw EAbstractError(); }
std::string PaymentSystem::DoPayments(iobs::Payments&) { throw EAbstractError(); }
std::unique_ptr<iobs::PaymentsResult> PaymentSystem::GetPaymentsResult(const std::string&) { throw EAbstractError(); }
// The parameter owns the payment, so an unsupported call destroys it as the exception leaves; the
// caller does not get it back.
std::unique_ptr<Payment> PaymentSystem::AddPayment(std::unique_ptr<Payment>) { throw EAbstractError(); }
void PaymentSystem::ClearPayments() { throw EAbstractError(); }
double PaymentSystem::CreatePaymentBatch(const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&, const std::string&) {
  throw EAbstractError();
}
void PaymentSystem::PostPaymentBatch(double) { throw EAbstractError(); }
std::unique_ptr<PaymentBatchResult> PaymentSystem::GetPaymentBatchResult(double) { throw EAbstractError(); }
std::unique_ptr<PaymentBatchResult> PaymentSystem::ErrorCheckPaymentBatch(double) { throw EAbstractError(); }
std::unique_ptr<UnpaidClaimsResult> PaymentSystem::GetUnpaidClaims(const std::string&) { throw EAbstractError(); }
void PaymentSystem::DebetCardDeposid(const std::string&, const std::string&, const std::string&, const std::string&,
                                     const std::string&, const std::string&, const std::string&, double) {
  throw EAbstractError();
}
// Told apart from the card form by argument count: six texts and an amount here, seven texts and
// an amount there.
void PaymentSystem::DebetCardDeposid(const std::string&, const std::string&, const std::string&, const std::string&,
                                     const std::string&, const std::string&, double) {
  throw EAbstractError();
}
// An unsupported check raises instead of returning false, so false is not confused with "cannot be
// checked".
bool PaymentSystem::IsBankAccountValid(const std::string&, const std::string&, const std::string&,
                                       const std::string&) {
  throw EAbstractError();
}

BankAdapterFactory::~BankAdapterFactory() = default;

std::string GetErrorDetailText(const TzvXMLNode& root) {
  std::string text;
  JoinPiece(text, root, "errorDetail");
  JoinPiece(text, root, "GeneralErrorText");
  JoinPiece(text, root, "BanksErrorText");
  return text;
}

std::string GetErrorDetailText(std::string_view detail) {
  TzvXMLNode root;
  try {
    // Only the parsing is inside the try, and only EXMLError is swallowed; other failures pass
    // through to the caller.
    root = CreateXMLNode(detail);
  } catch (const EXMLError&) {
    // A detail the bank did not send as XML must not replace the bank's own message with the
    // parser's complaint: it simply has none of the three texts.
    return "";
  }
  return GetErrorDetailText(root);
}

// With a null error this must be called while an exception is being handled, since
// current_exception has nothing to give otherwise. Rethrowing the stored failure lets the handlers
// below sort it by type.
void HandleException(TzvBankType bankType, std::exception_ptr error) {
  if (!error) error = std::current_exception();
  try {
    std::rethrow_exception(error);
  } catch (const ESOAPFault& fault) {
    // Decoded before the searches, because the phrases below are plain text and the apostrophe in
    // one of them could arrive as an entity.
    std::string message = HTMLDecode(fault.Message);
    if (message.find("The security token could not be authenticated or authorized") != std::string::npos)
      throw Exception(zvFormatString("Notandanafn eða lykilorð er vitlaust.", {std::string("\n")}, 3024297));
    if (message.find("Invalid X509 Certificate. User's SSN and certificate SSN does not match") != std::string::npos)
      throw Exception(zvFormatString("Kennitala notanda og kennitalan á skilríkinu stemma ekki.",
                                     {std::string("\n")}, 3024298));
    if (!TrimBlanks(fault.FaultDetail).empty()) {
      const std::string detail = GetErrorDetailText(fault.FaultDetail);
      // A detail without any of the three known texts leaves the bank's own message standing.
      if (!detail.empty()) {
        // With message "Fault" and detail "No funds", _btMPBanki gives "No funds", while
        // _btLandsbanki gives "Fault", a line feed, "No funds".
        if (bankType == _btSparisjodir || bankType == _btMPBanki)
          message = detail;
        else
          message += "\n" + detail;
      }
    }
    // A throw inside a handler is not caught by the next handler of the same try, so this message
    // is not decoded a second time.
    throw Exception(message);
  } catch (const std::exception& e) {
    throw Exception(HTMLDecode(e.what()));
  }
}

// Unlike HandleException, this needs a non-null error, knows no bank type and gives authentication
// faults no text of their own.
void ConvertWebServiceError(std::exception_ptr error) {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const ESOAPFault& fault) {
    message = zvdbDefs::HTMLDecode(fault.Message);
    if (!TrimBlanks(fault.FaultDetail).empty()) message += "\n" + GetErrorDetailText(fault.FaultDetail);
  } catch (const std::exception& e) {
    // Taken as it is; only fault messages are decoded here.
    message = e.what();
  }
  // Fault "Fault" with detail "No funds" becomes three lines: the heading, "Fault" and "No funds".
  // The message goes in as an argument, not as part of the format, so a percent sign in the bank's
  // text is not read as a placeholder.
  throw Exception(Format("Villuboð frá vefþjónustu:%s%s", {std::string("\n"), message}));
}

}  // namespace zv
