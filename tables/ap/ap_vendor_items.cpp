#include "tables/ap/ap_vendor_items.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/payables_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/lock_until_commit.h"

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
  APVendInObject& o = Obj();
  TzvRuleList rules(*this);
  if (const std::string taken = TakenItemRefusal(); !taken.empty()) rules.Fail(o.ItemCode, taken);
  rules.End();
  NoteRulesAsked();
}

std::string _TTableAPVendorIn::TakenItemRefusal() {
  APVendInObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string item = o.ItemCode->AsString();
  if (!VendorInventoryItemExists(db, o.Vendor->AsString(), item, false) ||
      db.SharedTable(IDTABLEAPVENDORSIN).FieldByNameZv("RecordId")->AsInteger() == o.RecordId->AsInteger())
    return {};
  return zvFormatString("Þegar er til færsla á tiltekinn lánadrottinn með vörunúmeri: %s", {item}, 3045802);
}

void _TTableAPVendorIn::InternalPost() {
  // One row per vendor and item, and no unique key behind it: validated, the rule is asked again
  // under a lock of the two, so that of two users adding the same at once the later is refused.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  // Under the key's own collation: "ab" and "AB" are one item to it.
  const std::string code = UppercaseString(_BOff_(Obj().Vendor->AsString()) + "/" + _BOff_(Obj().ItemCode->AsString()));
  WriteOnceUnderCodeLock(*this, code, [this] { return TakenItemRefusal(); }, Obj().ItemCode,
                         [this] { TzvRecordTable::InternalPost(); });
}

}  // namespace zv
