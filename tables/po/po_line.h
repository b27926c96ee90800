// The purchase-order lines: one record per line of an open purchase order ("POLINE.DAT") and of a
// posted one ("POPLINE.DAT", the same record). A line names one item in one warehouse with the
// quantity ordered and delivered. Declared here with its keys; the item side reads index 4 to
// learn whether an item is on order. Field rules, prices and stock come with the purchasing
// module's own code.
#pragma once

#include <memory>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"

namespace zv {

#define ZV_POLINE_FIELDS(F)                  \
  ZV_LINE_RECORD_HEADER(F)                   \
  F(PurchaseOrderNumber, idtLongInt, 4)      \
  F(PurchaseOrderDate, idtDate, 4)           \
  F(PurchaseOrderPerson, idtZString, 13)     \
  F(ItemCode, idtZString, 21)                \
  F(Warehouse, idtZString, 5)                \
  F(SubGroup1, idtZString, 5)                \
  F(SubGroup2, idtZString, 5)                \
  F(SubGroup3, idtZString, 5)                \
  F(SubGroup4, idtZString, 5)                \
  F(ItemDescription, idtZString, 41)         \
  F(ItemDescription2, idtZString, 41)        \
  F(ItemGroup, idtZString, 7)                \
  F(Vendor, idtZString, 13)                  \
  F(Deliverer, idtZString, 13)               \
  F(UnitCode, idtZString, 7)                 \
  F(NetWeight, idtDouble, 8)                 \
  F(UnitVolume, idtDouble, 8)                \
  F(NumberOfPackages, idtDouble, 8)          \
  F(VendorItemCode, idtZString, 21)          \
  F(VendorItemDescription, idtZString, 41)   \
  F(VendorDeliveryTime, idtLongInt, 4)       \
  F(BarCode, idtZString, 21)                 \
  F(Dim1, idtZString, 13)                    \
  F(Dim2, idtZString, 13)                    \
  F(Dim3, idtZString, 13)                    \
  F(CostPrice, idtDouble, 8)                 \
  F(Quantity, idtDouble, 8)                  \
  F(QuantityDelivered, idtDouble, 8)         \
  F(CostAmount, idtDouble, 8)                \
  F(Reference, idtZString, 13)               \
  F(SentToType, idtLongInt, 4)               \
  F(SentToHeadId, idtLongInt, 4)             \
  F(SentToSequenceNumber, idtLongInt, 4)     \
  F(ForeignPrice, idtDouble, 8)              \
  F(FixedLineSeqNumber, idtLongInt, 4)       \
  F(ForeignAmount, idtDouble, 8)             \
  F(UnitPrice, idtDouble, 8)                 \
  F(UnitAmount, idtDouble, 8)                \
  F(VendorListPrice, idtDouble, 8)           \
  F(VendorDiscount, idtDouble, 8)            \
  F(BatchNumber, idtZString, 21)             \
  F(ImportCode, idtZString, 21)              \
  F(CustomPPCode, idtLongInt, 4)             \
  F(CustomPPWeight, idtDouble, 8)            \
  F(CustomPLCode, idtLongInt, 4)             \
  F(CustomPLWeight, idtDouble, 8)            \
  F(RequestedArrivalDate, idtDate, 4)        \
  F(DeliveryStatus, idtLongInt, 4)           \
  F(ConfirmedArrivalDate, idtDate, 4)        \
  F(FinalArrivalDate, idtDate, 4)            \
  F(PUnitQuantity, idtDouble, 8)             \
  F(PUnitQuantityDelivered, idtDouble, 8)    \
  F(LineInputType, idtLongInt, 4)            \
  F(TaxPercent, idtDouble, 8)                \
  F(ReasonCode, idtZString, 5)               \
  F(Jobnumber, idtZString, 13)               \
  F(DoNotUseEndField, idtByte, 20)

extern const TzvTableLayout kPOLineLayout;   // POLINE, table id 9473
extern const TzvTableLayout kPOPLineLayout;  // POPLINE, table id 9497, the posted lines

class PurchaseOrderLineObject : public TFieldsBaseObject {
public:
  PurchaseOrderLineObject() : TFieldsBaseObject(kPOLineLayout) {}
  ZV_RECORD_SLOTS(ZV_POLINE_FIELDS)
};

extern const TzvTableClassInfo k_TTablePOLineClass;
extern const TzvTableClassInfo k_TTablePOPLineClass;

// "POLINE.DAT" in the company folder, table id 9473: the lines of the open purchase orders. Index
// 0 is (HeadId, SequenceNumber), where new lines take their sequence numbers; index 4 is
// (ItemCode, PurchaseOrderDate). The record object is made anew at each open and belongs to the
// table. Used on the thread of its database.
class _TTablePOLine : public _BaseLineTable {
public:
  explicit _TTablePOLine(TzvDatabase* database = nullptr);
  ~_TTablePOLine() override;

  // The record object of the open table. Raises zv::Exception on a table never opened.
  PurchaseOrderLineObject& Obj();

protected:
  void DoCreateFields() override;

  std::unique_ptr<PurchaseOrderLineObject> fObj;
};

// "POPLINE.DAT", table id 9497: the lines of the posted purchase orders, read with the definition
// of the open lines.
class _TTablePOPLine : public _TTablePOLine {
public:
  explicit _TTablePOPLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
