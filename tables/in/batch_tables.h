// The batch register (INBATCH: one row per item and batch number, with its dates and closed flag)
// and the batch stock (INITBHWH: the quantity of one batch in one warehouse), with the in-memory
// break-down of a quantity over batches that the batch queries hand to sales and production.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INBATCHNUMBER_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(ItemCode, idtZString, 21)               \
  F(BatchNumber, idtZString, 21)            \
  F(Description, idtZString, 41)            \
  F(ProductionDate, idtDate, 4)             \
  F(ExpiryDate, idtDate, 4)                 \
  F(LastSalesDate, idtDate, 4)              \
  F(Closed, idtBoolean, 1)                  \
  F(BatchCreatedInInvoice, idtBoolean, 1)   \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INITEMBATCHWAREHOUSE_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(ItemCode, idtZString, 21)               \
  F(BatchNumber, idtZString, 21)            \
  F(Warehouse, idtZString, 5)               \
  F(Quantity, idtDouble, 8)                 \
  F(QuantityOnBackOrders, idtDouble, 8)     \
  F(NumberOfPackages, idtDouble, 8)         \
  F(NetWeight, idtDouble, 8)                \
  F(DoNotUseEndField, idtByte, 1)

// The batch list's two lookups, as the SubViewid of a field that looks up INBATCH: a batch picked by
// its number, or by its expiry date.
inline constexpr int32_t kBatchLookupByNumber = 0;
inline constexpr int32_t kBatchLookupByExpiryDate = 1;

extern const TzvTableLayout kInBatchNumberLayout;          // INBATCH, table id 9240
extern const TzvTableLayout kInItemBatchWarehouseLayout;   // INITBHWH, table id 9241

ZV_LAYOUT_OBJECT(InBatchNumberObject, kInBatchNumberLayout, ZV_INBATCHNUMBER_FIELDS)
ZV_LAYOUT_OBJECT(InItemBatchWarehouseObject, kInItemBatchWarehouseLayout, ZV_INITEMBATCHWAREHOUSE_FIELDS)

extern const TzvTableClassInfo k_TTableInBatchNumberClass;
extern const TzvTableClassInfo k_TTableInItemBatchWarehouseClass;

class _TTableINItems;
class _TTableInItemBatchWarehouse;

// "INBATCH.DAT" in the company folder. Index 1 is (ItemCode, BatchNumber), one row each; 2
// (BatchNumber, ItemCode); 3 (ItemCode, ExpiryDate); 9 (BatchNumber, ItemCode, ExpiryDate). Item,
// number and expiry date are fixed once stored. The calculated field InventInBatch sums the batch's
// stock rows (of Warehouse only, when set) while it is active. Validation collects its messages;
// the before-post checks raise EzvDatabaseError 10033. Used on the thread of its database.
class _TTableInBatchNumber : public TzvRecordTable<InBatchNumberObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByItemCodeBatchNumber = 1;
  static constexpr int kByBatchNumberItemCode = 2;
  static constexpr int kByItemCodeExpiryDate = 3;

  explicit _TTableInBatchNumber(TzvDatabase* database = nullptr);
  ~_TTableInBatchNumber() override;

  // Counts InventInBatch in this warehouse only; empty counts every warehouse.
  std::string Warehouse;

  void Validate(std::vector<std::string>* warningMessage) override;

  // The earliest-expiring open batch of the item whose stock row in the warehouse holds more than
  // 0.009 (and at least `quantity` with checkQuantity), among batches expiring on `saleDate` or
  // later; equal dates keep the first in index order. True leaves the table on that batch; false
  // leaves its position undefined. The item range is cancelled either way.
  bool OldestValidBatchNumberExists(const std::string& itemCode, const std::string& wareHouse, uint32_t saleDate,
                                    double quantity, bool checkQuantity);
  // Whether the batch has a stock row in the warehouse, whatever its quantity.
  bool BatchNumberExistsInWarehouse(const std::string& itemCode, const std::string& batchNumber,
                                    const std::string& wareHouse);

protected:
  void DoCreateFields() override;
  void DoBeforePost() override;
  void DoOnLookupfields() override;

private:
  _TTableInItemBatchWarehouse& StockTable();
  std::unique_ptr<_TTableINItems> fItems;
  std::unique_ptr<_TTableInItemBatchWarehouse> fStock;
};

// "INITBHWH.DAT" in the company folder. Index 1 is (ItemCode, BatchNumber, Warehouse), one row
// each; 2 (ItemCode, Warehouse, BatchNumber). The calculated ExpiryDate and Closed come from the
// batch register while one of them is active; ExpiryDateString is always empty.
class _TTableInItemBatchWarehouse : public TzvRecordTable<InItemBatchWarehouseObject> {
public:
  static constexpr int kByItemCodeBatchNumberWarehouse = 1;

  explicit _TTableInItemBatchWarehouse(TzvDatabase* database = nullptr);
  ~_TTableInItemBatchWarehouse() override;

protected:
  void DoOnLookupfields() override;

private:
  std::unique_ptr<_TTableInBatchNumber> fBatches;
};

// One line of a break-down: a quantity of an item taken from one batch.
struct TBatchBreakDownItem {
  std::string ItemCode;
  std::string BatchNumber;
  uint32_t ExpiryDate = 0;
  double Quantity = 0;
};

// The quantities of a sale or production spread over batches, in the order they were added.
class TBatchBreakDownList {
public:
  int Count() const { return static_cast<int>(fItems.size()); }
  TBatchBreakDownItem& GetBatchBreakDownItem(int index) { return fItems.at(static_cast<size_t>(index)); }
  void SetBatchBreakDownItem(int index, const TBatchBreakDownItem& value) { fItems.at(static_cast<size_t>(index)) = value; }
  // The first line of the item and batch (Icelandic order, case-insensitive) with exactly this
  // expiry date; null when there is none.
  TBatchBreakDownItem* GetBatchBreakDownItem(const std::string& itemCode, const std::string& batchNumber,
                                             uint32_t expiryDate);
  // Adds the quantity to that line, made when missing; the given spelling replaces the stored one.
  TBatchBreakDownItem& AddBatchBreakDownItem(const std::string& itemCode, const std::string& batchNumber,
                                             uint32_t expiryDate, double quantity);
  // Appends an empty line.
  TBatchBreakDownItem& AddBatchBreakDownItem();

private:
  std::vector<TBatchBreakDownItem> fItems;
};

}  // namespace zv
