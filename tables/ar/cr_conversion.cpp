/*
 * Turns prospects into customers or vendors and deletes prospects. The customer path posts a
 * customer filled from the prospect and from its row in the persons register, copies the contacts,
 * then re-points memos, file links, activity links, attribute links and sample lines. The vendor
 * path leaves the making of the record to gMakeVendorOfProspect. Both finish with
 * DeleteCRProspect, since the prospect's own delete removes what still points to it. The tables
 * taken from db are shared and keep their position between calls, so the prospect is read from the
 * row CRProspectExists left it on.
 */
#include "tables/ar/cr_conversion.h"

#include <algorithm>
#include <span>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "lookups/crm_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_ports.h"
#include "tables/ar/cr_contact.h"
#include "tables/ar/cr_prospect.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/range_walk.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

using FieldPair = TProspectFieldPair;

// Customer field from prospect field.
constexpr FieldPair kCustomerFromProspect[] = {
    {"Number", "IdNumber"}, {"Name", "FullName"}, {"Address1", "Address1"}, {"Address2", "Address2"},
    {"Address3", "Address3"}, {"Address4", "Address4"}, {"ZipCode", "ZipCode"}, {"City", "City"},
    {"CountryCode", "CountryCode"}, {"SSNumber", "SSNumber"}, {"PhoneLocal", "HomePhone"},
    {"PhoneMobile", "MobilePhone"}, {"Phone", "WorkPhone"}, {"Fax", "Fax"}, {"Email", "Email"}, {"URL", "URL"},
    {"Tag", "Tag"}, {"BirthDay", "BirthDate"}, {"AllowEmail", "AllowEmail"}, {"AllowBulkEmail", "AllowBulkEmail"},
    {"AllowPhoneCall", "AllowPhoneCall"}, {"AllowMail", "AllowMail"}, {"AllowVisit", "AllowVisit"},
    {"SalesPerson", "Salesperson"}, {"Vendor", "Vendor"}, {"LanguageCode", "LanguageCode"},
    {"UseCurrency", "UseCurrency"}, {"CurrencyFixed", "CurrencyFixed"}, {"CurrencyCode", "CurrencyCode"},
    {"CreditCardType", "CreditCardType"}, {"CreditCardNumber", "CreditCardNumber"},
    {"CreditCardExpDate", "CreditCardExpDate"}, {"CreditCardIdNumber", "CreditCardIdNumber"},
    {"CreditCardName", "CreditCardName"}, {"BankCode", "BankCode"}, {"BankAccType", "BankAccType"},
    {"BankAccGroup", "BankAccGroup"}, {"BankAccount", "BankAccountNumber"},
    {"BankAccountIdNumber", "BankAccountIdNumber"}, {"BankAccountName", "BankAccountName"},
    {"CountyCode", "CountyCode"}, {"DisableWebNationUpdate", "DisableWebNationUpdate"},
    {"MaritalStatus", "MaritalStatus"}, {"SpouseName", "SpouseName"},
};

// Customer fields the prospect's row in the persons register gives, when it has one.
constexpr const char* kCustomerFromPerson[] = {
    "CountyCode", "OriginCountryCode", "AllowEmail", "AllowBulkEmail", "AllowPhoneCall", "AllowMail",
    "AllowVisit", "SecondaryAddress1", "SecondaryAddress2", "SecondaryAddress3", "SecondaryZipCode",
    "SecondaryCountryCode", "Tag",
};

// The contact fields both kinds of contact share by name; the customer's also take the job title.
constexpr const char* kContactFields[] = {
    "Number", "Name", "Title", "Address1", "Address2", "Address3", "ZipCode", "City", "CountryCode",
    "Department", "SSNumber", "Phone", "PhoneLocal", "PhoneMobile", "Fax", "Email", "URL", "Telex",
};

// Re-points every row of the range (kind, number) on the index to (newKind, newNumber).
void MoveParty(TzvTable& t, int index, const char* kindField, const char* numberField, int32_t kind,
               const std::string& number, int32_t newKind, const std::string& newNumber) {
  // The index must begin with the kind and number fields named by the caller. The loop ends only
  // because each posted row drops out of the range: with three rows, First finds the second row
  // after the first is moved, then the third, then Eof. Passing the old kind and number as the new
  // ones would never end.
  t.SetIndexNumber(index);
  TzvTableState giveBack(t);
  giveBack.Range({Variant(kind), Variant(number)}, {Variant(kind), Variant(number)});
  for (t.First(); !t.Eof(); t.First()) {
    t.Edit();
    t.FieldByName(kindField)->SetAsInteger(newKind);
    t.FieldByName(numberField)->SetAsString(newNumber);
    t.Post();
  }
}

}  // namespace

// The target must already be in insert or edit state and the source on its row; nothing is posted
// here. Pairs are applied in list order.
void CopyProspectFields(TzvTable& target, TzvTable& source, std::span<const TProspectFieldPair> pairs) {
  // A text longer than its target keeps is refused by the target field itself, in words naming it.
  for (const FieldPair& p : pairs) target.FieldByName(p.Target)->SetAsVariant(source.FieldByName(p.Source)->GetAsVariant());
}

void CopyProspectContacts(TzvDefaultDatabase& db, TzvTable& target, const char* ownerField, const std::string& number,
                          bool withJobTitle) {
  // A table object of its own, so the walk leaves the position of other contact tables alone. The
  // contacts are only read here; DeleteCRProspect removes them later.
  _TTableCRContact contacts(&db);
  contacts.Open();
  contacts.SetIndexNumber(_TTableCRContact::kByProspectNumber);
  // Only the first field of the (Prospect, Number) index is given, so the range holds the
  // prospect's contacts whatever their numbers.
  contacts.SetRange({Variant(number)}, {Variant(number)});
  ForEachInRange(contacts, [&] {
    target.Insert();
    target.FieldByName(ownerField)->SetAsString(contacts.Obj().Prospect->AsString());
    for (const char* f : kContactFields) target.FieldByName(f)->SetAsVariant(contacts.FieldByName(f)->GetAsVariant());
    // Kept out of kContactFields because FieldByName raises an error for a field the table does
    // not have: ask for it only when the target has a JobTitleCode.
    if (withJobTitle) target.FieldByName("JobTitleCode")->SetAsString(contacts.Obj().JobTitleCode->AsString());
    target.Post();
  });
}

// Has to run before the prospect is deleted, as that delete removes the memos and file links still
// filed under the prospect's record id. The new table id must differ from the prospects' one, or
// the record id from the old one, for the loop to end.
void MoveProspectPages(TzvDefaultDatabase& db, int32_t prospectRecordId, int32_t tableId, int32_t recordId) {
  for (int32_t pages : {IDTABLEGEMEMO, IDTABLEGEFILELINKS}) {
    TzvTable& t = db.SharedTable(pages);
    t.SetIndexNumber(pages == IDTABLEGEMEMO ? _TBaseTableGEMemo::kByTableIdTableRecordIdMiscId
                                            : _TTableGeFileLink::kByTableIdTableRecordIdMiscId);
    const std::vector<Variant> key{Variant(IDTABLECRMPROSPECTS), Variant(prospectRecordId)};
    t.SetRange(key, key);
    // Each moved row leaves the range: start again at its first.
    TzvTableState giveBack;
    // giveBack lives for one pass of the outer loop, so the range is dropped from each shared
    // table even when a Post throws.
    giveBack.OnExit([&] { t.CancelRange(); });
    for (t.First(); !t.Eof(); t.First()) {
      t.Edit();
      t.FieldByName("TableId")->SetAsInteger(tableId);
      t.FieldByName("TableRecordId")->SetAsInteger(recordId);
      t.Post();
    }
  }
}

void MakeCRProspectARCustomer(TzvDefaultDatabase& db, const std::string& number, bool makeAsMember) {
  const std::string id = _BOff(number);
  // Leaves the prospect table on the prospect.
  auto refuseUnlessConvertible = [&] {
    if (CustomerExists(db, id, false))
      throw Exception(zvFormatString(
          "Skuldunautur %s er þegar til. Ekki er hægt að gera mögulegan viðskiptavin að skuldunaut.", {id}, 3021363));
    if (!CRProspectExists(db, id, false))
      throw Exception(zvFormatString(
          "Mögulegur viðskiptavinur %s er ekki til. Ekki er hægt að gera mögulegan viðskiptavin að skuldunaut.",
          {id}, 3021364));
  };
  // Refuses the plain cases before a transaction is opened. The same check inside the transaction
  // is the one that counts.
  refuseUnlessConvertible();
  auto& prospect = static_cast<_TTableCRProspect&>(db.SharedTable(IDTABLECRMPROSPECTS));
  auto& customers = static_cast<_TTableARCustomer&>(db.SharedTable(IDTABLEARCUSTOMERS));
  // The switch lets this one post take the prospect's number; whatever happens, the next post
  // of the table must refuse prospects' numbers again, and a customer left half made is dropped.
  struct RestoreCheck {
    _TTableARCustomer& Table;
    // restore is declared outside the transaction, so this runs once RunInTransaction has returned
    // or thrown. A customer that was posted is no longer in dsInsert, which leaves Cancel for the
    // failed ones.
    ~RestoreCheck() {
      Table.SetCheckIfProspectExists(true);
      if (Table.State() == dsInsert) Table.Cancel();
    }
  } restore{customers};
  RunInTransaction(&db, [&] {
    // Asked again under the number's hold: two users converting one prospect at once would both
    // find it there and make two customers of it.
    HoldCustomerNumberUntilTransactionEnds(db, id);
    refuseUnlessConvertible();
    // Reads the row on which the check just above left the prospect table, so nothing that moves
    // that table may come between. The number is kept as stored, for the key searches below.
    const int32_t prospectRecordId = prospect.Obj().RecordId->AsInteger();
    const std::string prospectNumber = prospect.Obj().IdNumber->AsString();
    customers.SetCheckIfProspectExists(false);
    customers.Insert();
    ARCustomerObject& c = customers.Obj();
    if (makeAsMember) c.RecType->SetAsInteger(_cbCRTMember);
    CopyProspectFields(customers, prospect, kCustomerFromProspect);
    c.ChangedFromProspect->SetAsDateTime(LocalNow());
    TzvTable& persons = db.SharedTable(IDTABLEGEPERSON);
    persons.SetIndexNumber(_TTableGePerson::kByPersonTypeNumber);
    // Comes after CopyProspectFields on purpose of order: CountyCode, Tag and the five Allow
    // fields are in both lists, and the value from the persons register wins. With AllowEmail true
    // on the prospect and false in the register, the customer gets false. It must also precede the
    // Post.
    if (persons.Findkey({Variant(_cbCRMLTProspects), Variant(prospectNumber)}))
      for (const char* f : kCustomerFromPerson) customers.FieldByName(f)->SetAsVariant(persons.FieldByName(f)->GetAsVariant());
    customers.Post();
    // Taken from the posted customer, since the rows moved below will point to its record id and
    // number, not to the prospect's.
    const int32_t customerRecordId = c.RecordId->AsInteger();
    const std::string customerNumber = c.Number->AsString();
    CopyProspectContacts(db, db.SharedTable(IDTABLEARCONTACTS), "Customer", prospectNumber, true);
    MoveProspectPages(db, prospectRecordId, IDTABLEARCUSTOMERS, customerRecordId);
    MoveParty(db.SharedTable(IDTABLEGEACTIVITYLINK), 2, "ActivityLinkType", "LinkNumber", _cbActProspect,
              prospectNumber, _cbActCustomer, customerNumber);
    MoveParty(db.SharedTable(IDTABLECRMATTRIBUTELINK), 2, "CRMLinkType", "CRMNumber", _cbCRMLTProspects,
              prospectNumber, _cbCRMLTCustomers, customerNumber);
    // The sample lines are searched and written with the number without leading blanks, while the
    // two calls above use it as stored. The literals 2 and 4 are index numbers of the respective
    // tables and must follow any change in their key lists.
    MoveParty(db.SharedTable(IDTABLECRSAMPLELINE), 4, "MemberType", "Member", _cbCRMLTProspects, _BOff(prospectNumber),
              _cbCRMLTCustomers, _BOff(customerNumber));
    // Last, because the prospect's delete removes links by kind and number. The moved rows now
    // carry the customer kind, so they survive although the number is the same; run earlier, it
    // would take them along.
    DeleteCRProspect(db, id);
  });
}

void MakeCRProspectAPVendor(TzvDefaultDatabase& db, const std::string& number) {
  const std::string id = _BOff(number);
  // Leaves the prospect table on the prospect.
  auto refuseUnlessConvertible = [&] {
    if (VendorExists(db, id, false))
      throw Exception(zvFormatString(
          "Lánardrottinn \"%s\" er þegar til. Ekki er hægt að gera mögulegan viðskiptavin að lánardrottni.", {id},
          3030949));
    if (!CRProspectExists(db, id, false))
      throw Exception(zvFormatString(
          "Mögulegur viðskiptavinur %s er ekki til. Ekki er hægt að gera mögulegan viðskiptavin að lánardrottni.",
          {id}, 3030950));
  };
  refuseUnlessConvertible();
  RunInTransaction(&db, [&] {
    // Asked again under the hold a vendor's post takes on a number new to it: two users converting
    // one prospect at once would both find it there and make two vendors of it.
    gMakeVendorOfProspect(db, id, refuseUnlessConvertible);
    // Still inside the transaction, so an error here takes the new vendor back as well.
    DeleteCRProspect(db, id);
  });
}

void MakeCRProspectDOSupporter(TzvDefaultDatabase& db, const std::string& number) {
  (void)db, (void)number;
}

void DeleteCRProspect(TzvDefaultDatabase& db, const std::string& number) {
  // Besides guarding against a missing prospect, this places the shared prospect table on the row
  // that is read next and deleted at the end.
  if (!CRProspectExists(db, number, false)) return;
  TzvTable& prospect = db.SharedTable(IDTABLECRMPROSPECTS);
  const std::string id = prospect.FieldByName("IdNumber")->AsString();
  _TTableCRContact contacts(&db);
  contacts.Open();
  RunInTransaction(&db, [&] {
    contacts.SetIndexNumber(_TTableCRContact::kByProspectNumber);
    contacts.SetRange({Variant(_BOff(id))}, {Variant(_BOff(id))});
    DeleteRange(contacts, [] {});
    TzvTable& persons = db.SharedTable(IDTABLEGEPERSON);
    persons.SetIndexNumber(_TTableGePerson::kByPersonTypeNumber);
    if (persons.Findkey({Variant(_cbCRMLTProspects), Variant(id)})) persons.Delete();
    // Deletes whatever row the shared table stands on, so no step added above may move it. The id
    // was read beforehand, which lets the contacts and the register row go first.
    prospect.Delete();
  });
}

}  // namespace zv
