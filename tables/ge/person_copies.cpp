/*
 * Carries values between a person row and the customer or prospect row behind it, driven by
 * constant lists of field-name pairs that serve both directions. The outward functions check the
 * person's type, put the target in edit, copy, post and, except for the address-only one, store
 * the target's RecordId in the person's LinkRecordId. The inward functions only fill the person's
 * current record and leave posting to the caller. Number, IdNumber, Blocked and LinkRecordId stay
 * out of the lists, because each follows a rule of its own.
 */
#include "tables/ge/person_copies.h"

#include <span>

#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/person_write_target.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// A person field and the field of the other register that holds the same value.
struct FieldPair {
  // Must name a field the person table has: both copy loops use the lookup result without a null
  // test, while a missing Other field just skips the pair.
  const char* Person;
  const char* Other;
};

// The address subset, the same names on both sides.
constexpr FieldPair kAddressFields[] = {
    {"Address1", "Address1"}, {"Address2", "Address2"}, {"Address3", "Address3"},
    {"Address4", "Address4"}, {"ZipCode", "ZipCode"}, {"City", "City"},
    {"CountyCode", "CountyCode"}, {"CountryCode", "CountryCode"},
};

// Person and customer. A card's security code is never copied: nothing reads it back, and a
// secret of that kind is not to be spread over more records.
constexpr FieldPair kCustomerFields[] = {
    {"FullName", "Name"}, {"SpouseName", "SpouseName"}, {"SSNumber", "SSNumber"},
    {"Address1", "Address1"}, {"Address2", "Address2"}, {"Address3", "Address3"},
    {"Address4", "Address4"}, {"ZipCode", "ZipCode"}, {"City", "City"},
    {"CountyCode", "CountyCode"}, {"CountryCode", "CountryCode"}, {"Gender", "Gender"},
    {"Phone1", "Phone"}, {"Phone2", "PhoneLocal"}, {"MobilePhone1", "PhoneMobile"},
    {"MobilePhone2", "Telex"}, {"Fax", "Fax"}, {"Email", "Email"}, {"URL", "URL"},
    {"Group", "Group"}, {"Tag", "Tag"}, {"AllowEmail", "AllowEmail"},
    {"AllowBulkEmail", "AllowBulkEmail"}, {"AllowPhoneCall", "AllowPhoneCall"},
    {"AllowMail", "AllowMail"}, {"AllowVisit", "AllowVisit"}, {"MaritalStatus", "MaritalStatus"},
    {"BirthDate", "BirthDay"}, {"DisableNationUpdate", "DisableWebNationUpdate"},
    {"OriginCountryCode", "OriginCountryCode"}, {"SecondaryAddress1", "SecondaryAddress1"},
    {"SecondaryAddress2", "SecondaryAddress2"}, {"SecondaryAddress3", "SecondaryAddress3"},
    {"SecondaryZipCode", "SecondaryZipCode"}, {"SecondaryCountryCode", "SecondaryCountryCode"},
    {"CreditCardType", "CreditCardType"}, {"CreditCardNumber", "CreditCardNumber"},
    {"CreditCardExpDate", "CreditCardExpDate"}, {"CreditCardName", "CreditCardName"},
    {"BankCode", "BankCode"}, {"BankAccount", "BankAccount"}, {"BankAccType", "BankAccType"},
    {"BankAccGroup", "BankAccGroup"}, {"BankAccountIdNumber", "BankAccountIdNumber"},
    {"BankAccountName", "BankAccountName"},
};

// Person and prospect, Number and IdNumber aside.
constexpr FieldPair kProspectFields[] = {
    {"FullName", "FullName"}, {"FirstName", "FirstName"}, {"Title", "Title"},
    {"MiddleName", "MiddleName"}, {"SurName", "SurName"}, {"SpouseName", "SpouseName"},
    {"SSNumber", "SSNumber"}, {"Address1", "Address1"}, {"Address2", "Address2"},
    {"Address3", "Address3"}, {"Address4", "Address4"}, {"ZipCode", "ZipCode"}, {"City", "City"},
    {"CountyCode", "CountyCode"}, {"CountryCode", "CountryCode"}, {"Gender", "Gender"},
    {"Phone1", "HomePhone"}, {"Phone2", "WorkPhone"}, {"MobilePhone1", "MobilePhone"},
    {"Fax", "Fax"}, {"Email", "Email"}, {"URL", "URL"}, {"Group", "Group"}, {"Tag", "Tag"},
    {"AllowEmail", "AllowEmail"}, {"AllowBulkEmail", "AllowBulkEmail"},
    {"AllowPhoneCall", "AllowPhoneCall"}, {"AllowMail", "AllowMail"}, {"AllowVisit", "AllowVisit"},
    {"MaritalStatus", "MaritalStatus"}, {"BirthDate", "BirthDate"},
    {"DisableNationUpdate", "DisableWebNationUpdate"},
};

// Four person types share the customer table; for any other type the callers throw before the
// customer is put in edit.
bool WritesCustomer(int32_t type) {
  return type == _cbCRMLTCustomers || type == _cbCRMLTBeneficiary || type == _cbCRMLTSubscriptor ||
         type == _cbCRMLTMember;
}

// Values from the person into the other table; a field the other table lacks is skipped.
void CopyToOther(_TTableGePerson& person, TzvTable& other, std::span<const FieldPair> pairs) {
  for (const FieldPair& pair : pairs) {
    TzvField* to = other.FieldByNameZv(pair.Other);
    // The value travels as a Variant, so one loop serves text, dates and booleans alike. With the
    // pair Phone1/Phone, the person's Phone1 lands in the customer's Phone.
    if (to != nullptr) to->SetAsVariant(person.FieldByNameZv(pair.Person)->AsVariant());
  }
}

void CopyToPerson(TzvTable& other, _TTableGePerson& person, std::span<const FieldPair> pairs) {
  for (const FieldPair& pair : pairs) {
    TzvField* from = other.FieldByNameZv(pair.Other);
    // Where the other table lacks the field, the person keeps the value it had; nothing is
    // cleared.
    if (from != nullptr) person.FieldByNameZv(pair.Person)->SetAsVariant(from->AsVariant());
  }
}

void PutInEdit(TzvTable& table) {
  // An insert under way has to stay one, since UpdateCustomer tests for dsInsert afterwards to
  // decide whether to write Number.
  if (table.State() != dsInsert && table.State() != dsEdit) table.Edit();
}

// Posts the record a person writes, telling it so for the length of the post.
void PostFromPerson(TzvTable& table) {
  // Null when the table does not implement TGePersonWriteTarget; the post then runs without the
  // signal.
  auto* target = dynamic_cast<TGePersonWriteTarget*>(&table);
  if (target) target->SetLinkToGePerson(true);
  TzvTableState restore;
  // Cleared from an exit handler and not after Post, so that a Post that throws does not leave the
  // table marked as written by a person.
  restore.OnExit([&] {
    if (target) target->SetLinkToGePerson(false);
  });
  table.Post();
}

}  // namespace

std::string CorrespondingFieldNames() {
  // These three are written outside the pair lists, so they are named by hand. A name in both
  // lists, such as ADDRESS1, comes out twice.
  std::string names = "NUMBER;IDNUMBER;BLOCKED;";
  for (std::span<const FieldPair> pairs : {std::span<const FieldPair>(kCustomerFields),
                                           std::span<const FieldPair>(kProspectFields)})
    for (const FieldPair& pair : pairs) names += ISLUppercaseString(pair.Other) + ";";
  return names;
}

void UpdateCustomer(_TTableGePerson& person, TzvTable& customer) {
  if (!WritesCustomer(person.PersonType()))
    throw Exception("Vitlaus týpa í TPersonController.UpdateCustomer");
  PutInEdit(customer);
  GePersonObject& p = person.Obj();
  // Only a new customer takes the person's number; an existing one keeps its own, even when the
  // two differ.
  if (customer.State() == dsInsert) customer.FieldByNameZv("Number")->SetAsString(p.Number->AsString());
  CopyToOther(person, customer, kCustomerFields);
  // The person cannot unblock a customer.
  TzvField* blocked = customer.FieldByNameZv("Blocked");
  if (!blocked->AsBoolean()) blocked->SetAsBoolean(p.Blocked->AsBoolean());
  // Has to come after CopyToOther and before the post. A link copy of a corresponding field would
  // overwrite the value just copied, which is why CorrespondingFieldNames lists the names that
  // must have none.
  person.WriteLinkCopiesBack();
  PostFromPerson(customer);
  // Reached only when the post succeeded; if it throws, the person's LinkRecordId keeps its old
  // value. The person itself is not posted here.
  p.LinkRecordId->SetAsInteger(customer.FieldByNameZv("RecordId")->AsInteger());
}

void UpdateCustomerAddress(_TTableGePerson& person, TzvTable& customer) {
  if (!WritesCustomer(person.PersonType()))
    throw Exception("Vitlaus týpa í TPersonController.UpdateCustomer");
  PutInEdit(customer);
  CopyToOther(person, customer, kAddressFields);
  PostFromPerson(customer);
}

void UpdateProspect(_TTableGePerson& person, TzvTable& prospect) {
  if (person.PersonType() != _cbCRMLTProspects)
    throw Exception("Vitlaus týpa í TPersonController.UpdateProspect");
  PutInEdit(prospect);
  GePersonObject& p = person.Obj();
  // Written on every update, not just on an insert as a customer's Number is. The prospect's own
  // Number is not touched here.
  prospect.FieldByNameZv("IdNumber")->SetAsString(p.Number->AsString());
  CopyToOther(person, prospect, kProspectFields);
  person.WriteLinkCopiesBack();
  PostFromPerson(prospect);
  p.LinkRecordId->SetAsInteger(prospect.FieldByNameZv("RecordId")->AsInteger());
}

void AssignCustomerToGePerson(TzvTable& customer, _TTableGePerson& person) {
  GePersonObject& p = person.Obj();
  CopyToPerson(customer, person, kCustomerFields);
  p.FirstName->SetAsString(customer.FieldByNameZv("Name")->AsString());
  // Taken as it stands, unlike in UpdateCustomer: an unblocked customer clears the person's
  // Blocked.
  p.Blocked->SetAsBoolean(customer.FieldByNameZv("Blocked")->AsBoolean());
  p.LinkRecordId->SetAsInteger(customer.FieldByNameZv("RecordId")->AsInteger());
}

void AssignCustomerAddressToGePerson(TzvTable& customer, _TTableGePerson& person) {
  CopyToPerson(customer, person, kAddressFields);
}

void AssignProspectToGePerson(TzvTable& prospect, _TTableGePerson& person) {
  GePersonObject& p = person.Obj();
  // Reverses UpdateProspect: a person numbered 120 writes IdNumber 120, and reading it back gives
  // Number 120 again.
  p.Number->SetAsString(prospect.FieldByNameZv("IdNumber")->AsString());
  CopyToPerson(prospect, person, kProspectFields);
  p.LinkRecordId->SetAsInteger(prospect.FieldByNameZv("RecordId")->AsInteger());
  // Neither flag is in the pair list, so without these two lines the person would keep whatever
  // its record held before.
  p.Inactive->SetAsBoolean(false);
  p.Blocked->SetAsBoolean(false);
}

}  // namespace zv
