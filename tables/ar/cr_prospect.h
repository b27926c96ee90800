// CRM prospects: persons and companies that are not customers (yet), with their contact
// permissions. A prospect's number shares its number space with the customer numbers, and every
// prospect posted is mirrored into the company's persons register as a row of type 0.
#pragma once

#include <memory>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ge/person_write_target.h"
#include "tables/record_table.h"

namespace zv {

class TPersonController;

// Card numbers, card holders and bank accounts are secrets: masked in displays and exports (the
// numbers show their last four digits there) and left out of the change log.
#define ZV_CRPROSPECT_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(IdNumber, idtZString, 13)                    \
  F(Title, idtZString, 7)                        \
  F(FirstName, idtZString, 31)                   \
  F(MiddleName, idtZString, 21)                  \
  F(SurName, idtZString, 51)                     \
  F(FullName, idtZString, 51)                    \
  F(Address1, idtZString, 51)                    \
  F(Address2, idtZString, 51)                    \
  F(Address3, idtZString, 51)                    \
  F(Address4, idtZString, 51)                    \
  F(ZipCode, idtZString, 11)                     \
  F(City, idtZString, 51)                        \
  F(County, idtZString, 51)                      \
  F(CountryCode, idtZString, 3)                  \
  F(SSNumber, idtZString, 11)                    \
  F(Gender, idtCombo, 4, 70)                     \
  F(HomePhone, idtZString, 31)                   \
  F(MobilePhone, idtZString, 31)                 \
  F(WorkPhone, idtZString, 31)                   \
  F(Fax, idtZString, 31)                         \
  F(Email, idtZString, 101)                      \
  F(URL, idtZString, 101)                        \
  F(BirthDate, idtDate, 4)                       \
  F(Salutation, idtZString, 51)                  \
  F(Group, idtZString, 7)                        \
  F(Tag, idtZString, 21)                         \
  F(AllowEmail, idtBoolean, 1)                   \
  F(AllowBulkEmail, idtBoolean, 1)               \
  F(AllowPhoneCall, idtBoolean, 1)               \
  F(AllowMail, idtBoolean, 1)                    \
  F(AllowVisit, idtBoolean, 1)                   \
  F(Salesperson, idtZString, 13)                 \
  F(Vendor, idtZString, 13)                      \
  F(LanguageCode, idtZString, 4)                 \
  F(UseCurrency, idtBoolean, 1)                  \
  F(CurrencyFixed, idtBoolean, 1)                \
  F(CurrencyCode, idtZString, 5)                 \
  F(CreditCardType, idtCombo, 4, 84)             \
  F(CreditCardNumber, idtPassword, 17)           \
  F(CreditCardExpDate, idtDate, 4)               \
  F(CreditCardIdNumber, idtPassword, 11)         \
  F(CreditCardName, idtZString, 51)              \
  F(BankCode, idtZString, 9)                     \
  F(BankAccType, idtZString, 3)                  \
  F(BankAccGroup, idtZString, 5)                 \
  F(BankAccountNumber, idtZString, 35)           \
  F(BankAccountIdNumber, idtZString, 11)         \
  F(BankAccountName, idtZString, 31)             \
  F(BankName, idtZString, 31)                    \
  F(IBANNumber, idtZString, 35)                  \
  F(SWIFTCode, idtZString, 9)                    \
  F(CountyCode, idtZString, 5)                   \
  F(DisableWebNationUpdate, idtBoolean, 1)       \
  F(MaritalStatus, idtCombo, 4, 193)             \
  F(SpouseName, idtZString, 31)                  \
  F(DisableTax, idtBoolean, 1)                   \
  F(Discount, idtDouble, 8)                      \
  F(PriceGroup, idtLongInt, 4)                   \
  F(BusinessStarted, idtDate, 4)                 \
  F(BusinessStopped, idtDate, 4)                 \
  F(_NOTUSESProspectType, idtLongInt, 4)         \
  F(AType, idtZString, 7)                        \
  F(AStatus, idtZString, 7)                      \
  F(ARating, idtZString, 7)

extern const TzvTableLayout kCRProspectLayout;  // CRPROSP, table id 11264, 1524 bytes

class CRProspectObject : public TFieldsBaseObject {
public:
  CRProspectObject() : TFieldsBaseObject(kCRProspectLayout) {}
  ZV_RECORD_SLOTS(ZV_CRPROSPECT_FIELDS)
};

extern const TzvTableClassInfo k_TTableCRProspectClass;

// "CRPROSP.DAT" in the company folder, table id 11264. Index 1 is IdNumber (right-justified, so
// prospect numbers sort as numbers, as customer numbers do). A new prospect has no gender (3), the
// system country's code and every contact permission. A post writes the prospect and its row of
// type 0 in the persons register in one transaction (rolled back and raised again on any error);
// a new number that a customer or another prospect has is refused with EzvDatabaseError 10034 on
// IdNumber, and nothing is written.
// A legal identity number typed as the prospect's number fills SSNumber and BirthDate; a company's
// number sets the gender "Fyrirtæki". Deleting a prospect deletes in one transaction its memos,
// file links, activity links, attribute links, sample lines and group links; its row in the
// persons register stays. TheCity shows the post code's place. Used on the thread of its database.
class _TTableCRProspect : public TzvRecordTable<CRProspectObject>, public TGePersonWriteTarget {
public:
  static constexpr int kByIdNumber = 1;

  explicit _TTableCRProspect(TzvDatabase* database = nullptr);
  ~_TTableCRProspect() override;

  // Set while a person row writes this prospect: its own post then mirrors nothing back.
  bool LinkToGePerson() const { return fLinkToGePerson; }
  void SetLinkToGePerson(bool value) override { fLinkToGePerson = value; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // IdNumber as the record was read (the current value for a record not read).
  std::string OldIdNumber();
  // Another stored prospect has `number` (never so for a blank number); read in the caller's
  // transaction, under the hold of the number.
  bool AnotherProspectHolds(const std::string& number);

  std::unique_ptr<TPersonController> fPersonController;
  bool fLinkToGePerson = false;
};

}  // namespace zv
