// The customer file: debtors, members and grant beneficiaries of a company in one record file,
// "ARCUST.DAT", told apart by RecType. The table registry lists the file under the customer,
// member, customer-and-member and beneficiary table ids, all served by _TTableARCustomer.
#pragma once

#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

// The 220-byte MiscFiller and the 10-byte UBLReceiveFiller are reserved areas inside the record;
// the 13 bytes after InvoicePerMonthFromRetail are the record's tail.
#define ZV_ARCUSTOMER_FIELDS(F)               \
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
  F(SalesPerson, 1018, 13)                    \
  F(Vendor, 1018, 13)                         \
  F(LanguageCode, 1018, 4)                    \
  F(UseCurrency, 1023, 1)                     \
  F(CurrencyFixed, 1023, 1)                   \
  F(CurrencyCode, 1018, 5)                    \
  F(Discount, 1011, 8)                        \
  F(Warehouse, 1018, 5)                       \
  F(CreditLimit, 1011, 8)                     \
  F(CreditMax, 1011, 8)                       \
  F(PriceGroup, 1004, 4)                      \
  F(BalMode, 1029, 4, 8)                      \
  F(Blocked, 1023, 1)                         \
  F(AccountReport, 1023, 1)                   \
  F(OneTime, 1023, 1)                         \
  F(Deliverer, 1018, 13)                      \
  F(TermOfDelivery, 1018, 5)                  \
  F(DeliveryMode, 1018, 5)                    \
  F(InterestTerm, 1018, 5)                    \
  F(PaymentTerm, 1018, 5)                     \
  F(PaymentMode, 1018, 5)                     \
  F(TermOfCollection, 1018, 5)                \
  F(Giro, 1023, 1)                            \
  F(Vixil, 1023, 1)                           \
  F(Sedilgjald, 1011, 8)                      \
  F(BSSCondition, 1029, 4, 44)                \
  F(BSSID, 1018, 5)                           \
  F(MiscFiller, 1006, 220)                    \
  F(AccountingCost, 1018, 21)                 \
  F(AccountingCostType, 1029, 4, 557)         \
  F(CreditCardType, 1029, 4, 84)              \
  F(CreditCardNumber, 1018, 17)               \
  F(CreditCardExpDate, 1022, 4)               \
  F(BusinessStarted, 1022, 4)                 \
  F(BusinessStopped, 1022, 4)                 \
  F(X400Address, 1018, 151)                   \
  F(EANNumber, 1018, 14)                      \
  F(SendEDIInvoice, 1023, 1)                  \
  F(CreditCardIdNumber, 1018, 11)             \
  F(CreditCardName, 1018, 31)                 \
  F(BankCode, 1018, 9)                        \
  F(BankAccount, 1018, 11)                    \
  F(BankAccType, 1018, 3)                     \
  F(BankAccGroup, 1018, 5)                    \
  F(BankAccountIdNumber, 1018, 11)            \
  F(BankAccountName, 1018, 31)                \
  F(PrintDirectUnitPriceOnInvoice, 1023, 1)   \
  F(SalesOrderRequest, 1023, 1)               \
  F(UseItemReceiver, 1023, 1)                 \
  F(CreateClaimWithInvoice, 1023, 1)          \
  F(BlockedForSalesInvoice, 1023, 1)          \
  F(ISATNumber, 1018, 6)                      \
  F(Username, 1018, 21)                       \
  F(Password, 1018, 21)                       \
  F(SOInvoiceIndex, 1004, 4)                  \
  F(NotSendToRetailSystem, 1023, 1)           \
  F(VATNumber, 1018, 21)                      \
  F(RIIsLinkWith, 1023, 1)                    \
  F(RIValidFrom, 1022, 4)                     \
  F(RIValidTo, 1022, 4)                       \
  F(RIAgeFlagWarning, 1006, 1)                \
  F(RIindicatorType, 1018, 11)                \
  F(CountyCode, 1018, 5)                      \
  F(DisableWebNationUpdate, 1023, 1)          \
  F(DoNotCalcExchangeRateDifferenc, 1023, 1)  \
  F(Address4, 1018, 31)                       \
  F(PayerNumber, 1018, 13)                    \
  F(PayerGroup, 1018, 7)                      \
  F(MonthlyPayment, 1023, 1)                  \
  F(IndoorsBusiness, 1023, 1)                 \
  F(INARCustomerItems, 1023, 1)               \
  F(UseMidtFactoring, 1023, 1)                \
  F(MidtFactoringExported, 1023, 1)           \
  F(BuysToExport, 1023, 1)                    \
  F(TheriakDoctor, 1018, 6)                   \
  F(TheriakClinic, 1018, 6)                   \
  F(Gender, 1029, 4, 70)                      \
  F(ExchangeCalcMethod, 1004, 4)              \
  F(NotSendToPayEx, 1023, 1)                  \
  F(MaritalStatus, 1029, 4, 193)              \
  F(SpouseName, 1018, 31)                     \
  F(BirthDay, 1022, 4)                        \
  F(AllowEmail, 1023, 1)                      \
  F(AllowBulkEmail, 1023, 1)                  \
  F(AllowPhoneCall, 1023, 1)                  \
  F(AllowMail, 1023, 1)                       \
  F(AllowVisit, 1023, 1)                      \
  F(ChangedFromProspect, 1022, 4)             \
  F(RecType, 1029, 4, 411)                    \
  F(MemberNumber, 1018, 11)                   \
  F(SOInvSlipOutput, 1004, 4)                 \
  F(OnlyAllowSalesOnAccount, 1023, 1)         \
  F(Dead, 1023, 1)                            \
  F(SecondaryAddress1, 1018, 31)              \
  F(SecondaryAddress2, 1018, 31)              \
  F(SecondaryAddress3, 1018, 31)              \
  F(SecondaryZipCode, 1018, 11)               \
  F(SecondaryCountryCode, 1018, 3)            \
  F(FactoNorCustomerNumber, 1018, 7)          \
  F(HandiCap, 1011, 8)                        \
  F(SecondaryClub, 1023, 1)                   \
  F(Points, 1011, 8)                          \
  F(IBANNumber, 1018, 35)                     \
  F(SWIFTCode, 1018, 9)                       \
  F(Retierd, 1023, 1)                         \
  F(BankBACSReference, 1018, 31)              \
  F(OriginCountryCode, 1018, 3)               \
  F(Disabled, 1023, 1)                        \
  F(ConsolidateFromRetailSystem, 1023, 1)     \
  F(SalesTaxGroupCode, 1018, 7)               \
  F(ArrivalCounter, 1011, 8)                  \
  F(OtherServiceCounter, 1011, 8)             \
  F(TotalArrivalCounter, 1011, 8)             \
  F(UBLInvoices, 1023, 1)                     \
  F(UBLInvoiceCustId, 1018, 13)               \
  F(SendInvoicesToPublishingSystem, 1023, 1)  \
  F(SendInvoicesToPrinter, 1023, 1)           \
  F(SendInvoicesToEmail, 1023, 1)             \
  F(SendClaimsToPrinter, 1023, 1)             \
  F(ARPModeItemCode1Disabled, 1023, 1)        \
  F(CannotApplyForGrants, 1023, 1)            \
  F(ConsSalesBookedSeperately, 1023, 1)       \
  F(UBLSSNumber, 1018, 11)                    \
  F(ExtraFeeLicence, 1018, 11)                \
  F(ExtraFeeValidTo, 1022, 4)                 \
  F(PointsFromOtherSystem, 1004, 4)           \
  F(UBLReceiveInvoice, 1023, 1)               \
  F(UBLReceiveCreditNote, 1023, 1)            \
  F(UBLReceiveFiller, 1006, 10)               \
  F(LandNumber, 1018, 7)                      \
  F(BOffNumber, 1018, 13)                     \
  F(OnlyOneClaimPerInvoice, 1023, 1)          \
  F(AliasName, 1018, 31)                      \
  F(CustomerOrderNo, 1018, 21)                \
  F(GroupTag, 1018, 7)                        \
  F(SelStatementsInCurrency, 1023, 1)         \
  F(HasPrescriptionContract, 1023, 1)         \
  F(CommissionPercent, 1010, 4)               \
  F(MoreThanOneWorkplace, 1023, 1)            \
  F(FarmNumber, 1018, 8)                      \
  F(AStatus, 1018, 7)                         \
  F(ARating, 1018, 7)                         \
  F(SendDetailSheetWithPjInvoices, 1023, 1)   \
  F(NotInCollection, 1023, 1)                 \
  F(InvoicePerMonthFromRetail, 1006, 1)

extern const TzvTableLayout kARCustomerLayout;  // ARCUST, table id 8448, 2055 bytes

class ARCustomerObject : public TFieldsBaseObject {
public:
  ARCustomerObject() : TFieldsBaseObject(kARCustomerLayout) {}
  ZV_RECORD_SLOTS(ZV_ARCUSTOMER_FIELDS)
};

extern const TzvTableClassInfo k_TTableARCustomerClass;

// "ARCUST.DAT" in the company folder, table id 8448, with the company's default record. A table
// object works with one kind of party (WorkingWithType, customers here; a derived register fixes
// another kind in its constructor): new records take that kind, the company's defaults and the
// number automatic numbering gives. Typing an identity number as the Number fills SSNumber,
// BirthDay and, for a company, Gender; a card number gives the card type. Number and PayerNumber
// are right-justified, so customer numbers sort as numbers on keys 1 and 7; BOffNumber (keys 37,
// 38) holds the number without its leading blanks. Each open hides the fields of features the
// company does not use or the system country has no use for. Raises what the engine raises. Used
// on the thread of its database.
class _TTableARCustomer : public TzvRecordTable<ARCustomerObject> {
public:
  explicit _TTableARCustomer(TzvDatabase* database = nullptr);

  TComboBox_CustomerRecType WorkingWithType() const { return fWorkingWithType; }
  // Whether the table shows only customers and customers-and-members (RecType at most 1). The
  // condition is added at the first open; switching it on before that has no effect.
  bool FilterEmployer() const { return SystemFiltered(); }
  void SetFilterEmployer(bool value) { SetSystemFiltered(value); }

protected:
  void DoCreateFields() override;
  void InternalOpen() override;
  void DoOnNewRecord() override;
  void DoAfterInsert() override;
  void DoFieldChange(TzvField& field) override;

  TComboBox_CustomerRecType fWorkingWithType = _cbCRTCustomer;

private:
  // Hides what the company's settings and the system country leave out (at each open).
  void HideFieldsBySettings();

  bool fSystemFilterSet = false;
};

}  // namespace zv
