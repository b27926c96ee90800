// The client side of the Icelandic online-banking standard (IOBS, version 2005/12/01) for payments,
// account statements and currency rates: the payments and statements interfaces and their message
// types, registered with the SOAP client when the program starts. Nothing here opens a client on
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

#include "foundation/xml_schema.h"
#include "links/soap_registry.h"

namespace zv::iobs {

// The standard's namespace base as its service descriptions publish it; every namespace and every
// SOAP action of the standard starts with it.
constexpr const char* kIobsNamespaceBase = "http://IcelandicOnlineBanking";

// The namespace of a path under the base (for example "/2005/12/01/CommonTypes").
std::string IobsNamespace(const char* path);

enum class Status : int { Open, Closed };
enum class CurrencyType : int { NoteRate, ExchangeRate, CustomsRate };
enum class BatchStatus : int { InProgress, Completed, CompletedWithErrors, Cancelled, OnHold, NotConfirmed };
enum class PaymentsStatus : int { GetStatus, GetErrors, GetOkay, GetAll };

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

// A claims payment of the standard, named by the payment system's interface; its members come
// with the standard's claim types, which are not built.
class Payment2 : public TRemotable {};

// Registers both interfaces with every enumeration, named simple type, list type and message type
// they use; later calls do nothing. Runs when the program starts (tables/startup); any thread.
void RegisterTypes();

}  // namespace zv::iobs
