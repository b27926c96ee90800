// What uses an item and what an item list shows: whether stock transactions, sales lines or
// purchase-order lines name the item, its barcodes and vendors by position, and the filter of an
// item list by warehouse and by a restricted customer's item list.
#pragma once

#include <string>
#include <vector>

#include "dataset/variant.h"
#include "tables/base/higher_modules.h"

namespace zv {

class TzvDefaultDatabase;
class TzvTable;
class TzvTableState;

// Sets `state`'s table on `index`, ranged on the rows whose key starts with `key`, and stands on
// the first of them; the state gives the index and the range back however the question ends, so
// the next user of the shared table sees all of it.
void RangeOnKey(TzvTableState& state, TzvTable& table, int index, const std::vector<Variant>& key);

// Whether the shared table of that id has a row in the range of the key values on that index; the
// range is cancelled before it returns, also when it raises, so the next user of the shared table
// sees all of it.
bool AnySharedRow(TzvDefaultDatabase& db, int32_t tableId, int index, const std::vector<Variant>& key);

// Deletes every row of `t` whose key on `index` starts with `key`; the range goes however it ends.
void DeleteKeyRange(TzvTable& t, int index, const std::vector<Variant>& key);

// Whether stock transactions (index 2), open sales lines (index 4) or recurring sales lines that
// have not ended (kind 3, index 10; no end date, or one today or later) name the item. Each ranges
// the shared table and cancels the range before it returns, also when it raises.
bool HasTransactions(TzvDefaultDatabase& db, const std::string& itemCode);
bool HasOpenSaleTransactions(TzvDefaultDatabase& db, const std::string& itemCode);
bool HasUnfinishedRecurringOrder(TzvDefaultDatabase& db, const std::string& itemCode);
// Whether lines of open purchase orders (IsInPurchaseOrder) or of posted ones
// (IsInPurchaseOrderJournal) name the item, on their index 4; the range is cancelled as above.
bool IsInPurchaseOrder(TzvDefaultDatabase& db, const std::string& itemCode);
bool IsInPurchaseOrderJournal(TzvDefaultDatabase& db, const std::string& itemCode);

// The number of the item's barcode rows and vendor rows, and the barcode or vendor at a position
// (0-based) in index 1 order; '' past the last.
int BarCodesCount(TzvDefaultDatabase& db, const std::string& itemCode);
int VendorsCount(TzvDefaultDatabase& db, const std::string& itemCode);
std::string BarCodes(TzvDefaultDatabase& db, const std::string& itemCode, int number);
std::string Vendors(TzvDefaultDatabase& db, const std::string& itemCode, int number);

// The record filter of an item list: only items with a row in the warehouse, and only items the
// customer may buy. Attached to one item table (not owned), which must outlive it; the filter is
// on while either condition is set.
class TzvItemListFilter {
public:
  TzvItemListFilter(TzvDefaultDatabase& db, TzvTable& items) : fDb(db), fItems(items) {}
  TzvItemListFilter(const TzvItemListFilter&) = delete;
  TzvItemListFilter& operator=(const TzvItemListFilter&) = delete;

  void FilterWarehouse(const std::string& warehouse);
  // The sales person's warehouse; none when the person may change warehouse or is unknown.
  // Answers whether a warehouse filter is on.
  bool FilterSalesPersonWarehouse(const std::string& salesPerson);
  void FilterCustomer(const std::string& customer);
  const std::string& Warehouse() const { return fWarehouse; }

private:
  void CheckFilterActive();
  bool Accepts();

  TzvDefaultDatabase& fDb;
  TzvTable& fItems;
  std::string fWarehouse;
  std::string fCustomer;
};

}  // namespace zv
