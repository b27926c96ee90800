// The vendor master of a company: one record per vendor with its address, identity number,
// terms, bank details, posting group, approvers and default expense posting, in "APVEND.DAT".
// Every other payables table names a vendor by its Number.
#pragma once

#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APVENDOR_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Number, 1018, 13)                         \
  F(Name, 1018, 31)                           \
  F(Address1, 1018, 31)                       \
  F(Address2, 1018, 31)                       \
  F(Address3, 1018, 31)                       \
  F(ZipCode, 1018, 11)                        \
  F(City, 1018, 31)                           \
  F(CountryCode, 1018, 3)                     \
  F(SSNumber, 1018, 11)                       \
  F(Phone, 1018, 21)                          \
  F(PhoneLocal, 1018, 21)                     \
  F(PhoneMobile, 1018, 21)                    \
  F(Fax, 1018, 21)                            \
  F(Email, 1018, 101)                         \
  F(URL, 1018, 101)                           \
  F(Telex, 1018, 21)                          \
  F(Group, 1018, 7)                           \
  F(Tag, 1018, 21)                            \
  F(LedgerCode, 1018, 5)                      \
  F(DisableTax, 1023, 1)                      \
  F(Dim1, 1018, 13)                           \
  F(Dim2, 1018, 13)                           \
  F(Dim3, 1018, 13)                           \
  F(Customer, 1018, 13)                       \
  F(LanguageCode, 1018, 4)                    \
  F(UseCurrency, 1023, 1)                     \
  F(CurrencyFixed, 1023, 1)                   \
  F(CurrencyCode, 1018, 5)                    \
  F(Discount, 1011, 8)                        \
  F(Warehouse, 1018, 5)                       \
  F(CreditLimit, 1011, 8)                     \
  F(CreditMax, 1011, 8)                       \
  F(BalMode, 1029, 4, 8)                      \
  F(Blocked, 1023, 1)                         \
  F(OneTime, 1023, 1)                         \
  F(Deliverer, 1018, 13)                      \
  F(TermOfDelivery, 1018, 5)                  \
  F(DeliveryMode, 1018, 5)                    \
  F(PaymentTerm, 1018, 5)                     \
  F(PaymentMode, 1018, 5)                     \
  F(RSK201, 1023, 1)                          \
  F(Approve, 1023, 1)                         \
  F(Approverer, 1018, 13)                     \
  F(BankCode, 1018, 9)                        \
  F(BankAccount, 1018, 11)                    \
  F(BankAccType, 1018, 3)                     \
  F(BankAccGroup, 1018, 5)                    \
  F(CountyCode, 1018, 5)                      \
  F(PurchasePerson, 1018, 13)                 \
  F(PrintChecks, 1023, 1)                     \
  F(FixedPrice, 1011, 8)                      \
  F(PostMethod, 1004, 4)                      \
  F(PaymentMethod, 1004, 4)                   \
  F(LinkPostVendor, 1018, 13)                 \
  F(HandleBankCode, 1018, 9)                  \
  F(HandleBankAccount, 1018, 11)              \
  F(HandleBankAccType, 1018, 3)               \
  F(HandleBankAccGroup, 1018, 5)              \
  F(IgnoreCheckMinAmount, 1023, 1)            \
  F(InputHeadInfo, 1023, 1)                   \
  F(VATNumber, 1018, 21)                      \
  F(DisableWebNationUpdate, 1023, 1)          \
  F(DoNotCalcExchangeRateDifferenc, 1023, 1)  \
  F(BankAccountName, 1018, 31)                \
  F(BankBACSReference, 1018, 31)              \
  F(Address4, 1018, 31)                       \
  F(X400Address, 1018, 151)                   \
  F(EANNumber, 1018, 14)                      \
  F(NotSendEDIPriCat, 1023, 1)                \
  F(ExpenceAccount, 1018, 11)                 \
  F(ExchangeCalcMethod, 1004, 4)              \
  F(BankGiroNumber, 1018, 21)                 \
  F(PlusGiroNumber, 1018, 21)                 \
  F(PaymentNumber, 1018, 7)                   \
  F(Gender, 1029, 4, 70)                      \
  F(HandleUnitPrice, 1011, 8)                 \
  F(TransportUnitPrice, 1011, 8)              \
  F(InterestTerm, 1018, 5)                    \
  F(Awailable4InAccount, 1023, 1)             \
  F(BOffNumber, 1018, 13)                     \
  F(PharmacyVendor, 1018, 5)                  \
  F(Approverer2, 1018, 13)                    \
  F(Approverer3, 1018, 13)                    \
  F(BankAccOwnerSSnumer, 1018, 11)            \
  F(ExpenceDim1, 1018, 13)                    \
  F(ExpenceDim2, 1018, 13)                    \
  F(ExpenceAccountVAT2, 1018, 11)             \
  F(ExpenceAccountVAT3, 1018, 11)

extern const TzvTableLayout kAPVendorLayout;  // APVEND, table id 8704, 1381 bytes

class APVendorObject : public TFieldsBaseObject {
public:
  APVendorObject() : TFieldsBaseObject(kAPVendorLayout) {}
  ZV_RECORD_SLOTS(ZV_APVENDOR_FIELDS)
};

extern const TzvTableClassInfo k_TTableAPVendorClass;

// "APVEND.DAT" in the company folder, table id 8704, with the company's default record. A new
// vendor takes the company's defaults and the number automatic numbering gives; typing an
// identity number as the Number fills SSNumber (and Gender for a company); post codes and
// country codes are stored upper-cased, post codes without blanks (but the inner one of English
// and Swedish codes). Number is right-justified, so vendor numbers sort as numbers on key 1;
// BOffNumber (keys 27, 28) holds the number without its leading blanks. Fields of features the
// company does not use are hidden. Raises what the engine raises. Used on the thread of its
// database.
class _TTableAPVendor : public TzvRecordTable<APVendorObject> {
public:
  explicit _TTableAPVendor(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void InternalOpen() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
};

}  // namespace zv
