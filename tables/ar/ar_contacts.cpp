/*
 * Defines four record tables of the customer file: contacts, workplaces, workplace divisions and
 * workplace groups. For each, a field list and a key list go into a layout, and the constructor
 * hands that layout to the base table. After that the base class drives the work through
 * overrides: they caption and justify the fields, fill look-up columns from other registers, and
 * gather broken rules in a TzvRuleList before a record is written. Two operations reach past the
 * current record: posting a new contact looks its number up again under a lock, and deleting a
 * workplace first removes the divisions found by its customer and number.
 */
#include "tables/ar/ar_contacts.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/member_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_ports.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/memo_services.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kARContactsContactFields[] = {ZV_ARCONTACT_FIELDS(ZV_FIELD_DECL)};
// A key's place in this list is its index number, so kByCustomerNumber = 1 means the second row.
// New keys belong at the end; one put in between would shift every index after it. Index 1 has no
// kdDuplicates, so an owner can have a given contact number only once, while the same number may
// occur under other owners.
constexpr TzvKeyDecl kContactKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Customer", AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
    {kdDuplicates | kdModifiable, {"RecordCreated"}},
    {kdDuplicates | kdModifiable, {"Phone"}},
    {kdDuplicates | kdModifiable, {"PhoneLocal"}},
    {kdDuplicates | kdModifiable, {"PhoneMobile"}},
    {kdDuplicates | kdModifiable, {AltCollate("Email")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {AltCollate("Number")}},
};
constexpr TzvFieldDecl kWorkPlaceFields[] = {ZV_ARWORKPLACE_FIELDS(ZV_FIELD_DECL)};
// Indexes 1 and 2 are named by kByCustomerNumber and kByNumber and must keep their places. Indexes
// 11 to 17 repeat earlier orders with Customer in front, which lets one employer's workplaces be
// read in those orders: index 3 sorts all workplaces by name, index 11 those within each customer.
constexpr TzvKeyDecl kWorkPlaceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Customer", "Number"}},
    {kdDuplicates | kdModifiable, {"Number"}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"SSNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {"Phone"}},
    {kdDuplicates | kdModifiable, {AltCollate("Email")}},
    {kdDuplicates | kdModifiable, {"ZipCode", AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {AltCollate("Group"), "Customer", "Number"}},
    {kdDuplicates | kdModifiable, {AltCollate("Group"), "Number"}},
    {kdDuplicates | kdModifiable, {"Customer", AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"Customer", "SSNumber"}},
    {kdDuplicates | kdModifiable, {"Customer", AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {"Customer", "Phone"}},
    {kdDuplicates | kdModifiable, {"Customer", AltCollate("Email")}},
    {kdDuplicates | kdModifiable, {"Customer", "ZipCode", AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {"Customer", AltCollate("Group"), "Number"}},
};
constexpr TzvFieldDecl kDivisionFields[] = {ZV_ARWORKPLACEDIVISION_FIELDS(ZV_FIELD_DECL)};
// Index 1 identifies a division by all three parts. Its first two parts are the workplace's own
// key, which is what the workplace's InternalDelete ranges on. Number alone, or Workplace with
// Number, may repeat, because a workplace number is unique only within its customer.
constexpr TzvKeyDecl kDivisionKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Customer", "Workplace", "Number"}},
    {kdDuplicates | kdModifiable, {"Number"}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"SSNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {"Phone"}},
    {kdDuplicates | kdModifiable, {AltCollate("Email")}},
    {kdDuplicates | kdModifiable, {"ZipCode", AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {"Customer", "Workplace", AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"Workplace", "Number"}},
};
constexpr TzvFieldDecl kARContactsGroupFields[] = {ZV_ARWORKPLACEGROUP_FIELDS(ZV_FIELD_DECL)};
// The group code is unique, but two groups may share a description.
constexpr TzvKeyDecl kARContactsGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("GroupId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

// ""<label>" þarf að fylla út." for a required field left empty.
std::string MustFill(TzvField* field) {
  return zvFormatString("\"%s\" þarf að fylla út.", {field->DisplayLabel()}, 3022742);
}

}  // namespace

// constinit has the layouts built at compile time, so tables made during start-up in other source
// files find them ready. RecordLength covers the record header and all fields: the workplace
// fields add up to 806 bytes and the division fields to 646, and the stated 908 and 748 leave 102
// for the header in both. A new field must therefore take its bytes from Filler for the length to
// stay as it is.
constinit const TzvTableLayout kARContactLayout{
    .PhysicalName = "ARCONTCT", .TableId = IDTABLEARCONTACTS, .DisplayName = "Tengiliðir skuldunauta",
    .Fields = kARContactsContactFields, .RecordLength = 787, .Keys = kContactKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARContactClass};
constinit const TzvTableLayout kARWorkPlaceLayout{
    .PhysicalName = "ARWORKPL", .TableId = IDTABLEARWORKPLACE, .DisplayName = "Vinnustaðir",
    .Fields = kWorkPlaceFields, .RecordLength = 908, .Keys = kWorkPlaceKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARWorkPlaceClass};
constinit const TzvTableLayout kARWorkPlaceDivisionLayout{
    .PhysicalName = "ARWORKPD", .TableId = IDTABLEARWORKPLACEDIVISION, .DisplayName = "Vinnustaðadeildir",
    .Fields = kDivisionFields, .RecordLength = 748, .Keys = kDivisionKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARWorkPlaceDivisionClass};
constinit const TzvTableLayout kARWorkPlaceGroupLayout{
    .PhysicalName = "ARWORKGR", .TableId = IDTABLEARWORKPLACEGROUP, .DisplayName = "Vinnustaðaflokkar",
    .Fields = kARContactsGroupFields, .Keys = kARContactsGroupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARWorkPlaceGroupClass};

ZV_TABLE_CLASS(_TTableARContact, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARWorkPlace, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARWorkPlaceDivision, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARWorkPlaceGroup, kTzvTableClass);

_TTableARContact::_TTableARContact(TzvDatabase* d) : TzvRecordTable(d, kARContactLayout) { UseDefaultRec = true; }
_TTableARWorkPlace::_TTableARWorkPlace(TzvDatabase* d) : TzvRecordTable(d, kARWorkPlaceLayout) {}
_TTableARWorkPlaceDivision::_TTableARWorkPlaceDivision(TzvDatabase* d)
    : TzvRecordTable(d, kARWorkPlaceDivisionLayout) {}
_TTableARWorkPlaceGroup::_TTableARWorkPlaceGroup(TzvDatabase* d) : TzvRecordTable(d, kARWorkPlaceGroupLayout) {}

void _TTableARContact::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // The owner's register names the owner column and the table.
  struct Owner {
    const char* Caption;
    int32_t CaptionNo;
    const char* Name;
    int32_t NameNo;
  };
  // The rows are indexed directly by record kind, 0 to 3, so their order must follow the _cbCRT
  // values. Kinds 0 and 1 read alike but have text numbers of their own.
  static constexpr Owner kOwners[] = {
      {"Skuldunautur", 3045367, "Tengiliðir skuldunauta", 3045368},
      {"Skuldunautur", 3045369, "Tengiliðir skuldunauta", 3045370},
      {"Félagi", 3045371, "Tengiliðir félaga", 3045372},
      {"Styrkþegi", 3045373, "Tengiliðir styrkþega", 3045374},
  };
  // The range check guards the array index. A kind of 2 heads the column "Félagi" and names the
  // table "Tengiliðir félaga"; a kind outside the range keeps the names from the layout.
  if (fConnectFromType >= _cbCRTCustomer && fConnectFromType <= _cbCRTBeneficiary) {
    const Owner& owner = kOwners[fConnectFromType];
    fObj->Customer->SetDisplayLabel(zvFormatString(owner.Caption, {}, owner.CaptionNo));
    SetDisplayName(zvFormatString(owner.Name, {}, owner.NameNo));
  }
  // Right-justified, a number kept as text sorts by value, so 9 comes before 10.
  fObj->Customer->StringRJust = true;
  // The customer register serves every kind of owner, since members and beneficiaries are kept in
  // the customers' file too.
  fObj->Customer->Viewid = IDTABLEARCUSTOMERS;
  fObj->ZipCode->Viewid = IDTABLEPOSTCODES;
  fObj->CountryCode->Viewid = IDTABLECOUNTRY;
  fObj->JobTitleCode->Viewid = IDTABLEGEJOBTITLES;
}

void _TTableARContact::InternalPost() {
  ARContactObject& o = *fObj;
  const std::string owner = o.Customer->AsString();
  const std::string number = o.Number->AsString();
  // Only a new contact with an owner takes the locked path. Edits and records without an owner are
  // written straight away, with the unique index 1 still refusing a pair that is taken.
  if (State() != dsInsert || owner.empty()) {
    TzvRecordTable::InternalPost();
    return;
  }
  // The lock is named by owner and number together, so users adding different numbers do not wait
  // for each other. The first lambda returns the refusal text, or an empty string when the number
  // is free; the last one does the actual write. Look-up and write must both stay inside the lock,
  // or another user could take the number between them.
  WriteOnceUnderCodeLock(
      *this, _BOff_(owner) + "/" + _BOff_(number),
      [&] {
        // An object of its own: this one may be the database's shared contact table (a prospect's
        // conversion writes through it), which the look-up would move off the new record.
        _TTableARContact contacts(Database());
        // The index must be chosen before Findkey, and the values given in its field order, owner
        // first and then number.
        contacts.Open();
        contacts.SetIndexNumber(kByCustomerNumber);
        return contacts.Findkey({Variant(owner), Variant(number)})
                   ? zvFormatString("Þegar er tengiliður með þetta númer.", {}, 3040371)
                   : std::string();
      },
      o.Number, [this] { TzvRecordTable::InternalPost(); });
}

void _TTableARContact::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARContactObject& o = Obj();
  TzvRuleList rules(*this);
  const std::string owner = o.Customer->AsString();
  // Two messages with their text numbers: one for a blank owner, and one for an owner not found,
  // whose %s takes the owner's number.
  struct OwnerRule {
    const char* Empty;
    int EmptyNo;
    const char* Missing;
    int MissingNo;
  };
  // Blank is tested first, so an empty owner gets only the "enter" message. The callers put
  // !IsBlank(owner) ahead of the register call, and && then spares the look-up for a blank owner,
  // whose false result is not used.
  auto checkOwner = [&](const OwnerRule& r, bool exists) {
    if (IsBlank(owner)) rules.FailMarking(o.Customer, zvFormatString(r.Empty, {}, r.EmptyNo));
    else if (!exists) rules.FailMarking(o.Customer, zvFormatString(r.Missing, {_BOff(owner)}, r.MissingNo));
  };
  // The kind chooses both the wording and the register that is asked. For any other kind the owner
  // is not checked at all.
  switch (fConnectFromType) {
    case _cbCRTCustomer: case _cbCRTCustomAndMember:
      checkOwner({"Slá verður inn skuldunaut.", 3040368, "Skuldunautur \"%s\" er ekki til.", 3040369},
                 !IsBlank(owner) && ARCustomerExists(db, owner, false, false));
      break;
    case _cbCRTMember:
      checkOwner({"Slá verður inn félaga.", 3045375, "Félagi \"%s\" er ekki til.", 3045376},
                 !IsBlank(owner) && ORMemberExists(db, owner, false));
      break;
    case _cbCRTBeneficiary:
      checkOwner({"Slá verður inn styrkþega.", 3045377, "Styrkþegi \"%s\" er ekki til.", 3045378},
                 !IsBlank(owner) && GRBeneficiaryExists(db, owner, false));
      break;
    default: break;
  }
  const std::string number = o.Number->AsString();
  // Remembered until the end because the mark is settled only after the post code, country and job
  // title have been checked.
  bool numberFailed = false;
  if (IsBlank(number)) {
    rules.Fail(o.Number, zvFormatString("Slá verður inn númer.", {}, 3040370));
    // Asked on insert only: during an edit the look-up would find the contact's own stored row and
    // refuse it. This gives an early answer, and InternalPost asks again under the lock.
    numberFailed = true;
  } else if (State() == dsInsert && !owner.empty() && ARContactExists(db, owner, number, false)) {
    rules.Fail(o.Number, zvFormatString("Þegar er tengiliður með þetta númer.", {}, 3040371));
    numberFailed = true;
  }
  // Post code, country and job title are optional: an empty one passes, a filled one must exist in
  // its register.
  if (const std::string zip = o.ZipCode->AsString(); !zip.empty() && !PostCodeExists(db, zip, false))
    rules.Fail(o.ZipCode, zvFormatString("Póstnúmerið %s er ekki til.", {zip}, 3037065));
  if (const std::string country = o.CountryCode->AsString(); !country.empty() && !CountryExists(db, country, false))
    rules.Fail(o.CountryCode, zvFormatString("Landið %s er ekki til.", {country}, 3037066));
  if (const std::string title = o.JobTitleCode->AsString(); !title.empty() && !GeJobTitleExists(db, title, false))
    rules.Fail(o.JobTitleCode, zvFormatString("Starfstitill %s er ekki til.", {title}, 3042453));
  // The number outranks the owner, and the owner the other fields, for the mark.
  if (numberFailed) rules.Mark(o.Number);
  rules.End();
}

void _TTableARWorkPlace::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Customer->StringRJust = true;
  fObj->Customer->Viewid = IDTABLEARCUSTOMERS;
  fObj->Number->StringRJust = true;
  fObj->ZipCode->Viewid = IDTABLEPOSTCODES;
  fObj->CountryCode->Viewid = IDTABLECOUNTRY;
  fObj->Email->Viewid = kViewEmail;
  fObj->URL->Viewid = kViewWebAddress;
  fObj->Group->Viewid = IDTABLEARWORKPLACEGROUP;
}

void _TTableARWorkPlace::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // DoOnLookupfields finds these columns by name, so a name changed here must be changed there
  // too.
  AddLookupField("CustomerName", zvFormatString("Nafn fyrirtækis", {}, 3022740), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("City", zvFormatString("Staður", {}, 3022741), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("MemberCount", zvFormatString("Fjöldi á vinnustað", {}, 3028602), ftInteger, 4, nullptr, false, 0,
                 0);
}

void _TTableARWorkPlace::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // A column that is missing or switched off is skipped, which also saves its register look-up.
  if (TzvField* f = FieldByNameZv("CustomerName"); f != nullptr && f->Active())
    f->SetAsString(CustomerName(db, fObj->Customer->AsString()));
  if (TzvField* f = FieldByNameZv("City"); f != nullptr && f->Active())
    f->SetAsString(PostCodeName(db, fObj->ZipCode->AsString()));
  if (TzvField* f = FieldByNameZv("MemberCount"); f != nullptr && f->Active()) {
    // The key must be built just as in ActivateMemberCount. The tab keeps the parts apart: without
    // it, customer 1 with workplace 23 and customer 12 with workplace 3 would both give "123".
    auto it = fMemberCount.find(fObj->Customer->DisplayText() + "\t" + fObj->Number->DisplayText());
    // A workplace not in the map is left unset rather than given a zero. That holds for every row
    // until ActivateMemberCount has run.
    if (it != fMemberCount.end()) f->SetAsInteger(it->second);
  }
}

// Fills only the map. DoOnLookupfields copies the counts into the column, so a row shows its count
// once its look-ups run after this call.
void _TTableARWorkPlace::ActivateMemberCount() {
  // A second count must not add to the first: every count starts from an empty map.
  fMemberCount.clear();
  gCurrentCareerWorkplaces(GetDefaultDatabase(*this), [this](const std::string& company, const std::string& workplace) {
    // A new key starts at zero, so three careers reported for one workplace leave 3.
    ++fMemberCount[company + "\t" + workplace];
  });
}

void _TTableARWorkPlace::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvRuleList rules(*this);
  if (IsBlank(Obj().Customer->AsString())) rules.Fail(Obj().Customer, MustFill(Obj().Customer));
  rules.End();
}

void _TTableARWorkPlace::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The keys are read before anything is deleted, as the divisions and the memos are found by
  // them.
  const std::string customer = Obj().Customer->AsString();
  const std::string number = Obj().Number->AsString();
  const int32_t recordId = Obj().RecordId->AsInteger();
  _TTableARWorkPlaceDivision divisions(Database());
  divisions.Open();
  RunInTransaction(Database(), [&] {
    divisions.SetIndexNumber(_TTableARWorkPlaceDivision::kByCustomerWorkplaceNumber);
    // The bounds are equal and cover only the first two of the index's three fields, so the range
    // holds every division of this workplace whatever its number.
    divisions.SetRange({Variant(customer), Variant(number)}, {Variant(customer), Variant(number)});
    // There is no Next: the loop relies on Delete leaving the table on the following row, and a
    // Next as well would skip every other division.
    for (divisions.First(); !divisions.Eof();) divisions.Delete();
    divisions.CancelRange();
    // Memos hang on the table id and record id, not on customer and number. The workplace's own
    // record goes last, after everything that refers to it.
    DeleteGeMemo(db, IDTABLEARWORKPLACE, recordId, Database());
    TzvRecordTable::InternalDelete();
  });
}

void _TTableARWorkPlaceDivision::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Customer and Workplace are justified like Customer and Number in the workplace table, whose
  // InternalDelete finds divisions by those two values.
  fObj->Customer->StringRJust = true;
  fObj->Customer->Viewid = IDTABLEARCUSTOMERS;
  fObj->Workplace->StringRJust = true;
  fObj->Workplace->Viewid = IDTABLEARWORKPLACE;
  fObj->Number->StringRJust = true;
  fObj->ZipCode->Viewid = IDTABLEPOSTCODES;
  fObj->CountryCode->Viewid = IDTABLECOUNTRY;
  fObj->Email->Viewid = kViewEmail;
  fObj->URL->Viewid = kViewWebAddress;
}

void _TTableARWorkPlaceDivision::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("CustomerName", zvFormatString("Nafn fyrirtækis", {}, 3022740), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("WorkplaceName", zvFormatString("Nafn vinnust.", {}, 3024196), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("City", zvFormatString("Staður", {}, 3022741), ftString, 31, nullptr, false, 0, 0);
}

void _TTableARWorkPlaceDivision::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string customer = fObj->Customer->AsString();
  // Unlike the workplace table, this one checks only that the column exists, so the names are
  // looked up even when a column is switched off.
  if (TzvField* f = FieldByNameZv("CustomerName")) f->SetAsString(CustomerName(db, customer));
  if (TzvField* f = FieldByNameZv("WorkplaceName"))
    f->SetAsString(WorkplaceName(db, customer, fObj->Workplace->AsString()));
  if (TzvField* f = FieldByNameZv("City")) f->SetAsString(PostCodeName(db, fObj->ZipCode->AsString()));
}

// Customer and Workplace together name the parent workplace, so both are required. They are tested
// independently, and a record lacking both fails on each.
void _TTableARWorkPlaceDivision::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvRuleList rules(*this);
  // The error marks the last empty field.
  if (IsBlank(Obj().Customer->AsString())) rules.FailMarking(Obj().Customer, MustFill(Obj().Customer));
  if (IsBlank(Obj().Workplace->AsString())) rules.FailMarking(Obj().Workplace, MustFill(Obj().Workplace));
  rules.End();
}

}  // namespace zv
