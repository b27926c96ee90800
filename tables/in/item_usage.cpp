#include "tables/in/item_usage.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/table_state.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/employee_lookups.h"
#include "tables/in/item_queries.h"
#include "tables/in/stock_services.h"

namespace zv {

namespace {


int CountRows(TzvDefaultDatabase& db, int32_t tableId, const std::string& itemCode) {
  SharedRange range(db.SharedTable(tableId), 1, {Variant(itemCode)});
  int count = 0;
  for (; !range.Table().Eof(); range.Table().Next()) ++count;
  return count;
}

std::string RowAt(TzvDefaultDatabase& db, int32_t tableId, const std::string& itemCode, int number,
                  const char* field) {
  SharedRange range(db.SharedTable(tableId), 1, {Variant(itemCode)});
  TzvTable& t = range.Table();
  for (int i = 0; i < number && !t.Eof(); ++i) t.Next();
  return t.Eof() ? std::string() : t.FieldByNameZv(field)->AsString();
}

}  // namespace

SharedRange::SharedRange(TzvTable& table, int index, const std::vector<Variant>& key) : fTable(table) {
  fTable.CancelRange();
  fTable.SetIndexNumber(index);
  fTable.SetRange(key);
  fTable.First();
}

SharedRange::~SharedRange() { fTable.CancelRange(); }

ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, const std::string& itemCode)> gDeleteCourseMaterialsOfItem(
    "the course materials of a deleted item");

void DeleteKeyRange(TzvTable& t, int index, const std::vector<Variant>& key) {
  t.SetIndexNumber(index);
  t.SetRange(key);
  TzvTableState restore;
  restore.OnExit([&] { t.CancelRange(); });
  for (t.First(); !t.Eof();) t.Delete();
}

ZV_PORT_SLOT TItemUsagePort gItemOnOpenSaleLines("the open sales lines of an item");
ZV_PORT_SLOT TItemUsagePort gItemOnUnfinishedRecurringOrder("the recurring sales lines of an item");
ZV_PORT_SLOT TItemUsagePort gItemOnPurchaseOrderLines("the purchase order lines of an item");
ZV_PORT_SLOT TItemUsagePort gItemOnPostedPurchaseOrderLines("the posted purchase order lines of an item");
ZV_PORT_SLOT TItemUsagePort gItemOnReceiptLines("the goods receipt lines of an item");

bool AnySharedRow(TzvDefaultDatabase& db, int32_t tableId, int index, const std::vector<Variant>& key) {
  SharedRange range(db.SharedTable(tableId), index, key);
  return !range.Table().Eof();
}

bool HasTransactions(TzvDefaultDatabase& db, const std::string& itemCode) {
  return AnySharedRow(db, IDTABLEINTRANSACTIONS, 2, {Variant(itemCode)});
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
  return CountRows(db, IDTABLEINBARCODES, itemCode);
}

int VendorsCount(TzvDefaultDatabase& db, const std::string& itemCode) {
  return CountRows(db, IDTABLEINITEMVENDOR, itemCode);
}

std::string BarCodes(TzvDefaultDatabase& db, const std::string& itemCode, int number) {
  return RowAt(db, IDTABLEINBARCODES, itemCode, number, "BarCode");
}

std::string Vendors(TzvDefaultDatabase& db, const std::string& itemCode, int number) {
  return RowAt(db, IDTABLEINITEMVENDOR, itemCode, number, "Vendor");
}

// ---- item list filter

void TzvItemListFilter::FilterWarehouse(const std::string& warehouse) {
  fWarehouse = warehouse;
  CheckFilterActive();
}

bool TzvItemListFilter::FilterSalesPersonWarehouse(const std::string& salesPerson) {
  fWarehouse.clear();
  if (SalesPersonExists(fDb, salesPerson, false)) {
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
  fItems.SetOnFilterRecord([this](TDataSet&, bool& accept) { accept = Accepts(); });
}

bool TzvItemListFilter::Accepts() {
  const std::string item = fItems.FieldByNameZv("ItemCode")->AsString();
  if (!fWarehouse.empty() && !ItemExistsInWarehouse(fDb, item, fWarehouse)) return false;
  return fCustomer.empty() || INARCustomerItemsValidItem(fDb, fCustomer, item);
}

}  // namespace zv
