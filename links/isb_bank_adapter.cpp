/*
 * Creates the bank's systems and carries payments to its payments service. AddPayment sorts
 * payments by their type into one gathered batch for each kind, and CreatePaymentBatch turns these
 * into a single message and returns the bank's number for it. That number names the batch in the
 * later calls that check it, post it and fetch its result. Operations that reach the bank first
 * take the service from Service(), which puts the current settings on the shared SOAP client, and
 * then run inside WebServiceGuarded. Card deposits and the account check use the same client but
 * leave the gathered payments alone.
 */
#include "links/isb_bank_adapter.h"

#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "foundation/xml_schema.h"
#include "links/bank_system_objects.h"
#include "links/isb_claim_system.h"
#include "links/isb_soap_hooks.h"
#include "links/isb_statement_system.h"
#include "links/soap_client.h"
#include "links/ws_isb_greidslur.h"

namespace zv {

namespace {

using namespace WSIsbGreidslur;

// A whole decimal number; the bank takes no other form.
int32_t ToInt(const std::string& text) { return SoapTextToInt(text); }

// Makes the batch when the first payment of its kind comes and returns the same pointer it was
// given, so the member itself is filled.
std::unique_ptr<PaymentBatch>& BatchFor(std::unique_ptr<PaymentBatch>& batch) {
  if (!batch) batch = std::make_unique<PaymentBatch>();
  return batch;
}

// A batch that exists but is empty counts as none.
bool Holds(const std::unique_ptr<PaymentBatch>& batch) { return batch && batch->Count() > 0; }

}  // namespace

std::unique_ptr<CollectSystem> IsbBankAdapterFactory::CreateCollectSystem(const std::string& webServiceURL, int timeout,
                                                                          TzvDefaultDatabase* database) {
  return std::make_unique<IsbClaimSystem>(webServiceURL, timeout, database);
}

std::unique_ptr<PublishingSystem> IsbBankAdapterFactory::CreatePublishingSystem(const std::string& webServiceURL,
                                                                                int timeout,
                                                                                TzvDefaultDatabase* database) {
  return std::make_unique<IsbPublishingSystem>(webServiceURL, timeout, database);
}

std::unique_ptr<PaymentSystem> IsbBankAdapterFactory::CreatePaymentSystem(const std::string& webServiceURL, int timeout,
                                                                          TzvDefaultDatabase* database) {
  return std::make_unique<IsbPaymentSystem>(webServiceURL, timeout, database);
}

std::unique_ptr<StatementSystem> IsbBankAdapterFactory::CreateStatementSystem(const std::string& webServiceURL,
                                                                              int timeout,
                                                                              TzvDefaultDatabase* database) {
  return std::make_unique<IsbStatementSystem>(webServiceURL, timeout, database);
}

IsbPaymentSystem::IsbPaymentSystem(const std::string& webServiceURL, int timeout, TzvDefaultDatabase* database)
    : PaymentSystem(webServiceURL, timeout, database), fHttpRio(std::make_unique<TzvSoapClient>()) {
  // The hooks are given this system, so the client must not be used after the system is gone.
  InstallIsbSoapHooks(*fHttpRio, *this, {kLogName, nullptr, false});
  fHttpRio->URL = webServiceURL;
  fHttpRio->HTTPWebNode.UserAgent = kIsbUserAgent;
  fGreidslurWSSoap = std::make_unique<GreidslurWSSoap>(*fHttpRio);
}

// Stands in this unit because the header only declares the classes behind the smart pointers, and
// deleting them needs their full definitions. The service goes before the client it was built on.
IsbPaymentSystem::~IsbPaymentSystem() {
  fGreidslurWSSoap.reset();
  fHttpRio.reset();
  ClearPayments();
}

GreidslurWSSoap& IsbPaymentSystem::Service() {
  if (!fGreidslurWSSoap || !fHttpRio) throw Exception("Skilin GreidslurWSSoap ekki tengd við vefþjónustu.");
  // Set anew for each operation, so a time-out or certificate file changed after construction
  // applies from the next call on. An exception raised in this method comes from outside
  // WebServiceGuarded and keeps its own text.
  fHttpRio->HTTPWebNode.TimeOutSeconds = TimeOut();
  fHttpRio->HTTPWebNode.CAFile = CAFile();
  return *fGreidslurWSSoap;
}

// Ownership passes to the batch when the kind is known, and the caller then gets null back. A
// payment of another kind is returned to the caller untouched, so a result that is not null means
// that nothing was gathered.
std::unique_ptr<Payment> IsbPaymentSystem::AddPayment(std::unique_ptr<Payment> thePayment) {
  if (dynamic_cast<BankTransfer*>(thePayment.get()))
    BatchFor(fBankTransferPaymentBatch)->fPaymentList.push_back(std::move(thePayment));
  else if (dynamic_cast<CGiroPayment*>(thePayment.get()))
    BatchFor(fCGiroPaymentBatch)->fPaymentList.push_back(std::move(thePayment));
  else if (dynamic_cast<AbGiroPayment*>(thePayment.get()))
    BatchFor(fAbGiroPaymentBatch)->fPaymentList.push_back(std::move(thePayment));
  return thePayment;
}

void IsbPaymentSystem::ClearPayments() {
  fBankTransferPaymentBatch.reset();
  fCGiroPaymentBatch.reset();
  fAbGiroPaymentBatch.reset();
  fBankSlipBatch.reset();
}

bool IsbPaymentSystem::HasAnyPayments() const {
  return Holds(fBankTransferPaymentBatch) || Holds(fCGiroPaymentBatch) || Holds(fAbGiroPaymentBatch);
}

// A second call registers the same payments once more, so ClearPayments has to come before the
// payments of another batch are gathered.
double IsbPaymentSystem::CreatePaymentBatch(const std::string& bank, const std::string& bankGroup,
                                            const std::string& bankAccount, const std::string& SSNumber,
                                            const std::string& batchName, const std::string& textKey) {
  if (!HasAnyPayments()) return 0;
  GreidslurWSSoap& service = Service();
  // The whole message is built inside the guard before the service is called. A bank code that is
  // no number therefore stops the batch with nothing registered, and is reported in the same form
  // as a failed call.
  return WebServiceGuarded([&] {
    Greidslubunki batch;
    batch.Heiti = batchName;
    batch.TextalykillUttektar = textKey;
    batch.BankiUttektarreiknings = ToInt(bank);
    batch.HofudbokUttektarreiknings = ToInt(bankGroup);
    batch.ReikningsnumerUttektarreiknings = ToInt(bankAccount);
    batch.KennitalaReikningseiganda = SSNumber;
    // The casts in these loops rest on AddPayment, which puts a payment into a batch only after
    // testing its type. A payment placed there by another way would break them.
    if (Holds(fBankTransferPaymentBatch))
      for (const auto& p : fBankTransferPaymentBatch->fPaymentList)
        batch.Millifaerslur.Items.push_back(GetIsbBankTransfer(static_cast<const BankTransfer&>(*p)));
    if (Holds(fCGiroPaymentBatch))
      for (const auto& p : fCGiroPaymentBatch->fPaymentList)
        batch.CGiro.Items.push_back(GetIsbCGiro(static_cast<const CGiroPayment&>(*p)));
    if (Holds(fAbGiroPaymentBatch))
      for (const auto& p : fAbGiroPaymentBatch->fPaymentList)
        batch.AbGiro.Items.push_back(GetIsbABGiro(static_cast<const AbGiroPayment&>(*p)));
    std::unique_ptr<TXSDecimal> number = service.SkraGreidslubunka(batch);
    // An answer without a number gives 0, the same value as when nothing was gathered.
    return number ? XSDecimalToDouble(*number) : 0.0;
  });
}

void IsbPaymentSystem::PostPaymentBatch(double batchNumber) {
  GreidslurWSSoap& service = Service();
  // The temporary decimal lives until the end of the full statement, thus throughout the call.
  WebServiceGuarded([&] { service.StofnaGreidslubunka(*DoubleToXSDecimal(batchNumber)); });
}

std::unique_ptr<PaymentBatchResult> IsbPaymentSystem::GetPaymentBatchResult(double batchNumber) {
  GreidslurWSSoap& service = Service();
  return WebServiceGuarded([&] {
    std::unique_ptr<Greidslubunkasvar> answer = service.SaekjaGreidslubunkasvar(*DoubleToXSDecimal(batchNumber));
    // An empty answer becomes an empty result, so the caller need not test for null.
    return answer ? std::make_unique<PaymentBatchResult>(*answer) : std::make_unique<PaymentBatchResult>();
  });
}

std::unique_ptr<PaymentBatchResult> IsbPaymentSystem::ErrorCheckPaymentBatch(double batchNumber) {
  GreidslurWSSoap& service = Service();
  return WebServiceGuarded([&] {
    std::unique_ptr<Greidslubunkasvar> answer = service.VilluprofaGreidslubunka(*DoubleToXSDecimal(batchNumber));
    return answer ? std::make_unique<PaymentBatchResult>(*answer) : std::make_unique<PaymentBatchResult>();
  });
}

std::unique_ptr<UnpaidClaimsResult> IsbPaymentSystem::GetUnpaidClaims(const std::string&) {
  throw Exception("Aðgerð ekki tilbúin");
}

// The six codes and numbers are converted before the service is called, so one that does not
// convert stops the deposit unsent.
void IsbPaymentSystem::DebetCardDeposid(const std::string& fromBankCode, const std::string& fromBankAccGroup,
                                        const std::string& fromBankAccount, const std::string& fromSSNumber,
                                        const std::string& debetCardBankCode,
                                        const std::string& debetCardChequeGuaranteeNumber, const std::string& textKey,
                                        double amount) {
  GreidslurWSSoap& service = Service();
  WebServiceGuarded([&] {
    service.MillifaeraInnADebetkort(ToInt(fromBankCode), ToInt(fromBankAccGroup), ToInt(fromBankAccount), fromSSNumber,
                                    ToInt(debetCardBankCode), ToInt(debetCardChequeGuaranteeNumber), textKey,
                                    *DoubleToXSDecimal(amount));
  });
}

void IsbPaymentSystem::DebetCardDeposid(const std::string& fromBankCode, const std::string& fromBankAccGroup,
                                        const std::string& fromBankAccount, const std::string& fromSSNumber,
                                        const std::string& debetCardMagneticStripe, const std::string& textKey,
                                        double amount) {
  const std::string& stripe = debetCardMagneticStripe;
  // Counted in characters, not bytes: the last part ends at character 17, so a shorter stripe
  // cannot hold it. These checks stand outside WebServiceGuarded, so their message carries no web
  // service heading.
  if (Utf8Length(stripe) < 17) throw Exception("Segulrönd ólögleg");
  // Positions count from 1. In "12345670515654321" characters 8 to 11 give "0515" and characters
  // 12 to 17 give "654321".
  const std::string bankCode = Utf8Copy(stripe, 8, 4);
  const std::string chequeGuarantee = Utf8Copy(stripe, 12, 6);
  if (!IsNumberString(bankCode) || !IsNumberString(chequeGuarantee)) throw Exception("Segulrönd ólögleg");
  DebetCardDeposid(fromBankCode, fromBankAccGroup, fromBankAccount, fromSSNumber, bankCode, chequeGuarantee, textKey,
                   amount);
}

bool IsbPaymentSystem::IsBankAccountValid(const std::string& bankcode, const std::string& bankGroup,
                                          const std::string& bankAccount, const std::string& SSNumber) {
  GreidslurWSSoap& service = Service();
  // False is the bank's own answer; a call that fails raises instead, so the two cannot be
  // confused.
  return WebServiceGuarded([&] { return service.ErReikningurTil(ToInt(bankcode), ToInt(bankGroup), ToInt(bankAccount), SSNumber); });
}

}  // namespace zv
