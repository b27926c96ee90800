/*
 * Defines four CRM tables, campaigns, campaign types, groups and old sales lines, each as a field
 * list, a key list and a layout that a small record class is built on. The classes add to the base
 * class only at fixed points: setting up fields, reacting to a changed field and checking a row.
 * Each of these calls the base class first and then works on the fields through fObj. The tables
 * share no state and refer to other registers by table id alone.
 */
#include "tables/ar/cr_campaign.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_ledger_values.h"
#include "tables/ar/ar_rules.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCampaignFields[] = {ZV_CRCAMPAIGN_FIELDS(ZV_FIELD_DECL)};
// CampaignId is the one key besides RecordId that admits no duplicates. A key's place in the list
// is its index number, so kByCampaignId = 1 depends on this order.
constexpr TzvKeyDecl kCampaignKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("CampaignId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("CampaignParentId")}},
    {kdDuplicates | kdModifiable, {"IsActive"}},
    {kdDuplicates | kdModifiable, {"StartDate"}},
    {kdDuplicates | kdModifiable, {"EndDate"}},
};
constexpr TzvFieldDecl kTypeFields[] = {ZV_CRCAMPAIGNTYPE_FIELDS(ZV_FIELD_DECL)};
// Number admits no duplicates, yet a blank would be a key like another; Validate is what keeps
// blanks out.
constexpr TzvKeyDecl kTypeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};
constexpr TzvFieldDecl kGroupFields[] = {ZV_CRGROUP_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("GroupId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};
constexpr TzvFieldDecl kOldSalesFields[] = {ZV_CROLDSALESHISTORY_FIELDS(ZV_FIELD_DECL)};
// Only RecordId is unique, since an invoice has many lines and its number repeats on each.
// Customer stands without AltCollate, unlike the other text columns, and is right-justified by
// DoCreateFields: customer 9, padded with blanks, sorts before 10, where left-justified text would
// put 10 first.
constexpr TzvKeyDecl kOldSalesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("Group"), AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {"Customer", "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {"UnitPrice", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {"Amount", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {"Customer", "InvoiceDate", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {"Customer", AltCollate("ItemCode"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "InvoiceDate", "Customer"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "Customer", "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("InvoiceNumber"), "Customer"}},
    {kdDuplicates | kdModifiable, {AltCollate("Contact"), "Customer"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemReceiver"), "Customer"}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference"), "Customer"}},
    {kdDuplicates | kdModifiable, {AltCollate("Status"), "Customer"}},
};

// Views of the registers the old-sales fields are chosen from.

}  // namespace

// The layout takes only the address of the class record, which the header declares extern, so it
// can be set up at compile time although the class definitions come further down.
constinit const TzvTableLayout kCRCampaignLayout{
    .PhysicalName = "CRCAMPGN", .TableId = IDTABLECRMCAMPAIGNS, .DisplayName = "Herferðir",
    .Fields = kCampaignFields, .RecordLength = 2262, .Keys = kCampaignKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableCRCampaignClass};
// RecordLength cannot be found by adding up the declared fields. With the same header macro, this
// table has 36 bytes of its own fields in 288, while the groups have 38 in 170. Keep the number as
// it stands when editing the field list.
constinit const TzvTableLayout kCRCampaignTypeLayout{
    .PhysicalName = "CRCMTYPE", .TableId = IDTABLECRMCAMPAIGNTYPE, .DisplayName = "Tegundir herferða",
    .Fields = kTypeFields, .RecordLength = 288, .Keys = kTypeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCRCampaignTypeClass};
constinit const TzvTableLayout kCRGroupLayout{
    .PhysicalName = "CRGROUPS", .TableId = IDTABLECRMGROUPS, .DisplayName = "CRM flokkar",
    .Fields = kGroupFields, .RecordLength = 170, .Keys = kGroupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCRGroupClass};
constinit const TzvTableLayout kCROldSalesHistoryLayout{
    .PhysicalName = "CROLDSAL", .TableId = IDTABLECRMOLDSALESHISTORY, .DisplayName = "Eldri sölusaga",
    .Fields = kOldSalesFields, .RecordLength = 483, .Keys = kOldSalesKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableCROldSalesHistoryClass};

ZV_TABLE_CLASS(_TTableCRCampaign, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCRCampaignType, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCRGroup, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCROldSalesHistory, kTzvTableClass);

_TTableCRCampaign::_TTableCRCampaign(TzvDatabase* d) : TzvRecordTable(d, kCRCampaignLayout) {}
_TTableCRCampaignType::_TTableCRCampaignType(TzvDatabase* d) : TzvRecordTable(d, kCRCampaignTypeLayout) {}
_TTableCRGroup::_TTableCRGroup(TzvDatabase* d) : TzvRecordTable(d, kCRGroupLayout) {}
_TTableCROldSalesHistory::_TTableCROldSalesHistory(TzvDatabase* d)
    : TzvRecordTable(d, kCROldSalesHistoryLayout) {}

// The base class goes first, as the settings below are made on the fields it creates. Viewid names
// the register a value is chosen from: a campaign type from this file's own type table, an owner
// from the employees.
void _TTableCRCampaign::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  CRCampaignObject& o = *fObj;
  o.CampaignType->Viewid = IDTABLECRMCAMPAIGNTYPE;
  o.Owner->Viewid = IDTABLEGEEMPLOYEES;
  // Assigned, not added: whatever options the two fields had are replaced.
  o.TypeID->FieldOptions = o.StatusID->FieldOptions = foLookup;
  // Hidden fields still belong to the record. Taking the budget out of the field list instead
  // would move EstimatedRevenue and all behind it by 8 bytes, and CampaignParentId is also the key
  // of index 3.
  HideField(o.CampaignParentId);
  HideField(o.NOT_Used_EstimatedBudget);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The number of decimals depends on the company, so it is set from the database when the fields
  // are made and not fixed in the layout.
  for (TzvField* f : {o.EstimatedCostAmount, o.EstimatedRevenue}) ArSetAmountDecimals(db, f, true);
}

void _TTableCRCampaignType::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvRuleList rules(*this);
  // The test is for blank, so a number of spaces alone is refused as well. End closes the list
  // whether or not a rule failed.
  if (IsBlank(fObj->Number->AsString()))
    rules.Fail(fObj->Number, zvFormatString("Slá verður inn númer.", {}, 3021276));
  rules.End();
}

void _TTableCRGroup::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvRuleList rules(*this);
  // Works as for campaign types: GroupId is a unique key, and without this test a group could be
  // stored under a blank code.
  if (IsBlank(fObj->GroupId->AsString()))
    rules.Fail(fObj->GroupId, zvFormatString("Slá verður inn flokk.", {}, 3021136));
  rules.End();
}

void _TTableCROldSalesHistory::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  CROldSalesHistoryObject& o = *fObj;
  // Customer numbers are numbers kept as text: right-justified they sort as numbers.
  o.Customer->StringRJust = true;
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  o.SalesPerson->Viewid = IDTABLEGESALESPERSONS;
  o.ItemCode->Viewid = IDTABLEINITEMS;
  o.Group->Viewid = IDTABLEINGROUPS;
  o.Contact->Viewid = IDTABLEARCONTACTS;
  o.ItemReceiver->Viewid = IDTABLEARITEMRECEIVER;
  o.Reference->Viewid = IDTABLEGEREFERENCE;
  // The status comes from the general group register, so SubViewid is needed to narrow the choice
  // to customer status groups.
  o.Status->Viewid = IDTABLEGEGROUPS;
  o.Status->SubViewid = _cbGroupArCustomerStatus;
  o.Status->FieldOptions = foFieldWithColorLink;
  // A contact or item receiver is chosen among the line's customer's own.
  for (TzvField* f : {o.Contact, o.ItemReceiver}) {
    // The 1 is an index of the register chosen from, not of this table, whose own index 1 is
    // ItemCode. The link follows the Customer field, so the choice depends on the customer entered
    // on the line.
    f->LinkToField = o.Customer;
    f->LinkToFieldRangeIndex = 1;
  }
}

// The name is stored on the line and filled only while empty, so a name brought in with the old
// sale is kept. Entering customer 10 on a line without a name fills it; changing to 20 afterwards
// leaves the name of 10, until CustomerName is cleared and the customer entered again.
void _TTableCROldSalesHistory::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  CROldSalesHistoryObject& o = *fObj;
  if (&field == o.Customer && o.CustomerName->AsString().empty())
    o.CustomerName->SetAsString(CustomerName(GetDefaultDatabase(*this), o.Customer->AsString()));
}

void _TTableCROldSalesHistory::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  CROldSalesHistoryObject& o = *fObj;
  TzvRuleList rules(*this);
  // One wording serves three fields, with the field's label put in; each field passes a text
  // number of its own.
  auto mustEnter = [](TzvField* f, int textNumber) {
    return zvFormatString("Slá þarf inn %s,", {f->DisplayLabel()}, textNumber);
  };
  // Both are worked out once, as the date's rule looks at them too.
  const bool noCustomer = IsBlank(o.Customer->AsString());
  const bool noItem = IsBlank(o.ItemCode->AsString());
  // An empty date reads as 0. Failures are gathered before End, so a line can have several: a
  // missing item alone gives one, while a missing customer and item give three, the date's first.
  if (o.InvoiceDate->AsInteger() == 0 || (noCustomer && noItem)) rules.Fail(o.InvoiceDate, mustEnter(o.InvoiceDate, 3041075));
  if (noCustomer) rules.Fail(o.Customer, mustEnter(o.Customer, 3041076));
  if (noItem) rules.Fail(o.ItemCode, mustEnter(o.ItemCode, 3041077));
  rules.End();
}

}  // namespace zv
