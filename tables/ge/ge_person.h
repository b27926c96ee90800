// The company's persons register: one row per person and register it belongs to (prospect,
// customer, member ...). The rows of one identity number hold the same personal data: a post to
// one is copied to the others, and a delete removes them all. Subscribers (type 10) are numbered
// from a series of their own and stand alone. A person table may be given the customer table as
// its link table; its posts then write the customer as well.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "foundation/locale_manager.h"
#include "tables/ge/person_write_target.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

#define ZV_GEPERSON_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(LinkRecordId, idtLongInt, 4)               \
  F(PersonType, idtCombo, 1, 401)              \
  F(Number, idtZString, 13)                    \
  F(FullName, idtZString, 81)                  \
  F(Title, idtZString, 21)                     \
  F(FirstName, idtZString, 31)                 \
  F(MiddleName, idtZString, 31)                \
  F(SurName, idtZString, 31)                   \
  F(SortedName, idtZString, 81)                \
  F(SSNumber, idtZString, 11)                  \
  F(Address1, idtZString, 31)                  \
  F(Address2, idtZString, 31)                  \
  F(Address3, idtZString, 31)                  \
  F(Address4, idtZString, 31)                  \
  F(ZipCode, idtZString, 11)                   \
  F(City, idtZString, 31)                      \
  F(CountyCode, idtZString, 5)                 \
  F(CountryCode, idtZString, 3)                \
  F(OriginCountryCode, idtZString, 3)          \
  F(Phone1, idtZString, 21)                    \
  F(Phone2, idtZString, 21)                    \
  F(MobilePhone1, idtZString, 21)              \
  F(MobilePhone2, idtZString, 21)              \
  F(Fax, idtZString, 21)                       \
  F(Email, idtZString, 101)                    \
  F(URL, idtZString, 101)                      \
  F(Gender, idtCombo, 4)                       \
  F(BirthDate, idtDate, 4)                     \
  F(MaritalStatus, idtCombo, 4)                \
  F(SpouseName, idtZString, 31)                \
  F(AllowEmail, idtBoolean, 1)                 \
  F(AllowBulkEmail, idtBoolean, 1)             \
  F(AllowPhoneCall, idtBoolean, 1)             \
  F(AllowMail, idtBoolean, 1)                  \
  F(AllowVisit, idtBoolean, 1)                 \
  F(DisableNationUpdate, idtBoolean, 1)        \
  F(SecondaryAddress1, idtZString, 31)         \
  F(SecondaryAddress2, idtZString, 31)         \
  F(SecondaryAddress3, idtZString, 31)         \
  F(SecondaryZipCode, idtZString, 11)          \
  F(SecondaryCountryCode, idtZString, 3)       \
  F(Inactive, idtBoolean, 1)                   \
  F(Blocked, idtBoolean, 1)                    \
  F(Group, idtZString, 7)                      \
  F(Tag, idtZString, 21)                       \
  F(AliasNumber, idtZString, 13)               \
  F(CreditCardType, idtCombo, 4, 84)           \
  F(CreditCardNumber, idtPassword, 17)         \
  F(CreditCardExpDate, idtDate, 4)             \
  F(CreditCardIdNumber, idtPassword, 11)       \
  F(CreditCardName, idtZString, 31)            \
  F(BankCode, idtZString, 9)                   \
  F(BankAccount, idtZString, 11)               \
  F(BankAccType, idtZString, 3)                \
  F(BankAccGroup, idtZString, 5)               \
  F(BankAccountIdNumber, idtZString, 11)       \
  F(BankAccountName, idtZString, 31)           \
  F(UseARCustContactInfo, idtBoolean, 1)       \
  F(SyncARCustGEPerAddresses, idtBoolean, 1)   \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGePersonLayout;  // GEPERSON, table id 10324

class GePersonObject : public TFieldsBaseObject {
public:
  GePersonObject() : TFieldsBaseObject(kGePersonLayout) {}
  ZV_RECORD_SLOTS(ZV_GEPERSON_FIELDS)
};

extern const TzvTableClassInfo k_TTableGePersonClass;

// Person types with rules of their own: the CRM link kinds (TComboBox_CRMLinkType), under the
// names the demo installation still uses.
constexpr int32_t kPersonProspect = _cbCRMLTProspects;
constexpr int32_t kPersonCustomer = _cbCRMLTCustomers;
constexpr int32_t kPersonBeneficiary = _cbCRMLTBeneficiary;
constexpr int32_t kPersonRegister = _cbCRMLTPerson;
constexpr int32_t kPersonSubscriber = _cbCRMLTSubscriptor;
constexpr int32_t kPersonMember = _cbCRMLTMember;
constexpr int32_t kPersonMeetingMember = _cbCRMLTMeetingMember;

// The two-letter ISO 3166 code of the system country that new persons and prospects live in
// (Great Britain for England); '' for a country the system does not know.
const char* IsoCountryCode(TzvSupportedCountries country);

// Whether rows of the type stand alone (never kept alike with rows of the same number).
bool IsStandalonePersonType(int32_t personType);

class _TTableGePersonLink;


// The person's current subscription, shown on the person row: the fields, in their order.
enum TGePersonLinkField : uint8_t {
  plQuantity, plInactive, plORMemFeeRecordId, plDateFrom, plDateTo, plSkipInDistribution,
  plDateNextInvoiced, plSalesPerson, plReasonCodeId, plContactInfo, plCheckSelection1,
  plIssueFrom, plIssueTo, plIssueTrialFrom, plIssueTrialTo, plIssueLast, plIssueNextInvoice,
  plIssueTrialDiscountPercent, plInvoiceSeparately, plFieldCount
};

// "GEPERSON.DAT", table id 10324. Index 1 is (PersonType, Number), 2 Number, 3 (PersonType,
// AliasNumber), 4 AliasNumber; Number and AliasNumber are right-justified. A row shows its age and
// its current subscription (the link under the table's subscription code) in nineteen fields
// named GEPLink...; changing one of them is a change of the row, written to the link by the post
// of a subscriber. One thread, that of its database.
class _TTableGePerson : public TzvRecordTable<GePersonObject> {
public:
  static constexpr int kByPersonTypeNumber = 1;
  static constexpr int kByNumber = 2;
  static constexpr int kByPersonTypeAliasNumber = 3;

  explicit _TTableGePerson(TzvDatabase* database = nullptr);
  ~_TTableGePerson() override;

  int32_t PersonType() const { return fPersonType; }
  // The type of new rows and of the post rules; names the table when open. Raises zv::Exception
  // "Þekki ekki þessa persónutegund: <T>" for a type above 21 and leaves everything as it was.
  void SetPersonType(int32_t value);

  // The customer table this person table writes through (a person table of type 1, 7, 10 or
  // 11); owned by the person table from now on. Raises "Hef þegar linktable" for a second one.
  void SetLinkTable(std::unique_ptr<TzvTable> table);
  TzvTable* LinkTable() const { return fLinkTable.get(); }
  // Whether the last lookup found this person's record in the link table.
  bool LastLinkFound() const { return fLastLinkFound; }
  // Set while a customer refreshes its subscribers: their posts then write nothing beyond the row.
  bool SkipCustomerUpdate() const { return fSkipCustomerUpdate; }
  void SetSkipCustomerUpdate(bool value) { fSkipCustomerUpdate = value; }
  // Each copy of a link field (the lookup fields named after the link table's fields, plus "_")
  // changed since the row was read back into its link field of the link table's current record.
  void WriteLinkCopiesBack();
  // The upper-case names of the link table's fields that get no copy, each followed by ";". The
  // record header, the closing field and the secrets are left out; a derived table may add more.
  virtual std::string GetExcludedLinkFieldNames();

  // Shows only the persons linked under the subscription code (index 12 of the links); an empty
  // code gives back the filter that was there before.
  void ActivateFilterLinkOnExtraNumber(const std::string& number);
  const std::string& ExtraNumberFilter() const { return fExtraNumberFilter; }
  // The subscription a new subscriber row is written for: the fee code, the paying customer's
  // number and the member fee's RecordId.
  std::string ORFEEExtraNumber;
  std::string ORMFeeMember;
  int32_t MemFeeRecordId = 0;
  // Whether the row has a link under the subscription code (ORFEEExtraNumber, else the filter's
  // code); the link table then stands on it. False without a code.
  bool GetPersonLinkRecord();
  // The private person-link table, made on first need on this table's database.
  _TTableGePersonLink& CreateGePersonLinkTable();
  // The field of the current subscription.
  TzvField* GEPLink(TGePersonLinkField field) const { return fGEPLink[field]; }
  TzvField* Age() const { return fAge; }

  // The other rows of this row's number take its personal data (each keeps its identity, type,
  // status, group, tag and customer flags); nothing for a standalone type.
  void UpdateAllGePersonRecords();
  // Deletes the other rows of this row's number; nothing for a standalone type.
  void DeleteAllGePersonRecords();

  // The linked record decides when there is one; else the table's own rule.
  bool CanDelete(std::string& errorText) override;
  // A meeting attendee needs an e-mail address; with subscriptions counted by issue, the six
  // issues must be issues and the paid and trial periods in order.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoAfterInsert() override;
  void DoAfterEdit() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalOpen() override;
  void InternalClose() override;
  void InternalCancel() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  _TTableGePerson& Twins();
  void PutLinkTableInEditOrInsert();
  void FindLinkRecord();
  void AssignIssueDate(TzvField& issueField, TzvField& dateField);
  void FillFromNationalRegister(const std::string& number);
  bool SubscriptionModified() const;
  void ClearSubscriptionModified();
  void WriteSubscriptionLink();
  void WriteSubscriberCustomer(bool addressOnly);
  TzvTable& CustomerTable();

  int32_t fPersonType = _cbCRMLTPerson;
  std::unique_ptr<TzvTable> fLinkTable;
  // The private table that reaches the other rows of a number. Its own posts and deletes leave
  // the twin steps out, so that each twin is written or deleted once and the steps end.
  std::unique_ptr<_TTableGePerson> fTwins;
  bool fIsTwinTable = false;
  bool fLastLinkFound = false;
  bool fSkipCustomerUpdate = false;
  // The link table's fields that have a copy here, and the copies, in the same order.
  std::vector<TzvField*> fLinkFieldList;
  std::vector<TzvField*> fLinkCopies;
  TzvField* fGEPLink[plFieldCount] = {};
  TzvField* fAge = nullptr;
  std::unique_ptr<_TTableGePersonLink> fTableGePersonLink;
  std::unique_ptr<TzvTable> fArCustomerTable;
  std::string fExtraNumberFilter;
  bool fFilterActive = false;
  std::function<void(TDataSet&, bool&)> fPrevFilterRecord;
};

// Copies FromTable's personal data into ToTable's current record (which must be in edit or
// insert state), keeping ToTable's RecordId, stamps, Number, AliasNumber, LinkRecordId,
// PersonType, Inactive, Blocked, Group, Tag, UseARCustContactInfo and SyncARCustGEPerAddresses.
// Card data is copied as the stored bytes.
void AssignPersonFieldsValues(_TTableGePerson& fromTable, _TTableGePerson& toTable);

}  // namespace zv
