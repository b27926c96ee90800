/*
 * Answers the document lines' questions about an item (VAT, barcodes, customer lists, prices,
 * location) and adds its barcode, warehouse and vendor rows. Nearly all of it works through shared
 * tables whose current record is the common state: a seek or existence check puts a table on a
 * record, and the lines after it read fields from there. The order of calls therefore matters, and
 * a value needed later is copied out before another seek can move the table. The functions that
 * add rows pair each insert or edit with a cancel that runs unless the post succeeded.
 */
#include "tables/in/item_queries.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/identity_numbers.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/feature_switches.h"
#include "tables/in/bom_head.h"
#include "tables/in/in_items.h"
#include "tables/in/item_barcodes.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_vat_rates.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

TzvTable& ItemQueriesItems(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEINITEMS); }
std::string ItemQueriesText(TzvTable& t, std::string_view field) { return t.FieldByNameZv(field)->AsString(); }

// Exactly zero as the price queries count it.
bool ItemQueriesExactlyZero(double x) { return x >= -1e-12 && x <= 1e-12; }

// Cancels the table's range however the query ends.
struct ItemQueriesRangeGuard {
  TzvTable& Table;
  ~ItemQueriesRangeGuard() { Table.CancelRange(); }
};

// Reads whatever record the shared item table stands on, so a caller wanting a certain item must
// seek it first.
double SalesVatOfCurrentItem(TzvDefaultDatabase& db) {
  return GetVatPercent(db, ItemQueriesItems(db).FieldByNameZv("SalesTaxCode")->AsString(), 0);
}

}  // namespace

double GetInItemSaleTaxpercent(TzvDefaultDatabase& db, const std::string& itemCode) {
  TzvTable& items = ItemQueriesItems(db);
  if (!itemCode.empty()) {
    // The index is chosen before the seek, because the shared table may still be on the index
    // another query left.
    items.SetIndexNumber(_TTableINItems::kByItemCode);
    if (!items.Findkey({Variant(itemCode)})) return 0;
  }
  return SalesVatOfCurrentItem(db);
}

double GetInItemSaleTaxpercent(TzvDefaultDatabase& db, int32_t itemRecordId) {
  TzvTable& items = ItemQueriesItems(db);
  if (itemRecordId != 0) {
    items.SetIndexNumber(_TTableINItems::kByRecordId);
    if (!items.Findkey({Variant(itemRecordId)})) return 0;
  }
  return SalesVatOfCurrentItem(db);
}

// ---- barcodes

std::string BarcodeForTypedItem(TzvDefaultDatabase& db, const std::string& found, const std::string& typed,
                                bool& barcodeTyped) {
  // Cleared first, so the two later returns don't hand back the caller's old value.
  barcodeTyped = false;
  if (StringMin(found, typed) != 0) {
    // The typed code goes back unchanged here, even a weight barcode; only the newest barcode
    // below is brought to normal form.
    barcodeTyped = true;
    return typed;
  }
  // At this point the typed code matches the item's number, so it serves as both arguments.
  if (BarCodeExists(db, typed, typed, false)) return typed;
  std::string newest = NewestBarcode(db, found);
  if (IsWeightBarcode(newest) || IsWeightBarcodeV2(newest)) newest = ReturnWeightBarcode(newest);
  return newest;
}

std::string NewestBarcode(TzvDefaultDatabase& db, const std::string& itemCode) {
  TzvTable& t = db.SharedTable(IDTABLEINBARCODES);
  t.SetIndexNumber(_TTableInBarCode::kByItemCodeBarCode);
  // Made before SetRange, so the range is dropped even if a read in the loop raises.
  ItemQueriesRangeGuard guard{t};
  t.SetRange({Variant(itemCode)});
  // Two running maxima in one pass. With an own barcode created at 100 and an extra one at 200,
  // `any` ends as the extra and `own` as the older one, which is returned. Starting at 0 means a
  // row without a creation stamp is never picked.
  double newest = 0, newestOwn = 0;
  std::string any, own;
  for (t.First(); !t.Eof(); t.Next()) {
    const double created = t.FieldByNameZv("RecordCreated")->AsDateTime();
    if (created > newest) {
      newest = created;
      any = ItemQueriesText(t, "BarCode");
    }
    if (!t.FieldByNameZv("IsExtraBarcode")->AsBoolean() && created > newestOwn) {
      newestOwn = created;
      own = ItemQueriesText(t, "BarCode");
    }
  }
  // An own barcode whose text is empty also falls back to `any`.
  return own.empty() ? any : own;
}

bool IsWeightWithItem(TzvDefaultDatabase& db, const std::string& code) {
  // The form of the code is tested before any table is touched, so an ordinary code moves neither
  // shared table.
  if (!IsWeightBarcode(code) && !IsWeightBarcodeV2(code)) return false;
  if (!BarCodeExists(db, ReturnWeightBarcode(code), false)) return false;
  // Read from the barcode record that the check above has just found.
  const std::string item = db.SharedTable(IDTABLEINBARCODES).FieldByNameZv("ItemCode")->AsString();
  return ItemExists(db, item, false) && db.SharedTable(IDTABLEINITEMS).FieldByNameZv("IsWeightItem")->AsBoolean();
}

void CreateBarCode(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& barCode,
                   double itemsPerUOM) {
  // A table of its own: the validation seeks the shared barcode table, which must not be the row
  // being inserted.
  _TTableInBarCode t(&db);
  t.Open();
  t.Insert();
  TzvTableState undo;
  // Cancels only while the row is still being inserted, since after a finished post there is
  // nothing to cancel. `undo` is declared after `t`, so it is destroyed first and the table still
  // exists when the cancel runs.
  undo.OnExit([&] { if (t.State() == dsInsert) t.Cancel(); });
  t.FieldByNameZv("ItemCode")->SetAsString(itemCode);
  t.FieldByNameZv("BarCode")->SetAsString(barCode);
  t.FieldByNameZv("ItemsPerUOM")->SetAsFloat(itemsPerUOM);
  t.ValidatePost();
  undo.KeepChanges();
}

// ---- customer item lists

bool INARCustomerItemsValidItem(TzvDefaultDatabase& db, const std::string& customer, const std::string& itemCode) {
  try {
    if (!CustomerExists(db, customer, false)) return true;
    TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
    if (!customers.FieldByNameZv("INARCustomerItems")->AsBoolean()) return true;
    const std::string customerKey = ItemQueriesText(customers, "Number");
    const std::string customerGroup = ItemQueriesText(customers, "Group");
    TzvTable& list = db.SharedTable(IDTABLEINARCUSTOMERITEMS);
    const auto today = static_cast<int32_t>(MachineDate());
    // A row valid today (ToDate today or later) of the kinds asked: a row of these keys but other
    // kinds (a group row that kept an item typed before its kind changed) neither counts nor hides
    // one of the right kinds that sorts after it.
    auto lookup = [&](int index, const std::string& a, const std::string& b, int32_t customerType,
                      int32_t itemType) {
      list.SetIndexNumber(index);
      ItemQueriesRangeGuard guard{list};
      // The upper bound leaves out the date, so the range is open towards later dates. With today
      // as 100, rows ending on 100 or 250 are inside and one ending on 99 is not.
      list.SetRange({Variant(a), Variant(b), Variant(today)}, {Variant(a), Variant(b)});
      for (list.First(); !list.Eof(); list.Next())
        if (list.FieldByNameZv("CustomerPriceType")->AsInteger() == customerType &&
            list.FieldByNameZv("ItemPriceType")->AsInteger() == itemType)
          return true;
      return false;
    };
    // The last two arguments are the kinds of customer and item key: 0 for the single one, 1 for
    // its group. Each pair of keys has its own index, 1 to 4.
    if (lookup(1, customerKey, itemCode, 0, 0)) return true;
    // Without the empty test, a customer with no group could match rows whose group key is blank.
    if (!customerGroup.empty() && lookup(2, customerGroup, itemCode, 1, 0)) return true;
    // The item itself is needed only for its group, so a code listed directly has already passed
    // above without this check.
    if (!ItemExists(db, itemCode, false)) return false;
    const std::string itemGroup = ItemQueriesText(db.SharedTable(IDTABLEINITEMS), "Group");
    if (itemGroup.empty()) return false;
    if (lookup(3, customerKey, itemGroup, 0, 1)) return true;
    return !customerGroup.empty() && lookup(4, customerGroup, itemGroup, 1, 1);
  } catch (const std::exception&) {
    return false;
  }
}

// ---- prices, bills of materials, locations

double ItemUnitPriceWithTax(TzvDefaultDatabase& db, double unitPrice, const std::string& taxCode, uint32_t date) {
  if (ItemQueriesExactlyZero(unitPrice)) return 0;
  // For example, 1000 at 24 percent gives 1000 + 1000 * 24 / 100 = 1240.
  return RoundNumber(unitPrice + unitPrice * GetVatPercent(db, taxCode, date) / 100,
                     static_cast<int16_t>(CompanyDecimals(db)));
}

double ItemUnitPrice(TzvDefaultDatabase& db, double unitPriceWithTax, const std::string& taxCode, uint32_t date) {
  if (ItemQueriesExactlyZero(unitPriceWithTax)) return 0;
  // For example, 1240 at 24 percent is divided by 1.24 and gives 1000. A rate of -100 would make
  // the divisor 0, and the price is then returned as it came.
  const double divisor = GetVatPercent(db, taxCode, date) / 100 + 1;
  return NotZero(divisor) ? unitPriceWithTax / divisor : unitPriceWithTax;
}

int32_t InBomType(TzvDefaultDatabase& db, const std::string& itemCode) {
  TzvTable& heads = db.SharedTable(IDTABLEINBOMHEAD);
  heads.SetIndexNumber(_TTableInBOMHead::kByItemCode);
  return heads.Findkey({Variant(itemCode)}) ? heads.FieldByNameZv("BOMType")->AsInteger() : _cbInBOMHeadNoProduceItem;
}

bool LegalInputJournalItem(TzvDefaultDatabase& db, const std::string& itemCode, int32_t itemClass) {
  if (itemClass == _cbStockItem) return true;
  if (itemClass != _cbBOMItem) return false;
  // A bill of materials item without a head row gets the no-production type from InBomType and is
  // refused.
  return InBomType(db, itemCode) == _cbInBOMHeadProduceItem;
}

std::string ItemLocation(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse) {
  if (!ItemCodeExists(db, itemCode, false)) return {};
  TzvTable& items = ItemQueriesItems(db);
  // Read before the warehouse lookup, as it is the answer both when warehouses are off and when
  // the item has no row there.
  const std::string own = ItemQueriesText(items, "ItemLocationInWarehouse");
  if (!InWarehouseVisible(db)) return own;
  std::string where = warehouse;
  // The callback may be unset; the seek below then uses an empty warehouse code.
  if (where.empty() && db.OnGetDefaultWarehouse) where = db.OnGetDefaultWarehouse();
  TzvTable& rows = db.SharedTable(IDTABLEINITEMWAREHOUSE);
  rows.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  if (!rows.Findkey({Variant(ItemQueriesText(items, "ItemCode")), Variant(where)})) return own;
  // An existing row decides even when its location is empty; the card's location is not used then.
  return ItemQueriesText(rows, "ItemLocationInWarehouse");
}

// The lock key joins item and warehouse in upper case, so "ab1" and "AB1" wait on the same lock.
// The row takes the item code as the item table stores it, not as the caller spelled it.
void CreateItemInWarehouse(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse) {
  if (!ItemCodeExists(db, itemCode, false)) return;
  const std::string code = ItemQueriesText(ItemQueriesItems(db), "ItemCode");
  TzvTable& rows = db.SharedTable(IDTABLEINITEMWAREHOUSE);
  rows.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  // Two users making one item's row in a warehouse at once: the row is made once.
  FindOrMakeUnderKeyLock(
      rows, ISLUppercaseString(code) + "/" + ISLUppercaseString(warehouse),
      [&] { return rows.Findkey({Variant(code), Variant(warehouse)}); },
      [&] {
        rows.Insert();
        TzvTableState undo;
        // The table is shared, so a failed post must not leave it in insert state for the next
        // user.
        undo.OnExit([&] { if (rows.State() == dsInsert) rows.Cancel(); });
        rows.FieldByNameZv("ItemCode")->SetAsString(code);
        rows.FieldByNameZv("Warehouse")->SetAsString(warehouse);
        rows.Post();
        undo.KeepChanges();
      });
}

void CreateItemForVendor(TzvDefaultDatabase& db, const std::string& vendor, const std::string& vendorItemCode,
                         const std::string& itemCode, const std::string& description, double vendorItemPrice,
                         bool mainSupplier) {
  if (!ItemExists(db, itemCode, false) || !VendorExists(db, vendor, false)) return;
  TzvTable& items = ItemQueriesItems(db);
  const std::string code = ItemQueriesText(items, "ItemCode");
  const std::string vendorNumber = ItemQueriesText(db.SharedTable(IDTABLEAPVENDORS), "Number");
  TzvTable& rows = db.SharedTable(IDTABLEINITEMVENDOR);
  // Two users linking one vendor to one item at once: under the item's lock, which the register's
  // own post takes for its one-row-per-vendor rule, the second finds the first's row and updates it.
  TzvTableState undo;
  // Covers both ways of writing below, the edit and the insert, and stands outside the locked call
  // so an error from either reaches it.
  undo.OnExit([&] { if (rows.State() == dsInsert || rows.State() == dsEdit) rows.Cancel(); });
  // Fills and posts the row for both the edit and the insert; the caller must already have put the
  // table in one of those states.
  auto write = [&] {
    rows.FieldByNameZv("ItemCode")->SetAsString(code);
    rows.FieldByNameZv("Vendor")->SetAsString(vendorNumber);
    rows.FieldByNameZv("VendorItemCode")->SetAsString(vendorItemCode);
    TzvField* vendorDescription = rows.FieldByNameZv("VendorItemDescription");
    // A description already on the row is kept; else the given one is used, and if that is empty
    // too, the item's own.
    if (vendorDescription->AsString().empty()) vendorDescription->SetAsString(description);
    if (vendorDescription->AsString().empty()) vendorDescription->SetAsString(ItemQueriesText(items, "Description"));
    // A price of 0 means none was given, so an edited row keeps its stored price.
    if (vendorItemPrice != 0) rows.FieldByNameZv("VendorItemPrice")->SetAsFloat(vendorItemPrice);
    // Written every time, so false clears the mark on a row that had it.
    rows.FieldByNameZv("MainSupplier")->SetAsBoolean(mainSupplier);
    rows.Post();
  };
  FindOrMakeUnderKeyLock(
      rows, BOff(code),
      [&] {
        rows.SetIndexNumber(_TTableInItemVendor::kByVendorVendorItemCodeItemCode);
        // An exact link ends the search with nothing written: the description, price and main
        // supplier passed in are ignored.
        if (rows.Findkey({Variant(vendorNumber), Variant(vendorItemCode), Variant(code)})) return true;
        rows.SetIndexNumber(_TTableInItemVendor::kByItemCodeVendor);
        // Finds the vendor's row for this item under another vendor item code; the edit replaces
        // that code, and returning true keeps a second row from being made.
        if (!rows.Findkey({Variant(code), Variant(vendorNumber)})) return false;
        rows.Edit();
        write();
        return true;
      },
      [&] {
        rows.Insert();
        write();
      });
  undo.KeepChanges();
}

}  // namespace zv
