#include "links/ws_icelandic_online_banking.h"

#include <mutex>
#include <vector>

namespace zv::iobs {

namespace {

// Built when registering, not as globals: registration runs while the program's statics are made.
struct TNamespaces {
  std::string Payments = IobsNamespace("/2005/12/01/Payments");
  std::string Statements = IobsNamespace("/2005/12/01/Statements");
  std::string CommonTypes = IobsNamespace("/2005/12/01/CommonTypes");
  std::string PaymentTypes = IobsNamespace("/2005/12/01/PaymentTypes");
  std::string StatementTypes = IobsNamespace("/2005/12/01/StatementTypes");
};

// Every type under its program name prefixed "iobs::" (the bank's own services have types of the
// same names), with its XML name beside it.
void Add(const char* name, const std::string& ns, const char* xmlName, std::vector<TSoapMember> members,
         std::unique_ptr<TRemotable> (*create)(), bool literalParam = false) {
  TSoapTypeInfo info;
  info.Name = name;
  info.Namespace = ns;
  info.Members = std::move(members);
  info.Create = create;
  info.XmlName = xmlName;
  info.LiteralParam = literalParam;
  SoapRegistry().RegisterType(std::move(info));
}

void RegisterCurrencyRate(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&CurrencyRate::CurrencyCode>("CurrencyCode"));
  m.push_back(SoapMember<&CurrencyRate::SellingRate>("SellingRate"));
  m.push_back(SoapMember<&CurrencyRate::BuyingRate>("BuyingRate"));
  m.push_back(SoapMember<&CurrencyRate::CustomsRate>("CustomsRate"));
  m.push_back(SoapMember<&CurrencyRate::TimeStamp>("TimeStamp"));
  Add("iobs::CurrencyRate", n.CommonTypes, "CurrencyRate", std::move(m), &CreateRemotable<CurrencyRate>);
}

void RegisterError(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&Error::Code>("Code"));
  m.push_back(SoapMember<&Error::Message>("Message"));
  Add("iobs::Error", n.CommonTypes, "Error", std::move(m), &CreateRemotable<Error>);
}

void RegisterAddress(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&Address::Name>("Name"));
  m.push_back(SoapMember<&Address::AddressLine1>("AddressLine1"));
  m.push_back(SoapMember<&Address::AddressLine2>("AddressLine2"));
  m.push_back(SoapMember<&Address::PostCodeNumber>("PostCodeNumber"));
  m.push_back(SoapMember<&Address::City>("City"));
  m.push_back(SoapMember<&Address::Region>("Region"));
  m.push_back(SoapMember<&Address::Country>("Country"));
  Add("iobs::Address", n.CommonTypes, "Address", std::move(m), &CreateRemotable<Address>);
}

void RegisterPhoneNumber(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&PhoneNumber::CountryCode>("CountryCode"));
  m.push_back(SoapMember<&PhoneNumber::Number>("Number"));
  Add("iobs::PhoneNumber", n.CommonTypes, "PhoneNumber", std::move(m), &CreateRemotable<PhoneNumber>);
}

void RegisterABGiro(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&ABGiro::Account>("Account"));
  m.push_back(SoapMember<&ABGiro::Reference>("Reference"));
  m.push_back(SoapMember<&ABGiro::BillNumber>("BillNumber"));
  m.push_back(SoapMember<&ABGiro::CategoryCode>("CategoryCode"));
  Add("iobs::ABGiro", n.PaymentTypes, "ABGiro", std::move(m), &CreateRemotable<ABGiro>);
}

void RegisterCGiro(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&CGiro::Account>("Account"));
  m.push_back(SoapMember<&CGiro::AccountOwnerID>("AccountOwnerID"));
  m.push_back(SoapMember<&CGiro::BillNumber>("BillNumber"));
  m.push_back(SoapMember<&CGiro::CategoryCode>("CategoryCode"));
  Add("iobs::CGiro", n.PaymentTypes, "CGiro", std::move(m), &CreateRemotable<CGiro>);
}

void RegisterPaymentSlip(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&PaymentSlip::Account>("Account"));
  m.push_back(SoapMember<&PaymentSlip::PersonID>("PersonID"));
  m.push_back(SoapMember<&PaymentSlip::DueDate>("DueDate"));
  m.push_back(SoapMember<&PaymentSlip::IsDeposit>("IsDeposit"));
  Add("iobs::PaymentSlip", n.PaymentTypes, "PaymentSlip", std::move(m), &CreateRemotable<PaymentSlip>);
}

void RegisterTransfer(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&Transfer::Account>("Account"));
  m.push_back(SoapMember<&Transfer::AccountOwnerID>("AccountOwnerID"));
  m.push_back(SoapMember<&Transfer::CategoryCode>("CategoryCode"));
  m.push_back(SoapMember<&Transfer::Reference>("Reference"));
  m.push_back(SoapMember<&Transfer::BillNumber>("BillNumber"));
  Add("iobs::Transfer", n.PaymentTypes, "Transfer", std::move(m), &CreateRemotable<Transfer>);
}

void RegisterReceipt(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&Receipt::Language>("Language").AsAttribute());
  Add("iobs::Receipt", n.PaymentTypes, "Receipt", std::move(m), &CreateRemotable<Receipt>);
}

void RegisterPostalMail(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  AppendSoapBaseMembers(m, "iobs::Receipt");
  m.push_back(SoapMember<&PostalMail::ReceiverAddress>("ReceiverAddress", "iobs::Address"));
  m.push_back(SoapMember<&PostalMail::UsePersonID>("UsePersonID"));
  Add("iobs::PostalMail", n.PaymentTypes, "PostalMail", std::move(m), &CreateRemotable<PostalMail>);
}

void RegisterEMail2(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  AppendSoapBaseMembers(m, "iobs::Receipt");
  m.push_back(SoapMember<&EMail2::EmailAddress>("EmailAddress"));
  Add("iobs::EMail2", n.PaymentTypes, "EMail", std::move(m), &CreateRemotable<EMail2>);
}

void RegisterSMS(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  AppendSoapBaseMembers(m, "iobs::Receipt");
  m.push_back(SoapMember<&SMS::PhoneNumber>("PhoneNumber", "iobs::PhoneNumber"));
  Add("iobs::SMS", n.PaymentTypes, "SMS", std::move(m), &CreateRemotable<SMS>);
}

void RegisterCommunication(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&Communication::PostalMail>("PostalMail", "iobs::PostalMail"));
  m.push_back(SoapMember<&Communication::EMail>("EMail", "iobs::Array_Of_EMail").AsRepeated());
  m.push_back(SoapMember<&Communication::SMS>("SMS", "iobs::Array_Of_SMS").AsRepeated());
  Add("iobs::Communication", n.PaymentTypes, "Communication", std::move(m), &CreateRemotable<Communication>);
}

void RegisterPaymentOut(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&PaymentOut::Account>("Account"));
  m.push_back(SoapMember<&PaymentOut::AccountOwnerID>("AccountOwnerID"));
  m.push_back(SoapMember<&PaymentOut::CategoryCode>("CategoryCode"));
  m.push_back(SoapMember<&PaymentOut::Reference>("Reference"));
  m.push_back(SoapMember<&PaymentOut::BillNumber>("BillNumber"));
  m.push_back(SoapMember<&PaymentOut::Receipt>("Receipt", "iobs::Communication"));
  Add("iobs::PaymentOut", n.PaymentTypes, "PaymentOut", std::move(m), &CreateRemotable<PaymentOut>);
}

void RegisterPaymentIn(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&PaymentIn::ABGiro>("ABGiro", "iobs::ABGiro"));
  m.push_back(SoapMember<&PaymentIn::CGiro>("CGiro", "iobs::CGiro"));
  m.push_back(SoapMember<&PaymentIn::PaymentSlip>("PaymentSlip", "iobs::PaymentSlip"));
  m.push_back(SoapMember<&PaymentIn::Transfer>("Transfer", "iobs::Transfer"));
  m.push_back(SoapMember<&PaymentIn::Amount>("Amount"));
  m.push_back(SoapMember<&PaymentIn::Receipt>("Receipt", "iobs::Communication"));
  m.push_back(SoapMember<&PaymentIn::Description>("Description"));
  m.push_back(SoapMember<&PaymentIn::BookingID>("BookingID"));
  Add("iobs::PaymentIn", n.PaymentTypes, "PaymentIn", std::move(m), &CreateRemotable<PaymentIn>);
}

void RegisterPayment(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&Payment::Out>("Out", "iobs::PaymentOut"));
  m.push_back(SoapMember<&Payment::In>("In", "iobs::PaymentIn"));
  m.push_back(SoapMember<&Payment::DateOfForwardPayment>("DateOfForwardPayment"));
  Add("iobs::Payment", n.PaymentTypes, "Payment", std::move(m), &CreateRemotable<Payment>);
}

void RegisterPaymentSlipInfo(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  AppendSoapBaseMembers(m, "iobs::PaymentSlip");
  m.push_back(SoapMember<&PaymentSlipInfo::AmountDue>("AmountDue"));
  m.push_back(SoapMember<&PaymentSlipInfo::DefaultCosts>("DefaultCosts"));
  m.push_back(SoapMember<&PaymentSlipInfo::OtherCosts>("OtherCosts"));
  m.push_back(SoapMember<&PaymentSlipInfo::OtherDefaultCosts>("OtherDefaultCosts"));
  m.push_back(SoapMember<&PaymentSlipInfo::DefaultInterest>("DefaultInterest"));
  m.push_back(SoapMember<&PaymentSlipInfo::NoticeAndPaymentFee>("NoticeAndPaymentFee"));
  m.push_back(SoapMember<&PaymentSlipInfo::Discount>("Discount"));
  m.push_back(SoapMember<&PaymentSlipInfo::CategoryCode>("CategoryCode"));
  Add("iobs::PaymentSlipInfo", n.PaymentTypes, "PaymentSlipInfo", std::move(m), &CreateRemotable<PaymentSlipInfo>);
}

void RegisterPaymentError(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&PaymentError::Payment>("Payment", "iobs::PaymentIn"));
  m.push_back(SoapMember<&PaymentError::Error>("Error", "iobs::Error"));
  Add("iobs::PaymentError", n.PaymentTypes, "PaymentError", std::move(m), &CreateRemotable<PaymentError>);
}

void RegisterPaymentResultDetails(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&PaymentResultDetails::ABGiro>("ABGiro", "iobs::ABGiro"));
  m.push_back(SoapMember<&PaymentResultDetails::CGiro>("CGiro", "iobs::CGiro"));
  m.push_back(SoapMember<&PaymentResultDetails::PaymentSlip>("PaymentSlip", "iobs::PaymentSlipInfo"));
  m.push_back(SoapMember<&PaymentResultDetails::Transfer>("Transfer", "iobs::Transfer"));
  m.push_back(SoapMember<&PaymentResultDetails::Amount>("Amount"));
  m.push_back(SoapMember<&PaymentResultDetails::Receipt>("Receipt", "iobs::Communication"));
  m.push_back(SoapMember<&PaymentResultDetails::Description>("Description"));
  m.push_back(SoapMember<&PaymentResultDetails::BookingID>("BookingID"));
  Add("iobs::PaymentResultDetails", n.PaymentTypes, "PaymentResultDetails", std::move(m), &CreateRemotable<PaymentResultDetails>);
}

void RegisterPayments(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&Payments::RollbackOnError>("RollbackOnError").AsAttribute());
  m.push_back(SoapMember<&Payments::IsOneToMany>("IsOneToMany").AsAttribute());
  m.push_back(SoapMember<&Payments::Out>("Out", "iobs::PaymentOut"));
  m.push_back(SoapMember<&Payments::In>("In", "iobs::Array_Of_PaymentIn").AsRepeated());
  m.push_back(SoapMember<&Payments::DateOfForwardPayment>("DateOfForwardPayment"));
  m.push_back(SoapMember<&Payments::NameOfBatch>("NameOfBatch"));
  Add("iobs::Payments", n.PaymentTypes, "Payments", std::move(m), &CreateRemotable<Payments>);
}

void RegisterPaymentsResult(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&PaymentsResult::ID>("ID"));
  m.push_back(SoapMember<&PaymentsResult::Status>("Status", "iobs::BatchStatus"));
  m.push_back(SoapMember<&PaymentsResult::Success>("Success", "iobs::Array_Of_PaymentResultDetails").AsRepeated());
  m.push_back(SoapMember<&PaymentsResult::Errors>("Errors", "iobs::Array_Of_PaymentError").AsRepeated());
  m.push_back(SoapMember<&PaymentsResult::DateOfPayment>("DateOfPayment"));
  Add("iobs::PaymentsResult", n.PaymentTypes, "PaymentsResult", std::move(m), &CreateRemotable<PaymentsResult>);
}

void RegisterAccountTransaction(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&AccountTransaction::TransactionID>("TransactionID"));
  m.push_back(SoapMember<&AccountTransaction::TransactionDate>("TransactionDate"));
  m.push_back(SoapMember<&AccountTransaction::ValueDate>("ValueDate"));
  m.push_back(SoapMember<&AccountTransaction::BatchNumber>("BatchNumber"));
  m.push_back(SoapMember<&AccountTransaction::RedeemingBank>("RedeemingBank"));
  m.push_back(SoapMember<&AccountTransaction::Transaction>("Transaction"));
  m.push_back(SoapMember<&AccountTransaction::Reference>("Reference"));
  m.push_back(SoapMember<&AccountTransaction::BillNumber>("BillNumber"));
  m.push_back(SoapMember<&AccountTransaction::CategoryCode>("CategoryCode"));
  m.push_back(SoapMember<&AccountTransaction::Category>("Category"));
  m.push_back(SoapMember<&AccountTransaction::ReferenceDetail>("ReferenceDetail"));
  m.push_back(SoapMember<&AccountTransaction::PayorID>("PayorID"));
  m.push_back(SoapMember<&AccountTransaction::Amount>("Amount"));
  m.push_back(SoapMember<&AccountTransaction::Balance>("Balance"));
  Add("iobs::AccountTransaction", n.StatementTypes, "AccountTransaction", std::move(m), &CreateRemotable<AccountTransaction>);
}

void RegisterTransaction2(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  AppendSoapBaseMembers(m, "iobs::AccountTransaction");
  Add("iobs::Transaction2", n.StatementTypes, "Transaction", std::move(m), &CreateRemotable<Transaction2>);
}

void RegisterAccountStatementResponse(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&AccountStatementResponse::Account>("Account"));
  m.push_back(SoapMember<&AccountStatementResponse::Currency>("Currency"));
  m.push_back(SoapMember<&AccountStatementResponse::Overdraft>("Overdraft"));
  m.push_back(SoapMember<&AccountStatementResponse::Balance>("Balance"));
  m.push_back(SoapMember<&AccountStatementResponse::AvailableAmount>("AvailableAmount"));
  m.push_back(SoapMember<&AccountStatementResponse::Status>("Status", "iobs::Status"));
  m.push_back(SoapMember<&AccountStatementResponse::TotalAmountWaiting>("TotalAmountWaiting"));
  m.push_back(SoapMember<&AccountStatementResponse::IBAN>("IBAN"));
  m.push_back(SoapMember<&AccountStatementResponse::AccountOwnerID>("AccountOwnerID"));
  m.push_back(SoapMember<&AccountStatementResponse::CustomAccountName>("CustomAccountName"));
  m.push_back(SoapMember<&AccountStatementResponse::AccountInformation>("AccountInformation"));
  m.push_back(SoapMember<&AccountStatementResponse::Transactions>("Transactions", "iobs::AccountTransactionArray"));
  Add("iobs::AccountStatementResponse", n.StatementTypes, "AccountStatementResponse", std::move(m), &CreateRemotable<AccountStatementResponse>);
}

void RegisterAccountStatement(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&AccountStatement::Account>("Account"));
  m.push_back(SoapMember<&AccountStatement::DateFrom>("DateFrom"));
  m.push_back(SoapMember<&AccountStatement::DateTo>("DateTo"));
  m.push_back(SoapMember<&AccountStatement::RecordFrom>("RecordFrom"));
  m.push_back(SoapMember<&AccountStatement::RecordTo>("RecordTo"));
  Add("iobs::AccountStatement", n.StatementTypes, "AccountStatement", std::move(m), &CreateRemotable<AccountStatement>);
}

void RegisterGetAccountStatement(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&GetAccountStatement::accountStatement>("accountStatement", "iobs::AccountStatement"));
  Add("iobs::GetAccountStatement", n.Statements, "GetAccountStatement", std::move(m), &CreateRemotable<GetAccountStatement>, true);
}

void RegisterGetAccountStatementResponse(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&GetAccountStatementResponse::accountStatementResponse>("accountStatementResponse", "iobs::AccountStatementResponse"));
  Add("iobs::GetAccountStatementResponse", n.Statements, "GetAccountStatementResponse", std::move(m), &CreateRemotable<GetAccountStatementResponse>, true);
}

void RegisterCurrencyRateRequest(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  m.push_back(SoapMember<&CurrencyRateRequest::currencyType>("currencyType", "iobs::CurrencyType"));
  m.push_back(SoapMember<&CurrencyRateRequest::date>("date"));
  Add("iobs::CurrencyRateRequest", n.Statements, "CurrencyRateRequest", std::move(m), &CreateRemotable<CurrencyRateRequest>, true);
}

void RegistercurrencyRates(const TNamespaces& n) {
  std::vector<TSoapMember> m;
  AppendSoapBaseMembers(m, "iobs::CurrencyRate");
  Add("iobs::currencyRates", n.Statements, "currencyRates", std::move(m), &CreateRemotable<currencyRates>);
}

void RegisterClasses(const TNamespaces& n) {
  RegisterCurrencyRate(n);
  RegisterError(n);
  RegisterAddress(n);
  RegisterPhoneNumber(n);
  RegisterABGiro(n);
  RegisterCGiro(n);
  RegisterPaymentSlip(n);
  RegisterTransfer(n);
  RegisterReceipt(n);
  RegisterPostalMail(n);
  RegisterEMail2(n);
  RegisterSMS(n);
  RegisterCommunication(n);
  RegisterPaymentOut(n);
  RegisterPaymentIn(n);
  RegisterPayment(n);
  RegisterPaymentSlipInfo(n);
  RegisterPaymentError(n);
  RegisterPaymentResultDetails(n);
  RegisterPayments(n);
  RegisterPaymentsResult(n);
  RegisterAccountTransaction(n);
  RegisterTransaction2(n);
  RegisterAccountStatementResponse(n);
  RegisterAccountStatement(n);
  RegisterGetAccountStatement(n);
  RegisterGetAccountStatementResponse(n);
  RegisterCurrencyRateRequest(n);
  RegistercurrencyRates(n);
}

void RegisterSimpleTypes(const TNamespaces& n) {
  TSoapRegistry& registry = SoapRegistry();
  registry.RegisterEnum({"iobs::Status", n.CommonTypes, {"Open", "Closed"}, "Status"});
  registry.RegisterEnum({"iobs::CurrencyType", n.CommonTypes, {"NoteRate", "ExchangeRate", "CustomsRate"}, "CurrencyType"});
  registry.RegisterEnum({"iobs::BatchStatus", n.PaymentTypes, {"InProgress", "Completed", "CompletedWithErrors", "Cancelled", "OnHold", "NotConfirmed"}, "BatchStatus"});
  registry.RegisterEnum({"iobs::PaymentsStatus", n.PaymentTypes, {"GetStatus", "GetErrors", "GetOkay", "GetAll"}, "PaymentsStatus"});
  registry.RegisterSimpleType({"iobs::BatchNumber", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::CurrencyCode", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::ErrorMessage", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::ErrorCode", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::CountryCode", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::PostCode", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::AddressLine", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::PhoneNumberString", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::PhoneCountryCode", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::Transaction", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::Reference", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::CategoryCode", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::BillNumber", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::PersonID", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::AccountID", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::Bank", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::IBAN", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::Email", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::Language", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::OperationID", n.CommonTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::Amount", n.CommonTypes, TSoapKind::Decimal});
  registry.RegisterSimpleType({"iobs::CurrencyAmount", n.CommonTypes, TSoapKind::Decimal});
  registry.RegisterSimpleType({"iobs::Percentage4", n.CommonTypes, TSoapKind::Decimal});
  registry.RegisterSimpleType({"iobs::Description", n.PaymentTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::BookingID", n.PaymentTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::NameOfBatch", n.PaymentTypes, TSoapKind::String});
  registry.RegisterArray({"iobs::Array_Of_EMail", n.PaymentTypes, "iobs::EMail2", false, "Array_Of_EMail"});
  registry.RegisterArray({"iobs::Array_Of_SMS", n.PaymentTypes, "iobs::SMS", false, "Array_Of_SMS"});
  registry.RegisterArray({"iobs::Array_Of_PaymentIn", n.PaymentTypes, "iobs::PaymentIn", false, "Array_Of_PaymentIn"});
  registry.RegisterArray({"iobs::Array_Of_PaymentResultDetails", n.PaymentTypes, "iobs::PaymentResultDetails", false, "Array_Of_PaymentResultDetails"});
  registry.RegisterArray({"iobs::Array_Of_PaymentError", n.PaymentTypes, "iobs::PaymentError", false, "Array_Of_PaymentError"});
  registry.RegisterArray({"iobs::AccountTransactionArray", n.StatementTypes, "iobs::Transaction2", false, "AccountTransactionArray"});
  registry.RegisterArray({"iobs::CurrencyRateResponse", n.Statements, "iobs::currencyRates", true, "CurrencyRateResponse"});
}

void RegisterInterfaces(const TNamespaces& n) {
  const TSoapKind Object = TSoapKind::Object, Text = TSoapKind::String;
  // One action form for every interface of the standard, from the version path.
  const std::string action = IobsNamespace("/2005/12/01/%operationName%");
  TSoapInterfaceInfo payments;
  payments.Name = "IcelandicOnlineBankingPaymentsSoap";
  payments.Namespace = n.Payments;
  payments.SOAPActionPattern = action;
  payments.Operations = {
      SoapOperation("DoPayment", {SoapParam("payment", Object, "iobs::Payment")}, Object, "iobs::PaymentsResult"),
      SoapOperation("DoPayments", {SoapParam("payments", Object, "iobs::Payments")}, Text),
      SoapOperation("GetPaymentResult", {SoapParam("paymentID", Text)}, Object, "iobs::PaymentsResult"),
      SoapOperation("GetPaymentsResult", {SoapParam("paymentID", Text), SoapParam("filter", TSoapKind::Enum, "iobs::PaymentsStatus")},
                    Object, "iobs::PaymentsResult"),
  };
  SoapRegistry().RegisterInterface(std::move(payments));
  // Literal parameters: request and answer are the wrapper elements themselves; both parts bear
  // the external name "parameters".
  TSoapInterfaceInfo statements;
  statements.Name = "IcelandicOnlineBankingStatementsSoap";
  statements.Namespace = n.Statements;
  statements.SOAPActionPattern = action;
  statements.Operations = {
      {"GetAccountStatement",
       {SoapParam("parameters", Object, "iobs::GetAccountStatement")},
       true,
       SoapParam("parameters", Object, "iobs::GetAccountStatementResponse")},
      {"GetCurrencyRates",
       {SoapParam("parameters", Object, "iobs::CurrencyRateRequest")},
       true,
       SoapParam("parameters", TSoapKind::Array, "iobs::CurrencyRateResponse")},
  };
  SoapRegistry().RegisterInterface(std::move(statements));
}

}  // namespace

std::string IobsNamespace(const char* path) { return std::string(kIobsNamespaceBase) + path; }

void RegisterTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    const TNamespaces n;
    RegisterSimpleTypes(n);
    RegisterClasses(n);
    RegisterInterfaces(n);
  });
}

}  // namespace zv::iobs
