// The goods-receipt journal lines ("POJLINE.DAT"): what arrived from a vendor, one line per item,
// cost or ledger-account entry of a receipt. Declared here with its keys; the item side reads
// index 2 to learn whether a receipt names an item. Prices, landed cost, stock and validation come
// with the purchasing module's own code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

#define ZV_POJLINE_FIELDS(F)                    \
  ZV_LINE_RECORD_HEADER(F)                      \
  F(POJournalFixedNumber, idtLongInt, 4)        \
  F(Vendor, idtZString, 13)                     \
  F(InputCode, idtZString, 21)                  \
  F(VendorItemCode, idtZString, 21)             \
  F(BarCode, idtZString, 21)                    \
  F(PurchasePerson, idtZString, 13)             \
  F(InvoiceDate, idtDate, 4)                    \
  F(Text, idtZString, 41)                       \
  F(Reference, idtZString, 13)                  \
  F(BatchNumber, idtZString, 21)                \
  F(BatchExpiryDate, idtDate, 4)                \
  F(BOMLine, idtBoolean, 1)                     \
  F(Dim1, idtZString, 13)                       \
  F(Dim2, idtZString, 13)                       \
  F(Dim3, idtZString, 13)                       \
  F(Warehouse, idtZString, 5)                   \
  F(Quantity, idtDouble, 8)                     \
  F(NetWeight, idtDouble, 8)                    \
  F(NumberOfPackages, idtDouble, 8)             \
  F(TaxPercent, idtDouble, 8)                   \
  F(VendorPriceInput, idtDouble, 8)             \
  F(VendorPrice, idtDouble, 8)                  \
  F(VendorPriceWithTax, idtDouble, 8)           \
  F(VendorDiscount, idtDouble, 8)               \
  F(AmountInput, idtDouble, 8)                  \
  F(PurchasePrice, idtDouble, 8)                \
  F(PurchasePriceWithTax, idtDouble, 8)         \
  F(CostPrice, idtDouble, 8)                    \
  F(TotalAmountInput, idtDouble, 8)             \
  F(TotalPurchasePrice, idtDouble, 8)           \
  F(TotalPurchasePriceWithTax, idtDouble, 8)    \
  F(TotalCostAmount, idtDouble, 8)              \
  F(SelectedPrice1Input, idtDouble, 8)          \
  F(SelectedPrice2Input, idtDouble, 8)          \
  F(SelectedPrice3Input, idtDouble, 8)          \
  F(SelectedPrice1, idtDouble, 8)               \
  F(SelectedPrice2, idtDouble, 8)               \
  F(SelectedPrice3, idtDouble, 8)               \
  F(SelectedPrice1WithTax, idtDouble, 8)        \
  F(SelectedPrice2WithTax, idtDouble, 8)        \
  F(SelectedPrice3WithTax, idtDouble, 8)        \
  F(CustomPPCode, idtLongInt, 4)                \
  F(CustomPPWeight, idtDouble, 8)               \
  F(CustomPLCode, idtLongInt, 4)                \
  F(CustomPLWeight, idtDouble, 8)               \
  F(BookedToIntrans, idtBoolean, 1)             \
  F(LineInputType, idtLongInt, 4)               \
  F(TotalAmountInCost, idtDouble, 8)            \
  F(Customs, idtDouble, 8)                      \
  F(PUnitQuantity, idtDouble, 8)                \
  F(PUnitQPriceInput, idtDouble, 8)             \
  F(PUnitQPrice, idtDouble, 8)                  \
  F(PUnitQPriceWithTax, idtDouble, 8)           \
  F(PurchaseOrderNumber, idtLongInt, 4)         \
  F(LineCreateType, idtLongInt, 4)              \
  F(WOPCost, idtDouble, 8)                      \
  F(ReasonCode, idtZString, 5)                  \
  F(Jobnumber, idtZString, 13)                  \
  F(UnitCode, idtZString, 7)                    \
  F(NewItemCode, idtBoolean, 1)                 \
  F(CountedQuantity, idtSingle, 4)              \
  F(HasBeenCounted, idtBoolean, 1)              \
  F(JobRequestId, idtZString, 11)               \
  F(DoNotUseEndField, idtByte, 95)

extern const TzvTableLayout kPOJLineLayout;         // POJLINE, table id 9492
extern const TzvTableLayout kPPostedOJLineLayout;   // PPOJLINE, table id 9494, the posted lines

class POrderJournalLineObject : public TFieldsBaseObject {
public:
  POrderJournalLineObject() : TFieldsBaseObject(kPOJLineLayout) {}
  ZV_RECORD_SLOTS(ZV_POJLINE_FIELDS)
};

extern const TzvTableClassInfo k_TTablePOrderJournalLineClass;
extern const TzvTableClassInfo k_TTablePPostedOrderJournalLineClass;

// The number of the receipt the line first came from, kept in its filler (0 for none).
int32_t ExtraNumberOf(POrderJournalLineObject& line);

class InItemObject;
class InItemVendorObject;
class InItemWarehouseObject;
class POjTypeObject;
class POrderJournalHeadObject;
class _TTableINItems;
class _TTableINTrans;
class _TTableInItemVendor;
class _TTableInItemWarehouse;
class _TTablePOjTypes;
class _TTablePOrderJournalHead;

// "POJLINE.DAT" in the company folder, table id 9492: the lines of the open goods receipts. Index 0
// is (HeadId, SequenceNumber), where new lines take their sequence numbers; index 2 is
// (InputCode, InvoiceDate), InputCode holding the item, cost type or account by LineInputType;
// index 8 is (POJournalFixedNumber, the fixed line number inside FixedFiller), searched and ranged
// with two values.
// An item line counts in its item-warehouse row's QuantityInPoJournals from its insert to its
// delete, as stock would take it under the head's DebCred; booked, it has one stock row (origin
// 26, 27 for a posted line) under (POJournalFixedNumber, fixed line number), and the posted line
// brings its prices to the item card and its last purchase to the item-vendor row. Post and delete
// run in one transaction with everything they write, rolled back and raised again on any error.
// The item, item-warehouse, item-vendor, cost-type and stock companions are opened with the table
// and belong to it. Used on the thread of its database.
class _TTablePOrderJournalLine : public _BaseLineTable {
public:
  static constexpr int kByHeadSequence = 0;
  static constexpr int kByItemDate = 2;
  static constexpr int kByFixedNumber = 8;
  // LineInputType: what InputCode holds.
  static constexpr int32_t kItemLine = 0;
  static constexpr int32_t kCostLine = 1;
  static constexpr int32_t kAccountLine = 2;
  // LineCreateType of a line made from out-processing.
  static constexpr int32_t kFromOutProcessing = 1;

  explicit _TTablePOrderJournalLine(TzvDatabase* database = nullptr);
  ~_TTablePOrderJournalLine() override;

  // The record object of the open table. Raises zv::Exception on a table never opened.
  POrderJournalLineObject& Obj();
  // The linked head, or one of the line's head class (posted lines belong to posted receipts).
  _BaseHeadTable* GetMasterTable();
  // The head's record; raises what GetMasterTable raises.
  POrderJournalHeadObject& HeadObj();

  // The companions' records for the line (an empty record when none). The item is found by
  // number, and while the line is being typed by barcode too, when InputCode then becomes the
  // item's number. Raise "Error _TTablePOrderJournalLine.Get..." on a table never opened.
  InItemObject& GetInitemsobj();
  InItemVendorObject& GetInItemVendorObj();
  InItemWarehouseObject& GetInItemWarehouseObj();
  POjTypeObject& GetPOjTypeObj();

  // Copies every field of another line, then the head's values.
  void AssignObjValues(POrderJournalLineObject& fromObj, POrderJournalHeadObject& currentHeadObj);
  // The head's number, vendor, purchase person, invoice date and the dimensions the line lacks;
  // a new line keeps the receipt it first came from.
  void AddFixedFieldsFromHead(POrderJournalHeadObject& head);
  void RefreshLineFields(_BaseHeadTable& head) override;
  // Quantity := -Quantity, the purchase-unit quantity and the prices following (the sign turn of
  // a line not in stock).
  void TurnQuantity();

  // The line's prices are per its own unit (UnitCode), Quantity and stock per the item's unit.
  // DefaultUnitMap restates a per-stock-unit value per line unit, MapToUnitCode a per-line-unit
  // value per stock unit, PurchaseUnitMap a per-purchase-unit value per line unit; PUnitMapRatio
  // is the number of stock units in one line unit.
  double DefaultUnitMap(double value);
  double MapToUnitCode(double value);
  double PurchaseUnitMap(double value);
  double PUnitMapRatio();

  // The landed cost. CalcCostPrice sets CostPrice from PurchasePrice and the head's rate (or by
  // weight, or by the item's purchase factor, as the company's settings say), then the cost
  // totals; CalcCostAmount sets TotalAmountInCost (cost lines in the price calculation, without
  // VAT) and TotalCostAmount (item lines); ReversedCostPrice works a purchase price back from a
  // cost price.
  void CalcCostPrice();
  void CalcCostAmount();
  void ReversedCostPrice(double newCostPrice);
  // The cost price, then the selling-price selection.
  void Calulate();
  // Proposes each selling price in use (1, then 2, then 3) by its selection mode: the item's
  // present price, the calculated one, or the calculated one when it moved more than the mode's
  // threshold. Only an empty proposal is filled unless forceAssignment, which also prices the
  // line's cost again.
  void DoPriceCalc(bool forceAssignment);
  // The calculated selling price n (1 to 3) at the markup given: the present price kept for a
  // prescription drug or an unchanged vendor price, the vendor price itself, or cost × (1 +
  // markup), held inside the item group's limits while the head recalculates; with VAT when the
  // head enters prices with VAT, rounded to the company's price decimals.
  double CalcPrice(int n, double markup);
  // The rules of a typed selected price, markup or margin of price n (1 to 3).
  void SelectedPriceInputChange(int n);
  void CalcProfitFromSelPrice(int n);
  void CalcSelPriceFromProfit(int n);
  void CalcSelPriceFromMargin(int n);

  // Moves the item-warehouse row's QuantityInPoJournals by `quantity` as stock would take it under
  // `debCred` (a credit note takes it out). Raises 3018907 when the item has no row there.
  void UpdateWarehouse(const std::string& itemCode, const std::string& warehouse, double quantity,
                       int32_t debCred);
  // Holds the items `itemCodes` until the transaction ends (HoldItemRows), before their
  // item-warehouse rows: every stock write takes the item first, so a line and another user's stock
  // move of the same item wait for each other in turn.
  void HoldItems(std::vector<std::string> itemCodes);
  // Writes, or with `deleting` removes, the line's stock row and (posted lines, or open ones while
  // setting 18003 is 0) the item card and item vendor; keeps BookedToIntrans.
  void UpdateInTransactions(bool deleting);
  // Removes an open line's stock row and clears BookedToIntrans.
  void DeleteInTransactions();
  // Whether the item has stock rows coming in after the receipt's day (transfers, counts and
  // sales aside).
  bool HasLaterTransactions();
  // Raises 3019354 for an open line in stock being edited, unless booking or allowed.
  void CheckBookedToInventory();

  uint32_t LineFixedSeq() const { return LineFixedSeqNumber(); }
  int32_t OrginalPoFixedNumber();

  bool TableIsBasedOnVariations() override { return true; }
  bool CheckQuantityOnSerials() override;

  bool RecalcPriceNeeded = false;
  bool BookToInTrans = false;
  bool DoNoUpdateItemPrice = false;
  bool InBookingProcess = false;
  bool InPriceCalcProcess = false;
  bool CalcNotReady = false;
  bool AllowNegativeInventory = false;
  bool AllowEditOnBookedToIntrans = false;
  uint32_t IntransDate = 0;
  int32_t LastPostedInTransRecordId = 0;

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  // The checks themselves, in the order they run (Validate wraps them).
  void ValidateRules(std::vector<std::string>* warningMessage);
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnNewRecord() override;
  void DoBeforeDelete() override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalDelete() override;

  std::unique_ptr<POrderJournalLineObject> fObj;

private:
  // Selling prices: the head's calculation state (0 without a head), the posted price log's
  // value for the line, the calculated price fields and the markup and margin fields.
  int32_t HeadCalcState();
  void RefreshItemLineFromHead(_TTablePOrderJournalHead& receipt);
  // The field's value as the line was read (null for a new line).
  Variant OldValue(TzvField& field);
  double FindPricesFromPriceTrans(int32_t priceType, const char* fieldName);
  void CalcPriceFields();
  void FillMarkupAndMargin();
  bool ItemFound();
  // Field rules.
  void ItemLineRule(TzvField* f);
  void AmountInputChange(bool vendorSplit, bool quantitySplit);
  void VendorPriceInputChange(bool full);
  void PUnitQPriceInputChange(bool full);
  void VendorDiscountChange();
  void FindTax();
  void QuantityChange(bool fromPurchaseUnit);
  void PUnitQuantityChange();
  void UnitCodeChange();
  void WarehouseChange();
  void InputCodeChange();
  void VendorItemCodeChange();
  void BatchExpiryDateChange();
  void LineInputTypeChange();
  void InputCodeChangeCostInput();
  void InputCodeChangeGlAccountInput();
  void UpdateItemLocation();
  void UpdateItemCard(POrderJournalHeadObject& head);
  void UpdateItemVendor(POrderJournalHeadObject& head);
  void FillDescriptions();
  void WriteStockRow(POrderJournalHeadObject& head, bool found);
  // The head's DebCred as it was before the head's pending edit (the stored one otherwise).
  int32_t HeadDebCredBefore();
  // A line extra per purchase unit and the weight share of the head's costs.
  double LineExtra();
  double WeightShare(POrderJournalHeadObject& head);
  int32_t Origin() const { return IsPostedTable ? _cbPOPostedJournal : _cbPOJournal; }
  void SetExtraNumber(int32_t value);

  std::unique_ptr<_TTableINItems> fTableINItems;
  // The items a post holds (HoldItems); apart from fTableINItems, which stays on the line's item.
  std::unique_ptr<_TTableINItems> fHeldItemsTable;
  std::unique_ptr<_TTableInItemWarehouse> fInItemWarehouseTable;
  std::unique_ptr<_TTableInItemVendor> fInItemVendorTable;
  std::unique_ptr<_TTablePOjTypes> fPOjTypesTable;
  std::unique_ptr<_TTableINTrans> fINTransTable;
  std::unique_ptr<_TTableINTrans> fIntransTableLookup;
  // The receipt of the id in fLookupHead; nullptr when there is none.
  _TTablePOrderJournalHead* LookupHead(int32_t headId);
  // The head the calculated fields read while no head is linked: a table of its own, never linked
  // to this one, so that a lookup never ranges the lines being walked. Set only during a lookup.
  std::unique_ptr<_TTablePOrderJournalHead> fLookupHead;
  _TTablePOrderJournalHead* fHeadForLookup = nullptr;
};

// "PPOJLINE.DAT", table id 9494: the lines of the posted receipts, read with the definition of
// the open lines.
class _TTablePPostedOrderJournalLine : public _TTablePOrderJournalLine {
public:
  explicit _TTablePPostedOrderJournalLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
