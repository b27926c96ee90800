/*
 * Answers questions about one item by ranging shared tables on its code, and filters an item list
 * record by record. A shared table is used by other code too, so the helpers that range one hold a
 * TzvTableState while they read and hand back a count, a bool or a string, not a cursor. Questions
 * about open sales, purchase and recurring orders go straight to the item queries. The list filter
 * keeps a warehouse and a customer, and each change to either decides anew whether its callback is
 * attached to the item table.
 */
#include "tables/in/item_usage.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/table_state.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/employee_lookups.h"
#include "tables/in/in_ports.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_queries.h"
#include "tables/in/item_vendors.h"
#include "tables/in/stock_services.h"

namespace zv {

namespace {

// The rows of a shared table on its item key (index 1 of the barcodes and of the item vendors).
int CountRows(TzvDefaultDatabase& db, int32_t tableId, int itemKey, const std::string& itemCode) {
  TzvTable& t = db.SharedTable(tableId);
  TzvTableState state(t);
  RangeOnKey(state, t, itemKey, {Variant(itemCode)});
  int count = 0;
  for (; !t.Eof(); t.Next()) ++count;
  return count;
}

// Steps `number` rows on from the first, stopping early at the end. With two rows, number 1 gives
// the second row's field, while number 2 steps to the end and gives ''.
std::string RowAt(TzvDefaultDatabase& db, int32_t tableId, int itemKey, const std::string& itemCode, int number,
                  const char* field) {
  TzvTable& t = db.SharedTable(tableId);
  TzvTableState state(t);
  RangeOnKey(state, t, itemKey, {Variant(itemCode)});
  for (int i = 0; i < number && !t.Eof(); ++i) t.Next();
  return t.Eof() ? std::string() : t.FieldByNameZv(field)->AsString();
}

}  // namespace

void RangeOnKey(TzvTableState& state, TzvTable& table, int index, const std::vector<Variant>& key) {
  // A range left by an earlier user is dropped before the index changes. The same key then serves
  // as both lower and upper bound, so only matching rows remain.
  table.CancelRange();
  state.Index(index).Range(key, key);
  table.First();
}

void DeleteKeyRange(TzvTable& t, int index, const std::vector<Variant>& key) {
  t.SetIndexNumber(index);
  t.SetRange(key);
  TzvTableState restore;
  // Only the range is undone on exit; the index chosen above stays selected on the caller's table.
  restore.OnExit([&] { t.CancelRange(); });
  // The loop has no Next, because Delete leaves the cursor on the following row; stepping as well
  // would skip rows.
  for (t.First(); !t.Eof();) t.Delete();
}

bool AnySharedRow(TzvDefaultDatabase& db, int32_t tableId, int index, const std::vector<Variant>& key) {
  TzvTable& t = db.SharedTable(tableId);
  TzvTableState state(t);
  RangeOnKey(state, t, index, key);
  return !t.Eof();
}

bool HasTransactions(TzvDefaultDatabase& db, const std::string& itemCode) {
  return AnySharedRow(db, IDTABLEINTRANSACTIONS, _TTableINTrans::kByItemCodeJournalDate, {Variant(itemCode)});
}

bool HasOpenSaleTransactions(TzvDefaultDatabase& db, const std::string& itemCode) {
  return gItemOnOpenSaleLines(db, itemCode);
}

bool IsInPurchaseOrder(TzvDefaultDatabase& db, const std::string& itemCode) {
  return gItemOnPurchaseOrderLines(db, itemCode);
}

bool IsInPurchaseOrderJournal(TzvDefaultDatabase& db, const std::string& itemCode) {
  return gItemOnPostedPurchaseOrderLines(db, itemCode);
}

bool HasUnfinishedRecurringOrder(TzvDefaultDatabase& db, const std::string& itemCode) {
  return gItemOnUnfinishedRecurringOrder(db, itemCode);
}

int BarCodesCount(TzvDefaultDatabase& db, const std::string& itemCode) {
  return CountRows(db, IDTABLEINBARCODES, _TTableInBarCode::kByItemCodeBarCode, itemCode);
}

int VendorsCount(TzvDefaultDatabase& db, const std::string& itemCode) {
  return CountRows(db, IDTABLEINITEMVENDOR, _TTableInItemVendor::kByItemCodeVendor, itemCode);
}

std::string BarCodes(TzvDefaultDatabase& db, const std::string& itemCode, int number) {
  return RowAt(db, IDTABLEINBARCODES, _TTableInBarCode::kByItemCodeBarCode, itemCode, number, "BarCode");
}

std::string Vendors(TzvDefaultDatabase& db, const std::string& itemCode, int number) {
  return RowAt(db, IDTABLEINITEMVENDOR, _TTableInItemVendor::kByItemCodeVendor, itemCode, number, "Vendor");
}

// ---- item list filter

void TzvItemListFilter::FilterWarehouse(const std::string& warehouse) {
  fWarehouse = warehouse;
  CheckFilterActive();
}

bool TzvItemListFilter::FilterSalesPersonWarehouse(const std::string& salesPerson) {
  // Cleared first, so an unknown person or one free to change warehouse also drops an earlier
  // warehouse filter.
  fWarehouse.clear();
  if (SalesPersonExists(fDb, salesPerson, false)) {
    // The fields are read from the row on which the lookup just left the shared table.
    TzvTable& persons = fDb.SharedTable(IDTABLEGESALESPERSONS);
    if (!persons.FieldByNameZv("CanChangeWarehouse")->AsBoolean())
      fWarehouse = persons.FieldByNameZv("Warehouse")->AsString();
  }
  CheckFilterActive();
  return !fWarehouse.empty();
}

void TzvItemListFilter::FilterCustomer(const std::string& customer) {
  fCustomer = customer;
  CheckFilterActive();
}

void TzvItemListFilter::CheckFilterActive() {
  if (fWarehouse.empty() && fCustomer.empty()) {
    fItems.SetOnFilterRecord(nullptr);
    return;
  }
  // The callback captures this object and reads both conditions at each call, so the object must
  // stay alive while it is attached.
  fItems.SetOnFilterRecord([this](TDataSet&, bool& accept) { accept = Accepts(); });
}

bool TzvItemListFilter::Accepts() {
  const std::string item = fItems.FieldByNameZv("ItemCode")->AsString();
  // An unset condition lets the item through, and a failed warehouse test skips the customer
  // lookup.
  if (!fWarehouse.empty() && !ItemExistsInWarehouse(fDb, item, fWarehouse)) return false;
  return fCustomer.empty() || INARCustomerItemsValidItem(fDb, fCustomer, item);
}

}  // namespace zv
