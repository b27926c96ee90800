// Fields and field rules shared by the tables of parties (customers, vendors): a party numbered by
// its identity number carries it as its identity number too, and an identity number tells a
// company.
#pragma once

#include <string>

#include "engine/zv_field.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"

// The person fields of a contact (of a customer, vendor or prospect) and of a doctor, after the
// contact's number: name and title, address, identity number, phones, e-mail and web address.
#define ZV_CONTACT_PERSON_FIELDS(F) \
  F(Name, idtZString, 31)           \
  F(Title, idtZString, 21)          \
  F(Address1, idtZString, 31)       \
  F(Address2, idtZString, 31)       \
  F(Address3, idtZString, 31)       \
  F(ZipCode, idtZString, 11)        \
  F(City, idtZString, 31)           \
  F(CountryCode, idtZString, 3)     \
  F(Department, idtZString, 31)     \
  F(SSNumber, idtZString, 11)       \
  F(Phone, idtZString, 21)          \
  F(PhoneLocal, idtZString, 21)     \
  F(PhoneMobile, idtZString, 21)    \
  F(Fax, idtZString, 21)            \
  F(Email, idtZString, 101)         \
  F(URL, idtZString, 101)           \
  F(Telex, idtZString, 21)          \
  F(JobTitleCode, idtZString, 3)

// The address, contact, grouping, posting and dimension fields of a party's own record (customer
// or vendor), after its number.
#define ZV_PARTY_ADDRESS_FIELDS(F)  \
  F(Name, idtZString, 31)           \
  F(Address1, idtZString, 31)       \
  F(Address2, idtZString, 31)       \
  F(Address3, idtZString, 31)       \
  F(ZipCode, idtZString, 11)        \
  F(City, idtZString, 31)           \
  F(CountryCode, idtZString, 3)     \
  F(SSNumber, idtZString, 11)       \
  F(Phone, idtZString, 21)          \
  F(PhoneLocal, idtZString, 21)     \
  F(PhoneMobile, idtZString, 21)    \
  F(Fax, idtZString, 21)            \
  F(Email, idtZString, 101)         \
  F(URL, idtZString, 101)           \
  F(Telex, idtZString, 21)          \
  F(Group, idtZString, 7)           \
  F(Tag, idtZString, 21)            \
  F(LedgerCode, idtZString, 5)      \
  F(DisableTax, idtBoolean, 1)      \
  F(Dim1, idtZString, 13)           \
  F(Dim2, idtZString, 13)           \
  F(Dim3, idtZString, 13)

// A party's language, currency, discount, warehouse and credit limits.
#define ZV_PARTY_CURRENCY_FIELDS(F) \
  F(LanguageCode, idtZString, 4)    \
  F(UseCurrency, idtBoolean, 1)     \
  F(CurrencyFixed, idtBoolean, 1)   \
  F(CurrencyCode, idtZString, 5)    \
  F(Discount, idtDouble, 8)         \
  F(Warehouse, idtZString, 5)       \
  F(CreditLimit, idtDouble, 8)      \
  F(CreditMax, idtDouble, 8)

namespace zv {

// After the party's number changed: when it is a valid identity number, writes it into the
// identity-number field and answers true.
inline bool TakeIdentityFromNumber(TzvField& number, TzvField& ssNumber) {
  const std::string text = Utf8Cut(_BOff_(number.AsString()), 10);
  if (text.empty() || !LegalPersonalIdNumber(text)) return false;
  ssNumber.SetAsString(text);
  return true;
}

// A company's identity number starts with its founding day plus 40.
inline bool IsCompanyIdentityNumber(const std::string& ssNumber) { return ssNumber.substr(0, 2) > "31"; }

}  // namespace zv
