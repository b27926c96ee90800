#include "tables/in/item_usage.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "lookups/employee_lookups.h"
#include "tables/in/item_queries.h"
#include "tables/in/stock_services.h"

namespace zv {

namespace {

constexpr int32_t kRecurringLine = 3;

// Ranges a shared table for one question and takes the range away however the question ends, so
// the next user of the shared table sees all of it.
class SharedRange {
public:
  SharedRange(TzvTable& table, int index, const std::vector<Variant>& key) : fTable(table) {
    fTable.CancelRange();
    fTable.SetIndexNumber(index);
    fTable.SetRange(key);
    fTable.First();
  }
  ~SharedRange() { fTable.CancelRange(); }
  TzvTable& Table() { return fTable; }

private:
  TzvTable& fTable;
};

bool AnyRow(TzvDefaultDatabase& db, int32_t tableId, int index, const std::vector<Variant>& key) {
  SharedRange range(db.SharedTable(tableId), index, key);
  return !range.Table().Eof();
}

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

bool HasTransactions(TzvDefaultDatabase& db, const std::string& itemCode) {
  return AnyRow(db, IDTABLEINTRANSACTIONS, 2, {Variant(itemCode)});
}

bool HasOpenSaleTransactions(TzvDefaultDatabase& db, const std::string& itemCode) {
  return AnyRow(db, IDTABLESOLINE, 4, {Variant(itemCode)});
}

bool IsInPurchaseOrder(TzvDefaultDatabase& db, const std::string& itemCode) {
  return AnyRow(db, IDTABLEPOLINE, 4, {Variant(itemCode)});
}

bool IsInPurchaseOrderJournal(TzvDefaultDatabase& db, const std::string& itemCode) {
  return AnyRow(db, IDTABLEPOPLINE, 4, {Variant(itemCode)});
}

bool HasUnfinishedRecurringOrder(TzvDefaultDatabase& db, const std::string& itemCode) {
  SharedRange range(db.SharedTable(IDTABLESOLINE), 10, {Variant(kRecurringLine), Variant(itemCode)});
  TzvTable& t = range.Table();
  const uint32_t today = MachineDate();
  for (; !t.Eof(); t.Next()) {
    const auto dateTo = static_cast<uint32_t>(t.FieldByNameZv("RegistrationDateTo")->AsInteger());
    if (dateTo == 0 || dateTo >= today) return true;
  }
  return false;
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
