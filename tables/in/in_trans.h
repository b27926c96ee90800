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
