// What the item card does around the engine's write and delete of an item: the satellite rows
// it writes or removes, all in the item's own transaction.
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/batch_tables.h"
#include "tables/in/currency_prices.h"
#include "tables/in/in_items.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_groups.h"
#include "tables/in/item_queries.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/unit_queries.h"
#include "tables/in/warehouses.h"

namespace zv {

namespace {

constexpr int32_t kUseIsbnAs = 158;                   // "IN-USEISBN-AS": 1 the vendor is the publisher
constexpr int32_t kBarcodeAllowToGenerate = 16896;    // "BARCODE-ALLOWTOGENERATE": 0 an EAN number is its barcode
constexpr int32_t kCreateItemInAllWarehouses = 24611;  // "IN-CREATEITEMINALLWAREHOUSE"

// Deletes every row of `t` whose key on `index` starts with `key`; the range goes however it ends.
void EmptyRange(TzvTable& t, int index, const std::vector<Variant>& key) {
  t.SetIndexNumber(index);
  t.SetRange(key);
  try {
    for (t.First(); !t.Eof();) t.Delete();
  } catch (...) {
    t.CancelRange();
    throw;
  }
  t.CancelRange();
}

template <class T>
void EmptyOn(TzvDefaultDatabase& db, int index, const std::vector<Variant>& key) {
  T t(&db);
  t.Open();
  EmptyRange(t, index, key);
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

void _TTableINItems::CreateItemInAllWarehouses(const std::string& itemCode) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  _TTableInWarehouse warehouses(&db);
  warehouses.Open();
  warehouses.SetIndexNumber(1);
  _TTableInItemWarehouse rows(&db);
  rows.Open();
  rows.SetIndexNumber(1);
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
    if (!inserted) {
      _TTableInPriceTran log(&db);
      log.Open();
      LogPriceChange(*this, log, PriceLog);
      PriceLog.PriceChange = {};
    }
    if (CreateGroupOnPost) {
      _TTableInGroup groups(&db);
      groups.Open();
      groups.SetIndexNumber(1);
      if (!groups.Findkey({Variant(o.Group->AsString())})) {
        groups.Insert();
        groups.Obj().GroupId->SetAsString(o.Group->AsString());
        groups.Post();
      }
    }
    o.CostPriceWTax->SetAsFloat(ItemUnitPriceWithTax(db, o.CostPrice->AsFloat(), o.SalesTaxCode->AsString(), 0));
    const std::string itemCode = o.ItemCode->AsString();
    if (inserted && db.GetGeCtrlNumber(kBarcodeAllowToGenerate) == 0 && IsBarcode(itemCode) &&
        !BarCodeExists(db, itemCode, itemCode, false))
      AddBarcodeRow(db, itemCode, itemCode);
    TzvRecordTable::InternalPost();
    if (inserted) {
      if (db.GetGeCtrlNumber(kCreateItemInAllWarehouses) == 1) CreateItemInAllWarehouses(itemCode);
      const std::string publisher = o.Publisher->AsString();
      if (db.GetGeCtrlNumber(kUseIsbnAs) == 1 && VendorExists(db, publisher, false))
        CreateItemForVendor(db, publisher, itemCode, itemCode, o.Description->AsString(), o.PurchasePrice->AsFloat(),
                            true);
    }
  });
}

void _TTableINItems::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemObject& o = Obj();
  const std::string itemCode = o.ItemCode->AsString();
  const int32_t recordId = o.RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    EmptyOn<_TTableInCurrencyPrice>(db, 1, {Variant(recordId)});
    TzvTable& images = db.SharedTable(IDTABLEGEIMAGELINKS);
    images.SetIndexNumber(1);
    if (images.Findkey({Variant(0), Variant(IDTABLEINITEMS), Variant(recordId), Variant(0)})) images.Delete();
    const std::vector<Variant> byItem{Variant(itemCode)};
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
