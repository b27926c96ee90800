/*
 * Defines the storage of the e-invoice line mappings and line breakdowns, and keeps two mappings
 * from claiming the same destination, vendor and item code. The indexes allow duplicates, so that
 * rule rests on code: Validate asks it along with the other rules and notes that it did, and
 * InternalPost then asks it again under a lock before writing. Both go through
 * MappingTakenRefusal, which reads the row its lookup leaves in the database's shared mapping
 * table. Breakdown rows get only a layout and field settings.
 */
#include "tables/ap/ap_invoice_mapping.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/purchase_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/feature_switches.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kMappingFields[] = {ZV_APINVOICELINEMAPPING_FIELDS(ZV_FIELD_DECL)};
// The position in this list is the index number that the class constants use, such as 4 for
// destination, item code and vendor, so new keys belong at the end. With kdDuplicates set, index 4
// does not refuse a second equal mapping.
constexpr TzvKeyDecl kMappingKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("VendorItemCode"), AltCollate("VendorNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("VendorNumber"), AltCollate("VendorItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("VendorItemDescription")}},
    {kdDuplicates | kdModifiable, {"DestinationType", AltCollate("VendorItemCode"), AltCollate("VendorNumber")}},
    {kdDuplicates | kdModifiable, {"DestinationType", AltCollate("VendorNumber"), AltCollate("VendorItemCode")}},
};

constexpr TzvFieldDecl kBreakdownFields[] = {ZV_APINVOICELINEBREAKDOWN_FIELDS(ZV_FIELD_DECL)};
// Index 2 finds the rows of one invoice line by vendor, invoice number and line number; index 3
// holds the same fields with the invoice number first.
constexpr TzvKeyDecl kBreakdownKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("VendorNumber"), AltCollate("VendorItemCode")}},
    {kdDuplicates | kdModifiable,
     {AltCollate("VendorNumber"), AltCollate("InvoiceNumber"), "InvoiceLineSequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("InvoiceNumber"), AltCollate("VendorNumber"), "InvoiceLineSequenceNumber"}},
};

}  // namespace

// The record length must agree with the field list: the declared fields take 570 bytes, 201 of
// them Filler, and the record header the other 102 of 672. A new field should take its bytes from
// Filler so that stored records keep their length.
constinit const TzvTableLayout kAPInvoiceLineMappingLayout{
    .PhysicalName = "APILMAP", .TableId = IDTABLEAPINVOICELINEMAPPING, .DisplayName = "Bókunarskilgreiningar rafrænna reikninga",
    .Fields = kMappingFields, .RecordLength = 672, .Keys = kMappingKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInvoiceLineMappingClass};
// The same sum holds here: 691 bytes of fields, 300 of them Filler, and 102 of header make 793.
constinit const TzvTableLayout kAPInvoiceLineBreakdownLayout{
    .PhysicalName = "APILBR", .TableId = IDTABLEAPINVOICELINEBREAKDOWN, .DisplayName = "Sundurliðun reikningslína",
    .Fields = kBreakdownFields, .RecordLength = 793, .Keys = kBreakdownKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInvoiceLineBreakdownClass};

ZV_TABLE_CLASS(_TTableAPInvoiceLineMapping, kTzvTableClass);
ZV_TABLE_CLASS(_TTableAPInvoiceLineBreakdown, kTzvTableClass);

_TTableAPInvoiceLineMapping::_TTableAPInvoiceLineMapping(TzvDatabase* d)
    : TzvRecordTable(d, kAPInvoiceLineMappingLayout) {}

// The base call comes first because it creates the fields that are set up here. Viewid ties a
// field to the table its values are looked up in.
void _TTableAPInvoiceLineMapping::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APInvoiceLineMappingObject& o = *fObj;
  o.VendorNumber->StringRJust = true;
  o.VendorNumber->Viewid = IDTABLEAPVENDORS;
  o.VendorItemCode->Viewid = IDTABLEINITEMVENDOR;
  o.MapToAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.MapToReference->Viewid = IDTABLEGEREFERENCE;
  o.MapToDim1->Viewid = IDTABLEGEDIMENSION1;
  o.MapToDim2->Viewid = IDTABLEGEDIMENSION2;
  o.MapToDim3->Viewid = IDTABLEGEDIMENSION3;
  o.MapToPOjType->Viewid = IDTABLEPOJTYPES;
  o.CurrencyCodeFrom->Viewid = IDTABLECURRENCYHEADS;
}

void _TTableAPInvoiceLineMapping::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // Declared without a source to read from; DoOnLookupfields fills it in.
  AddLookupField("VendorName", zvFormatString("Nafn lánardrottins", {}, 3038154), ftString, 31, nullptr, false, 0, 0);
}

void _TTableAPInvoiceLineMapping::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The name is looked up only when the field exists and is active, which spares a vendor lookup
  // when nobody shows it.
  if (TzvField* f = FieldByNameZv("VendorName"); f != nullptr && f->Active())
    f->SetAsString(VendorName(GetDefaultDatabase(*this), Obj().VendorNumber->AsString()));
}

void _TTableAPInvoiceLineMapping::InternalOpen() {
  TzvRecordTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceLineMappingObject& o = Obj();
  // These four are hidden in every company, the dimensions only where they are not in use. Hiding
  // does not exempt a field from Validate: a filled MapToPOjType is still checked.
  for (TzvField* f : {o.MappingTitle, o.InvoiceType, o.MapToInvoiceType, o.MapToPOjType}) HideField(f);
  if (!Dim1Visible(db)) HideField(o.MapToDim1);
  if (!Dim2Visible(db)) HideField(o.MapToDim2);
  if (!Dim3Visible(db)) HideField(o.MapToDim3);
}

void _TTableAPInvoiceLineMapping::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceLineMappingObject& o = Obj();
  TzvRuleList rules(*this);
  const std::string vendor = o.VendorNumber->AsString();
  if (vendor.empty())
    rules.Fail(o.VendorNumber, zvFormatString("Það verður að velja lánardrottinn", {}, 3041598));
  else if (!VendorExists(db, vendor, false))
    rules.Fail(o.VendorNumber, zvFormatString("Lánardrottinn %s er ekki til", {_BOff(vendor)}, 3041599));
  if (o.DestinationType->AsInteger() == _cbUBLDeUnknown)
    rules.Fail(o.DestinationType, zvFormatString("Það verður að velja móttökustað", {}, 3042448));
  const std::string itemCode = o.VendorItemCode->AsString();
  if (itemCode.empty())
    rules.Fail(o.VendorItemCode, zvFormatString("Það verður að fylla út vörunúmer lánardrottins", {}, 3041600));
  // Accounts, dimensions and cost types are optional: an empty one passes, a filled one must
  // exist.
  if (const std::string a = o.MapToAccount->AsString(); !a.empty() && !AccountExists(db, a, false))
    rules.Fail(o.MapToAccount, zvFormatString("Gjaldalykillinn %s er ekki til.", {a}, 3037021));
  struct DimRule {
    bool InUse;
    TzvField* Field;
    bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
    const char* Text;
    int32_t TextNumber;
  };
  // One row per dimension, so the loop below can treat them alike. A value left in a dimension
  // that is not in use passes unchecked; with dimension 2 in use, an unknown project fails with
  // text 3037063.
  const DimRule dims[] = {
      {Dim1Visible(db), o.MapToDim1, &Dim1Exists, "Deildin %s er ekki til.", 3037062},
      {Dim2Visible(db), o.MapToDim2, &Dim2Exists, "Verkefnið %s er ekki til.", 3037063},
      {Dim3Visible(db), o.MapToDim3, &Dim3Exists, "Viðfangsefnið %s er ekki til.", 3037064}};
  for (const DimRule& d : dims)
    if (const std::string v = d.Field->AsString(); d.InUse && !v.empty() && !d.Exists(db, v, false))
      rules.Fail(d.Field, zvFormatString(d.Text, {v}, d.TextNumber));
  if (const std::string t = o.MapToPOjType->AsString(); !t.empty() && !POjTypesExists(db, t, false))
    rules.Fail(o.MapToPOjType, zvFormatString("Kostnaðartegund %s er ekki til.", {t}, 3042449));
  if (const std::string taken = MappingTakenRefusal(); !taken.empty()) rules.Fail(o.DestinationType, taken);
  // Leaves the mark that InternalPost looks for through TakeRulesAsked; without it the post would
  // skip the lock and the second test.
  NoteRulesAsked();
  rules.End();
}

// An empty answer means the combination is free. Both Validate and the locked write call this, so
// they refuse on the same terms.
std::string _TTableAPInvoiceLineMapping::MappingTakenRefusal() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceLineMappingObject& o = Obj();
  const std::string itemCode = o.VendorItemCode->AsString();
  if (!APInvoiceLineMappingExists(db, o.DestinationType->AsInteger(), o.VendorNumber->AsString(), itemCode)) return {};
  // The lookup has left the shared table on the row it found. Comparing RecordId keeps a row from
  // colliding with itself: editing row 7 finds row 7 and passes, while another row with the same
  // three values finds 7 and is refused.
  TzvTable& shared = db.SharedTable(IDTABLEAPINVOICELINEMAPPING);
  // The lookup falls back on the vendor's catch-all mapping; that one is no twin of this row.
  if (shared.FieldByNameZv("RecordId")->AsInteger() == o.RecordId->AsInteger() ||
      shared.FieldByNameZv("VendorItemCode")->AsString() != itemCode)
    return {};
  return zvFormatString("Til er bókunarskilgreining fyrir lánardrottinn %s, vörunúmer %s með móttökustaðnum %s.",
                        {o.VendorNumber->GetDisplayText(), itemCode, o.DestinationType->GetDisplayText()}, 3042571);
}

void _TTableAPInvoiceLineMapping::InternalPost() {
  // A post with no noted Validate before it is written directly, with neither lock nor twin test.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  APInvoiceLineMappingObject& o = Obj();
  // The answer Validate got may be outdated by now, so the test is repeated while the combination
  // is held, and the base post runs inside the same hold. A refusal is reported on
  // DestinationType, as in Validate.
  WriteOnceUnderCodeLock(
      *this,
      InvoiceLineMappingHoldValue(o.DestinationType->AsInteger(), o.VendorNumber->AsString(),
                                  o.VendorItemCode->AsString()),
      [this] { return MappingTakenRefusal(); }, o.DestinationType, [this] { TzvRecordTable::InternalPost(); });
}

// The lock works only if every writer builds exactly the same text, so build it here and nowhere
// else. Destination 2, vendor V1 and item ABC give "mapping 2/V1/ABC", provided _BOff_ leaves V1
// as it is; the item code goes in unchanged.
std::string InvoiceLineMappingHoldValue(int32_t destination, const std::string& vendor, const std::string& itemCode) {
  return "mapping " + std::to_string(destination) + "/" + _BOff_(vendor) + "/" + itemCode;
}

_TTableAPInvoiceLineBreakdown::_TTableAPInvoiceLineBreakdown(TzvDatabase* d)
    : TzvRecordTable(d, kAPInvoiceLineBreakdownLayout) {}

void _TTableAPInvoiceLineBreakdown::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Same justification as the vendor number of a mapping, so both tables treat the number alike;
  // indexes 1 and 2 start with it.
  fObj->VendorNumber->StringRJust = true;
  fObj->VendorNumber->Viewid = IDTABLEAPVENDORS;
  fObj->VendorItemCode->Viewid = IDTABLEINITEMVENDOR;
}

}  // namespace zv
