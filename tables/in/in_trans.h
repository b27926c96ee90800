// The stock transactions: one row per movement of an item into or out of a warehouse, written by
// the document line that moved it ("INTRANS.DAT" in the company folder).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "engine/typed_value_map.h"
#include "tables/base/variation_base.h"
#include "tables/in/in_ports.h"

namespace zv {

#define ZV_INTRANS_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(Origin, idtCombo, 1, 29)           \
  F(HeadId, idtLongInt, 4)             \
  F(SequenceNumber, idtLongInt, 4)     \
  F(ItemCode, idtZString, 21)          \
  F(Warehouse, idtZString, 5)          \
  F(SubGroup1, idtZString, 11)         \
  F(SubGroup2, idtZString, 11)         \
  F(SubGroup3, idtZString, 11)         \
  F(SubGroup4, idtZString, 11)         \
  F(JournalDate, idtDate, 4)           \
  F(Vendor, idtZString, 13)            \
  F(Customer, idtZString, 13)          \
  F(Voucher, idtZString, 21)           \
  F(TransactionCode, idtCombo, 1, 33)  \
  F(JournalHType, idtCombo, 1)         \
  F(Quantity, idtDouble, 8)            \
  F(PurchasePrice, idtDouble, 8)       \
  F(CurrencyCode, idtZString, 5)       \
  F(Exchange, idtDouble, 8)            \
  F(CostPrice, idtDouble, 8)           \
  F(CostAmount, idtDouble, 8)          \
  F(SalesAmount, idtDouble, 8)         \
  F(InventOnHand, idtDouble, 8)        \
  F(Text, idtZString, 51)              \
  F(Reference, idtZString, 21)         \
  F(Dim1, idtZString, 11)              \
  F(Dim2, idtZString, 11)              \
  F(Dim3, idtZString, 11)              \
  F(NetWeight, idtDouble, 8)           \
  F(UnitVolume, idtDouble, 8)          \
  F(NumberOfPackages, idtDouble, 8)    \
  F(CountedQuantity, idtDouble, 8)     \
  F(JobNumber, idtZString, 21)         \
  F(VendorPrice, idtDouble, 8)         \
  F(VendorDiscount, idtDouble, 8)      \
  F(FabricationNumber, idtLongInt, 4)  \
  F(BatchNumber, idtZString, 21)       \
  F(BatchExpiryDate, idtDate, 4)       \
  F(TypeOfInTransaction, idtCombo, 1)  \
  F(PurchaseAmount, idtDouble, 8)      \
  F(UnitCode, idtZString, 11)          \
  F(INPUnitCode, idtZString, 11)       \
  F(PoBatchId, idtLongInt, 4)          \
  F(JobRequestId, idtLongInt, 4)       \
  F(FabricationBatch, idtZString, 21)  \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInTransLayout;  // INTRANS, table id 9227

// A stock transaction. Index 1 is (Origin, HeadId, SequenceNumber), 2 (ItemCode, JournalDate),
// 3 JournalDate, 4 (ItemCode, Warehouse, JournalDate).
class InTransObject : public TFieldsBaseObject {
public:
  InTransObject() : TFieldsBaseObject(kInTransLayout) {}
  ZV_RECORD_SLOTS(ZV_INTRANS_FIELDS)
};

class InItemObject;
class _TTableINItems;
class _TTableInItemWarehouse;
class _TTableInWarehouse;
class _TTableInBatchNumber;
class _TTableInItemBatchWarehouse;
class _TTableINTotals;
class _TTableInBarCode;

extern const TzvTableClassInfo k_TTableINTransClass;

// A stock row's TransactionCode: TComboBox_InventoryCode's members for the inventory journals'
// rows (inventory, transfer, bill of material, count) and, beyond them, the other documents' rows.
inline constexpr int32_t kTransactionCodeSale = 4;
inline constexpr int32_t kTransactionCodePurchase = 5;
inline constexpr int32_t kTransactionCodeProject = 6;
inline constexpr int32_t kTransactionCodeReturn = 7;

class TzvDefaultDatabase;

// "INTRANS.DAT" in the company folder, table id 9227. A writer finds its own row on index 1 by
// (Origin, HeadId, SequenceNumber). Post and delete keep, inside one transaction, the stock
// figures of the row: the item-in-warehouse row of its item, warehouse and sub-groups (quantity,
// weight, booked and undispatched quantities), the batch stock and the period totals. An edit
// takes the old row out with its own item, sub-groups and weight and puts the new one in; when
// nothing but quantity and weight changed only the differences move. An edit or delete reverses
// the stored row, read under its lock until the transaction ends: two users changing one row at
// once leave the figures equal to the row. Stock may go below zero. The rows carry variations (keyed on the row's RecordId) and
// serial numbers: a row of an open sales invoice (origin 7) gives its serial numbers no direction,
// any other row "out" for a negative quantity and "in" otherwise. Vendor and Customer are
// right-justified. Opening also opens the item table, which the table owns. Failures raise
// zv::Exception or the engine's errors. Used on the thread of its database.
class _TTableINTrans : public _TBaseVariationTable, public TzvTypedValueMap {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByOriginHeadIdSequenceNumber = 1;
  static constexpr int kByItemCodeJournalDate = 2;
  static constexpr int kByItemCodeWarehouseJournalDate = 4;

  explicit _TTableINTrans(TzvDatabase* database = nullptr);
  ~_TTableINTrans() override;

  bool TableIsBasedOnVariations() override { return true; }
  bool CheckQuantityOnSerials() override { return false; }

  // The record object of the open table. Raises zv::Exception on a table never opened.
  InTransObject& Obj();
  // The item card of the row's ItemCode, the item table positioned on it (every field empty when
  // there is no such item). Raises zv::Exception "Error _TTableINTrans.GetInitemsobj" before the
  // table has been opened.
  InItemObject& GetInitemsobj();

  // Set by writers whose movements may take stock below zero. Posting never refuses a movement
  // for lack of stock whatever its value.
  bool AllowNegativeInventory = false;
  // Set before the table is opened: every row read is compared with the document line that wrote
  // it (in_trans_integrity.cpp). IntegrityErrorMsg holds the verdict (empty: the two agree) and,
  // for project invoices, DeleteList the record ids of surplus stock rows, each followed by ";".
  // Documents of a kind this build has no tables for are not checked, and say so.
  bool IntegrityCheckActive = false;

  // A value typed into ItemCode that is a barcode becomes that barcode's item number before it is
  // stored; any other field or value stays as it is. The barcodes are read through a table of the
  // row's own, so the item lookups of posting never fall back on barcodes. The engine calls it
  // for a value typed into a field (its text set). Raises zv::Exception before the table has been
  // opened.
  void MapFieldData(const TzvField& field, Variant& value) override;

  // Moves the stock of the item-in-warehouse row (sub-groups of the current row) and of the batch
  // by aQuantity; the current row's weight moves in its direction. allowEmptyBatch skips the batch
  // step for an empty batch number. Raises 10033 with the stock messages (unknown item, warehouse,
  // item-in-warehouse row or batch); a non-stock item moves nothing.
  void UpdateWarehouseTable(const std::string& theItemCode, const std::string& theWareHouse,
                            const std::string& theBatchNumber, double aQuantity, bool allowEmptyBatch);
  // Moves the period totals for the current row (its removal when deleting).
  void UpdateINTotals(bool deleting);
  // The expected quantities of an item-in-warehouse row, as UpdateWarehouseTableForQuantityType
  // names them.
  enum TExpectedQuantity : uint8_t {
    kExpectedBackOrders = 0,
    kExpectedPurchaseOrders = 1,
    kExpectedInReceipts = 2,
    kExpectedOutProcessing = 3,
    kExpectedBookedFromReceipts = 4,
    kExpectedPendingOutProcessing = 5,
  };
  // Adds aQuantity to an expected quantity of the item-in-warehouse row. An unknown item or
  // non-stock item moves nothing; a missing warehouse or row and an unknown type raise. The
  // caller's transaction covers it.
  void UpdateWarehouseTableForQuantityType(const std::string& theItemCode, const std::string& theWareHouse,
                                           uint8_t quantityType, double aQuantity);
  void UpdateWarehouseTableForBackOrder(const std::string& theItemCode, const std::string& theWareHouse,
                                        double aQuantity);

  // What of a row moves stock: the snapshot an edit compares and reverses.
  struct StockMove {
    std::string ItemCode, Warehouse, BatchNumber;
    std::string SubGroups[4];
    double Quantity = 0, NetWeight = 0, CostPrice = 0;
    uint32_t JournalDate = 0;
    int32_t Origin = 0, TransactionCode = 0;
  };

protected:
  void DoCreateFields() override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalDelete() override;
  // Fills the calculated fields from the row's item and customer while any of them is active.
  void DoOnLookupfields() override;
  // Keeps the purchase and cost amounts equal to quantity times price.
  void DoFieldChange(TzvField& field) override;
  void DoCreateCalcFields() override;

private:
  StockMove CurrentMove();
  static StockMove MoveOf(InTransObject& o);
  // What the stored row moves, for an edit or delete: read under the row's lock, held until the
  // transaction ends, so that a change another user committed meanwhile is what this one reverses
  // (not what this table read before it). The row's values read before, when it is gone. An edit
  // of a row another user changed since this table read it is refused in words (status 80).
  StockMove StoredMoveUnderLock();
  // Holds the items' rows until the transaction ends (HoldItemRows on this table's items): every
  // stock move of an item is made under its item. An item that is not there is passed by (its
  // moves raise their own error).
  void HoldItems(std::vector<std::string> itemCodes);
  // Whether the record being edited, as this table read it, is the record `stored` stands on:
  // every data field's stored bytes alike.
  bool EditReadAs(TzvTable& stored);
  // The stock moves of a post: the whole row when inserted; for an edit the differences from the
  // stored row `old`, or the stored row out and the new one in.
  void PostStock(const StockMove* old);
  void UpdateINTotals(bool deleting, const StockMove& now, const StockMove* old);
  // The weight a row adds to stock: its magnitude in the direction of its quantity, none when
  // its quantity moves nothing.
  static double WeightOf(const StockMove& row);
  // Moves quantity and weight of one item-in-warehouse row, and the batch stock by the quantity.
  void MoveStock(const StockMove& row, double quantity, double weight, bool allowEmptyBatch);
  void MoveBatch(const StockMove& row, const InItemObject& item, const std::string& warehouseCode, double quantity,
                 bool allowEmptyBatch);
  // The item card of the code, the item table on it; null when there is no such item.
  InItemObject* ItemOf(const std::string& itemCode);
  void OpenStockTables();
  // The integrity check of the current row; its verdict into IntegrityErrorMsg and DeleteList.
  void RunIntegrityCheck();

  std::unique_ptr<InTransObject> fObj;
  std::unique_ptr<_TTableINItems> fItems;
  std::unique_ptr<_TTableInItemWarehouse> fItemWarehouse;
  std::unique_ptr<_TTableInWarehouse> fWarehouses;
  std::unique_ptr<_TTableInBatchNumber> fBatches;
  std::unique_ptr<_TTableInItemBatchWarehouse> fBatchStock;
  std::unique_ptr<_TTableINTotals> fTotals;
  std::unique_ptr<_TTableInBarCode> fBarcodes;
  // The integrity check's own copy of the table, its check off, for the rows of one invoice.
  std::unique_ptr<_TTableINTrans> fLookupCopy;
  // The posted sales heads whose invoices IsInvoicePaid asks after.
  std::unique_ptr<TPostedSalesInvoiceReader> fPostedSales;
  // The stored rows of edits and deletes, read under their locks (StoredMoveUnderLock).
  std::unique_ptr<_TTableINTrans> fStored;
};

}  // namespace zv
