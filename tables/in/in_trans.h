// The stock transactions: one row per movement of an item into or out of a warehouse, written by
// the document line that moved it ("INTRANS.DAT" in the company folder).
#pragma once

#include <memory>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/variation_base.h"

namespace zv {

#define ZV_INTRANS_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(Origin, 1029, 1, 29)               \
  F(HeadId, 1004, 4)                   \
  F(SequenceNumber, 1004, 4)           \
  F(ItemCode, 1018, 21)                \
  F(Warehouse, 1018, 5)                \
  F(SubGroup1, 1018, 11)               \
  F(SubGroup2, 1018, 11)               \
  F(SubGroup3, 1018, 11)               \
  F(SubGroup4, 1018, 11)               \
  F(JournalDate, 1022, 4)              \
  F(Vendor, 1018, 13)                  \
  F(Customer, 1018, 13)                \
  F(Voucher, 1018, 21)                 \
  F(TransactionCode, 1029, 1, 33)      \
  F(JournalHType, 1029, 1)             \
  F(Quantity, 1011, 8)                 \
  F(PurchasePrice, 1011, 8)            \
  F(CurrencyCode, 1018, 5)             \
  F(Exchange, 1011, 8)                 \
  F(CostPrice, 1011, 8)                \
  F(CostAmount, 1011, 8)               \
  F(SalesAmount, 1011, 8)              \
  F(InventOnHand, 1011, 8)             \
  F(Text, 1018, 51)                    \
  F(Reference, 1018, 21)               \
  F(Dim1, 1018, 11)                    \
  F(Dim2, 1018, 11)                    \
  F(Dim3, 1018, 11)                    \
  F(NetWeight, 1011, 8)                \
  F(UnitVolume, 1011, 8)               \
  F(NumberOfPackages, 1011, 8)         \
  F(CountedQuantity, 1011, 8)          \
  F(JobNumber, 1018, 21)               \
  F(VendorPrice, 1011, 8)              \
  F(VendorDiscount, 1011, 8)           \
  F(FabricationNumber, 1004, 4)        \
  F(BatchNumber, 1018, 21)             \
  F(BatchExpiryDate, 1022, 4)          \
  F(TypeOfInTransaction, 1029, 1)      \
  F(PurchaseAmount, 1011, 8)           \
  F(UnitCode, 1018, 11)                \
  F(INPUnitCode, 1018, 11)             \
  F(PoBatchId, 1004, 4)                \
  F(JobRequestId, 1004, 4)             \
  F(FabricationBatch, 1018, 21)        \
  F(DoNotUseEndField, 1006, 1)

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

extern const TzvTableClassInfo k_TTableINTransClass;

// "INTRANS.DAT" in the company folder, table id 9227. A writer finds its own row on index 1 by
// (Origin, HeadId, SequenceNumber). The rows carry variations (keyed on the row's RecordId) and
// serial numbers: a row of an open sales invoice (origin 7) gives its serial numbers no direction,
// any other row "out" for a negative quantity and "in" otherwise. Vendor and Customer are
// right-justified. Opening also opens the item table, which the table owns. Failures raise
// zv::Exception or the engine's errors. Used on the thread of its database.
class _TTableINTrans : public _TBaseVariationTable {
public:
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

protected:
  void DoCreateFields() override;
  void InternalOpen() override;
  void InternalPost() override;
  // Keeps the purchase and cost amounts equal to quantity times price.
  void DoFieldChange(TzvField& field) override;

private:
  std::unique_ptr<InTransObject> fObj;
  std::unique_ptr<_TTableINItems> fItems;
};

}  // namespace zv
