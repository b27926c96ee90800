/*
 * Lets the general module reach customers, prospects, workplaces, contacts and campaigns through
 * registers and slots that it owns. Constant arrays carry the rows chosen by type or kind, and
 * single functions fill the slots. For a person, a Find function puts the given table on a row and
 * the matching Show function copies that row into the view, so Show depends on the position that
 * Find left. The functions keep no state of their own, but they do change the index and the
 * current row of the tables they work on.
 */
#include "tables/ar/ar_ports_for_ge.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/lookup_family.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/cr_attributes.h"
#include "tables/ar/cr_campaign.h"
#include "tables/ar/cr_prospect.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/ge_ports.h"
#include "vocabulary/combo_types.h"

namespace zv {

namespace {

constexpr TGeBudgetBreakOnRegister kReceivablesBreakOn[] = {
    {.Type = 2, .TableId = IDTABLEARGROUPS, .NameField = "Description",
     .Caption = {"Skuldunautaflokkur", 3018198}},
    {.Type = 3, .TableId = IDTABLEARCUSTOMERS, .NameField = "Name", .Caption = {"Skuldunautur", 3018199}},
};

// NumberKey is the index on which the number is the key, and it belongs to the table in the same
// row, so the two must be changed together.
constexpr TGeActivityLinkRegister kReceivablesLinks[] = {
    {.Type = 1, .TableId = IDTABLEARCUSTOMERS, .NumberKey = _TTableARCustomer::kByNumber,
     .Missing = "Skuldunautur %s er ekki til.", .MissingText = 3021242},
    {.Type = 6, .TableId = IDTABLECRMPROSPECTS, .NumberKey = _TTableCRProspect::kByIdNumber,
     .Missing = "Mögulegur viðskiptavinur %s er ekki til.", .MissingText = 3021245},
    {.Type = 8, .TableId = IDTABLECRMCAMPAIGNS, .NumberKey = _TTableCRCampaign::kByCampaignId,
     .Missing = "Herferð %s er ekki til.", .MissingText = 3021248},
};

// Beneficiaries are customers, shown under their own view.
constexpr TGePersonKindRegister kReceivablesKinds[] = {
    {.Kind = 0, .TableId = IDTABLECRMPROSPECTS},
    {.Kind = 1, .TableId = IDTABLEARCUSTOMERS},
    {.Kind = 5, .TableId = IDTABLEARWORKPLACE},
    {.Kind = 7, .TableId = IDTABLEGRBENEFICIARY},
    {.Kind = 17, .TableId = IDTABLEARCONTACTS},
};

// An unknown customer gives an empty string, just as a customer with a blank sales person does, so
// the caller cannot tell the two apart. The customer table is left on the number index.
std::string CustomerSalesPerson(TzvDefaultDatabase& db, const std::string& customer) {
  TzvTable& t = db.SharedTable(IDTABLEARCUSTOMERS);
  t.SetIndexNumber(_TTableARCustomer::kByNumber);
  return t.Findkey({customer}) ? HigherField(t, "SalesPerson").AsString() : std::string();
}

// Makes no search of its own: the columns are read from the row on which CustomerExists left the
// shared customer table, so nothing that moves that table may come between the check and the
// reads. The party is cleared first, so a false result leaves it empty and not filled with an
// earlier customer.
bool CustomerParty(TzvDefaultDatabase& db, const std::string& number, TGeParty& party) {
  party = {};
  if (!CustomerExists(db, number, false)) return false;
  TzvTable& c = db.SharedTable(IDTABLEARCUSTOMERS);
  party.Name = LookupText(true, c, "Name");
  party.ShownNumber = c.FieldByNameZv("Number")->DisplayText();
  party.Address1 = LookupText(true, c, "Address1");
  party.Address2 = LookupText(true, c, "Address2");
  party.Address3 = LookupText(true, c, "Address3");
  party.Address4 = LookupText(true, c, "Address4");
  return true;
}

// Works as CustomerParty does, but the search goes by record id. LookupExists sets the position
// that the reads below depend on, and a missing record returns false with an emptied result.
bool CustomerOfRecord(TzvDefaultDatabase& db, int32_t recordId, TGeCustomerOfRecord& customer) {
  customer = {};
  TzvTable& c = db.SharedTable(IDTABLEARCUSTOMERS);
  if (!LookupExists(c, _TTableARCustomer::kByRecordId, recordId, false, {"Skuldunautur", 3018199})) return false;
  customer.Name = c.FieldByNameZv("Name")->AsString();
  customer.SSNumber = c.FieldByNameZv("SSNumber")->AsString();
  customer.Group = c.FieldByNameZv("Group")->AsString();
  customer.Dead = c.FieldByNameZv("Dead")->AsBoolean();
  return true;
}

// Numbers of the person registers are kept right-justified in this width.
constexpr int kNumberWidth = 12;

// A number of four characters gets eight blanks in front, which makes it equal to the stored form.
// Comparing a stored number with the plain one would fail for any number shorter than the width.
std::string Justified(const std::string& number) { return Rjust(_BOff(number), kNumberWidth); }

// The customer file's record (customers, members and beneficiaries alike) as a person item.
void CustomerItem(TzvTable& c, TCrmItem& item) {
  // Reads the row the table stands on and searches for nothing, so the caller must have found the
  // record first.
  item.RecordID = c.FieldByNameZv("RecordId")->AsInteger();
  item.Name = PersonFieldText(c, "Name");
  item.Gender = c.FieldByNameZv("Gender")->AsInteger();
  // Each pair ties a text member to its column, so another plain text column needs one more pair
  // and no other code. Two pairs cross names: Phone2 is read from PhoneLocal and PhoneMobile2 from
  // Telex.
  for (auto [target, field] : {std::pair{&item.Address1, "Address1"}, {&item.Address2, "Address2"},
                               {&item.Address3, "Address3"}, {&item.Address4, "Address4"},
                               {&item.ZipCode, "ZipCode"}, {&item.SSNumber, "SSNumber"},
                               {&item.ISATNumber, "ISATNumber"}, {&item.Phone, "Phone"},
                               {&item.PhoneMobile, "PhoneMobile"}, {&item.Phone2, "PhoneLocal"},
                               {&item.PhoneMobile2, "Telex"}, {&item.Group, "Group"},
                               {&item.Email, "Email"}, {&item.Url, "URL"},
                               {&item.BankCode, "BankCode"}, {&item.BankAccGroup, "BankAccGroup"},
                               {&item.BankAccount, "BankAccount"}, {&item.Tag, "Tag"},
                               {&item.GroupTag, "GroupTag"}})
    *target = PersonFieldText(c, field);
  item.IsBlocked = c.FieldByNameZv("Blocked")->AsBoolean();
  // Activity is the opposite of Blocked and nothing else. Disabled travels in a flag of its own,
  // so a disabled customer who is not blocked still counts as active.
  item.Isactive = !item.IsBlocked;
  item.IsDisable = c.FieldByNameZv("Disabled")->AsBoolean();
  const std::string ssNumber = PersonFieldStored(c, "SSNumber");
  const std::string owner = PersonFieldStored(c, "BankAccountIdNumber");
  // The account owner is reported only when it differs from the customer. With the same number in
  // both columns the member is empty, and an owner with another number is passed on. The
  // comparison is of the stored texts, character by character.
  item.BankAccIdNumber = owner != ssNumber ? owner : std::string();
  item.PaymentTerm = PersonFieldStored(c, "PaymentTerm");
  item.PaymentMode = PersonFieldStored(c, "PaymentMode");
  item.Retierd = c.FieldByNameZv("Retierd")->AsBoolean();
  item.Dead = c.FieldByNameZv("Dead")->AsBoolean();
  item.Country = PersonFieldStored(c, "CountryCode");
  item.OriginCountry = PersonFieldStored(c, "OriginCountryCode");
  item.AStatus = PersonFieldStored(c, "AStatus");
  // Birth year, age and day all come from the identity number, not from columns of their own.
  TPersonBirth birth = PersonBirthOf(ssNumber);
  item.BirthDayYear = birth.Year;
  item.AAge = birth.Age;
  item.BirthDay = std::move(birth.Day);
}

// Without refresh a table that stands on the number already counts as found.
bool FindCustomer(TzvTable& t, int32_t, const std::string& number, const std::string&, bool refresh) {
  t.SetIndexNumber(_TTableARCustomer::kByNumber);
  // IsEmpty is tested before the number is read, so a table without rows goes straight to the
  // search. The stored number is compared with the justified form, while Findkey gets the number
  // as it was passed in. With refresh set the search runs even when the table already stands on
  // the customer.
  const bool positioned = !refresh && !t.IsEmpty() && StringMin(PersonFieldStored(t, "Number"), Justified(number)) == 0;
  return positioned || t.Findkey({Variant(number)});
}

// Beneficiaries are customers, read directly past the cache.
void ShowBeneficiary(TzvTable& customers, const std::string&, TCRMPerson& view) {
  using enum TCRMPerson::Column;
  // Passing through CustomerItem gives a beneficiary the same column mapping, blocked flag and
  // account owner rule as a customer, so a change there reaches both.
  TCrmItem item;
  CustomerItem(customers, item);
  view.AssignItem(item, false);
}

// Acts on the current row and changes only a plain member. A row that is already both, or of
// another type, returns before Edit, so nothing is written and a second call does no harm.
void MemberBecomesCustomer(TzvTable& t) {
  TzvField* recType = t.FieldByNameZv("RecType");
  if (recType->AsInteger() != _cbCRTMember) return;
  t.Edit();
  recType->SetAsInteger(_cbCRTCustomAndMember);
  t.Post();
}

// Fetches the employer's ISAT number for a member, whether or not the member is also a customer;
// for other record types the item is left as it was. The employer is looked up in the same table,
// so the type must be read before the search, and the caller must not expect the table to stand on
// the person afterwards.
void EmployerIsat(TzvTable& t, const std::string& employer, TCrmItem& item) {
  const int32_t recType = t.FieldByNameZv("RecType")->AsInteger();
  if (recType != _cbCRTCustomAndMember && recType != _cbCRTMember) return;
  t.SetIndexNumber(_TTableARCustomer::kByNumber);
  t.Findkey({Variant(employer)});
  item.ISATNumber = PersonFieldText(t, "ISATNumber");
}

// With refresh set, the current row is not looked at and the search runs. Without it, a row that
// already holds the justified number is kept and no search is made.
bool FindProspect(TzvTable& t, int32_t, const std::string& number, const std::string&, bool refresh) {
  t.SetIndexNumber(_TTableCRProspect::kByIdNumber);
  return (!refresh && PersonFieldStored(t, "IdNumber") == Justified(number)) || t.Findkey({Variant(number)});
}

// Copies the current prospect row into the view. Several columns go by other names here than in
// the customer file, such as FullName, HomePhone, WorkPhone and BankAccountNumber, so the two
// mappings cannot be shared.
void ShowProspect(TzvTable& p, const std::string&, TCRMPerson& view) {
  using enum TCRMPerson::Column;
  view.SetRecordID(p.FieldByNameZv("RecordId")->AsInteger());
  view.Set(kName, PersonFieldText(p, "FullName"));
  view.Set(kGender, p.FieldByNameZv("Gender")->AsInteger());
  for (auto [column, field] : {std::pair{kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kAddress4, "Address4"},
                               {kZipCode, "ZipCode"}, {kEMail, "Email"}, {kUrl, "URL"},
                               {kSSNumber, "SSNumber"}, {kPhone, "HomePhone"},
                               {kPhoneMobile, "MobilePhone"}, {kPhone2, "WorkPhone"},
                               {kGroup, "Group"}, {kBankCode, "BankCode"},
                               {kBankAccGroup, "BankAccGroup"}, {kBankAccount, "BankAccountNumber"},
                               {kTag, "Tag"}})
    view.Set(column, PersonFieldText(p, field));
  // No prospect column feeds this one, so it is blanked outright; otherwise the view could keep a
  // value from a person shown before.
  view.Set(kPhoneMobile2, std::string());
  // These two flags are constants, as no column is read for them: a prospect is shown as active
  // and not blocked.
  view.SetFlag(kIsactive, true);
  view.SetFlag(kIsBlocked, false);
  const std::string ssNumber = PersonFieldStored(p, "SSNumber");
  const std::string owner = PersonFieldStored(p, "BankAccountIdNumber");
  // The same rule as in CustomerItem: the account owner is left blank when it is the prospect's
  // own number.
  view.Set(kBankAccIdNumber, owner != ssNumber ? owner : std::string());
  view.Set(kCountry, PersonFieldStored(p, "CountryCode"));
  view.Set(kOriginCountry, PersonFieldStored(p, "CountyCode"));
  view.SetBirthData(ssNumber);
}

// Workplaces and contacts are kept per owner (the customer); a table that stands on the owner's
// row counts as found even on refresh.
bool StandsOnOwned(TzvTable& t, const std::string& own, const std::string& owner) {
  // The two arguments are treated differently: owner is justified here, but own must already be in
  // its stored form. FindWorkplace therefore justifies the number before the call, while
  // FindContact passes it as it is.
  return !t.IsEmpty() && PersonFieldStored(t, "Number") == own && PersonFieldStored(t, "Customer") == Justified(owner);
}

// The refresh argument has no name because it is not used. The owner comes first in the search
// key, in the order of the index, since a workplace number is looked up within its customer.
bool FindWorkplace(TzvTable& t, int32_t, const std::string& number, const std::string& owner, bool) {
  t.SetIndexNumber(_TTableARWorkPlace::kByCustomerNumber);
  return StandsOnOwned(t, Justified(number), owner) || t.Findkey({Variant(owner), Variant(number)});
}

void ShowWorkplace(TzvTable& w, const std::string&, TCRMPerson& view) {
  using enum TCRMPerson::Column;
  view.SetRecordID(w.FieldByNameZv("RecordId")->AsInteger());
  // No gender column is read for a workplace; it is shown as a company.
  view.Set(kGender, _cbGenderCompany);
  for (auto [column, field] : {std::pair{kName, "Name"}, {kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kAddress4, "Address4"},
                               {kZipCode, "ZipCode"}, {kSSNumber, "SSNumber"}, {kPhone, "Phone"},
                               {kPhoneMobile, "PhoneMobile"}, {kPhone2, "PhoneLocal"},
                               {kEMail, "Email"}, {kUrl, "URL"}})
    view.Set(column, PersonFieldText(w, field));
  view.Set(kPhoneMobile2, std::string());
  view.SetFlag(kIsactive, true);
  view.SetFlag(kIsBlocked, false);
  view.Set(kCountry, PersonFieldStored(w, "CountryCode"));
  // Both country columns are filled from CountryCode, the one country column read here.
  view.Set(kOriginCountry, PersonFieldStored(w, "CountryCode"));
}

// Unlike a workplace number, the contact's number is compared without justification, so it must be
// given just as it is stored for the current row to be recognised.
bool FindContact(TzvTable& t, int32_t, const std::string& number, const std::string& owner, bool) {
  t.SetIndexNumber(_TTableARContact::kByCustomerNumber);
  return StandsOnOwned(t, number, owner) || t.Findkey({Variant(owner), Variant(number)});
}

// The number is needed besides the row, because it can stand in for a missing identity number
// further down.
void ShowContact(TzvTable& c, const std::string& number, TCRMPerson& view) {
  using enum TCRMPerson::Column;
  view.SetRecordID(c.FieldByNameZv("RecordId")->AsInteger());
  for (auto [column, field] : {std::pair{kName, "Name"}, {kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kZipCode, "ZipCode"}, {kPhone, "Phone"},
                               {kPhoneMobile, "PhoneMobile"}, {kPhone2, "PhoneLocal"},
                               {kPhoneMobile2, "Fax"}, {kEMail, "Email"}, {kUrl, "URL"}})
    view.Set(column, PersonFieldText(c, field));
  // A contact without an identity number of its own shows the link number when that is one.
  std::string ssNumber = PersonFieldText(c, "SSNumber");
  // Both conditions must hold: the contact's own number wins when it is filled in, and a link
  // number that is not a legal identity number is never shown as one.
  if (BOff(ssNumber).empty() && LegalPersonalIdNumber(number)) {
    const std::string digits = BOff(number);
    // Puts the hyphen after the sixth digit, so 1234567890 becomes 123456-7890. The split counts
    // on ten digits without a hyphen.
    ssNumber = digits.substr(0, 6) + "-" + digits.substr(6, 4);
  }
  view.Set(kSSNumber, ssNumber);
  view.SetFlag(kIsactive, true);
  view.SetFlag(kIsBlocked, false);
  view.Set(kCountry, PersonFieldStored(c, "CountryCode"));
  view.Set(kOriginCountry, PersonFieldStored(c, "CountryCode"));
}

// Kinds 1 and 7 search the same customer table with the same function and differ in how the row is
// shown. Show is null for kind 1, so it must be tested before it is called. Note that
// kReceivablesKinds names the beneficiary table for kind 7, while the search here goes to the
// customers.
constexpr TGePersonRegister kReceivablesRegisters[] = {
    {.Kind = 0, .TableId = IDTABLECRMPROSPECTS, .Find = &FindProspect, .Show = &ShowProspect},
    {.Kind = 1, .TableId = IDTABLEARCUSTOMERS, .Find = &FindCustomer, .Show = nullptr},
    {.Kind = 5, .TableId = IDTABLEARWORKPLACE, .Find = &FindWorkplace, .Show = &ShowWorkplace},
    {.Kind = 7, .TableId = IDTABLEARCUSTOMERS, .Find = &FindCustomer, .Show = &ShowBeneficiary},
    {.Kind = 17, .TableId = IDTABLEARCONTACTS, .Find = &FindContact, .Show = &ShowContact},
};

// Builds two texts from the person's attribute links. Values are grouped by attribute: links to
// red and blue under Color and to L under Size give "[Color:red, blue] [Size:L]". The second text
// holds only values with a lookup number, each as the value in parentheses, the number, an arrow
// and the description.
void PersonAttributes(TCRMPerson& view, int32_t kind, const std::string& number, bool withLookups, TCrmItem& item) {
  TzvTable* linkTable = view.Register(IDTABLECRMATTRIBUTELINK);
  TzvTable* headTable = view.Register(IDTABLECRMATTRIBUTEHEAD);
  TzvTable* lineTable = view.Register(IDTABLECRMATTRIBUTELINE);
  // All three tables are needed; when one is not to be had, the item keeps the attributes it came
  // with.
  if (linkTable == nullptr || headTable == nullptr || lineTable == nullptr) return;
  TzvTable& links = *linkTable;
  TzvTable& heads = *headTable;
  TzvTable& lines = *lineTable;
  TzvDefaultDatabase& db = GetDefaultDatabase(links);
  links.SetIndexNumber(_TTableCRAttributeLink::kByCRMLinkTypeCRMNumberHeadId);
  heads.SetIndexNumber(_TTableCRAttributeHead::kByRecordId);
  lines.SetIndexNumber(_TTableCRAttributeLine::kByHeadIdLineId);
  // Goes to the first link at or after this kind and number. No range is set, so the loop has to
  // test both on each row and stops at the first that differs. The index also sorts by head, which
  // keeps the links of one attribute together.
  links.FindNearest({Variant(kind), Variant(number)}, true);
  std::string text, lookupText, attribute;
  // Zero means that no head has been read yet, so the grouping relies on head ids being other than
  // zero.
  int32_t lastHead = 0;
  for (; !links.Eof() && links.FieldByNameZv("CRMLinkType")->AsInteger() == kind &&
         _StringMin_(PersonFieldStored(links, "CRMNumber"), number) == 0;
       links.Next()) {
    const int32_t headId = links.FieldByNameZv("HeadId")->AsInteger();
    if (headId != lastHead) {
      // The head is searched only when its id changes, and its row stays current for the rest of
      // the group. A missing head ends the run with an exception, whereas a link with a missing
      // line is passed over further down.
      if (!heads.Findkey({Variant(headId)}))
        throw Exception(zvFormatString("Finn ekki eiginleika með auðkenni %s", {std::to_string(headId)}, 3021934));
      attribute = PersonFieldStored(heads, "Attribute");
      if (!text.empty()) text += "] ";
      text += "[" + attribute + ":";
      lastHead = headId;
    } else {
      if (!text.empty()) text += ", ";
      if (!lookupText.empty()) lookupText += ", ";
    }
    if (!lines.Findkey({Variant(headId), Variant(links.FieldByNameZv("LineId")->AsInteger())})) continue;
    static constexpr const char* kValueColumns[] = {"ValueString", "ValueLongInt", "ValueDouble", "ValueDate"};
    // The input type picks the value column by position: 0 is the string and 2 the double. A type
    // outside 0 to 3 gives an empty value, which also keeps the index inside the array.
    const int32_t inputType = heads.FieldByNameZv("AttributeTypeInput")->AsInteger();
    const std::string value =
        inputType >= 0 && inputType <= 3 ? PersonFieldStored(lines, kValueColumns[inputType]) : std::string();
    text += value;
    const int32_t lookupTable = lines.FieldByNameZv("LookupTable")->AsInteger();
    const std::string lookupNumber = PersonFieldStored(links, "LookupNumber");
    if (!withLookups || lookupTable == 0 || BOff(lookupNumber).empty()) continue;
    TzvField* numberField = links.FieldByNameZv("LookupNumber");
    // The table to look in differs from line to line, so the field is pointed at it before
    // LookupDescription is called with that field.
    numberField->Viewid = lookupTable;
    const std::string opening = "[" + attribute + ":";
    // The heading is written when the first lookup of an attribute turns up, so an attribute
    // without lookups leaves no empty brackets in this text.
    if (lookupText.find(opening) == std::string::npos) {
      if (!lookupText.empty()) lookupText += "]";
      lookupText += " " + opening;
    }
    lookupText += "(" + value + ") " + lookupNumber + "->" +
                  LookupDescription(db, &links, numberField, lookupNumber, Variant());
  }
  // The last bracket is still open after the loop and is closed here. With no links found, the
  // item's texts are not touched.
  if (!text.empty()) item.Attributes = text + "]";
  if (!lookupText.empty()) item.AttributesLookup = lookupText + "]";
}

}  // namespace

// Add appends rows to a list, while Fill gives a slot its single function. The arrays live as long
// as the program, so entries that point into them stay valid.
void InstallReceivablesPortsForGeneral() {
  gGeBudgetBreakOnRegisters.Add(kReceivablesBreakOn);
  gGeActivityLinkRegisters.Add(kReceivablesLinks);
  gGePersonKindRegisters.Add(kReceivablesKinds);
  gGeCustomerSalesPerson.Fill(&CustomerSalesPerson);
  gGePersonRegisters.Add(kReceivablesRegisters);
  gGePersonCustomerItem.Fill(&CustomerItem);
  gGePersonMemberBecomesCustomer.Fill(&MemberBecomesCustomer);
  gGePersonEmployerIsat.Fill(&EmployerIsat);
  gGePersonAttributes.Fill(&PersonAttributes);
  gGeCustomerParty.Fill(&CustomerParty);
  gGeCustomerOfRecord.Fill(&CustomerOfRecord);
}

}  // namespace zv
