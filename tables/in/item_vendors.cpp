/*
 * Ties items to the vendors they are bought from and, when a setting asks for it, copies a vendor
 * onto the item card as publisher. Validate checks the row, asks TakenRefusals about clashes with
 * stored rows and notes that the rules were asked. InternalPost takes that note, asks again under
 * a lock, then writes publisher and row in one transaction.
 */
#include "tables/in/item_vendors.h"

#include <utility>
#include <vector>

#include "engine/database.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/in/in_items.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// The same field list makes InItemVendorObject in the header, so a change there alters both the
// stored layout and the typed fields.
constexpr TzvFieldDecl kItemVendorsFields[] = {ZV_INITMVND_FIELDS(ZV_FIELD_DECL)};
// Indexes 4 and 7 find an item by the vendor's own number; 3, 5 and 6 list by main supplier, by
// the vendor's description and by the last purchase.
constexpr TzvKeyDecl kItemVendorsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ItemCode"), "Vendor"}},
    {kdModifiable, {"Vendor", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "MainSupplier"}},
    {kdModifiable, {"Vendor", AltCollate("VendorItemCode"), AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("VendorItemDescription")}},
    {kdDuplicates | kdModifiable, {"LastPurchaseDate"}},
    {kdDuplicates | kdModifiable, {"Vendor", AltCollate("VendorItemCode")}},
};

// The read depends on VendorExists having left the shared vendor table on the vendor it found, so
// no other vendor lookup may come between the two.
std::string VendorField(TzvDefaultDatabase& db, const std::string& vendor, const char* field) {
  if (!VendorExists(db, vendor, false)) return {};
  return db.SharedTable(IDTABLEAPVENDORS).FieldByNameZv(field)->AsString();
}

}  // namespace

ZV_TABLE_CLASS(_TTableInItemVendor, kTzvTableClass);

constinit const TzvTableLayout kInItemVendorLayout{
    .PhysicalName = "INITMVND", .TableId = IDTABLEINITEMVENDOR, .DisplayName = "Lánardrottnar vöru",
    .Fields = kItemVendorsFields, .Keys = kItemVendorsKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableInItemVendorClass};

_TTableInItemVendor::_TTableInItemVendor(TzvDatabase* database) : TzvRecordTable(database, kInItemVendorLayout) {}

void _TTableInItemVendor::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InItemVendorObject& o = Obj();
  o.ItemCode->Viewid = IDTABLEINITEMS;
  o.Vendor->Viewid = IDTABLEAPVENDORS;
  // A vendor number is a number kept as text; right-justified it sorts as one.
  o.Vendor->StringRJust = true;
  // Totals over these columns are averages: last prices of 100 and 300 give 200, not 400.
  for (TzvField* f : {o.LastPurchasePrice, o.LastPurchaseQuantity, o.VendorItemPrice, o.VendorItemDiscount,
                      o.LastPurchaseDiscount})
    f->FieldOptions = foSumKindAVG;
}

// DoOnLookupfields finds these two fields by name and skips a name it cannot find, so a rename
// here alone leaves the column unfilled without an error.
void _TTableInItemVendor::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("VendorName", zvFormatString("Nafn birgis", {}, 3018357), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("VendorCurrency", zvFormatString("Gjaldmiðill birgis", {}, 3043319), ftString, 4, nullptr, false,
                 0, 0);
}

std::string _TTableInItemVendor::GetVendorName() {
  return VendorField(GetDefaultDatabase(*this), Obj().Vendor->AsString(), "Name");
}

std::string _TTableInItemVendor::GetVendorCurrency() {
  return VendorField(GetDefaultDatabase(*this), Obj().Vendor->AsString(), "CurrencyCode");
}

void _TTableInItemVendor::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (TzvField* f = FieldByNameZv("VendorName"); f != nullptr && f->Active()) f->SetAsString(GetVendorName());
  if (TzvField* f = FieldByNameZv("VendorCurrency"); f != nullptr && f->Active())
    f->SetAsString(GetVendorCurrency());
}

void _TTableInItemVendor::ClearFixedFieldsBeforeInsert(bool clearHeadId) {
  TzvRecordTable::ClearFixedFieldsBeforeInsert(clearHeadId);
  // A copied row starts as a vendor never bought from.
  InItemVendorObject& o = Obj();
  for (TzvField* f : {o.LastPurchasePrice, o.LastPurchaseQuantity, o.VendorItemPrice, o.VendorItemDiscount,
                      o.LastPurchaseDiscount})
    f->SetAsFloat(0);
  o.LastPurchaseDate->SetAsInteger(0);
  // With the flag kept, a copy for the same item under another vendor would be refused, as the
  // item already has its main supplier.
  o.MainSupplier->SetAsBoolean(false);
}

void _TTableInItemVendor::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InItemVendorObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string item = o.ItemCode->AsString();
  const std::string vendor = o.Vendor->AsString();
  std::string messages;
  // The field of the earliest fault goes with every later message too: a row with a bad item and a
  // bad vendor points to ItemCode.
  TField* first = nullptr;
  auto fail = [&](const std::string& text, TField* field) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(text, first, messages);
  };
  if (BOff(item).empty())
    fail(zvFormatString("Slá verður inn vörunúmer.", {}, 3011154), o.ItemCode);
  else if (!ItemExists(db, item, false))
    fail(zvFormatString("Valið vörunúmer er ekki til.", {}, 3011155), o.ItemCode);
  if (BOff(vendor).empty())
    fail(zvFormatString("Slá verður inn númer birgis/lánardrottins.", {}, 3011156), o.Vendor);
  else if (!VendorExists(db, vendor, false))
    fail(zvFormatString("Valinn birgir/lánardrottinn er ekki til.", {}, 3011157), o.Vendor);
  for (const auto& [text, field] : TakenRefusals()) fail(text, field);
  ThrowValidateMessageIfNeeded(messages, first);
  // Reached only when nothing above has thrown, so the note stands for a row that passed.
  NoteRulesAsked();
}

std::vector<std::pair<std::string, TField*>> _TTableInItemVendor::TakenRefusals() {
  InItemVendorObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string item = o.ItemCode->AsString();
  const std::string vendor = o.Vendor->AsString();
  std::vector<std::pair<std::string, TField*>> refusals;
  TzvTable& shared = db.SharedTable(IDTABLEINITEMVENDOR);
  // Despite its name this is index 2, (Vendor, ItemCode), hence the vendor first in the key; the
  // vendor's own item number plays no part. An edited row finds itself here, which the RecordId
  // comparison lets through.
  shared.SetIndexNumber(_TTableInItemVendor::kByVendorItemCode);
  if (shared.Findkey({Variant(vendor), Variant(item)}) &&
      shared.FieldByNameZv("RecordId")->AsInteger() != o.RecordId->AsInteger())
    refusals.emplace_back(
        zvFormatString("Vörunúmerið %s er nú þegar tengt við vörunúmerið %s hjá birgjanum %s",
                       {item, shared.FieldByNameZv("VendorItemCode")->AsString(), o.Vendor->GetDisplayText()}, 3042867),
        o.ItemCode);
  if (o.MainSupplier->AsBoolean()) {
    // No main supplier yet means no clash. Vendor numbers are compared, not records, so the vendor
    // that already holds the place may be saved again.
    const std::string main = ItemCodeMainSupplier(db, item, true);
    if (!main.empty() && StringMin(_BOff(main), _BOff(vendor)) != 0)
      refusals.emplace_back(
          zvFormatString("Birgi númer \"%s\" er þegar skráður sem aðalbirgir.", {_BOff(main)}, 3040831), o.Vendor);
  }
  return refusals;
}

void _TTableInItemVendor::InternalPost() {
  TzvDatabase& database = *Database();
  database.StartTransaction();
  TzvTableState undo;
  // Any exception from here on, a refusal included, rolls back the publisher change together with
  // the row.
  undo.OnExit([&] { database.Rollback(); });
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemVendorObject& o = Obj();
  // A row posted without a passed Validate carries no note and skips this second check.
  if (TakeRulesAsked()) {
    // One row per vendor and one main supplier: asked again under a lock on the item, so that of
    // two users adding either to one item at once the later one is refused in the rule's words.
    const TKeyValueHold hold(*this, BOff(o.ItemCode->AsString()));
    if (const auto refusals = TakenRefusals(); !refusals.empty())
      RefuseAtTheWrite(*this, refusals.front().first, refusals.front().second);
  }
  if (db.GetGeCtrlNumber(setting::kInUseIsbnAs) == 1) {
    const std::string item = o.ItemCode->AsString();
    std::string inCharge;
    // A main supplier leaves inCharge empty and so becomes the publisher. Any other vendor does so
    // only when the item has no stored vendor yet: the first row for an item, vendor 12, sets
    // publisher 12, and a later ordinary row for vendor 15 finds 12 and changes nothing.
    if (!o.MainSupplier->AsBoolean()) {
      // A separate table object does the scan, so the cursor and the unsaved values of the row
      // being posted stay untouched.
      _TTableInItemVendor others(&database);
      others.Open();
      others.SetIndexNumber(_TTableInItemVendor::kByItemCodeVendor);
      others.SetRange({Variant(item)});
      for (others.First(); !others.Eof(); others.Next()) {
        if (inCharge.empty()) inCharge = others.Obj().Vendor->AsString();
        if (others.Obj().MainSupplier->AsBoolean()) {
          inCharge = others.Obj().Vendor->AsString();
          break;
        }
      }
      others.CancelRange();
    }
    if (inCharge.empty()) {
      _TTableINItems items(&database);
      items.Open();
      items.SetIndexNumber(_TTableINItems::kByItemCode);
      const std::string publisher = _BOff(o.Vendor->AsString());
      // An item that is not found, or already has this publisher, is not written.
      if (items.Findkey({Variant(item)}) && StringMin(items.Obj().Publisher->AsString(), publisher) != 0) {
        items.Edit();
        items.Obj().Publisher->SetAsString(publisher);
        items.Post();
      }
    }
  }
  TzvRecordTable::InternalPost();
  database.Commit();
  // Comes after Commit so that a commit that throws is still rolled back.
  undo.KeepChanges();
}

}  // namespace zv
