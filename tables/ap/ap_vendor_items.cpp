#include "tables/ap/ap_vendor_items.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/payables_lookups.h"
#include "tables/ar/ar_rules.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAPVendorItemsFields[] = {ZV_APVENDORIN_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kAPVendorItemsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemDescription"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), AltCollate("ItemDescription")}},
};

}  // namespace

constinit const TzvTableLayout kAPVendorInLayout{
    .PhysicalName = "APVENDIN", .TableId = IDTABLEAPVENDORSIN, .DisplayName = "Vörur lánardrottna",
    .Fields = kAPVendorItemsFields, .RecordLength = 409, .Keys = kAPVendorItemsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPVendorInClass};

ZV_TABLE_CLASS(_TTableAPVendorIn, kTzvTableClass);

_TTableAPVendorIn::_TTableAPVendorIn(TzvDatabase* d) : TzvRecordTable(d, kAPVendorInLayout) {}

void _TTableAPVendorIn::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Vendor->StringRJust = true;
  fObj->Vendor->Viewid = IDTABLEAPVENDORS;
}

void _TTableAPVendorIn::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APVendInObject& o = Obj();
  TzvRuleList rules(*this);
  const std::string item = o.ItemCode->AsString();
  if (VendorInventoryItemExists(db, o.Vendor->AsString(), item, false) &&
      db.SharedTable(IDTABLEAPVENDORSIN).FieldByNameZv("RecordId")->AsInteger() != o.RecordId->AsInteger())
    rules.Fail(o.ItemCode,
               zvFormatString("Þegar er til færsla á tiltekinn lánadrottinn með vörunúmeri: %s", {item}, 3045802));
  rules.End();
}

}  // namespace zv
