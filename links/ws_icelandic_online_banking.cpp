/*
 * Describes the messages of the Icelandic online-banking standard to the SOAP registry, so that
 * they can be looked up by name. RegisterTypes does this once: it builds one TNamespaces, hands it
 * to three steps (simple types with enums and arrays, then classes, then interfaces) and ends with
 * detail::RegisterClaimTypes. Entries are tied together by "iobs::" strings, which the compiler
 * does not check, so a key must be spelled alike where it is entered and where a member, array or
 * parameter refers to it. The payments interface sends ordinary named parameters, while the
 * statements interface sends literal ones.
 */
#include "links/ws_icelandic_online_banking.h"

#include <mutex>
#include <vector>

namespace zv::iobs {

namespace {

// Built when registering, not as globals: registration runs while the program's statics are made.
struct TNamespaces {
  // Payments and Statements are the namespaces of the two interfaces; Statements also holds the
  // literal wrappers and the currency rate elements. The other three hold the data types carried
  // inside. A type entered under another of these would have a different qualified name in XML,
  // even with the same local name.
  std::string Payments = IobsNamespace("/2005/12/01/Payments");
  std::string Statements = IobsNamespace("/2005/12/01/Statements");
  std::string CommonTypes = IobsNamespace("/2005/12/01/CommonTypes");
  std::string PaymentTypes = IobsNamespace("/2005/12/01/PaymentTypes");
  std::string StatementTypes = IobsNamespace("/2005/12/01/StatementTypes");
};

// Every type under its program name prefixed "iobs::" (the bank's own services have types of the
// same names) with its XML name beside it; a derived type's members follow its base's.
template <class T>
void Add(const char* name, const char* xmlName, const std::string& ns, const char* base,
         std::vector<TSoapMember> members, bool literalParam = false) {
  // The test on *base reads its first character: "Receipt" becomes "iobs::Receipt", while "" stays
  // empty instead of turning into the bare prefix "iobs::", which names no type. Because of that
  // read, base must not be null; pass "" for a type without a base.
  RegisterSoapType(std::string("iobs::") + name, xmlName, ns, *base ? std::string("iobs::") + base : "",
                   std::move(members), &CreateRemotable<T>, literalParam);
}

// The common types: rates, errors, addresses and phone numbers.
void WSIcelandicOnlineBankingRegisterCommonTypes(const TNamespaces& n) {
  // Also the base of currencyRates, which adds no members of its own, so a change to this table
  // changes the elements of the currency rate answer too.
  Add<CurrencyRate>("CurrencyRate", "CurrencyRate", n.CommonTypes, "", {
      SoapMember<&CurrencyRate::CurrencyCode>("CurrencyCode"),
      SoapMember<&CurrencyRate::SellingRate>("SellingRate"),
      SoapMember<&CurrencyRate::BuyingRate>("BuyingRate"),
      SoapMember<&CurrencyRate::CustomsRate>("CustomsRate"),
      SoapMember<&CurrencyRate::TimeStamp>("TimeStamp")
  });
  // Reaches the caller inside PaymentError, which refers to it as "iobs::Error".
  Add<Error>("Error", "Error", n.CommonTypes, "", {
      SoapMember<&Error::Code>("Code"),
      SoapMember<&Error::Message>("Message")
  });
  Add<Address>("Address", "Address", n.CommonTypes, "", {
      SoapMember<&Address::Name>("Name"),
      SoapMember<&Address::AddressLine1>("AddressLine1"),
      SoapMember<&Address::AddressLine2>("AddressLine2"),
      SoapMember<&Address::PostCodeNumber>("PostCodeNumber"),
      SoapMember<&Address::City>("City"),
      SoapMember<&Address::Region>("Region"),
      SoapMember<&Address::Country>("Country")
  });
  // The key "iobs::PhoneNumber" is this two-part object. The plain string type has the separate
  // key "iobs::PhoneNumberString", so the two do not collide.
  Add<PhoneNumber>("PhoneNumber", "PhoneNumber", n.CommonTypes, "", {
      SoapMember<&PhoneNumber::CountryCode>("CountryCode"),
      SoapMember<&PhoneNumber::Number>("Number")
  });
}

// The payment types: the giros, slips and transfers, receipts, payments and their batches.
void WSIcelandicOnlineBankingRegisterPaymentTypes(const TNamespaces& n) {
  // PaymentIn and PaymentResultDetails both refer to this entry, as they do to CGiro and Transfer,
  // so a change of members affects what is sent and what is read back.
  Add<ABGiro>("ABGiro", "ABGiro", n.PaymentTypes, "", {
      SoapMember<&ABGiro::Account>("Account"),
      SoapMember<&ABGiro::Reference>("Reference"),
      SoapMember<&ABGiro::BillNumber>("BillNumber"),
      SoapMember<&ABGiro::CategoryCode>("CategoryCode")
  });
  Add<CGiro>("CGiro", "CGiro", n.PaymentTypes, "", {
      SoapMember<&CGiro::Account>("Account"),
      SoapMember<&CGiro::AccountOwnerID>("AccountOwnerID"),
      SoapMember<&CGiro::BillNumber>("BillNumber"),
      SoapMember<&CGiro::CategoryCode>("CategoryCode")
  });
  // Serves as the slip in PaymentIn and as the base of PaymentSlipInfo, which puts these four
  // members in front of its own.
  Add<PaymentSlip>("PaymentSlip", "PaymentSlip", n.PaymentTypes, "", {
      SoapMember<&PaymentSlip::Account>("Account"),
      SoapMember<&PaymentSlip::PersonID>("PersonID"),
      SoapMember<&PaymentSlip::DueDate>("DueDate"),
      SoapMember<&PaymentSlip::IsDeposit>("IsDeposit")
  });
  // The order differs from the similar ABGiro: there CategoryCode comes last, here it stands
  // before Reference and BillNumber. Keep each table's order as it is, since an XML schema
  // sequence fixes the order of its elements.
  Add<Transfer>("Transfer", "Transfer", n.PaymentTypes, "", {
      SoapMember<&Transfer::Account>("Account"),
      SoapMember<&Transfer::AccountOwnerID>("AccountOwnerID"),
      SoapMember<&Transfer::CategoryCode>("CategoryCode"),
      SoapMember<&Transfer::Reference>("Reference"),
      SoapMember<&Transfer::BillNumber>("BillNumber")
  });
  // Language is an attribute of the element, not a child element. PostalMail, EMail2 and SMS name
  // this type as their base and so take the attribute over.
  Add<Receipt>("Receipt", "Receipt", n.PaymentTypes, "", {
      SoapMember<&Receipt::Language>("Language").AsAttribute()
  });
  Add<PostalMail>("PostalMail", "PostalMail", n.PaymentTypes, "Receipt", {
      SoapMember<&PostalMail::ReceiverAddress>("ReceiverAddress", "iobs::Address"),
      SoapMember<&PostalMail::UsePersonID>("UsePersonID")
  });
  // The program name and the XML name differ here: the key is "iobs::EMail2", the XML name is
  // EMail. References inside the registry, such as the element type of Array_Of_EMail, must use
  // the key with the 2.
  Add<EMail2>("EMail2", "EMail", n.PaymentTypes, "Receipt", {
      SoapMember<&EMail2::EmailAddress>("EmailAddress")
  });
  Add<SMS>("SMS", "SMS", n.PaymentTypes, "Receipt", {
      SoapMember<&SMS::PhoneNumber>("PhoneNumber", "iobs::PhoneNumber")
  });
  // Holds one PostalMail but lists of EMail and SMS. The lists name an array type and are also
  // marked as repeated, unlike Transactions in AccountStatementResponse, which names an array type
  // without that mark.
  Add<Communication>("Communication", "Communication", n.PaymentTypes, "", {
      SoapMember<&Communication::PostalMail>("PostalMail", "iobs::PostalMail"),
      SoapMember<&Communication::EMail>("EMail", "iobs::Array_Of_EMail").AsRepeated(),
      SoapMember<&Communication::SMS>("SMS", "iobs::Array_Of_SMS").AsRepeated()
  });
  // The member called Receipt holds a Communication, not the type Receipt; that type is the base
  // of the single message forms inside a Communication. PaymentIn and PaymentResultDetails do the
  // same.
  Add<PaymentOut>("PaymentOut", "PaymentOut", n.PaymentTypes, "", {
      SoapMember<&PaymentOut::Account>("Account"),
      SoapMember<&PaymentOut::AccountOwnerID>("AccountOwnerID"),
      SoapMember<&PaymentOut::CategoryCode>("CategoryCode"),
      SoapMember<&PaymentOut::Reference>("Reference"),
      SoapMember<&PaymentOut::BillNumber>("BillNumber"),
      SoapMember<&PaymentOut::Receipt>("Receipt", "iobs::Communication")
  });
  // One table serves three holders: Payment has a single PaymentIn, Payments a repeated list of
  // them, and PaymentError the one that its error belongs to.
  Add<PaymentIn>("PaymentIn", "PaymentIn", n.PaymentTypes, "", {
      SoapMember<&PaymentIn::ABGiro>("ABGiro", "iobs::ABGiro"),
      SoapMember<&PaymentIn::CGiro>("CGiro", "iobs::CGiro"),
      SoapMember<&PaymentIn::PaymentSlip>("PaymentSlip", "iobs::PaymentSlip"),
      SoapMember<&PaymentIn::Transfer>("Transfer", "iobs::Transfer"),
      SoapMember<&PaymentIn::Amount>("Amount"),
      SoapMember<&PaymentIn::Receipt>("Receipt", "iobs::Communication"),
      SoapMember<&PaymentIn::Description>("Description"),
      SoapMember<&PaymentIn::BookingID>("BookingID")
  });
  // The single form: one Out and one In. Payments below keeps the single Out but takes a list of
  // In.
  Add<Payment>("Payment", "Payment", n.PaymentTypes, "", {
      SoapMember<&Payment::Out>("Out", "iobs::PaymentOut"),
      SoapMember<&Payment::In>("In", "iobs::PaymentIn"),
      SoapMember<&Payment::DateOfForwardPayment>("DateOfForwardPayment")
  });
  // With the base's members in front, the full order is Account, PersonID, DueDate, IsDeposit and
  // then these eight, so AmountDue is the fifth of twelve. CategoryCode is listed here because
  // PaymentSlip has none.
  Add<PaymentSlipInfo>("PaymentSlipInfo", "PaymentSlipInfo", n.PaymentTypes, "PaymentSlip", {
      SoapMember<&PaymentSlipInfo::AmountDue>("AmountDue"),
      SoapMember<&PaymentSlipInfo::DefaultCosts>("DefaultCosts"),
      SoapMember<&PaymentSlipInfo::OtherCosts>("OtherCosts"),
      SoapMember<&PaymentSlipInfo::OtherDefaultCosts>("OtherDefaultCosts"),
      SoapMember<&PaymentSlipInfo::DefaultInterest>("DefaultInterest"),
      SoapMember<&PaymentSlipInfo::NoticeAndPaymentFee>("NoticeAndPaymentFee"),
      SoapMember<&PaymentSlipInfo::Discount>("Discount"),
      SoapMember<&PaymentSlipInfo::CategoryCode>("CategoryCode")
  });
  // The member called Payment holds a PaymentIn, not the type Payment, so an error points at one
  // receiving side and does not repeat the Out side.
  Add<PaymentError>("PaymentError", "PaymentError", n.PaymentTypes, "", {
      SoapMember<&PaymentError::Payment>("Payment", "iobs::PaymentIn"),
      SoapMember<&PaymentError::Error>("Error", "iobs::Error")
  });
  // Has the same member names in the same order as PaymentIn, but PaymentSlip is the wider
  // PaymentSlipInfo here. The two tables therefore cannot be merged, and a member added to one is
  // not added to the other.
  Add<PaymentResultDetails>("PaymentResultDetails", "PaymentResultDetails", n.PaymentTypes, "", {
      SoapMember<&PaymentResultDetails::ABGiro>("ABGiro", "iobs::ABGiro"),
      SoapMember<&PaymentResultDetails::CGiro>("CGiro", "iobs::CGiro"),
      SoapMember<&PaymentResultDetails::PaymentSlip>("PaymentSlip", "iobs::PaymentSlipInfo"),
      SoapMember<&PaymentResultDetails::Transfer>("Transfer", "iobs::Transfer"),
      SoapMember<&PaymentResultDetails::Amount>("Amount"),
      SoapMember<&PaymentResultDetails::Receipt>("Receipt", "iobs::Communication"),
      SoapMember<&PaymentResultDetails::Description>("Description"),
      SoapMember<&PaymentResultDetails::BookingID>("BookingID")
  });
  // The first two members are attributes of the Payments element itself; the rest are child
  // elements.
  Add<Payments>("Payments", "Payments", n.PaymentTypes, "", {
      SoapMember<&Payments::RollbackOnError>("RollbackOnError").AsAttribute(),
      SoapMember<&Payments::IsOneToMany>("IsOneToMany").AsAttribute(),
      SoapMember<&Payments::Out>("Out", "iobs::PaymentOut"),
      SoapMember<&Payments::In>("In", "iobs::Array_Of_PaymentIn").AsRepeated(),
      SoapMember<&Payments::DateOfForwardPayment>("DateOfForwardPayment"),
      SoapMember<&Payments::NameOfBatch>("NameOfBatch")
  });
  // Success and Errors are separate lists with different element types, so one answer can carry
  // both. Status refers to an enum, which the simple types step has entered before this runs.
  Add<PaymentsResult>("PaymentsResult", "PaymentsResult", n.PaymentTypes, "", {
      SoapMember<&PaymentsResult::ID>("ID"),
      SoapMember<&PaymentsResult::Status>("Status", "iobs::BatchStatus"),
      SoapMember<&PaymentsResult::Success>("Success", "iobs::Array_Of_PaymentResultDetails").AsRepeated(),
      SoapMember<&PaymentsResult::Errors>("Errors", "iobs::Array_Of_PaymentError").AsRepeated(),
      SoapMember<&PaymentsResult::DateOfPayment>("DateOfPayment")
  });
}

// The statement types and the wrappers of the statements operations (literal parameters).
void WSIcelandicOnlineBankingRegisterStatementTypes(const TNamespaces& n) {
  // Statements do not list this type directly: AccountTransactionArray holds Transaction2, which
  // gets its fourteen members from here. A member added to this table therefore shows up in the
  // statement's transactions.
  Add<AccountTransaction>("AccountTransaction", "AccountTransaction", n.StatementTypes, "", {
      SoapMember<&AccountTransaction::TransactionID>("TransactionID"),
      SoapMember<&AccountTransaction::TransactionDate>("TransactionDate"),
      SoapMember<&AccountTransaction::ValueDate>("ValueDate"),
      SoapMember<&AccountTransaction::BatchNumber>("BatchNumber"),
      SoapMember<&AccountTransaction::RedeemingBank>("RedeemingBank"),
      SoapMember<&AccountTransaction::Transaction>("Transaction"),
      SoapMember<&AccountTransaction::Reference>("Reference"),
      SoapMember<&AccountTransaction::BillNumber>("BillNumber"),
      SoapMember<&AccountTransaction::CategoryCode>("CategoryCode"),
      SoapMember<&AccountTransaction::Category>("Category"),
      SoapMember<&AccountTransaction::ReferenceDetail>("ReferenceDetail"),
      SoapMember<&AccountTransaction::PayorID>("PayorID"),
      SoapMember<&AccountTransaction::Amount>("Amount"),
      SoapMember<&AccountTransaction::Balance>("Balance")
  });
  // Adds no members, only a second XML name, Transaction, for the base's content. The key carries
  // a 2 because "iobs::Transaction" is already the key of a simple string type.
  Add<Transaction2>("Transaction2", "Transaction", n.StatementTypes, "AccountTransaction", {});
  // Status is an enum and Transactions an array, both entered in the simple types step; the other
  // members state no registry type.
  Add<AccountStatementResponse>("AccountStatementResponse", "AccountStatementResponse", n.StatementTypes, "", {
      SoapMember<&AccountStatementResponse::Account>("Account"),
      SoapMember<&AccountStatementResponse::Currency>("Currency"),
      SoapMember<&AccountStatementResponse::Overdraft>("Overdraft"),
      SoapMember<&AccountStatementResponse::Balance>("Balance"),
      SoapMember<&AccountStatementResponse::AvailableAmount>("AvailableAmount"),
      SoapMember<&AccountStatementResponse::Status>("Status", "iobs::Status"),
      SoapMember<&AccountStatementResponse::TotalAmountWaiting>("TotalAmountWaiting"),
      SoapMember<&AccountStatementResponse::IBAN>("IBAN"),
      SoapMember<&AccountStatementResponse::AccountOwnerID>("AccountOwnerID"),
      SoapMember<&AccountStatementResponse::CustomAccountName>("CustomAccountName"),
      SoapMember<&AccountStatementResponse::AccountInformation>("AccountInformation"),
      SoapMember<&AccountStatementResponse::Transactions>("Transactions", "iobs::AccountTransactionArray")
  });
  // Narrows a statement in two ways, by a range of dates and by a range of record numbers.
  Add<AccountStatement>("AccountStatement", "AccountStatement", n.StatementTypes, "", {
      SoapMember<&AccountStatement::Account>("Account"),
      SoapMember<&AccountStatement::DateFrom>("DateFrom"),
      SoapMember<&AccountStatement::DateTo>("DateTo"),
      SoapMember<&AccountStatement::RecordFrom>("RecordFrom"),
      SoapMember<&AccountStatement::RecordTo>("RecordTo")
  });
  // The wrapper lies in the Statements namespace while the AccountStatement inside it lies in
  // StatementTypes. The member's name starts with a small letter and its type with a capital; both
  // spellings matter, since XML names are case-sensitive.
  Add<GetAccountStatement>("GetAccountStatement", "GetAccountStatement", n.Statements, "", {
      SoapMember<&GetAccountStatement::accountStatement>("accountStatement", "iobs::AccountStatement")
  }, true);
  Add<GetAccountStatementResponse>("GetAccountStatementResponse", "GetAccountStatementResponse", n.Statements, "", {
      SoapMember<&GetAccountStatementResponse::accountStatementResponse>("accountStatementResponse",
                                                                         "iobs::AccountStatementResponse")
  }, true);
  // The body's element is named after this type, not after its operation, which is
  // GetCurrencyRates. The other request wrapper, GetAccountStatement, does share its operation's
  // name.
  Add<CurrencyRateRequest>("CurrencyRateRequest", "CurrencyRateRequest", n.Statements, "", {
      SoapMember<&CurrencyRateRequest::currencyType>("currencyType", "iobs::CurrencyType"),
      SoapMember<&CurrencyRateRequest::date>("date")
  }, true);
  // Gives the content of CurrencyRate a new XML name in the Statements namespace, for use as the
  // element of the CurrencyRateResponse array.
  Add<currencyRates>("currencyRates", "currencyRates", n.Statements, "CurrencyRate", {});
}

// Each type after the types it holds and its base.
void WSIcelandicOnlineBankingRegisterClasses(const TNamespaces& n) {
  // The common types go first because later groups build on them: PostalMail holds an Address, SMS
  // a PhoneNumber, PaymentError an Error, and currencyRates has CurrencyRate as its base.
  WSIcelandicOnlineBankingRegisterCommonTypes(n);
  WSIcelandicOnlineBankingRegisterPaymentTypes(n);
  WSIcelandicOnlineBankingRegisterStatementTypes(n);
}

// Enters the types that need no class of their own. The arrays at the end name element classes
// that are entered only in the next step, so at this point those names are still open references.
void WSIcelandicOnlineBankingRegisterSimpleTypes(const TNamespaces& n) {
  TSoapRegistry& registry = SoapRegistry();
  // The last field is the XML name without the "iobs::" prefix, as in the other enum and array
  // entries here. The braced texts are the values of the enum.
  registry.RegisterEnum({"iobs::Status", n.CommonTypes, {"Open", "Closed"}, "Status"});
  registry.RegisterEnum(
      {"iobs::CurrencyType", n.CommonTypes, {"NoteRate", "ExchangeRate", "CustomsRate"}, "CurrencyType"});
  // Not to be confused with PaymentsStatus below: BatchStatus is the state reported in
  // PaymentsResult, while PaymentsStatus is the filter a caller passes to GetPaymentsResult.
  registry.RegisterEnum({"iobs::BatchStatus",
                         n.PaymentTypes,
                         {"InProgress", "Completed", "CompletedWithErrors", "Cancelled", "OnHold", "NotConfirmed"},
                         "BatchStatus"});
  registry.RegisterEnum(
      {"iobs::PaymentsStatus", n.PaymentTypes, {"GetStatus", "GetErrors", "GetOkay", "GetAll"}, "PaymentsStatus"});
  // The simple types give a key, a namespace and a basic kind. The member tables above do not
  // refer to these keys: ABGiro's Account, for example, is entered with its name alone.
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
  // These three are the decimals of the block; the other simple types are strings, even
  // number-like ones such as BillNumber and BatchNumber.
  registry.RegisterSimpleType({"iobs::Amount", n.CommonTypes, TSoapKind::Decimal});
  registry.RegisterSimpleType({"iobs::CurrencyAmount", n.CommonTypes, TSoapKind::Decimal});
  registry.RegisterSimpleType({"iobs::Percentage4", n.CommonTypes, TSoapKind::Decimal});
  // From here on the namespace is PaymentTypes, where the simple types above use CommonTypes.
  registry.RegisterSimpleType({"iobs::Description", n.PaymentTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::BookingID", n.PaymentTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::NameOfBatch", n.PaymentTypes, TSoapKind::String});
  // The fourth field is false for the arrays used as members. It is true for CurrencyRateResponse
  // at the end, which is itself the answer part of an operation.
  registry.RegisterArray({"iobs::Array_Of_EMail", n.PaymentTypes, "iobs::EMail2", false, "Array_Of_EMail"});
  registry.RegisterArray({"iobs::Array_Of_SMS", n.PaymentTypes, "iobs::SMS", false, "Array_Of_SMS"});
  registry.RegisterArray({"iobs::Array_Of_PaymentIn", n.PaymentTypes, "iobs::PaymentIn", false, "Array_Of_PaymentIn"});
  registry.RegisterArray({"iobs::Array_Of_PaymentResultDetails", n.PaymentTypes, "iobs::PaymentResultDetails", false,
                          "Array_Of_PaymentResultDetails"});
  registry.RegisterArray(
      {"iobs::Array_Of_PaymentError", n.PaymentTypes, "iobs::PaymentError", false, "Array_Of_PaymentError"});
  // The element type is Transaction2, not AccountTransaction, which gives the entries the XML name
  // Transaction.
  registry.RegisterArray(
      {"iobs::AccountTransactionArray", n.StatementTypes, "iobs::Transaction2", false, "AccountTransactionArray"});
  // Takes the place of a response class: GetCurrencyRates answers with this array directly,
  // without a wrapper object around it.
  registry.RegisterArray(
      {"iobs::CurrencyRateResponse", n.Statements, "iobs::currencyRates", true, "CurrencyRateResponse"});
}

void WSIcelandicOnlineBankingRegisterInterfaces(const TNamespaces& n) {
  const TSoapKind Object = TSoapKind::Object, Text = TSoapKind::String;
  // One action form for every interface of the standard, from the version path.
  const std::string action = IobsNamespace("/2005/12/01/%operationName%");
  TSoapInterfaceInfo payments;
  payments.Name = "IcelandicOnlineBankingPaymentsSoap";
  payments.Namespace = n.Payments;
  // The placeholder stands for the name of the called operation, so DoPayment gets an action
  // ending in "/2005/12/01/DoPayment". The interface's name is not part of it, so operations of
  // the two interfaces are told apart by their own names alone.
  payments.SOAPActionPattern = action;
  // DoPayments answers with a plain string, while DoPayment and the two queries answer with a
  // PaymentsResult. Code that sends a batch therefore gets no Success or Errors lists from that
  // call.
  payments.Operations = {
      SoapOperation("DoPayment", {SoapParam("payment", Object, "iobs::Payment")}, Object, "iobs::PaymentsResult"),
      SoapOperation("DoPayments", {SoapParam("payments", Object, "iobs::Payments")}, Text),
      SoapOperation("GetPaymentResult", {SoapParam("paymentID", Text)}, Object, "iobs::PaymentsResult"),
      SoapOperation("GetPaymentsResult",
                    {SoapParam("paymentID", Text), SoapParam("filter", TSoapKind::Enum, "iobs::PaymentsStatus")},
                    Object, "iobs::PaymentsResult"),
  };
  // The description is moved into the registry, so payments must not be read after this line.
  SoapRegistry().RegisterInterface(std::move(payments));
  // Literal parameters: request and answer are the wrapper elements themselves; both parts bear
  // the external name "parameters".
  TSoapInterfaceInfo statements;
  statements.Name = "IcelandicOnlineBankingStatementsSoap";
  statements.Namespace = n.Statements;
  statements.SOAPActionPattern = action;
  // Written as braces rather than with SoapOperation because the answer part needs a name as well.
  // The order is operation, parameters, the flag true, answer. The second answer has the kind
  // Array, which must agree with the way CurrencyRateResponse is registered.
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

// Joins the two texts as they stand, so the path must bring its own leading slash. It must not be
// null, since appending a null pointer to a std::string is undefined.
std::string IobsNamespace(const char* path) { return std::string(kIobsNamespaceBase) + path; }

void RegisterTypes() {
  // A once_flag is set up at compile time, so it is ready even when the first call comes while
  // other statics are still being made.
  static std::once_flag once;
  std::call_once(once, [] {
    // One set of namespace strings, built inside the guarded call and shared by the three steps,
    // so their entries agree.
    const TNamespaces n;
    WSIcelandicOnlineBankingRegisterSimpleTypes(n);
    WSIcelandicOnlineBankingRegisterClasses(n);
    WSIcelandicOnlineBankingRegisterInterfaces(n);
    // Runs under the same flag, so the claim types are entered once along with the rest. None of
    // these steps may call RegisterTypes again: a nested call_once on the same flag would wait for
    // itself.
    detail::RegisterClaimTypes();
  });
}

}  // namespace zv::iobs
