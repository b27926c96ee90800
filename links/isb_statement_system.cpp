/*
 * Fetches account statements and currency rates and sends files to the bank, each system working
 * through one SOAP client and a service object bound to it. A call first refreshes the client's
 * time-out and CA file, then runs the service method, during which the hooks installed in the
 * constructor change and log the messages. The statement system's header flag is read by the hook
 * while a call runs, so two operations on the same object must not overlap.
 */
#include "links/isb_statement_system.h"

#include "foundation/xml_schema.h"
#include "links/bank_system_objects.h"
#include "links/isb_soap_hooks.h"
#include "links/proxy_settings.h"
#include "links/soap_client.h"
#include "links/soap_registry.h"
#include "links/ws_isb_yfirlit.h"

namespace zv {

namespace {

// A bank, ledger or account number the service takes; it takes no other form.
int32_t ISBStatementSystemToInt(const std::string& text) { return SoapTextToInt(text); }

std::unique_ptr<TXSDateTime> ISBStatementSystemDateTime(int32_t date) { return PervasiveDateToXSDateTime(static_cast<uint32_t>(date)); }

// Copied before each call, so a time-out or CA file changed on the system after construction still
// reaches the next request.
void ApplyTransport(TzvSoapClient& client, const AbstractBankSystem& system) {
  client.HTTPWebNode.TimeOutSeconds = system.TimeOut();
  client.HTTPWebNode.CAFile = system.CAFile();
}

}  // namespace

IsbStatementSystem::IsbStatementSystem(const std::string& webServiceURL, int timeout, TzvDefaultDatabase* database)
    : StatementSystem(webServiceURL, timeout, database), fHttpRio(std::make_unique<TzvSoapClient>()) {
  // The lambda reads the flag at each request, not at installation. It can hold "this" because the
  // client that keeps it is owned by this object.
  InstallIsbSoapHooks(*fHttpRio, *this, {kLogName, [this] { return fEditSOAPHeaders; }, false});
  fHttpRio->HTTPWebNode.UserAgent = kIsbUserAgent;
  fYfirlitWSSoap = std::make_unique<WSYfirlit::YfirlitWSSoap>(*fHttpRio);
  fHttpRio->URL = webServiceURL;
  if (database) SetHTTPRioProxy(fHttpRio.get(), *database);
}

IsbStatementSystem::~IsbStatementSystem() {
  // The service object was made with a reference to the client, so it goes first.
  fYfirlitWSSoap.reset();
  fHttpRio.reset();
}

WSYfirlit::YfirlitWSSoap& IsbStatementSystem::Service() {
  if (!fYfirlitWSSoap || !fHttpRio) throw Exception("Skilin YfirlitWSSoap ekki tengd við vefþjónustu.");
  ApplyTransport(*fHttpRio, *this);
  return *fYfirlitWSSoap;
}

std::unique_ptr<TBankStatementList> IsbStatementSystem::GetBankStatement(const std::string& bank,
                                                                         const std::string& bankGroup,
                                                                         const std::string& bankAccount,
                                                                         int32_t dateFrom, int32_t dateTo,
                                                                         int32_t recordFrom, int32_t recordTo) {
  // Set on each call because an earlier GetCurrency leaves the flag false.
  fEditSOAPHeaders = true;
  // Stands outside the guarded block, so a missing connection is raised with its own text.
  WSYfirlit::YfirlitWSSoap& service = Service();
  return WebServiceGuarded([&] {
    auto list = std::make_unique<TBankStatementList>();
    list->FBankCode = bank;
    list->FBankAccGroup = bankGroup;
    list->FBankAccount = bankAccount;
    list->FStatementDateFrom = static_cast<uint32_t>(dateFrom);
    list->FStatementDateTo = static_cast<uint32_t>(dateTo);
    // The number conversions run inside the guard, so a malformed bank, ledger or account number
    // is handled like a failed call. The date objects are temporaries that live until the call
    // returns, so dereferencing them here is valid.
    auto entries = service.SaekjaReikningsyfirlit(ISBStatementSystemToInt(bank), ISBStatementSystemToInt(bankGroup), ISBStatementSystemToInt(bankAccount),
                                                  *ISBStatementSystemDateTime(dateFrom), *ISBStatementSystemDateTime(dateTo), recordFrom, recordTo);
    for (const auto& entry : entries)
      if (entry) list->Records.push_back(std::make_unique<StatementRecord>(*entry));
    return list;
  });
}

std::unique_ptr<std::vector<std::unique_ptr<CurrencyRecord>>> IsbStatementSystem::GetCurrency(int32_t date) {
  fEditSOAPHeaders = false;
  WSYfirlit::YfirlitWSSoap& service = Service();
  try {
    auto rates = WebServiceGuarded([&] { return service.SaekjaGengi(*ISBStatementSystemDateTime(date), WSYfirlit::ALMENNT_GENGI); });
    // An empty answer gives null, not an empty list, so callers must test the pointer.
    if (rates.empty()) return nullptr;
    auto list = std::make_unique<std::vector<std::unique_ptr<CurrencyRecord>>>();
    for (const auto& rate : rates)
      if (rate) list->push_back(std::make_unique<CurrencyRecord>(*rate));
    return list;
  } catch (const ECurrencyWebServiceException&) {
    // This type passes on unchanged, while the handler below builds a new exception from the text
    // alone.
    throw;
  } catch (const std::exception& e) {
    throw ECurrencyWebServiceException(e.what());
  }
}

IsbPublishingSystem::IsbPublishingSystem(const std::string& webServiceURL, int timeout, TzvDefaultDatabase* database)
    : PublishingSystem(webServiceURL, timeout, database), fHttpRio(std::make_unique<TzvSoapClient>()) {
  // With no AddHeader function the hook puts the header on every request.
  InstallIsbSoapHooks(*fHttpRio, *this, {kLogName, nullptr, false});
  fHttpRio->HTTPWebNode.UserAgent = kIsbUserAgent;
  fBirtingakerfiWSSoap = std::make_unique<WSIsbBirtingakerfi::BirtingakerfiWSSoap>(*fHttpRio);
  fHttpRio->URL = webServiceURL;
}

IsbPublishingSystem::~IsbPublishingSystem() {
  fBirtingakerfiWSSoap.reset();
  fHttpRio.reset();
}

void IsbPublishingSystem::SendFile(const std::string& sSNumber, const std::string& fileName,
                                   const std::string& fileContent, int) {
  if (!fBirtingakerfiWSSoap || !fHttpRio) throw Exception("Skilin BirtingakerfiWSSoap ekki tengd við vefþjónustu.");
  ApplyTransport(*fHttpRio, *this);
  try {
    // The service takes the national id last, while SendFile takes it first.
    fBirtingakerfiWSSoap->SendaSkra(fileName, fileContent, sSNumber);
  } catch (...) {
    // Passing the exception pointer gives HandleException the original exception with its type,
    // even one not derived from std::exception.
    HandleException(_btIslandsbanki, std::current_exception());
  }
}

}  // namespace zv
