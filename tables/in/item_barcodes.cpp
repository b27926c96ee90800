/*
 * Keeps the item barcode table: its field and key layout, the texts looked up beside each row, and
 * the checks around saving and deleting a row. A save runs in two stages: Validate checks the row
 * and leaves a note, and InternalPost takes that note and asks TakenBarcodeRefusal once more
 * before writing. Lookups go through the database's shared tables, and a search there moves the
 * shared table's current row, so results are read directly after the search. Work on
 * customer-warehouse locations goes through BarcodeLocationHooks, which may be unset.
 * MapBarcodeToItemCode stands apart and works on a barcode table the caller hands in.
 */
#include "tables/in/item_barcodes.h"

#include <utility>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "tables/base/lock_until_commit.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Expanded from the same macro list that builds InBarCodeObject, so the stored fields and the
// typed accessors keep one order.
constexpr TzvFieldDecl kItemBarcodesFields[] = {ZV_INBARCOD_FIELDS(ZV_FIELD_DECL)};
// A key's position is its index number: entry 1 is kByItemCodeBarCode and entry 2 is kByBarCode,
// so reordering breaks searches. The BarCode key allows duplicates, so the rule of one item per
// barcode rests on Validate and InternalPost, not on the index.
constexpr TzvKeyDecl kItemBarcodesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ItemCode"), AltCollate("BarCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("BarCode")}},
    {kdDuplicates | kdModifiable,
     {AltCollate("ItemCode"), AltCollate("SubGroup1"), AltCollate("SubGroup2"), AltCollate("SubGroup3"),
      AltCollate("SubGroup4")}},
};

bool ItemBarcodesBlank(const std::string& s) { return BOff(s).empty(); }

}  // namespace

TzvBarcodeLocationHooks& BarcodeLocationHooks() {
  static TzvBarcodeLocationHooks hooks;
  return hooks;
}

ZV_TABLE_CLASS(_TTableInBarCode, kTzvTableClass);

// constinit forces compile-time initialisation, so start-up code in other units can already read
// the layout.
constinit const TzvTableLayout kInBarCodeLayout{
    .PhysicalName = "INBARCOD", .TableId = IDTABLEINBARCODES, .DisplayName = "Strikamerki",
    .Fields = kItemBarcodesFields, .Keys = kItemBarcodesKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableInBarCodeClass};

_TTableInBarCode::_TTableInBarCode(TzvDatabase* database) : TzvRecordTable(database, kInBarCodeLayout) {
  ChangeLogEntryIDField = "Barcode";
  ChangeLogEntryNameField = "ItemCode";
}

void _TTableInBarCode::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InBarCodeObject& o = Obj();
  o.ItemCode->Viewid = IDTABLEINITEMS;
  o.BarCode->Viewid = IDTABLEINBARCODES;
  o.UnitCode->Viewid = IDTABLEINUNITS;
  o.ItemsPerUOM->FieldOptions = foSumKindAVG;
  // With the setting at 0 both location fields are hidden. INWHLocationCode is tested for null
  // because DoCreateCalcFields adds it and it may not exist here.
  if (GetDefaultDatabase(*this).GetGeCtrlNumber(setting::kArCustInWhLocations) == 0) {
    HideField(o.INWhLocationRecId);
    if (TzvField* code = FieldByNameZv("INWHLocationCode")) HideField(code);
  }
}

// DoOnLookupfields finds these two fields by name, so a renamed field would simply stay unfilled.
void _TTableInBarCode::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("INWHLocationCode", zvFormatString("Staðsetning skuldunauts", {}, 3033655), ftString, 42,
                 nullptr, false, 0, 0);
  AddLookupField("ItemDesc", zvFormatString("Vörulýsing", {}, 3047562), ftString, 42, nullptr, false, 0, 0);
}

// ItemExists is used for its side effect too: it leaves the shared item table on the row found,
// and Description is read from there with no other search between.
void _TTableInBarCode::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* desc = FieldByNameZv("ItemDesc");
  // By item number only: the barcode fallback would move this very table when it is the shared one.
  if (desc != nullptr && desc->Active() && ItemExists(db, Obj().ItemCode->AsString(), false))
    desc->SetAsString(db.SharedTable(IDTABLEINITEMS).FieldByNameZv("Description")->AsString());
  TzvField* location = FieldByNameZv("INWHLocationCode");
  if (location != nullptr && location->Active()) {
    // Record id 0 means the row has no location; that case and an unset hook both give an empty
    // text.
    const int32_t recId = Obj().INWhLocationRecId->AsInteger();
    location->SetAsString(recId != 0 && BarcodeLocationHooks().LocationCode ? BarcodeLocationHooks().LocationCode(db, recId)
                                                                          : std::string());
  }
}

// The hook runs before the base delete, so its refusal throws while the row still exists. Without
// a hook the row is deleted directly.
void _TTableInBarCode::InternalDelete() {
  const std::string barCode = Obj().BarCode->AsString();
  if (BarcodeLocationHooks().ClearBarcode) {
    std::string lockedHead;
    // A location that still carries the barcode must not lose its barcode row silently.
    if (!BarcodeLocationHooks().ClearBarcode(GetDefaultDatabase(*this), barCode, lockedHead))
      throw EzvDatabaseError(zvFormatString("Ekki er hægt að eyða strikamerkinu %s: staðsetningin %s er læst af "
                                            "öðrum notanda.",
                                            {barCode, lockedHead}, 0),
                             rmstatus::RecordInUse);
  }
  TzvRecordTable::InternalDelete();
}

// The checks are not chained: a blank item number still goes through ItemExists, and a blank
// barcode through IsBarcode. The last failing field is remembered for the closing throw.
void _TTableInBarCode::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InBarCodeObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string item = o.ItemCode->AsString();
  const std::string barCode = o.BarCode->AsString();
  std::string messages;
  TField* last = nullptr;
  auto fail = [&](const std::string& text, TField* field) {
    ThrowOrAddValidateMessage(text, field, messages);
    last = field;
  };
  if (ItemBarcodesBlank(item)) fail(zvFormatString("Slá verður inn vörunúmer.", {}, 3011149), o.ItemCode);
  if (!ItemExists(db, item, false)) fail(zvFormatString("Innslegið vörunúmer er ekki til.", {}, 3011150), o.ItemCode);
  if (!ItemBarcodesBlank(barCode)) {
    if (const std::string taken = TakenBarcodeRefusal(); !taken.empty()) fail(taken, o.BarCode);
  } else {
    fail(zvFormatString("Slá verður inn strikamerki.", {}, 3011151), o.BarCode);
  }
  if (!IsBarcode(barCode))
    fail(zvFormatString("Strikamerkið er ekki löglegt strikamerki.", {}, 3011152), o.BarCode);
  ThrowValidateMessageIfNeeded(messages, last);
  // Must stay last: it is reached only when nothing above threw, and InternalPost relies on it.
  NoteRulesAsked();
}

// The row's own values are copied before any search, because this table may itself be the shared
// one. Comparing record ids lets a row keep its barcode: if row 7 is saved and the search finds
// row 7, there is no refusal, while finding row 9 gives one.
std::string _TTableInBarCode::TakenBarcodeRefusal() {
  InBarCodeObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string item = o.ItemCode->AsString();
  const std::string barCode = o.BarCode->AsString();
  const int32_t ownId = o.RecordId->AsInteger();
  TzvTable& shared = db.SharedTable(IDTABLEINBARCODES);
  if (BarCodeExists(db, item, barCode, false) && shared.FieldByNameZv("RecordId")->AsInteger() != ownId)
    return zvFormatString("Strikamerkið %s er nú þegar skráð á vöruna \"%s\"", {barCode, item}, 3041548);
  if (BarCodeExists(db, barCode, false) && shared.FieldByNameZv("RecordId")->AsInteger() != ownId)
    return zvFormatString("Strikamerkið %s er nú þegar skráð á vöruna \"%s\".",
                          {barCode, shared.FieldByNameZv("ItemCode")->AsString()}, 3041549);
  return {};
}

void _TTableInBarCode::InternalPost() {
  // A barcode belongs to one item: validated, the rule is asked again under a lock on the barcode,
  // so that of two users giving one barcode to two items at once the later one is refused.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  WriteOnceUnderCodeLock(*this, BOff(Obj().BarCode->AsString()), [this] { return TakenBarcodeRefusal(); },
                         Obj().BarCode, [this] { TzvRecordTable::InternalPost(); });
}

void MapBarcodeToItemCode(TzvTable& barcodes, Variant& value) {
  const std::string typed = value.ToString();
  // Returns before the index is switched, so a blank value leaves the caller's table untouched.
  if (ItemBarcodesBlank(typed)) return;
  barcodes.SetIndexNumber(_TTableInBarCode::kByBarCode);
  if (barcodes.Findkey({Variant(typed)})) value = Variant(barcodes.FieldByNameZv("ItemCode")->AsString());
}

}  // namespace zv
