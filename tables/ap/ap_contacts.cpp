/*
 * Describes the contact, group and publisher files and checks their records before they are
 * stored. In each class DoCreateFields or the constructor prepares the table, and Validate runs
 * the inherited checks first, then gathers its own failures in a rule list. References to other
 * registers are tested through lookups on the shared database.
 */
#include "tables/ap/ap_contacts.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/ar/ar_rules.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kContactFields[] = {ZV_APCONTACT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kContactKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Vendor"), AltCollate("Number")}},
};

constexpr TzvFieldDecl kGroupFields[] = {ZV_APGROUP_FIELDS(ZV_FIELD_DECL)};
// Descriptions may repeat, but GroupId may not, since its key lacks kdDuplicates.
constexpr TzvKeyDecl kGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("GroupId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

constexpr TzvFieldDecl kPublisherFields[] = {ZV_APPUBLISHER_FIELDS(ZV_FIELD_DECL)};
// Number is unique while Vendor may repeat, so one vendor can stand behind several publishers.
constexpr TzvKeyDecl kPublisherKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor")}},
};

}  // namespace

constinit const TzvTableLayout kAPContactLayout{
    .PhysicalName = "APCONTCT", .TableId = IDTABLEAPCONTACTS, .DisplayName = "Tengiliðir lánardrottna",
    .Fields = kContactFields, .RecordLength = 787, .Keys = kContactKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPContactClass};
// Field widths must add up to the record length. The group's own fields take 7 + 31 + 30 = 68 of
// 170 bytes and the publisher's 13 + 13 + 81 + 145 = 252 of 354, leaving 102 for the common header
// in both. Room for a new field therefore has to come out of Filler.
constinit const TzvTableLayout kAPGroupLayout{
    .PhysicalName = "APGROUPS", .TableId = IDTABLEAPGROUPS, .DisplayName = "Lánardrottnaflokkar",
    .Fields = kGroupFields, .RecordLength = 170, .Keys = kGroupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPGroupClass};
constinit const TzvTableLayout kAPPublisherLayout{
    .PhysicalName = "APPUBL", .TableId = IDTABLEAPPUBLISHER, .DisplayName = "Útgefendur",
    .Fields = kPublisherFields, .RecordLength = 354, .Keys = kPublisherKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPPublisherClass};

ZV_TABLE_CLASS(_TTableAPContact, kTzvTableClass);
ZV_TABLE_CLASS(_TTableAPGroup, kTzvTableClass);
ZV_TABLE_CLASS(_TTableAPPublisher, kTzvTableClass);

_TTableAPContact::_TTableAPContact(TzvDatabase* d) : TzvRecordTable(d, kAPContactLayout) { UseDefaultRec = true; }

void _TTableAPContact::DoCreateFields() {
  // The inherited call has to come first, because the field settings below work on the fields it
  // creates.
  TzvRecordTable::DoCreateFields();
  APContactObject& o = *fObj;
  // Vendor numbers are numbers kept as text: right-justified they sort as numbers.
  o.Vendor->StringRJust = true;
  // Each Viewid names the register the field's value comes from, the same four registers that
  // Validate looks the values up in.
  o.Vendor->Viewid = IDTABLEAPVENDORS;
  o.ZipCode->Viewid = IDTABLEPOSTCODES;
  o.CountryCode->Viewid = IDTABLECOUNTRY;
  o.JobTitleCode->Viewid = IDTABLEGEJOBTITLES;
}

void _TTableAPContact::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APContactObject& o = Obj();
  // Fail does not leave the method, so one pass can report several fields; End closes the list and
  // must follow the last check.
  TzvRuleList rules(*this);
  const std::string vendor = o.Vendor->AsString();
  if (IsBlank(vendor))
    rules.Fail(o.Vendor, zvFormatString("Slá verður inn númer lánardrottinn.", {}, 3042445));
  else if (!VendorExists(db, vendor, false))
    rules.Fail(o.Vendor, zvFormatString("Lánardrottinn \"%s\" er ekki til.", {_BOff(vendor)}, 3042446));
  const std::string number = o.Number->AsString();
  // A new contact fails on any hit. For an edited one the lookup has left the shared contact table
  // on the record it found, and the record ids are compared: record 12 saved unchanged finds
  // itself and passes, but given a number held by record 15 it fails. With a blank vendor the
  // lookup is skipped, as that is already reported.
  if (IsBlank(number))
    rules.Fail(o.Number, zvFormatString("Slá verður inn númer.", {}, 3040370));
  else if (!IsBlank(vendor) && VendorContactExists(db, vendor, number, false) &&
           (State() == dsInsert ||
            db.SharedTable(IDTABLEAPCONTACTS).FieldByNameZv("RecordId")->AsInteger() != o.RecordId->AsInteger()))
    // An edited contact keeps its own number; moved onto another contact's number it would meet
    // the unique key with no words.
    rules.Fail(o.Number, zvFormatString("Þegar er tengiliður með þetta númer.", {}, 3040371));
  // Post code, country and job title are optional: an empty value passes, and any other must exist
  // in its register.
  if (const std::string zip = o.ZipCode->AsString(); !zip.empty() && !PostCodeExists(db, zip, false))
    rules.Fail(o.ZipCode, zvFormatString("Póstnúmerið %s er ekki til.", {zip}, 3037065));
  if (const std::string country = o.CountryCode->AsString(); !country.empty() && !CountryExists(db, country, false))
    rules.Fail(o.CountryCode, zvFormatString("Landið %s er ekki til.", {country}, 3037066));
  if (const std::string job = o.JobTitleCode->AsString(); !job.empty() && !GeJobTitleExists(db, job, false))
    rules.Fail(o.JobTitleCode, zvFormatString("Starfstitill %s er ekki til.", {job}, 3042447));
  rules.End();
}

_TTableAPGroup::_TTableAPGroup(TzvDatabase* d) : TzvRecordTable(d, kAPGroupLayout) {}

// Only a missing code is reported here; a repeated one is not looked for, and the unique key on
// GroupId is what keeps codes apart.
void _TTableAPGroup::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvRuleList rules(*this);
  if (IsBlank(Obj().GroupId->AsString()))
    rules.Fail(Obj().GroupId, zvFormatString("Slá verður inn flokk", {}, 3041283));
  rules.End();
}

_TTableAPPublisher::_TTableAPPublisher(TzvDatabase* d) : TzvRecordTable(d, kAPPublisherLayout) {}

void _TTableAPPublisher::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Set as on the contacts, so that vendor numbers are laid out and ordered alike in both files.
  fObj->Vendor->StringRJust = true;
  fObj->Vendor->Viewid = IDTABLEAPVENDORS;
}

void _TTableAPPublisher::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvRuleList rules(*this);
  const std::string vendor = Obj().Vendor->AsString();
  if (IsBlank(vendor))
    rules.Fail(Obj().Vendor, zvFormatString("Slá verður inn númer lánardrottins.", {}, 3041456));
  // An empty vendor is reported twice, as a missing number and as an unknown vendor.
  if (!VendorExists(db, vendor, false))
    rules.Fail(Obj().Vendor, zvFormatString("Lánardrottinn nr: %s er ekki til", {_BOff(vendor)}, 3041457));
  rules.End();
}

}  // namespace zv
