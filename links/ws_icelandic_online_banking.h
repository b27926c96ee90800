// The client side of the Icelandic online-banking standard (IOBS, version 2005/12/01) for payments,
// account statements, currency rates and claims: the payments, statements and claims interfaces
// and their message types, registered with the SOAP client when the program starts. Nothing here opens a client on
// them; the bank systems name a few of the types and a statement record can be made from an
// AccountTransaction.
//
// Conventions of these message types: members in the registered order, each an element in the
// namespace of the type that declares it unless registered as an attribute; an optional plain
// member is a TSoapOptional, an optional decimal, date or object holds nothing until assigned; a
// message owns its decimals, dates, nested objects and list items.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/xml_schema.h"
#include "links/soap_registry.h"

namespace zv::iobs {

// The standard's namespace base as its service descriptions publish it; every namespace and every
// SOAP action of the standard starts with it.
constexpr const char* kIobsNamespaceBase = "http://IcelandicOnlineBanking";

// The bases of the other public and standard web services' namespaces, kept beside the standard's
// as deployment values of one kind: the tax authority's web host (no scheme: the tax-return
// service's namespace and actions begin with the bare host), the standard data-contract base of
// the annual-accounts register's types, the extra services beside the standard (e-document upload,
// account check), the placeholder base of the extra services' type namespaces, and the publishing
// bank's web host.
constexpr const char* kTaxAuthorityHost = "www.rsk.is";
constexpr const char* kDataContractNamespaceBase = "http://schemas.datacontract.org";
constexpr const char* kIobsExtraNamespaceBase = "http://IcelandicOnlineBanking";
constexpr const char* kPlaceholderNamespaceBase = "http://tempuri.org";
constexpr const char* kPublishingBankHost = "http://www.kaupthing.is";

// The namespace of a path under the base (for example "/2005/12/01/CommonTypes").
std::string IobsNamespace(const char* path);

enum class Status : int { Open, Closed };
enum class CurrencyType : int { NoteRate, ExchangeRate, CustomsRate };
enum class BatchStatus : int { InProgress, Completed, CompletedWithErrors, Cancelled, OnHold, NotConfirmed };
enum class PaymentsStatus : int { GetStatus, GetErrors, GetOkay, GetAll };

// The claim types' enumerations. BatchStatus2 is the claim namespace's own four-valued batch status
// (XML name BatchStatus), not the payments' six-valued one.
enum class ReferenceDate : int { DueDate, FinalDueDate };
enum class DefaultInterestRule : int { NoDefaultInterest, DefaultInterestAmount, DefaultInterestAmountAndDefaultCharge };
enum class ReferenceRate : int { ExchangeRate, NoteRate, CentralBankMidRate, CentralBankStatutoryRate };
enum class PaymentRate : int { DueDateRate, PaymentDateRate };
enum class ClaimStatus : int { Unpaid, Paid, Cancelled, SecondaryCollection, LegalCollection };
enum class PaymentType : int { Complete, Partial, Refund };
enum class PrintInformation : int { NoInformation, Print, DirectPaymentClaim, InternetBankingClaim };
enum class BatchStatus2 : int { InProgress, Completed, CompletedWithErrors, NotConfirmed };
enum class DateSpanReferenceDate : int { DueDate, FinalDueDate, CancellationDate, CreationDate };

// The message types, each after the types it holds. Member types are written "iobs::X" because many
// members bear the name of a type (PaymentIn::CGiro holds a CGiro).
class CurrencyRate : public TRemotable {
public:
  std::string CurrencyCode;
  std::unique_ptr<TXSDecimal> SellingRate;
  std::unique_ptr<TXSDecimal> BuyingRate;
  std::unique_ptr<TXSDecimal> CustomsRate;
  std::unique_ptr<TXSDateTime> TimeStamp;
};

class Error : public TRemotable {
public:
  std::string Code;
  std::string Message;
};

class Address : public TRemotable {
public:
  std::string Name;
  std::string AddressLine1;
  TSoapOptional<std::string> AddressLine2;
  std::string PostCodeNumber;
  std::string City;
  TSoapOptional<std::string> Region;
  std::string Country;
};

class PhoneNumber : public TRemotable {
public:
  std::string CountryCode;
  std::string Number;
};

class ABGiro : public TRemotable {
public:
  std::string Account;
  std::string Reference;
  std::string BillNumber;
  TSoapOptional<std::string> CategoryCode;
};

class CGiro : public TRemotable {
public:
  std::string Account;
  std::string AccountOwnerID;
  std::string BillNumber;
  TSoapOptional<std::string> CategoryCode;
};

class PaymentSlip : public TRemotable {
public:
  std::string Account;
  std::string PersonID;
  std::unique_ptr<TXSDate> DueDate;
  bool IsDeposit = false;
};

class Transfer : public TRemotable {
public:
  std::string Account;
  std::string AccountOwnerID;
  TSoapOptional<std::string> CategoryCode;
  TSoapOptional<std::string> Reference;
  TSoapOptional<std::string> BillNumber;
};

class Receipt : public TRemotable {
public:
  std::string Language;
};

class PostalMail : public iobs::Receipt {
public:
  std::unique_ptr<iobs::Address> ReceiverAddress;
  TSoapOptional<bool> UsePersonID;
};

class EMail2 : public iobs::Receipt {
public:
  std::string EmailAddress;
};

class SMS : public iobs::Receipt {
public:
  std::unique_ptr<iobs::PhoneNumber> PhoneNumber;
};

class Communication : public TRemotable {
public:
  std::unique_ptr<iobs::PostalMail> PostalMail;
  TArrayOf<iobs::EMail2> EMail;
  TArrayOf<iobs::SMS> SMS;
};

class PaymentOut : public TRemotable {
public:
  std::string Account;
  std::string AccountOwnerID;
  TSoapOptional<std::string> CategoryCode;
  TSoapOptional<std::string> Reference;
  TSoapOptional<std::string> BillNumber;
  std::unique_ptr<iobs::Communication> Receipt;
};

class PaymentIn : public TRemotable {
public:
  std::unique_ptr<iobs::ABGiro> ABGiro;
  std::unique_ptr<iobs::CGiro> CGiro;
  std::unique_ptr<iobs::PaymentSlip> PaymentSlip;
  std::unique_ptr<iobs::Transfer> Transfer;
  std::unique_ptr<TXSDecimal> Amount;
  std::unique_ptr<iobs::Communication> Receipt;
  TSoapOptional<std::string> Description;
  TSoapOptional<std::string> BookingID;
};

class Payment : public TRemotable {
public:
  std::unique_ptr<iobs::PaymentOut> Out;
  std::unique_ptr<iobs::PaymentIn> In;
  std::unique_ptr<TXSDate> DateOfForwardPayment;
};

class PaymentSlipInfo : public iobs::PaymentSlip {
public:
  std::unique_ptr<TXSDecimal> AmountDue;
  std::unique_ptr<TXSDecimal> DefaultCosts;
  std::unique_ptr<TXSDecimal> OtherCosts;
  std::unique_ptr<TXSDecimal> OtherDefaultCosts;
  std::unique_ptr<TXSDecimal> DefaultInterest;
  std::unique_ptr<TXSDecimal> NoticeAndPaymentFee;
  std::unique_ptr<TXSDecimal> Discount;
  TSoapOptional<std::string> CategoryCode;
};

class PaymentError : public TRemotable {
public:
  std::unique_ptr<iobs::PaymentIn> Payment;
  std::unique_ptr<iobs::Error> Error;
};

class PaymentResultDetails : public TRemotable {
public:
  std::unique_ptr<iobs::ABGiro> ABGiro;
  std::unique_ptr<iobs::CGiro> CGiro;
  std::unique_ptr<iobs::PaymentSlipInfo> PaymentSlip;
  std::unique_ptr<iobs::Transfer> Transfer;
  std::unique_ptr<TXSDecimal> Amount;
  std::unique_ptr<iobs::Communication> Receipt;
  TSoapOptional<std::string> Description;
  TSoapOptional<std::string> BookingID;
};

class Payments : public TRemotable {
public:
  bool RollbackOnError = false;
  bool IsOneToMany = false;
  std::unique_ptr<iobs::PaymentOut> Out;
  TArrayOf<iobs::PaymentIn> In;
  std::unique_ptr<TXSDate> DateOfForwardPayment;
  TSoapOptional<std::string> NameOfBatch;
};

class PaymentsResult : public TRemotable {
public:
  std::string ID;
  iobs::BatchStatus Status = iobs::BatchStatus::InProgress;
  TArrayOf<iobs::PaymentResultDetails> Success;
  TArrayOf<iobs::PaymentError> Errors;
  std::unique_ptr<TXSDateTime> DateOfPayment;
};

class AccountTransaction : public TRemotable {
public:
  TSoapOptional<std::string> TransactionID;
  std::unique_ptr<TXSDate> TransactionDate;
  std::unique_ptr<TXSDate> ValueDate;
  std::string BatchNumber;
  std::string RedeemingBank;
  std::string Transaction;
  TSoapOptional<std::string> Reference;
  TSoapOptional<std::string> BillNumber;
  TSoapOptional<std::string> CategoryCode;
  TSoapOptional<std::string> Category;
  TSoapOptional<std::string> ReferenceDetail;
  TSoapOptional<std::string> PayorID;
  std::unique_ptr<TXSDecimal> Amount;
  std::unique_ptr<TXSDecimal> Balance;
};

// Names the items of AccountTransactionArray "Transaction".
class Transaction2 : public iobs::AccountTransaction {};

class AccountStatementResponse : public TRemotable {
public:
  std::string Account;
  std::string Currency;
  std::unique_ptr<TXSDecimal> Overdraft;
  std::unique_ptr<TXSDecimal> Balance;
  std::unique_ptr<TXSDecimal> AvailableAmount;
  iobs::Status Status = iobs::Status::Open;
  std::unique_ptr<TXSDecimal> TotalAmountWaiting;
  std::string IBAN;
  std::string AccountOwnerID;
  TSoapOptional<std::string> CustomAccountName;
  TSoapOptional<std::string> AccountInformation;
  TArrayOf<iobs::Transaction2> Transactions;
};

class AccountStatement : public TRemotable {
public:
  std::string Account;
  std::unique_ptr<TXSDate> DateFrom;
  std::unique_ptr<TXSDate> DateTo;
  TSoapOptional<int64_t> RecordFrom;
  TSoapOptional<int64_t> RecordTo;
};

class GetAccountStatement : public TRemotable {
public:
  std::unique_ptr<iobs::AccountStatement> accountStatement;
};

class GetAccountStatementResponse : public TRemotable {
public:
  std::unique_ptr<iobs::AccountStatementResponse> accountStatementResponse;
};

class CurrencyRateRequest : public TRemotable {
public:
  iobs::CurrencyType currencyType = iobs::CurrencyType::NoteRate;
  std::unique_ptr<TXSDateTime> date;
};

// Names the items of CurrencyRateResponse "currencyRates".
class currencyRates : public iobs::CurrencyRate {};

// The claim types (namespace ClaimTypes); Claim2, ClaimKey2 and Payment2 bear the XML names Claim,
// ClaimKey and Payment.
class ClaimKey : public TRemotable {
public:
  std::string ClaimantID;
  std::string Account;
  std::unique_ptr<TXSDate> DueDate;
};

class NoticeAndPaymentFee : public TRemotable {
public:
  std::unique_ptr<TXSDecimal> Printing;
  std::unique_ptr<TXSDecimal> Paperless;
};

// A charge's amount as the text of its own element, with the days as an attribute.
class DiscountOrDefaultChargeBase : public TRemotable {
public:
  std::unique_ptr<TXSDecimal> Text;
  int32_t Days = 0;
};

class DateRestrictedCharge : public TRemotable {
public:
  iobs::ReferenceDate ReferenceDate = iobs::ReferenceDate::DueDate;
  std::unique_ptr<iobs::DiscountOrDefaultChargeBase> First;
  std::unique_ptr<iobs::DiscountOrDefaultChargeBase> Second;
};

class DiscountCharge : public iobs::DateRestrictedCharge {
public:
  TSoapOptional<bool> IsPostRefDate;
};

class DefaultInterest : public TRemotable {
public:
  iobs::DefaultInterestRule Rule = iobs::DefaultInterestRule::NoDefaultInterest;
  std::unique_ptr<TXSDecimal> Percentage4;
  TSoapOptional<std::string> SpecialCode;
};

class CurrencyInformation : public TRemotable {
public:
  iobs::ReferenceRate ReferenceRate = iobs::ReferenceRate::ExchangeRate;
  std::string Currency;
  iobs::PaymentRate PaymentRate = iobs::PaymentRate::DueDateRate;
};

class BillPresentmentSystem : public TRemotable {
public:
  std::string Type;
  TSoapOptional<std::string> Parameters;
};

class ItemRow : public TRemotable {
public:
  std::string Text;
  std::unique_ptr<TXSDecimal> Amount;
};

class Printing : public TRemotable {
public:
  std::unique_ptr<iobs::Address> ClaimantAddress;
  std::unique_ptr<iobs::Address> PayorAddress;
  TArrayOf<iobs::ItemRow> ItemRows;
  std::vector<std::string> Comments;
};

class Claim : public TRemotable {
public:
  std::unique_ptr<iobs::ClaimKey> Key;
  std::string PayorID;
  std::unique_ptr<TXSDate> CancellationDate;
  std::string Identifier;
  std::unique_ptr<TXSDecimal> Amount;
  std::string Reference;
  std::unique_ptr<TXSDate> FinalDueDate;
  TSoapOptional<std::string> BillNumber;
  TSoapOptional<std::string> CustomerNumber;
  std::unique_ptr<iobs::NoticeAndPaymentFee> NoticeAndPaymentFee;
  std::unique_ptr<iobs::DateRestrictedCharge> DefaultCharge;
  std::unique_ptr<TXSDecimal> OtherCosts;
  std::unique_ptr<TXSDecimal> OtherDefaultCosts;
  std::unique_ptr<iobs::DefaultInterest> DefaultInterest;
  std::unique_ptr<iobs::CurrencyInformation> CurrencyInformation;
  bool PermitOutOfSequencePayment = false;
  std::unique_ptr<iobs::DiscountCharge> Discount;
  bool IsPartialPaymentAllowed = false;
  std::unique_ptr<iobs::BillPresentmentSystem> BillPresentmentSystem;
  std::unique_ptr<iobs::Printing> Printing;
};

class ClaimInfo : public iobs::Claim {
public:
  iobs::ClaimStatus Status = iobs::ClaimStatus::Unpaid;
  TSoapOptional<std::string> CategoryCode;
  std::unique_ptr<TXSDecimal> TotalAmountDue;
  std::unique_ptr<TXSDecimal> NoticeChargeAmount;
  std::unique_ptr<TXSDecimal> DefaultChargeAmount;
  std::unique_ptr<TXSDecimal> OtherCostsAmount;
  std::unique_ptr<TXSDecimal> OtherDefaultCostsAmount;
  std::unique_ptr<TXSDecimal> DefaultInterestAmount;
  std::unique_ptr<TXSDecimal> DiscountAmount;
};

class CurrencyExchangeRate : public TRemotable {
public:
  std::string Currency;
  std::unique_ptr<TXSDecimal> Rate;
};

// A payment made on a claim (XML name Payment); the payment system's interface names it.
class Payment2 : public TRemotable {
public:
  std::unique_ptr<iobs::ClaimKey> Key;
  std::string PayorID;
  std::unique_ptr<TXSDecimal> Amount;
  std::unique_ptr<TXSDate> FinalDueDate;
  std::string Identifier;
  std::string Reference;
  TSoapOptional<std::string> CategoryCode;
  std::string RedeemingBank;
  std::unique_ptr<TXSDateTime> TransactionDate;
  std::unique_ptr<TXSDate> BookingDate;
  std::unique_ptr<TXSDate> ValueDate;
  iobs::PaymentType PaymentType = iobs::PaymentType::Complete;
  std::unique_ptr<TXSDecimal> AmountDeposited;
  std::unique_ptr<TXSDecimal> TotalAmount;
  std::unique_ptr<TXSDecimal> CapitalGainsTax;
  TSoapOptional<std::string> BillNumber;
  TSoapOptional<std::string> CustomerNumber;
  std::unique_ptr<TXSDecimal> NoticeChargeAmount;
  std::unique_ptr<TXSDecimal> DefaultChargeAmount;
  std::unique_ptr<TXSDecimal> OtherCostsAmount;
  std::unique_ptr<TXSDecimal> OtherDefaultCostsAmount;
  std::unique_ptr<TXSDecimal> DefaultInterestAmount;
  std::unique_ptr<TXSDecimal> DiscountAmount;
  std::unique_ptr<iobs::CurrencyExchangeRate> Currency;
  TSoapOptional<std::string> BatchNumber;
};

class ClaimError : public TRemotable {
public:
  std::unique_ptr<iobs::ClaimKey> Key;
  std::unique_ptr<iobs::Error> Error;
};

class ClaimResult : public TRemotable {
public:
  std::unique_ptr<iobs::ClaimKey> Key;
  iobs::PrintInformation Print = iobs::PrintInformation::NoInformation;
};

class PaymentsQuery : public TRemotable {
public:
  std::string Claimant;
  TSoapOptional<std::string> Identifier;
  TSoapOptional<std::string> DisposalAccount;
  std::unique_ptr<TXSDate> TransactionDateFrom;
  std::unique_ptr<TXSDate> TransactionDateTo;
  TSoapOptional<uint32_t> EntryFrom;
  TSoapOptional<uint32_t> EntryTo;
};

class ClaimsQueryDateSpan : public TRemotable {
public:
  TSoapOptional<iobs::DateSpanReferenceDate> DateSpanReferenceDate;
  std::unique_ptr<TXSDate> DateFrom;
  std::unique_ptr<TXSDate> DateTo;
};

class ClaimsQuery : public TRemotable {
public:
  std::string Claimant;
  TSoapOptional<std::string> Identifier;
  std::unique_ptr<iobs::ClaimsQueryDateSpan> Period;
  TSoapOptional<std::string> Payor;
  TSoapOptional<iobs::ClaimStatus> Status;
  TSoapOptional<uint32_t> EntryFrom;
  TSoapOptional<uint32_t> EntryTo;
};

class ClaimOperationResult : public TRemotable {
public:
  std::string ID;
  iobs::BatchStatus2 Status = iobs::BatchStatus2::InProgress;
  TArrayOf<iobs::ClaimResult> Success;
  TArrayOf<iobs::ClaimError> Errors;
};

class QueryPaymentsResult : public TRemotable {
public:
  uint32_t TotalCount = 0;
  TArrayOf<iobs::Payment2> Payments;
};

class QueryClaimsResult : public TRemotable {
public:
  uint32_t TotalCount = 0;
  TArrayOf<iobs::ClaimInfo> Claims;
};

// Name the items of ClaimCollection "Claim" and of ClaimKeyCollection "ClaimKey".
class Claim2 : public iobs::Claim {};
class ClaimKey2 : public iobs::ClaimKey {};
// Registered as the standard has it; no member, list or operation uses it.
class Key : public iobs::ClaimKey {};

// Registers the standard's three interfaces (payments, statements, claims) with every
// enumeration, named simple type, list type and message type they use; later calls do nothing.
// Runs when the program starts (tables/startup); any thread.
void RegisterTypes();

namespace detail {
// The claims interface and the claim types, registered by RegisterTypes after the common types
// (a unit of their own, to keep each unit small).
void RegisterClaimTypes();
}  // namespace detail

}  // namespace zv::iobs
