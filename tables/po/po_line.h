// The purchase-order lines: one record per line of an open purchase order ("POLINE.DAT") and of a
// posted one ("POPLINE.DAT", the same record). A line names one item in one warehouse with the
// quantity ordered and delivered, in the item's stock unit and in the line's purchase unit, with
// prices per purchase unit. While an open line is on order (DeliveryStatus 0) its Quantity stands
// in its item-warehouse row's QuantityPoOrders; the item side reads index 4 to learn whether an
// item is on order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"

namespace zv {

class CustomHeadObject;
class CustomLineObject;
class InJournalHeadObject;
class InJournalLineObject;
class POrderJournalHeadObject;
class POrderJournalLineObject;
class SOHeadObject;
class SOLineObject;

class InBarCodeObject;
class InItemObject;
class InItemVendorObject;
class PurchaseOrderHeadObject;
class _TTablePOHead;
class _TTableINItems;
class _TTableInItemVendor;
class _TTableInItemWarehouse;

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
// (ItemCode, PurchaseOrderDate). The record object, the item, item-warehouse and item-vendor
// companions are made at open and belong to the table. Post and delete run in one transaction
// with the quantity on order, the item location and the memo, rolled back and raised again on any
// error. Used on the thread of its database.
class _TTablePOLine : public _BaseLineTable {
public:
  static constexpr int kByHeadSequence = 0;
  // The first byte of the line filler: a line that records a delivery of the line before it.
  static constexpr uint8_t kDeliveryLineFlag = 1;
  // DeliveryStatus: 0 while the quantity is on order, 1 on a delivery line.
  static constexpr int32_t kOnOrder = 0;
  static constexpr int32_t kDelivered = 1;
  // What APINItemCodesExists compares.
  enum ItemCodeTypes { ictVendorItemCode = 0, ictItemCode = 1, ictBoth = 2 };

  explicit _TTablePOLine(TzvDatabase* database = nullptr);
  ~_TTablePOLine() override;

  // The record object of the open table. Raises zv::Exception on a table never opened.
  PurchaseOrderLineObject& Obj();
  // The line's values copied into the current line of a goods receipt, customs declaration, stock
  // journal or sales order (the caller's, in insert state); `head` is that document's head, read
  // only. Per-stock-unit prices are the line's prices restated from its unit to the item's.
  void AssignTo(POrderJournalLineObject& target, POrderJournalHeadObject& head);
  void AssignTo(CustomLineObject& target, CustomHeadObject& head);
  void AssignTo(InJournalLineObject& target, InJournalHeadObject& head);
  void AssignTo(SOLineObject& target, SOHeadObject& head);
  // The class of the line's head: posted lines belong to posted heads.
  TzvTableClass HeadTableClass() const;
  // The linked head, or one of HeadTableClass made, opened and positioned on the line's HeadId
  // (owned by this table). Raises what GetMaster raises.
  _BaseHeadTable* GetMasterTable() { return GetMaster(HeadTableClass()); }
  void LinkMaster(_BaseHeadTable* head) { ActiveMaster(head); }

  uint8_t LineFlag() const;
  void SetLineFlag(uint8_t flag);

  // Copies every field after the line header of another line, then the head's values.
  void AssignObjValues(PurchaseOrderLineObject& fromObj, PurchaseOrderHeadObject& currentHeadObj);
  // Starts a new line as a copy of another line's fields, keeping the new record's line filler
  // and clearing its header as for an insert.
  void InsertCopyOf(PurchaseOrderLineObject& from);
  // The head's number, date, purchase person, vendor and deliverer; a new line's fixed number.
  void AddFixedFieldsFromHead(PurchaseOrderHeadObject& head);
  // The head's values, a new line's warehouse, a warehouse the head moved from, the dimensions.
  void RefreshLineFields(_BaseHeadTable& head) override;
  // Whether the item-vendor table holds a row of the line's vendor with its vendor item code,
  // item code or both (an empty code compared alone answers false). The companion stays on the
  // row found.
  bool APINItemCodesExists(ItemCodeTypes codeType);
  // The item of the line's ItemCode (index 1; a bar code on index 8 while the companion looks
  // codes up in bar codes); an empty record when none. Raises "fInItemsTable = NIL, need
  // _TTablePOLine.Open first" on a table never opened.
  InItemObject& GetInitemsobj();
  // The item-vendor row of the line's item and vendor (index 1); an empty record when none.
  // Raises "Error _TTablePOLine.GetInItemVendorObj" on a table never opened.
  InItemVendorObject& GetInItemVendorObj();
  // Moves the item-warehouse row's QuantityPoOrders by `change`. Raises 3018902 "Finn ekki
  // birgðageymslu "%s" fyrir vörunúmer "%s"" when the item has no row in the warehouse.
  void UpdateWarehouse(const std::string& itemCode, const std::string& warehouse, double change);
  // Links the four mirror fields; raises "PoLine:fInputQuantity = QuantityField" (and the like)
  // when a mirror is passed as its own linked field.
  void SetInputAndDisplayFields(TzvField* quantityField, TzvField* unitPriceField, TzvField* amountDisplayField,
                                TzvField* quantityDeliveredField);
  // Shows the head's vendor name, warehouse and ship-to name on every line (VendorName,
  // HeadWarehouse, ShipToName), labelled as on the head.
  void ActiveHeadFields();
  // Reads the line's memo (page 101 under its HeadId and FixedLineSeqNumber) into MemoText.
  void RefreshMemoText();

  void Validate(std::vector<std::string>* warningMessage) override;
  bool TableIsBasedOnVariations() override { return true; }
  bool CheckQuantityOnSerials() override { return false; }
  bool ItemVariationLinked() override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalDelete() override;
  // The line's FixedLineSeqNumber is the head's next line number, drawn with the fixed one.
  void TakeLineNumbers(_BaseHeadTable& head) override;

  std::unique_ptr<PurchaseOrderLineObject> fObj;

private:
  // The calculated fields' settings and the mirrors' links, once the fields exist.
  void SetUpCalcFields();
  void UpdateItemLocation();
  void LabelLocation();
  // CalculatePoLine for the field under the head, with the line's companions.
  void Calculate(_TTablePOHead& head, TzvField* field);
  void ApplyBarcodeRow(_TTablePOHead& head, InBarCodeObject& row);

  std::unique_ptr<_TTableINItems> fInItemsTable;
  std::unique_ptr<_TTableInItemWarehouse> fInItemWarehouseTable;
  std::unique_ptr<_TTableInItemVendor> fInItemVendorTable;
  TzvField* fInputQuantity = nullptr;
  TzvField* fInputQuantityDelivered = nullptr;
  TzvField* fInputUnitPrice = nullptr;
  TzvField* fDisplayAmount = nullptr;
  TzvField* fQuantityLink = nullptr;
  TzvField* fQuantityDeliveredLink = nullptr;
  TzvField* fUnitPriceLink = nullptr;
  TzvField* fAmountLink = nullptr;
  bool fBarcodeWasEntered = false;
  bool fHeadFields = false;
  // A price or weight bar code typed as the item, while its entry is handled.
  std::string fWeightBarcode;
};

// "POPLINE.DAT", table id 9497: the lines of the posted purchase orders, read with the definition
// of the open lines.
class _TTablePOPLine : public _TTablePOLine {
public:
  explicit _TTablePOPLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
