// What the item card does around the engine's write and delete of an item: the satellite rows
// it writes or removes, all in the item's own transaction.
#include <memory>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_state.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/identity_numbers.h"
#include "foundation/installation_defines.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "engine/key_value_lock.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/memo_tables.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/batch_tables.h"
#include "tables/in/bin_barcodes.h"
#include "tables/in/currency_prices.h"
#include "tables/in/in_items.h"
#include "tables/in/in_ports.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_groups.h"
#include "tables/in/item_queries.h"
#include "tables/in/item_usage.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/stock_services.h"
#include "tables/in/unit_queries.h"
#include "tables/in/unit_tables.h"
#include "tables/in/warehouses.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kBarcodeAllowToGenerate = 16896;    // "BARCODE-ALLOWTOGENERATE": 0 an EAN number is its barcode
constexpr int32_t kCreateItemInAllWarehouses = 24611;  // "IN-CREATEITEMINALLWAREHOUSE"
constexpr int32_t kItemPictureFolder = 24664;          // "INDEFAULTBROWSEIMAGEPATH"

// The memo-backed fields of the card with their memo MiscId, in the order the post writes them.
struct TMemoOf {
  const char* Field;
  int32_t MiscId;
};
constexpr TMemoOf kMemoFields[] = {
    {"Memo", 100}, {"ExtraDesc1", 200}, {"ExtraDesc2", 201}, {"OldISBN", 300}, {"OldISBNDesc", 301}};

std::string Trimmed(const std::string& s) { return _BOff(BOff_(s)); }

// The file-name part of a typed path; either separator counts.
std::string FileNamePart(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <class T>
void EmptyOn(TzvDefaultDatabase& db, int index, const std::vector<Variant>& key) {
  T t(&db);
  t.Open();
  DeleteKeyRange(t, index, key);
}

// The same on a table known only by its id (its module sits above this one); nothing when no
// class is registered for the id, as then there are no rows.
void EmptyOnId(TzvDefaultDatabase& db, int32_t tableId, int index, const std::vector<Variant>& key) {
  const TzvTableClass cls = GetzvTableClassFromId(tableId);
  if (cls == nullptr) return;
  std::unique_ptr<TzvTable> t = db.Factory(cls);
  DeleteKeyRange(*t, index, key);
}

// Gives every row of `t` on `key` by `index` the item number `to`.
void MoveKeyRange(TzvTable& t, int index, const std::vector<Variant>& key, const std::string& to) {
  TzvTableState state(t);
  state.Index(index).Range(key, key);
  // A row given the new number leaves the range: the first is always the next.
  for (t.First(); !t.Eof(); t.First()) {
    t.Edit();
    t.FieldByNameZv("ItemCode")->SetAsString(to);
    t.Post();
  }
}

template <class T>
void MoveOn(TzvDefaultDatabase& db, int index, const std::vector<Variant>& key, const std::string& to) {
  T t(&db);
  t.Open();
  MoveKeyRange(t, index, key, to);
}

// The same on a table known only by its id; nothing when no class is registered for the id.
void MoveOnId(TzvDefaultDatabase& db, int32_t tableId, int index, const std::vector<Variant>& key,
              const std::string& to) {
  const TzvTableClass cls = GetzvTableClassFromId(tableId);
  if (cls == nullptr) return;
  std::unique_ptr<TzvTable> t = db.Factory(cls);
  MoveKeyRange(*t, index, key, to);
}

// A barcode row written for the item being posted; like every satellite row of the post it is
// not validated (the item itself is not written yet).
void AddBarcodeRow(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& barCode) {
  _TTableInBarCode t(&db);
  t.Open();
  t.Insert();
  t.Obj().ItemCode->SetAsString(itemCode);
  t.Obj().BarCode->SetAsString(barCode);
  t.Post();
}

}  // namespace

bool _TTableINItems::CanDelete(std::string& errorText) {
  if (!TzvRecordTable::CanDelete(errorText)) return false;
  return InItems_CanDelete(GetDefaultDatabase(*this), Obj().ItemCode->AsString(), errorText);
}

// The stock rows, transactions and lines kept under an item's number are not carried to a new
// number: the item keeps its number while anything the delete guard looks at, or stock in a
// warehouse, names it.
void _TTableINItems::RefuseCodeChangeUnderStock() {
  InItemObject& o = Obj();
  std::string before;
  const TDataSetState saved = SetTempState(dsOldValue);
  {
    TzvTableState restore;
    restore.OnExit([&] { RestoreState(saved); });
    before = o.ItemCode->AsString();
  }
  const std::string after = o.ItemCode->AsString();
  if (before.empty() || before == after) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  {
    // Held as its delete holds it: a row naming the old number written meanwhile is committed
    // before the rows are looked at, and none is written after.
    _TTableINItems held(Database());
    held.Open();
    HoldItemRows(held, {before});
  }
  std::string refusal;
  if (InItems_CanDelete(db, before, refusal)) {
    _TTableInItemWarehouse rows(&db);
    rows.Open();
    rows.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
    rows.SetRange({Variant(before)});
    for (rows.First(); !rows.Eof() && refusal.empty(); rows.Next())
      for (const char* name : {"Quantity", "QuantityOnBackOrders", "BomItemsInBackOrders"})
        if (TzvField* f = rows.FieldByNameZv(name); f != nullptr && !IsZero(f->AsFloat()))
          refusal = zvFormatString("Vörunúmer á sér hreyfingar og því má ekki fella það!", {}, 3006459);
    rows.CancelRange();
  }
  if (!refusal.empty()) throw EzvDatabaseError(refusal, dberr::FieldValueInvalid);
  // Allowed: the rows the item's delete takes by its number go with the number: left behind, its barcode
  // would find nothing, and an item later given the old number would take them over.
  const std::vector<Variant> byItem{Variant(before)};
  MoveOn<_TTableInBarCode>(db, 1, byItem, after);
  MoveOn<_TTableInItemWarehouse>(db, 1, byItem, after);
  MoveOn<_TTableInPriceTran>(db, 1, byItem, after);
  MoveOn<_TTableInItemVendor>(db, 1, byItem, after);
  MoveOn<_TTableInBatchNumber>(db, 1, byItem, after);
  MoveOn<_TTableInItemUnitCodeLink>(db, _TTableInItemUnitCodeLink::kByItemCodeUnitCode, byItem, after);
  MoveOnId(db, IDTABLEARINITEMCODES, 3, byItem, after);  // customers' own codes for the item
}

void _TTableINItems::CreateItemInAllWarehouses(const std::string& itemCode) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  _TTableInWarehouse warehouses(&db);
  warehouses.Open();
  warehouses.SetIndexNumber(_TTableInWarehouse::kByCode);
  _TTableInItemWarehouse rows(&db);
  rows.Open();
  rows.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  for (warehouses.First(); !warehouses.Eof(); warehouses.Next()) {
    const std::string code = warehouses.Obj().Code->AsString();
    if (rows.Findkey({Variant(itemCode), Variant(code)})) continue;
    rows.Insert();
    rows.Obj().ItemCode->SetAsString(itemCode);
    rows.Obj().Warehouse->SetAsString(code);
    rows.Post();
  }
}

void _TTableINItems::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemObject& o = Obj();
  const bool inserted = State() == dsInsert;
  const std::string currency = o.CurrencyCode->AsString();
  if (currency.empty() || IsLocalCurrency(db, currency)) {
    o.CurrencyCode->SetAsString(LocalCurrency(db));
    o.Exchange->SetAsFloat(1);
  }
  RunInTransaction(Database(), [&] {
    if (!inserted) RefuseCodeChangeUnderStock();
    if (!inserted) {
      _TTableInPriceTran log(&db);
      log.Open();
      LogPriceChange(*this, log, PriceLog);
      PriceLog.PriceChange = {};
    }
    if (CreateGroupOnPost) {
      _TTableInGroup groups(&db);
      groups.Open();
      groups.SetIndexNumber(_TTableInGroup::kByGroupId);
      // Two users posting items of one new group at once: the group is made once.
      FindOrMakeUnderKeyLock(
          groups, ISLUppercaseString(o.Group->AsString()), [&] { return groups.Findkey({Variant(o.Group->AsString())}); },
          [&] {
            groups.Insert();
            groups.Obj().GroupId->SetAsString(o.Group->AsString());
            groups.Post();
          });
    }
    o.CostPriceWTax->SetAsFloat(ItemUnitPriceWithTax(db, o.CostPrice->AsFloat(), o.SalesTaxCode->AsString(), 0));
    // The engine's write clears the marks of what was typed.
    std::vector<std::pair<int32_t, std::string>> memos;
    for (const TMemoOf& m : kMemoFields)
      if (TzvField* f = FieldByNameZv(m.Field); f != nullptr && f->Modified()) memos.emplace_back(m.MiscId, f->AsString());
    TzvField* picture = FieldByNameZv("Picture");
    const std::string picturePath = picture != nullptr && picture->Modified() ? picture->AsString() : std::string();
    const std::string itemCode = o.ItemCode->AsString();
    if (inserted && db.GetGeCtrlNumber(kBarcodeAllowToGenerate) == 0 && IsBarcode(itemCode) &&
        !BarCodeExists(db, itemCode, itemCode, false))
      AddBarcodeRow(db, itemCode, itemCode);
    if (!inserted) {
      const std::string group = o.Group->AsString();
      std::string before;
      const TDataSetState saved = SetTempState(dsOldValue);
      {
        TzvTableState restore;
        restore.OnExit([&] { RestoreState(saved); });
        before = o.Group->AsString();
      }
      if (StringMin(before, group) != 0)
        UpdateItemGroupOnSalesLines(db, itemCode, group, OnUpdateChangeEvent);
    }
    TzvRecordTable::InternalPost();
    CreateBarcodes();
    CreateVendors();
    CreateWarehouse();
    CreateDefaultWarehouse(itemCode);
    if (inserted) {
      if (db.GetGeCtrlNumber(kCreateItemInAllWarehouses) == 1) CreateItemInAllWarehouses(itemCode);
      const std::string publisher = o.Publisher->AsString();
      if (db.GetGeCtrlNumber(setting::kInUseIsbnAs) == 1 && VendorExists(db, publisher, false))
        CreateItemForVendor(db, publisher, itemCode, itemCode, o.Description->AsString(), o.PurchasePrice->AsFloat(),
                            true);
    }
    if (!picturePath.empty()) CreatePicture(picturePath);
    const int32_t recordId = o.RecordId->AsInteger();
    for (const auto& [miscId, text] : memos)
      InsertUpdateGeMemo(db, IDTABLEINITEMS, recordId, miscId, 0, text, _cbGEMemoPrintWithLine, Database());
  });
  ClearTypedMarks();
}

void _TTableINItems::CreateBarcodes() {
  if (fBarcodesCreateList.empty()) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string itemCode = Obj().ItemCode->AsString();
  for (const std::string& entry : fBarcodesCreateList) {
    const std::string barCode = Trimmed(entry);
    if (barCode.empty()) continue;
    // A barcode that already names an item, this one or another, is left as it is. It is asked
    // under the lock a barcode row is written under, held to the end of the item's post, so of two
    // users typing one barcode on two cards at once the later one finds the other's.
    const TKeyValueHold hold(db.SharedTable(IDTABLEINBARCODES), BOff(barCode));
    if (BarCodeExists(db, barCode, false) || BarCodeExists(db, itemCode, barCode, false)) continue;
    AddBarcodeRow(db, itemCode, barCode);
  }
  fBarcodesCreateList.clear();
}

void _TTableINItems::CreateVendors() {
  if (fVendorCreateList.empty()) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string itemCode = Obj().ItemCode->AsString();
  _TTableInItemVendor vendors(&db);
  vendors.Open();
  vendors.SetIndexNumber(_TTableInItemVendor::kByItemCodeVendor);
  for (const std::string& entry : fVendorCreateList) {
    const std::string vendor = Trimmed(entry);
    if (vendor.empty() || vendors.Findkey({Variant(itemCode), Variant(vendor)})) continue;
    vendors.Insert();
    vendors.Obj().ItemCode->SetAsString(itemCode);
    vendors.Obj().Vendor->SetAsString(vendor);
    vendors.Post();
  }
  fVendorCreateList.clear();
}

// A blank entry is passed over, not taken as the end of the list: the warehouses typed after it
// are created as well.
void _TTableINItems::CreateWarehouse() {
  if (fWarehouseCreateList.empty()) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string itemCode = Obj().ItemCode->AsString();
  _TTableInItemWarehouse rows(&db);
  rows.Open();
  rows.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  for (const std::string& entry : fWarehouseCreateList) {
    const std::string warehouse = Trimmed(entry);
    if (warehouse.empty() || rows.Findkey({Variant(itemCode), Variant(warehouse)})) continue;
    rows.Insert();
    rows.Obj().ItemCode->SetAsString(itemCode);
    rows.Obj().Warehouse->SetAsString(warehouse);
    rows.Post();
  }
  fWarehouseCreateList.clear();
}

// An item has a row in its default warehouse from its first post on; rows typed or made before
// are left as they are. Without warehouses in use the item's location lives on that row too.
void _TTableINItems::CreateDefaultWarehouse(const std::string& itemCode) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  _TTableInItemWarehouse rows(&db);
  rows.Open();
  const std::string warehouse = rows.Default(itemCode);
  if (warehouse.empty()) return;
  const std::string location = Obj().ItemLocationInWarehouse->AsString();
  rows.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  rows.SetRange({Variant(itemCode)});
  TzvTableState undo;
  undo.OnExit([&] {
    if (rows.State() != dsBrowse) rows.Cancel();
    rows.CancelRange();
  });
  rows.First();
  if (rows.Eof()) {
    rows.Insert();
    rows.Obj().ItemCode->SetAsString(itemCode);
    rows.Obj().Warehouse->SetAsString(warehouse);
    rows.Obj().ItemLocationInWarehouse->SetAsString(location);
    rows.Post();
  } else if (!InWarehouseVisible(db) && !location.empty() &&
             rows.Obj().ItemLocationInWarehouse->AsString() != location) {
    rows.Edit();
    rows.Obj().ItemLocationInWarehouse->SetAsString(location);
    rows.Post();
  }
  undo.KeepChanges();
  rows.CancelRange();
}

// The folder setting and the file name are joined with one separator whether or not the setting
// ends in one, and only the file-name part of the typed path is looked for there.
void _TTableINItems::CreatePicture(const std::string& typedPath) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string folder = db.GetGeCtrlString(kItemPictureFolder);
  if (Trimmed(folder).empty()) folder = db.GetGeCtrlString(setting::kGeDefaultPicturePath);
  const std::string name = FileNamePart(typedPath);
  if (name.empty()) return;
  std::string file = folder;
  const char separator = folder.find('/') == std::string::npos && folder.find('\\') != std::string::npos ? '\\' : '/';
  if (!file.empty() && file.back() != '/' && file.back() != '\\') file += separator;
  if (!FileExistsEx(file + name)) return;
  const int32_t recordId = Obj().RecordId->AsInteger();
  TzvTable& links = db.SharedTable(IDTABLEGEIMAGELINKS);
  links.SetIndexNumber(_TTableGeImageLink::kByImageTypeTableIdTableRecordId);
  if (links.Findkey({Variant(0), Variant(IDTABLEINITEMS), Variant(recordId), Variant(0)})) {
    links.Edit();
  } else {
    links.Insert();
    links.FieldByNameZv("ImageType")->SetAsInteger(0);
    links.FieldByNameZv("TableId")->SetAsInteger(IDTABLEINITEMS);
    links.FieldByNameZv("TableRecordId")->SetAsInteger(recordId);
    links.FieldByNameZv("SequenceNumber")->SetAsInteger(0);
  }
  links.FieldByNameZv("ImageName")->SetAsString(name);
  links.FieldByNameZv("ImagePath")->SetAsString(typedPath.substr(0, typedPath.size() - name.size()));
  links.Post();
}

// The stock transactions and document lines that name the item would be left naming nothing, and
// its stock rows would go from under them: whoever deletes, asking CanDelete or not, the item stays
// while they do. The item's row is held first, as a stock move holds it before it moves anything:
// a move under way is committed before the delete looks for the item's rows, and finds them.
void _TTableINItems::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemObject& o = Obj();
  const std::string itemCode = o.ItemCode->AsString();
  const int32_t recordId = o.RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    {
      _TTableINItems held(Database());
      held.Open();
      HoldItemRows(held, {itemCode});
    }
    if (std::string refusal; !InItems_CanDelete(db, itemCode, refusal)) throw Exception(refusal);
    EmptyOn<_TTableInCurrencyPrice>(db, 1, {Variant(recordId)});
    TzvTable& images = db.SharedTable(IDTABLEGEIMAGELINKS);
    images.SetIndexNumber(_TTableGeImageLink::kByImageTypeTableIdTableRecordId);
    if (images.Findkey({Variant(0), Variant(IDTABLEINITEMS), Variant(recordId), Variant(0)})) images.Delete();
    const std::vector<Variant> byItem{Variant(itemCode)};
    gDeleteCourseMaterialsOfItem(db, itemCode);
    EmptyOnId(db, IDTABLEARINITEMCODES, 3, byItem);  // customers' own codes for the item
    EmptyOn<_TTableInBarCode>(db, 1, byItem);
    EmptyOn<_TTableInItemWarehouse>(db, 1, byItem);
    EmptyOn<_TTableInPriceTran>(db, 1, byItem);
    EmptyOn<_TTableInItemVendor>(db, 1, byItem);
    EmptyOn<_TTableInBatchNumber>(db, 1, byItem);
    DeleteGeMemo(db, IDTABLEINITEMS, recordId, Database());
    DeleteInItemUnitCodeLink(db, itemCode, "");
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
