// The donation supporters and what belongs to each: gift-aid declarations, standing-order
// mandates, payment cards and pledges. A supporter keeps his dependants in step: his post renames
// his declarations, his delete removes every dependant, his memo and his person links.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/table_layout.h"
#include "lookups/donation_lookups.h"
#include "tables/record_table.h"

namespace zv {

// The card number and the card holder's id number show and export as their last four digits only
// (the card-number type).
#define ZV_DOSUPPORTER_FIELDS(F)     \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(IdNumber, idtZString, 13)        \
  F(MembershipNumber, idtZString, 13) \
  F(Title, idtZString, 21)           \
  F(FirstName, idtZString, 41)       \
  F(FirstNameAlias, idtZString, 41)  \
  F(MiddleName, idtZString, 41)      \
  F(SurName, idtZString, 41)         \
  F(SurNameAlias, idtZString, 41)    \
  F(BankNameAlias, idtZString, 41)   \
  F(Address1, idtZString, 31)        \
  F(Address2, idtZString, 31)        \
  F(Address3, idtZString, 31)        \
  F(Address4, idtZString, 31)        \
  F(ZipCode, idtZString, 11)         \
  F(City, idtZString, 31)            \
  F(County, idtZString, 31)          \
  F(CountryCode, idtZString, 3)      \
  F(Gender, idtLongInt, 4)           \
  F(HomePhone, idtZString, 21)       \
  F(MobilePhone, idtZString, 21)     \
  F(WorkPhone, idtZString, 21)       \
  F(Fax, idtZString, 21)             \
  F(Email, idtZString, 101)          \
  F(URL, idtZString, 101)            \
  F(IsActive, idtBoolean, 1)         \
  F(ExcludeLetters, idtBoolean, 1)   \
  F(ExcludeEmails, idtBoolean, 1)    \
  F(NonTaxPayer, idtBoolean, 1)      \
  F(CreditCardType, idtLongInt, 4)   \
  F(CreditCardNumber, idtCardNumber, 21) \
  F(CreditCardExpDate, idtDate, 4)   \
  F(CreditCardIdNumber, idtCardNumber, 11) \
  F(CreditCardName, idtZString, 31)  \
  F(BankCode, idtZString, 9)         \
  F(BankAccType, idtZString, 3)      \
  F(BankAccGroup, idtZString, 5)     \
  F(BankAccountNumber, idtZString, 11) \
  F(BankAccountIdNumber, idtZString, 11) \
  F(BankAccountName, idtZString, 41) \
  F(BankName, idtZString, 41)        \
  F(IBANNumber, idtZString, 35)      \
  F(SWIFTCode, idtZString, 12)       \
  F(BirthDate, idtDate, 4)           \
  F(Salutation, idtZString, 41)      \
  F(Group, idtZString, 7)            \
  F(Initials, idtZString, 11)        \
  F(Tag, idtZString, 21)             \
  F(SupporterType, idtLongInt, 4)    \
  F(JoiningDate, idtDate, 4)         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_DOGADS_FIELDS(F)                     \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(SupporterIdNumber, idtZString, 13)          \
  F(OldDeclarationNumber, idtZString, 21)       \
  F(StartDate, idtDate, 4)                      \
  F(StartDateRegisteredOn, idtDate, 4)          \
  F(StartDateRegisteredBy, idtZString, 21)      \
  F(DeclarationSignedOn, idtDate, 4)            \
  F(CancelDate, idtDate, 4)                     \
  F(CancelDateRegisteredOn, idtDate, 4)         \
  F(CancelDateRegisteredBy, idtZString, 21)     \
  F(DeclarationType, idtLongInt, 4)             \
  F(AcknowledgementLetterPrinted, idtBoolean, 1) \
  F(ALPrintedDate, idtDate, 4)                  \
  F(ALPrintedBy, idtZString, 21)                \
  F(CancelLetterPrinted, idtBoolean, 1)         \
  F(CancelPrintedDate, idtDate, 4)              \
  F(CancelPrintedBy, idtZString, 21)            \
  F(SupporterFullName, idtZString, 51)          \
  F(DeclarationString, idtZString, 256)

#define ZV_DOSOMANDATE_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(SupporterIdNumber, idtZString, 13)          \
  F(StandingOrderNumber, idtZString, 21)        \
  F(GiveToAccountNumber, idtZString, 11)        \
  F(GiveToSortCode, idtZString, 11)             \
  F(SupportersAccountNumber, idtZString, 21)    \
  F(SupportersSortCode, idtZString, 11)         \
  F(StandingOrderName, idtZString, 41)          \
  F(StandingOrderSignedOn, idtDate, 4)          \
  F(CancelDate, idtDate, 4)                     \
  F(ThankYouLetterPrinted, idtBoolean, 1)       \
  F(TYPrintedDate, idtDate, 4)                  \
  F(TYPrintedBy, idtZString, 21)                \
  F(ExtraFiller, idtByte, 10)                   \
  F(Amount01, idtDouble, 8)                     \
  F(StartDate01, idtDate, 4)                    \
  F(Amount02, idtDouble, 8)                     \
  F(StartDate02, idtDate, 4)                    \
  F(Amount03, idtDouble, 8)                     \
  F(StartDate03, idtDate, 4)                    \
  F(Amount04, idtDouble, 8)                     \
  F(StartDate04, idtDate, 4)

// The card number shows and exports as its last four digits; the security code is a secret
// (password type) and is never kept.
#define ZV_DOCREDITCARD_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(SupporterIdNumber, idtZString, 13)          \
  F(CreditCardType, idtLongInt, 4)              \
  F(CreditCardNumber, idtCardNumber, 21)          \
  F(CreditCardExpMonth, idtLongInt, 4)          \
  F(CreditCardExpYear, idtLongInt, 4)           \
  F(CreditCardName, idtZString, 31)             \
  F(CreditCardSecurityCode, idtPassword, 5)     \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_DOPLEDGE_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(SupporterIdNumber, idtZString, 13)          \
  F(CurrencyCode, idtZString, 5)                \
  F(Exchange, idtDouble, 8)                     \
  F(EstimatedDate, idtDate, 4)                  \
  F(FundCode, idtZString, 11)                   \
  F(AppealCode, idtZString, 11)                 \
  F(Amount, idtDouble, 8)                       \
  F(CurAmount, idtDouble, 8)                    \
  F(Filler, idtByte, 10)

extern const TzvTableLayout kDoSupporterLayout;   // DOSUPPRT, table id 11008
extern const TzvTableLayout kDoGADSLayout;        // DOGADS, table id 11009
extern const TzvTableLayout kDoSOMandateLayout;   // DOSOMAND, table id 11026
extern const TzvTableLayout kDoCreditCardLayout;  // DOCARDS, table id 11029
extern const TzvTableLayout kDoPledgeLayout;      // DOPLEDGE, table id 11024

ZV_LAYOUT_OBJECT(DoSupporterObject, kDoSupporterLayout, ZV_DOSUPPORTER_FIELDS)
ZV_LAYOUT_OBJECT(DoGADObject, kDoGADSLayout, ZV_DOGADS_FIELDS)
ZV_LAYOUT_OBJECT(DoSOMandateObject, kDoSOMandateLayout, ZV_DOSOMANDATE_FIELDS)
ZV_LAYOUT_OBJECT(DoCreditCardObject, kDoCreditCardLayout, ZV_DOCREDITCARD_FIELDS)
ZV_LAYOUT_OBJECT(DoPledgeObject, kDoPledgeLayout, ZV_DOPLEDGE_FIELDS)

extern const TzvTableClassInfo k_TTableDoSupporterClass;
extern const TzvTableClassInfo k_TTableDoGADSClass;
extern const TzvTableClassInfo k_TTableDoSOMandateClass;
extern const TzvTableClassInfo k_TTableDoCreditCardClass;
extern const TzvTableClassInfo k_TTableDoPledgeClass;

// The dependants (a table of the plain class): index 1 SupporterIdNumber.
constexpr int kDoDependantBySupporter = 1;

// The dependants, each naming its supporter by SupporterIdNumber (right-justified). Each post
// holds the supporter's record locked until its transaction ends: his delete or new number waits
// for it, or it for them, refused in words when he was deleted meanwhile; a number no supporter
// holds is refused as the supporter register words it.
class _TTableDoGADS : public TzvRecordTable<DoGADObject> {
public:
  explicit _TTableDoGADS(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void InternalPost() override;
};

class _TTableDoSOMandate : public TzvRecordTable<DoSOMandateObject> {
public:
  explicit _TTableDoSOMandate(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void InternalPost() override;
};

// A card's security code is written empty whatever was typed: it may not be kept.
class _TTableDoCreditCard : public TzvRecordTable<DoCreditCardObject> {
public:
  explicit _TTableDoCreditCard(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void InternalPost() override;
};

class _TTableDoPledge : public TzvRecordTable<DoPledgeObject> {
public:
  explicit _TTableDoPledge(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void InternalPost() override;
};

// Supporters. A new one is numbered from setting 55 when setting 104 is on (the setting's row
// read, counted up and written under a lock on the row, so two stations never share a number),
// active, of gender 3, and in England of country "GB". Columns Name ("Surname, First Middle"),
// Age and MembershipAge (whole years from BirthDate and JoiningDate). Validation checks the number,
// normalises the post code and, unless SkipCheck, the duplicate number, title, surname and
// country, with warnings for missing first name, address and post code. The post clears a type-1
// supporter's personal-name fields and renames his declarations; a supporter named by a donation
// transaction may not be deleted, whoever deletes him; the delete takes his memo, dependants and
// person links. Post and delete run in one transaction each, an edit's and a delete's under the
// supporter's lock, so that no dependant is added under his number meanwhile.
class _TTableDoSupporter : public TzvRecordTable<DoSupporterObject> {
public:
  // Index 1 IdNumber (the supporter number), 2 (SurName, FirstName), 3 ZipCode.
  static constexpr int kByIdNumber = kDoSupporterNumberIndex;

  explicit _TTableDoSupporter(TzvDatabase* database = nullptr);
  ~_TTableDoSupporter() override;

  // Validation stops after the number and the post code.
  bool SkipCheck = false;

  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  TzvTable& Dependant(std::unique_ptr<TzvTable>& table, int which);
  // A supporter given a new IdNumber (`was` the stored one) is refused while donation
  // transactions name his old number.
  void RefuseNewNumberWhileGiftsName(const std::string& was, const std::string& number);
  // Once he is written under the new number: his declarations, mandates, cards and pledges go to
  // it, in the post's transaction.
  void CarryToNewNumber(const std::string& was, const std::string& number);
  // The number the record was read with (an edit), else the current one.
  std::string StoredIdNumber();

  std::unique_ptr<TzvTable> fGADS, fSOMandate, fCreditCard, fPledge;
};

}  // namespace zv
