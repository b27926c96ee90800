#include "tables/do/do_supporters.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"

namespace zv {

namespace {

// The card number and the card holder's id number are secrets: stored as the password type, so
// displays mask them.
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
  F(CreditCardNumber, idtPassword, 21) \
  F(CreditCardExpDate, idtDate, 4)   \
  F(CreditCardIdNumber, idtPassword, 11) \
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

constexpr TzvFieldDecl kFields[] = {ZV_DOSUPPORTER_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("IdNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("SurName"), AltCollate("FirstName")}},
};

}  // namespace

constinit const TzvTableLayout kDoSupporterLayout{
    .PhysicalName = "DOSUPPRT", .TableId = IDTABLEDOSUPPORTERS, .DisplayName = "Stuðningsaðilar",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoSupporterClass};

ZV_TABLE_CLASS(_TTableDoSupporter, kTzvTableClass);

_TTableDoSupporter::_TTableDoSupporter(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kDoSupporterLayout);
}

}  // namespace zv
