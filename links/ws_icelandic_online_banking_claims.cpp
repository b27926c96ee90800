// The claims side of the online-banking standard: the claims interface and the claim types, in the
// namespace ClaimTypes. Several names there are also names of the common and payment types (the
// text type Reference, the four-valued BatchStatus, the classes Claim, ClaimKey and Payment of the
// lists); the program names differ and the XML names are registered beside them.
#include <string>
#include <vector>

#include "links/ws_icelandic_online_banking.h"

namespace zv::iobs::detail {

namespace {

// The two namespaces of the claims side, built once per RegisterClaimTypes call and passed by
// reference to each step. Claims belongs to the interface alone; every enumeration, simple type,
// list and class registered here goes under ClaimTypes. The two paths differ only in their last
// word, so they are easy to swap by mistake, and the compiler would not notice.
struct TClaimNamespaces {
  std::string Claims = IobsNamespace("/2005/12/01/Claims");
  std::string ClaimTypes = IobsNamespace("/2005/12/01/ClaimTypes");
};

// Registers one class under its program name, with the "iobs::" prefix added here so that callers
// pass bare names. The name strings and T are not checked against each other: T decides which
// object CreateRemotable makes, name decides how other registrations refer to it. An empty base
// means no registered base class; base is dereferenced, so it must not be null. For ClaimInfo, the
// base "Claim" becomes "iobs::Claim".
template <class T>
void WSIcelandicOnlineBankingClaimsAdd(
    const char* name, const char* xmlName, const std::string& ns, const char* base, std::vector<TSoapMember> members) {
  RegisterSoapType(std::string("iobs::") + name,
                   xmlName,
                   ns,
                   *base ? std::string("iobs::") + base : "",
                   std::move(members),
                   &CreateRemotable<T>);
}

// Registers everything that is not a class. The lists name their item classes as strings and go in
// before those classes are registered, so a misspelt item name is not caught by the compiler.
void WSIcelandicOnlineBankingClaimsRegisterSimpleTypes(const TClaimNamespaces& n) {
  TSoapRegistry& registry = SoapRegistry();
  // In this and the following enumerations the strings stand in the order of the C++ enumerators.
  // No numbers are passed with them, so position is the only tie: DueDate is 0 and FinalDueDate is
  // 1. A value inserted in the header must be inserted at the same place here.
  registry.RegisterEnum({"iobs::ReferenceDate", n.ClaimTypes, {"DueDate", "FinalDueDate"}, "ReferenceDate"});
  registry.RegisterEnum({"iobs::DefaultInterestRule",
                         n.ClaimTypes,
                         {"NoDefaultInterest", "DefaultInterestAmount", "DefaultInterestAmountAndDefaultCharge"},
                         "DefaultInterestRule"});
  registry.RegisterEnum({"iobs::ReferenceRate",
                         n.ClaimTypes,
                         {"ExchangeRate", "NoteRate", "CentralBankMidRate", "CentralBankStatutoryRate"},
                         "ReferenceRate"});
  registry.RegisterEnum({"iobs::PaymentRate", n.ClaimTypes, {"DueDateRate", "PaymentDateRate"}, "PaymentRate"});
  registry.RegisterEnum({"iobs::ClaimStatus",
                         n.ClaimTypes,
                         {"Unpaid", "Paid", "Cancelled", "SecondaryCollection", "LegalCollection"},
                         "ClaimStatus"});
  registry.RegisterEnum({"iobs::PaymentType", n.ClaimTypes, {"Complete", "Partial", "Refund"}, "PaymentType"});
  registry.RegisterEnum({"iobs::PrintInformation",
                         n.ClaimTypes,
                         {"NoInformation", "Print", "DirectPaymentClaim", "InternetBankingClaim"},
                         "PrintInformation"});
  // The positions differ from the payments' enumeration of the same XML name: NotConfirmed is 3
  // here and 5 there, so a value must not be cast from one to the other.
  registry.RegisterEnum({"iobs::BatchStatus2",
                         n.ClaimTypes,
                         {"InProgress", "Completed", "CompletedWithErrors", "NotConfirmed"},
                         "BatchStatus"});
  registry.RegisterEnum({"iobs::DateSpanReferenceDate",
                         n.ClaimTypes,
                         {"DueDate", "FinalDueDate", "CancellationDate", "CreationDate"},
                         "DateSpanReferenceDate"});
  // The members registered below do not refer to these text types by name; the string members give
  // only their element name.
  registry.RegisterSimpleType({"iobs::SpecialCode", n.ClaimTypes, TSoapKind::String});
  // The fourth value is the XML name, needed where the program name carries a 2; the entries
  // without it have a program name that already matches apart from the prefix.
  registry.RegisterSimpleType({"iobs::Type2", n.ClaimTypes, TSoapKind::String, "Type"});
  registry.RegisterSimpleType({"iobs::Parameters", n.ClaimTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::Text", n.ClaimTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::Comment", n.ClaimTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::Identifier", n.ClaimTypes, TSoapKind::String});
  registry.RegisterSimpleType({"iobs::Reference2", n.ClaimTypes, TSoapKind::String, "Reference"});
  registry.RegisterSimpleType({"iobs::CustomerNumber", n.ClaimTypes, TSoapKind::String});
  // The item class is Claim2 rather than Claim, and ClaimKey2 rather than ClaimKey in the next
  // list, while the operations on a single claim take the plain classes.
  registry.RegisterArray({"iobs::ClaimCollection", n.ClaimTypes, "iobs::Claim2", false, "ClaimCollection"});
  registry.RegisterArray({"iobs::ClaimKeyCollection", n.ClaimTypes, "iobs::ClaimKey2", false, "ClaimKeyCollection"});
  registry.RegisterArray({"iobs::Array_Of_ItemRow", n.ClaimTypes, "iobs::ItemRow", false, "Array_Of_ItemRow"});
  // The items are plain strings with no class behind them, so the third value is the bare word
  // "Comment" without the "iobs::" prefix, and the kind String is given at the end.
  registry.RegisterArray(
      {"iobs::Array_Of_Comment", n.ClaimTypes, "Comment", false, "Array_Of_Comment", TSoapKind::String});
  registry.RegisterArray(
      {"iobs::Array_Of_ClaimResult", n.ClaimTypes, "iobs::ClaimResult", false, "Array_Of_ClaimResult"});
  registry.RegisterArray({"iobs::Array_Of_ClaimError", n.ClaimTypes, "iobs::ClaimError", false, "Array_Of_ClaimError"});
  // The list's name says Payment but its items are Payment2, the claim payment. Naming
  // iobs::Payment here would point to the payments interface's message, which has quite different
  // members.
  registry.RegisterArray({"iobs::Array_Of_Payment", n.ClaimTypes, "iobs::Payment2", false, "Array_Of_Payment"});
  registry.RegisterArray({"iobs::Array_Of_ClaimInfo", n.ClaimTypes, "iobs::ClaimInfo", false, "Array_Of_ClaimInfo"});
}

// The claim and its parts: key, fees, charges, interest, currency, presentment and the claim
// with its state.
void WSIcelandicOnlineBankingClaimsRegisterClaimTypes(const TClaimNamespaces& n) {
  // Claimant, account and due date together name a claim. The same type is used inside a claim, in
  // results and errors, and alone as the parameter of CancelClaim and QueryClaim.
  WSIcelandicOnlineBankingClaimsAdd<ClaimKey>("ClaimKey", "ClaimKey", n.ClaimTypes, "", {
      SoapMember<&ClaimKey::ClaimantID>("ClaimantID"),
      SoapMember<&ClaimKey::Account>("Account"),
      SoapMember<&ClaimKey::DueDate>("DueDate")
  });
  WSIcelandicOnlineBankingClaimsAdd<NoticeAndPaymentFee>("NoticeAndPaymentFee", "NoticeAndPaymentFee", n.ClaimTypes, "", {
      SoapMember<&NoticeAndPaymentFee::Printing>("Printing"),
      SoapMember<&NoticeAndPaymentFee::Paperless>("Paperless")
  });
  // ReferenceDate is an attribute, while First and Second are nested elements. Their type is given
  // by name and is itself registered two calls further down.
  WSIcelandicOnlineBankingClaimsAdd<DateRestrictedCharge>("DateRestrictedCharge", "DateRestrictedCharge", n.ClaimTypes, "", {
      SoapMember<&DateRestrictedCharge::ReferenceDate>("ReferenceDate", "iobs::ReferenceDate").AsAttribute(),
      SoapMember<&DateRestrictedCharge::First>("First", "iobs::DiscountOrDefaultChargeBase"),
      SoapMember<&DateRestrictedCharge::Second>("Second", "iobs::DiscountOrDefaultChargeBase")
  });
  // Only the added attribute is listed; ReferenceDate, First and Second come from the base named
  // here. IsPostRefDate is optional, so unset stays distinct from false.
  WSIcelandicOnlineBankingClaimsAdd<DiscountCharge>("DiscountCharge", "DiscountCharge", n.ClaimTypes, "DateRestrictedCharge", {
      SoapMember<&DiscountCharge::IsPostRefDate>("IsPostRefDate").AsAttribute()
  });
  // AsText makes the decimal the content of the element itself instead of a child element. With
  // Text 250 and Days 10, the element First has the attribute Days equal to 10 and the content
  // 250. Days is a plain integer, so one never assigned reads as 0.
  WSIcelandicOnlineBankingClaimsAdd<DiscountOrDefaultChargeBase>("DiscountOrDefaultChargeBase", "DiscountOrDefaultChargeBase", n.ClaimTypes, "", {
      SoapMember<&DiscountOrDefaultChargeBase::Text>("Text").AsText(),
      SoapMember<&DiscountOrDefaultChargeBase::Days>("Days").AsAttribute()
  });
  WSIcelandicOnlineBankingClaimsAdd<DefaultInterest>("DefaultInterest", "DefaultInterest", n.ClaimTypes, "", {
      SoapMember<&DefaultInterest::Rule>("Rule", "iobs::DefaultInterestRule"),
      SoapMember<&DefaultInterest::Percentage4>("Percentage4"),
      SoapMember<&DefaultInterest::SpecialCode>("SpecialCode")
  });
  // Both enumerations are plain members and start at their first value, so a new object already
  // says ExchangeRate and DueDateRate. To state no currency information, leave the claim's pointer
  // empty.
  WSIcelandicOnlineBankingClaimsAdd<CurrencyInformation>("CurrencyInformation", "CurrencyInformation", n.ClaimTypes, "", {
      SoapMember<&CurrencyInformation::ReferenceRate>("ReferenceRate", "iobs::ReferenceRate"),
      SoapMember<&CurrencyInformation::Currency>("Currency"),
      SoapMember<&CurrencyInformation::PaymentRate>("PaymentRate", "iobs::PaymentRate")
  });
  WSIcelandicOnlineBankingClaimsAdd<BillPresentmentSystem>("BillPresentmentSystem", "BillPresentmentSystem", n.ClaimTypes, "", {
      SoapMember<&BillPresentmentSystem::Type>("Type"),
      SoapMember<&BillPresentmentSystem::Parameters>("Parameters")
  });
  // Text is an ordinary child element here, without the AsText used for the charge's member of the
  // same name.
  WSIcelandicOnlineBankingClaimsAdd<ItemRow>("ItemRow", "ItemRow", n.ClaimTypes, "", {
      SoapMember<&ItemRow::Text>("Text"),
      SoapMember<&ItemRow::Amount>("Amount")
  });
  // The order of this list is the order of the elements, so a new member must go where the
  // standard places it, not simply at the end. The second argument names the registered type of a
  // nested object: DefaultCharge is a DateRestrictedCharge, whereas Discount is the derived
  // DiscountCharge. The two bool members are not optional and hold false until set.
  WSIcelandicOnlineBankingClaimsAdd<Claim>("Claim", "Claim", n.ClaimTypes, "", {
      SoapMember<&Claim::Key>("Key", "iobs::ClaimKey"),
      SoapMember<&Claim::PayorID>("PayorID"),
      SoapMember<&Claim::CancellationDate>("CancellationDate"),
      SoapMember<&Claim::Identifier>("Identifier"),
      SoapMember<&Claim::Amount>("Amount"),
      SoapMember<&Claim::Reference>("Reference"),
      SoapMember<&Claim::FinalDueDate>("FinalDueDate"),
      SoapMember<&Claim::BillNumber>("BillNumber"),
      SoapMember<&Claim::CustomerNumber>("CustomerNumber"),
      SoapMember<&Claim::NoticeAndPaymentFee>("NoticeAndPaymentFee", "iobs::NoticeAndPaymentFee"),
      SoapMember<&Claim::DefaultCharge>("DefaultCharge", "iobs::DateRestrictedCharge"),
      SoapMember<&Claim::OtherCosts>("OtherCosts"),
      SoapMember<&Claim::OtherDefaultCosts>("OtherDefaultCosts"),
      SoapMember<&Claim::DefaultInterest>("DefaultInterest", "iobs::DefaultInterest"),
      SoapMember<&Claim::CurrencyInformation>("CurrencyInformation", "iobs::CurrencyInformation"),
      SoapMember<&Claim::PermitOutOfSequencePayment>("PermitOutOfSequencePayment"),
      SoapMember<&Claim::Discount>("Discount", "iobs::DiscountCharge"),
      SoapMember<&Claim::IsPartialPaymentAllowed>("IsPartialPaymentAllowed"),
      SoapMember<&Claim::BillPresentmentSystem>("BillPresentmentSystem", "iobs::BillPresentmentSystem"),
      SoapMember<&Claim::Printing>("Printing", "iobs::Printing")
  });
  // Adds the state and the computed amounts to the members of Claim, which come through the base
  // and are not repeated. The interface uses it only in the answers of QueryClaim and QueryClaims;
  // create and alter requests carry a Claim. Status starts as Unpaid, so that value in an object
  // built by the program says nothing about a real claim.
  WSIcelandicOnlineBankingClaimsAdd<ClaimInfo>("ClaimInfo", "ClaimInfo", n.ClaimTypes, "Claim", {
      SoapMember<&ClaimInfo::Status>("Status", "iobs::ClaimStatus"),
      SoapMember<&ClaimInfo::CategoryCode>("CategoryCode"),
      SoapMember<&ClaimInfo::TotalAmountDue>("TotalAmountDue"),
      SoapMember<&ClaimInfo::NoticeChargeAmount>("NoticeChargeAmount"),
      SoapMember<&ClaimInfo::DefaultChargeAmount>("DefaultChargeAmount"),
      SoapMember<&ClaimInfo::OtherCostsAmount>("OtherCostsAmount"),
      SoapMember<&ClaimInfo::OtherDefaultCostsAmount>("OtherDefaultCostsAmount"),
      SoapMember<&ClaimInfo::DefaultInterestAmount>("DefaultInterestAmount"),
      SoapMember<&ClaimInfo::DiscountAmount>("DiscountAmount")
  });
}

// Payments of claims, errors and results, the queries and their answers.
void WSIcelandicOnlineBankingClaimsRegisterPaymentAndQueryTypes(const TClaimNamespaces& n) {
  // This is the type of Currency in a claim payment, which pairs the code with a rate; in
  // CurrencyInformation the member Currency is a plain string.
  WSIcelandicOnlineBankingClaimsAdd<CurrencyExchangeRate>("CurrencyExchangeRate", "CurrencyExchangeRate", n.ClaimTypes, "", {
      SoapMember<&CurrencyExchangeRate::Currency>("Currency"),
      SoapMember<&CurrencyExchangeRate::Rate>("Rate")
  });
  // The program name and the XML name differ because iobs::Payment is already taken by the
  // payments side. The list Array_Of_Payment refers to the program name, so a renaming must change
  // both places.
  WSIcelandicOnlineBankingClaimsAdd<Payment2>("Payment2", "Payment", n.ClaimTypes, "", {
      SoapMember<&Payment2::Key>("Key", "iobs::ClaimKey"),
      SoapMember<&Payment2::PayorID>("PayorID"),
      SoapMember<&Payment2::Amount>("Amount"),
      SoapMember<&Payment2::FinalDueDate>("FinalDueDate"),
      SoapMember<&Payment2::Identifier>("Identifier"),
      SoapMember<&Payment2::Reference>("Reference"),
      SoapMember<&Payment2::CategoryCode>("CategoryCode"),
      SoapMember<&Payment2::RedeemingBank>("RedeemingBank"),
      SoapMember<&Payment2::TransactionDate>("TransactionDate"),
      SoapMember<&Payment2::BookingDate>("BookingDate"),
      SoapMember<&Payment2::ValueDate>("ValueDate"),
      SoapMember<&Payment2::PaymentType>("PaymentType", "iobs::PaymentType"),
      SoapMember<&Payment2::AmountDeposited>("AmountDeposited"),
      SoapMember<&Payment2::TotalAmount>("TotalAmount"),
      SoapMember<&Payment2::CapitalGainsTax>("CapitalGainsTax"),
      SoapMember<&Payment2::BillNumber>("BillNumber"),
      SoapMember<&Payment2::CustomerNumber>("CustomerNumber"),
      SoapMember<&Payment2::NoticeChargeAmount>("NoticeChargeAmount"),
      SoapMember<&Payment2::DefaultChargeAmount>("DefaultChargeAmount"),
      SoapMember<&Payment2::OtherCostsAmount>("OtherCostsAmount"),
      SoapMember<&Payment2::OtherDefaultCostsAmount>("OtherDefaultCostsAmount"),
      SoapMember<&Payment2::DefaultInterestAmount>("DefaultInterestAmount"),
      SoapMember<&Payment2::DiscountAmount>("DiscountAmount"),
      SoapMember<&Payment2::Currency>("Currency", "iobs::CurrencyExchangeRate"),
      SoapMember<&Payment2::BatchNumber>("BatchNumber")
  });
  // Error is one of the common types and is not registered in this unit, which is why the common
  // types must be registered first.
  WSIcelandicOnlineBankingClaimsAdd<ClaimError>("ClaimError", "ClaimError", n.ClaimTypes, "", {
      SoapMember<&ClaimError::Key>("Key", "iobs::ClaimKey"),
      SoapMember<&ClaimError::Error>("Error", "iobs::Error")
  });
  WSIcelandicOnlineBankingClaimsAdd<ClaimResult>("ClaimResult", "ClaimResult", n.ClaimTypes, "", {
      SoapMember<&ClaimResult::Key>("Key", "iobs::ClaimKey"),
      SoapMember<&ClaimResult::Print>("Print", "iobs::PrintInformation")
  });
  // EntryFrom and EntryTo are optional, so an unset bound differs from 0. The dates stand directly
  // in the query here, while ClaimsQuery wraps its dates in a ClaimsQueryDateSpan.
  WSIcelandicOnlineBankingClaimsAdd<PaymentsQuery>("PaymentsQuery", "PaymentsQuery", n.ClaimTypes, "", {
      SoapMember<&PaymentsQuery::Claimant>("Claimant"),
      SoapMember<&PaymentsQuery::Identifier>("Identifier"),
      SoapMember<&PaymentsQuery::DisposalAccount>("DisposalAccount"),
      SoapMember<&PaymentsQuery::TransactionDateFrom>("TransactionDateFrom"),
      SoapMember<&PaymentsQuery::TransactionDateTo>("TransactionDateTo"),
      SoapMember<&PaymentsQuery::EntryFrom>("EntryFrom"),
      SoapMember<&PaymentsQuery::EntryTo>("EntryTo")
  });
  // The attribute tells which of a claim's dates the span applies to. It has its own four-valued
  // enumeration, since the charges' ReferenceDate knows only DueDate and FinalDueDate.
  WSIcelandicOnlineBankingClaimsAdd<ClaimsQueryDateSpan>("ClaimsQueryDateSpan", "ClaimsQueryDateSpan", n.ClaimTypes, "", {
      SoapMember<&ClaimsQueryDateSpan::DateSpanReferenceDate>(
          "DateSpanReferenceDate", "iobs::DateSpanReferenceDate").AsAttribute(),
      SoapMember<&ClaimsQueryDateSpan::DateFrom>("DateFrom"),
      SoapMember<&ClaimsQueryDateSpan::DateTo>("DateTo")
  });
  // Status is optional because its first value, Unpaid, is 0: a plain member could not tell a
  // search for unpaid claims from one that leaves the state open.
  WSIcelandicOnlineBankingClaimsAdd<ClaimsQuery>("ClaimsQuery", "ClaimsQuery", n.ClaimTypes, "", {
      SoapMember<&ClaimsQuery::Claimant>("Claimant"),
      SoapMember<&ClaimsQuery::Identifier>("Identifier"),
      SoapMember<&ClaimsQuery::Period>("Period", "iobs::ClaimsQueryDateSpan"),
      SoapMember<&ClaimsQuery::Payor>("Payor"),
      SoapMember<&ClaimsQuery::Status>("Status", "iobs::ClaimStatus"),
      SoapMember<&ClaimsQuery::EntryFrom>("EntryFrom"),
      SoapMember<&ClaimsQuery::EntryTo>("EntryTo")
  });
  // The two lists differ in C++: ItemRows holds objects, Comments is a vector of strings, matching
  // the String kind given to Array_Of_Comment. Both addresses use the common type Address.
  WSIcelandicOnlineBankingClaimsAdd<Printing>("Printing", "Printing", n.ClaimTypes, "", {
      SoapMember<&Printing::ClaimantAddress>("ClaimantAddress", "iobs::Address"),
      SoapMember<&Printing::PayorAddress>("PayorAddress", "iobs::Address"),
      SoapMember<&Printing::ItemRows>("ItemRows", "iobs::Array_Of_ItemRow").AsRepeated(),
      SoapMember<&Printing::Comments>("Comments", "iobs::Array_Of_Comment").AsRepeated()
  });
  // Status must name BatchStatus2, the claims' own enumeration. It starts as InProgress, and
  // Success and Errors are separate lists, so one result can carry both accepted and refused
  // claims.
  WSIcelandicOnlineBankingClaimsAdd<ClaimOperationResult>("ClaimOperationResult", "ClaimOperationResult", n.ClaimTypes, "", {
      SoapMember<&ClaimOperationResult::ID>("ID"),
      SoapMember<&ClaimOperationResult::Status>("Status", "iobs::BatchStatus2"),
      SoapMember<&ClaimOperationResult::Success>("Success", "iobs::Array_Of_ClaimResult").AsRepeated(),
      SoapMember<&ClaimOperationResult::Errors>("Errors", "iobs::Array_Of_ClaimError").AsRepeated()
  });
  // TotalCount is a value of its own in the message and is not derived from the list, so code
  // should not take it for the number of items received. QueryClaimsResult is built the same way.
  WSIcelandicOnlineBankingClaimsAdd<QueryPaymentsResult>("QueryPaymentsResult", "QueryPaymentsResult", n.ClaimTypes, "", {
      SoapMember<&QueryPaymentsResult::TotalCount>("TotalCount"),
      SoapMember<&QueryPaymentsResult::Payments>("Payments", "iobs::Array_Of_Payment").AsRepeated()
  });
  WSIcelandicOnlineBankingClaimsAdd<QueryClaimsResult>("QueryClaimsResult", "QueryClaimsResult", n.ClaimTypes, "", {
      SoapMember<&QueryClaimsResult::TotalCount>("TotalCount"),
      SoapMember<&QueryClaimsResult::Claims>("Claims", "iobs::Array_Of_ClaimInfo").AsRepeated()
  });
  // These classes add no members: the empty list leaves everything to the registered base, and the
  // entry exists for its name. Claim2 and Claim share one XML name and namespace and are told
  // apart only by program name.
  WSIcelandicOnlineBankingClaimsAdd<Claim2>("Claim2", "Claim", n.ClaimTypes, "Claim", {});
  WSIcelandicOnlineBankingClaimsAdd<ClaimKey2>("ClaimKey2", "ClaimKey", n.ClaimTypes, "ClaimKey", {});
  WSIcelandicOnlineBankingClaimsAdd<Key>("Key", "Key", n.ClaimTypes, "ClaimKey", {});
}

// Each type after the types it holds and its base.
void RegisterClasses(const TClaimNamespaces& n) {
  // This half goes first because the second half derives Claim2 from Claim, and ClaimKey2 and Key
  // from ClaimKey; each base is thus registered before its derived types.
  WSIcelandicOnlineBankingClaimsRegisterClaimTypes(n);
  WSIcelandicOnlineBankingClaimsRegisterPaymentAndQueryTypes(n);
}

// Describes the claims interface as a table of operations and hands it to the registry. Parameter
// and type names are strings, so a misspelling compiles.
void WSIcelandicOnlineBankingClaimsRegisterInterface(const TClaimNamespaces& n) {
  // Short names for the table below; Text here is the string kind, not the simple type iobs::Text.
  const TSoapKind Object = TSoapKind::Object, Text = TSoapKind::String, List = TSoapKind::Array;
  TSoapInterfaceInfo claims;
  claims.Name = "IcelandicOnlineBankingClaimsSoap";
  claims.Namespace = n.Claims;
  // The action form of every interface of the standard, from the version path.
  claims.SOAPActionPattern = IobsNamespace("/2005/12/01/%operationName%");
  // The action takes the operation's name straight after the version path: CreateClaim gives a
  // path ending in /2005/12/01/CreateClaim, without the word Claims that ends the interface's
  // namespace. The three operations on lists answer with a text only; their single-claim
  // counterparts answer with a ClaimOperationResult, which GetClaimOperationResult also returns
  // for an id.
  claims.Operations = {
      SoapOperation("CreateClaims", {SoapParam("claims", List, "iobs::ClaimCollection")}, Text),
      SoapOperation("AlterClaims", {SoapParam("claims", List, "iobs::ClaimCollection")}, Text),
      SoapOperation("CancelClaims", {SoapParam("keys", List, "iobs::ClaimKeyCollection")}, Text),
      SoapOperation("CreateClaim", {SoapParam("claim", Object, "iobs::Claim")}, Object, "iobs::ClaimOperationResult"),
      SoapOperation("AlterClaim", {SoapParam("claim", Object, "iobs::Claim")}, Object, "iobs::ClaimOperationResult"),
      SoapOperation("CancelClaim", {SoapParam("key", Object, "iobs::ClaimKey")}, Object, "iobs::ClaimOperationResult"),
      SoapOperation("GetClaimOperationResult", {SoapParam("id", Text)}, Object, "iobs::ClaimOperationResult"),
      SoapOperation(
          "QueryClaims", {SoapParam("query", Object, "iobs::ClaimsQuery")}, Object, "iobs::QueryClaimsResult"),
      SoapOperation("QueryClaim", {SoapParam("key", Object, "iobs::ClaimKey")}, Object, "iobs::ClaimInfo"),
      SoapOperation(
          "QueryPayments", {SoapParam("query", Object, "iobs::PaymentsQuery")}, Object, "iobs::QueryPaymentsResult"),
  };
  // The description is moved into the call, so claims must not be read after this line.
  SoapRegistry().RegisterInterface(std::move(claims));
}

}  // namespace

// Goes from names to users of names: enumerations, simple types and lists, then the classes whose
// members refer to them, and last the interface whose operations refer to both. It has no guard of
// its own against a second call; RegisterTypes provides that.
void RegisterClaimTypes() {
  const TClaimNamespaces n;
  WSIcelandicOnlineBankingClaimsRegisterSimpleTypes(n);
  RegisterClasses(n);
  WSIcelandicOnlineBankingClaimsRegisterInterface(n);
}

}  // namespace zv::iobs::detail
