// The customer file: debtors, members and grant beneficiaries of a company in one record file,
// "ARCUST.DAT", told apart by RecType. The table registry lists the file under the customer,
// member, customer-and-member and beneficiary table ids, all served by _TTableARCustomer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ar/ar_ports.h"
#include "tables/ge/person_write_target.h"
#include "tables/party_fields.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

class TzvDefaultDatabase;
class TzvRuleList;

// The 220-byte MiscFiller and the 10-byte UBLReceiveFiller are reserved areas inside the record;
// the 13 bytes after InvoicePerMonthFromRetail are the record's tail.
#define ZV_ARCUSTOMER_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Number, idtZString, 13)                   \
  ZV_PARTY_ADDRESS_FIELDS(F)                  \
  F(SalesPerson, idtZString, 13)              \
  F(Vendor, idtZString, 13)                   \
  ZV_PARTY_CURRENCY_FIELDS(F)                 \
  F(PriceGroup, idtLongInt, 4)                \
  F(BalMode, idtCombo, 4, 8)                  \
  F(Blocked, idtBoolean, 1)                   \
  F(AccountReport, idtBoolean, 1)             \
  F(OneTime, idtBoolean, 1)                   \
  F(Deliverer, idtZString, 13)                \
  F(TermOfDelivery, idtZString, 5)            \
  F(DeliveryMode, idtZString, 5)              \
  F(InterestTerm, idtZString, 5)              \
  F(PaymentTerm, idtZString, 5)               \
  F(PaymentMode, idtZString, 5)               \
  F(TermOfCollection, idtZString, 5)          \
  F(Giro, idtBoolean, 1)                      \
  F(Vixil, idtBoolean, 1)                     \
  F(Sedilgjald, idtDouble, 8)                 \
  F(BSSCondition, idtCombo, 4, 44)            \
  F(BSSID, idtZString, 5)                     \
  F(MiscFiller, idtByte, 220)                 \
  F(AccountingCost, idtZString, 21)           \
  F(AccountingCostType, idtCombo, 4, 557)     \
  F(CreditCardType, idtCombo, 4, 84)          \
  F(CreditCardNumber, idtPassword, 17)        \
  F(CreditCardExpDate, idtDate, 4)            \
  F(BusinessStarted, idtDate, 4)              \
  F(BusinessStopped, idtDate, 4)              \
  F(X400Address, idtZString, 151)             \
  F(EANNumber, idtZString, 14)                \
  F(SendEDIInvoice, idtBoolean, 1)            \
  F(CreditCardIdNumber, idtPassword, 11)      \
  F(CreditCardName, idtZString, 31)           \
  F(BankCode, idtZString, 9)                  \
  F(BankAccount, idtZString, 11)              \
  F(BankAccType, idtZString, 3)               \
  F(BankAccGroup, idtZString, 5)              \
  F(BankAccountIdNumber, idtZString, 11)      \
  F(BankAccountName, idtZString, 31)          \
  F(PrintDirectUnitPriceOnInvoice, idtBoolean, 1) \
  F(SalesOrderRequest, idtBoolean, 1)         \
  F(UseItemReceiver, idtBoolean, 1)           \
  F(CreateClaimWithInvoice, idtBoolean, 1)    \
  F(BlockedForSalesInvoice, idtBoolean, 1)    \
  F(ISATNumber, idtZString, 6)                \
  F(Username, idtZString, 21)                 \
  F(Password, idtPassword, 21)                \
  F(SOInvoiceIndex, idtLongInt, 4)            \
  F(NotSendToRetailSystem, idtBoolean, 1)     \
  F(VATNumber, idtZString, 21)                \
  F(RIIsLinkWith, idtBoolean, 1)              \
  F(RIValidFrom, idtDate, 4)                  \
  F(RIValidTo, idtDate, 4)                    \
  F(RIAgeFlagWarning, idtByte, 1)             \
  F(RIindicatorType, idtZString, 11)          \
  F(CountyCode, idtZString, 5)                \
  F(DisableWebNationUpdate, idtBoolean, 1)    \
  F(DoNotCalcExchangeRateDifferenc, idtBoolean, 1) \
  F(Address4, idtZString, 31)                 \
  F(PayerNumber, idtZString, 13)              \
  F(PayerGroup, idtZString, 7)                \
  F(MonthlyPayment, idtBoolean, 1)            \
  F(IndoorsBusiness, idtBoolean, 1)           \
  F(INARCustomerItems, idtBoolean, 1)         \
  F(UseMidtFactoring, idtBoolean, 1)          \
  F(MidtFactoringExported, idtBoolean, 1)     \
  F(BuysToExport, idtBoolean, 1)              \
  F(TheriakDoctor, idtZString, 6)             \
  F(TheriakClinic, idtZString, 6)             \
  F(Gender, idtCombo, 4, 70)                  \
  F(ExchangeCalcMethod, idtLongInt, 4)        \
  F(NotSendToPayEx, idtBoolean, 1)            \
  F(MaritalStatus, idtCombo, 4, 193)          \
  F(SpouseName, idtZString, 31)               \
  F(BirthDay, idtDate, 4)                     \
  F(AllowEmail, idtBoolean, 1)                \
  F(AllowBulkEmail, idtBoolean, 1)            \
  F(AllowPhoneCall, idtBoolean, 1)            \
  F(AllowMail, idtBoolean, 1)                 \
  F(AllowVisit, idtBoolean, 1)                \
  F(ChangedFromProspect, idtDate, 4)          \
  F(RecType, idtCombo, 4, 411)                \
  F(MemberNumber, idtZString, 11)             \
  F(SOInvSlipOutput, idtLongInt, 4)           \
  F(OnlyAllowSalesOnAccount, idtBoolean, 1)   \
  F(Dead, idtBoolean, 1)                      \
  F(SecondaryAddress1, idtZString, 31)        \
  F(SecondaryAddress2, idtZString, 31)        \
  F(SecondaryAddress3, idtZString, 31)        \
  F(SecondaryZipCode, idtZString, 11)         \
  F(SecondaryCountryCode, idtZString, 3)      \
  F(FactoNorCustomerNumber, idtZString, 7)    \
  F(HandiCap, idtDouble, 8)                   \
  F(SecondaryClub, idtBoolean, 1)             \
  F(Points, idtDouble, 8)                     \
  F(IBANNumber, idtZString, 35)               \
  F(SWIFTCode, idtZString, 9)                 \
  F(Retierd, idtBoolean, 1)                   \
  F(BankBACSReference, idtZString, 31)        \
  F(OriginCountryCode, idtZString, 3)         \
  F(Disabled, idtBoolean, 1)                  \
  F(ConsolidateFromRetailSystem, idtBoolean, 1) \
  F(SalesTaxGroupCode, idtZString, 7)         \
  F(ArrivalCounter, idtDouble, 8)             \
  F(OtherServiceCounter, idtDouble, 8)        \
  F(TotalArrivalCounter, idtDouble, 8)        \
  F(UBLInvoices, idtBoolean, 1)               \
  F(UBLInvoiceCustId, idtZString, 13)         \
  F(SendInvoicesToPublishingSystem, idtBoolean, 1) \
  F(SendInvoicesToPrinter, idtBoolean, 1)     \
  F(SendInvoicesToEmail, idtBoolean, 1)       \
  F(SendClaimsToPrinter, idtBoolean, 1)       \
  F(ARPModeItemCode1Disabled, idtBoolean, 1)  \
  F(CannotApplyForGrants, idtBoolean, 1)      \
  F(ConsSalesBookedSeperately, idtBoolean, 1) \
  F(UBLSSNumber, idtZString, 11)              \
  F(ExtraFeeLicence, idtZString, 11)          \
  F(ExtraFeeValidTo, idtDate, 4)              \
  F(PointsFromOtherSystem, idtLongInt, 4)     \
  F(UBLReceiveInvoice, idtBoolean, 1)         \
  F(UBLReceiveCreditNote, idtBoolean, 1)      \
  F(UBLReceiveFiller, idtByte, 10)            \
  F(LandNumber, idtZString, 7)                \
  F(BOffNumber, idtZString, 13)               \
  F(OnlyOneClaimPerInvoice, idtBoolean, 1)    \
  F(AliasName, idtZString, 31)                \
  F(CustomerOrderNo, idtZString, 21)          \
  F(GroupTag, idtZString, 7)                  \
  F(SelStatementsInCurrency, idtBoolean, 1)   \
  F(HasPrescriptionContract, idtBoolean, 1)   \
  F(CommissionPercent, idtSingle, 4)          \
  F(MoreThanOneWorkplace, idtBoolean, 1)      \
  F(FarmNumber, idtZString, 8)                \
  F(AStatus, idtZString, 7)                   \
  F(ARating, idtZString, 7)                   \
  F(SendDetailSheetWithPjInvoices, idtBoolean, 1) \
  F(NotInCollection, idtBoolean, 1)           \
  F(InvoicePerMonthFromRetail, idtByte, 1)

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
class _TTableARCustomer : public TzvRecordTable<ARCustomerObject>, public TGePersonWriteTarget {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByNumber = 1;
  // The memo sub-key of the customer's own pages (Memo, ReminderMemo).
  static constexpr int32_t kMemoMiscId = 100;

  explicit _TTableARCustomer(TzvDatabase* database = nullptr);
  ~_TTableARCustomer() override;

  TComboBox_CustomerRecType WorkingWithType() const { return fWorkingWithType; }
  // Whether the table shows only customers and customers-and-members (RecType at most 1). The
  // condition is added at the first open; switching it on before that has no effect.
  bool FilterEmployer() const { return SystemFiltered(); }
  void SetFilterEmployer(bool value) { SetSystemFiltered(value); }

  // Whether the post refuses a number a CRM prospect holds; the prospect conversion clears it for
  // its one post, and every post sets it again, whether it succeeds or fails.
  bool CheckIfProspectExists() const { return fCheckIfProspectExists; }
  void SetCheckIfProspectExists(bool value) { fCheckIfProspectExists = value; }
  // Set by the member-fee table before it posts a customer it changed: the post then leaves the
  // member fees alone. Lasts for one post.
  bool UpdatingFromORMemberFee() const { return fUpdatingFromORMemberFee; }
  void SetUpdatingFromORMemberFee(bool value) { fUpdatingFromORMemberFee = value; }
  // The person row whose post is writing this customer; the post leaves that row alone.
  int32_t GePersonRecordId() const { return fGePersonRecordId; }
  void SetGePersonRecordId(int32_t value) override { fGePersonRecordId = value; }
  // Set while a person row writes this customer: its post then writes no person entry back.
  void SetLinkToGePerson(bool value) override { fLinkToGePerson = value; }
  // Kept for the member registers; nothing here reads it.
  bool DeadAreActive() const { return fDeadAreActive; }
  void SetDeadAreActive(bool value) { fDeadAreActive = value; }

  // Opens the tables the delete clears and the post keeps in step (item receivers, contacts,
  // attribute links, item codes, persons of type 10 and their links).
  void CreateLinkTables();

  // Checks the record (customer validation rules); see TzvTable::Validate for how the messages
  // are raised or gathered. Writes nothing.
  void Validate(std::vector<std::string>* warningMessage) override;
  // Refuses a party with ledger entries or activities, with the reason in errorText.
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalOpen() override;
  void DoOnNewRecord() override;
  void DoAfterInsert() override;
  void DoFieldChange(TzvField& field) override;
  // Refuses a prospect's number, keeps the derived fields, the member fees, memo, persons and the
  // quality-check row in step in one transaction, and mirrors the customer into the companies
  // the company lists, last before the commit. Any failure undoes this company's writes.
  void InternalPost() override;
  // Deletes the party with everything that hangs on it, in one transaction.
  void InternalDelete() override;

  TComboBox_CustomerRecType fWorkingWithType = _cbCRTCustomer;

private:
  // Hides what the company's settings and the system country leave out (at each open).
  void HideFieldsBySettings();
  // The currency agreement of the posting group's collective account with the customer's.
  void CheckLedgerCurrency(TzvRuleList& rules);
  // Copies the record into the companies of the mirror list (see InternalPost).
  void DoIfdefsBeforePost();
  // The companies the mirror of a post writes into, in the order of the list (control string
  // 20634): none when no mirror runs (switched off, inside a mirror, or a mode of neither "ALL"
  // nor "UPDATE"); the own company and companies that do not exist are passed over.
  std::vector<std::string> MirrorCompanies();
  // Holds `number` until the transaction ends in every company the mirror writes into and in the
  // own one, in the order of the companies' ids; nothing when no mirror runs.
  void HoldNumberWhereTheMirrorWrites(const std::string& number);
  void SyncDatabases(const std::string& company, const std::string& mode, const std::string& skipFields);
  // Whether any of the quality-check columns was edited.
  bool QualityCheckModified() const;
  void WriteQualityCheckRow();
  void UpdateMemberFees();
  TMemberRecords& MemberRecords();
  // The validation's words when another record of the customer file has this record's number
  // now, by the table's working kind; empty when none has.
  std::string NumberTakenRefusal();
  // The validation's words when another customer has this customer's EAN number now (the shared
  // EAN of "none known" aside), else empty.
  std::string EANTakenRefusal();

  bool fSystemFilterSet = false;
  // Set by the validation of the number, taken by the next post: the post asks the rule again.
  bool fNumberValidated = false;
  bool fCheckIfProspectExists = true;
  bool fUpdatingFromORMemberFee = false;
  bool fDeadAreActive = false;
  int32_t fGePersonRecordId = 0;
  bool fLinkToGePerson = false;
  std::unique_ptr<TQualityCheckRows> fQualityRows;
  // The member registers the delete clears and the post keeps in step, made on first need.
  std::unique_ptr<TMemberRecords> fMemberRecords;
  std::vector<std::unique_ptr<TzvTable>> fLinkTables;
};

// Holds `number` of the customer file (blanks around it aside), whether or not a record has it,
// until the transaction open on `db` ends, waiting while another user holds it: whoever gives the
// number to a record (a customer's post, a prospect's conversion) looks for it again under this
// hold, so two users cannot both find it free. Call it inside the writing transaction; a wait that
// runs out raises the refusal that another user is posting the record.
void HoldCustomerNumberUntilTransactionEnds(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
