// The sales document line: one record per line of a sales document in the company's "SOLINE.DAT",
// its posted, back-order and distribution copies (tables/so/so_copies.h) keep the same record in
// files of their own. A line hangs on its head
// (tables/so/so_head.h) by HeadId and is numbered within it by SequenceNumber. Declared here with
// its keys and field set-up; prices, stock and totals come with the sales module's own code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/base/higher_modules.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

class ARCustomerObject;
class InBarCodeObject;
class InBOMHeadObject;
class InItemObject;
class InJournalHeadObject;
class SOHeadObject;
class _TTableARCustomer;
class _TTableARINItemCodes;
class _TTableINItems;
class _TTableInBOMFabricateItems;
class _TTableInBOMHead;
class _TTableInBOMLine;
class _TTableInItemWarehouse;
class _TTableInJournalLine;
class _TTableINTrans;
class _TTableSOTotals;
class _TTableSoHead;
class _TTableSoLine;
class _TTableSoLineExtended;
class TzvTableState;

#define ZV_SOLINE_FIELDS(F)  \
  ZV_LINE_RECORD_HEADER(F)   \
  F(SalesType, idtCombo, 4, 37) \
  F(InvoiceNumber, idtLongInt, 4) \
  F(RefCreditInvoiceNumber, idtLongInt, 4) \
  F(InvoiceDate, idtDate, 4) \
  F(ItemCode, idtZString, 21) \
  F(Warehouse, idtZString, 5) \
  F(INItemUnitCode, idtZString, 7) \
  F(INItemUNCUnitPrice, idtDouble, 8) \
  F(OrderedQuantity, idtSingle, 4) \
  F(Origin, idtCombo, 1, 1052) \
  F(ItemDescription, idtZString, 41) \
  F(ItemDescription2, idtZString, 41) \
  F(ItemGroup, idtZString, 7) \
  F(Customer, idtZString, 13) \
  F(ItemReceiver, idtZString, 13) \
  F(SalesPerson, idtZString, 13) \
  F(VarGroup, idtZString, 7) \
  F(UnitCode, idtZString, 7) \
  F(UnitQuantity, idtDouble, 8) \
  F(NetWeight, idtDouble, 8) \
  F(UnitVolume, idtDouble, 8) \
  F(TaxCode, idtZString, 5) \
  F(TaxPercent, idtDouble, 8) \
  F(SalesLedgerCode, idtZString, 5) \
  F(BarCode, idtZString, 21) \
  F(Dim1, idtZString, 13) \
  F(Dim2, idtZString, 13) \
  F(Dim3, idtZString, 13) \
  F(InStock, idtBoolean, 1) \
  F(PriceAdjusted, idtBoolean, 1) \
  F(DiscountPercentAdjusted, idtBoolean, 1) \
  F(CurrencyCode, idtZString, 5) \
  F(Exchange, idtDouble, 8) \
  F(ExchAdjusted, idtBoolean, 1) \
  F(UnitPrice, idtDouble, 8) \
  F(UnitPriceWithTax, idtDouble, 8) \
  F(ExtraTag, idtZString, 7) \
  F(NOT_USED_FILLER3, idtMemo, 5, 0, true) \
  F(CurTaxRoundOff, idtSingle, 4) \
  F(UnitPriceForeign, idtDouble, 8) \
  F(CostPrice, idtDouble, 8) \
  F(Quantity, idtDouble, 8) \
  F(NetAmount, idtDouble, 8) \
  F(NetAmountWithTax, idtDouble, 8) \
  F(BruttoAmount, idtDouble, 8) \
  F(BruttoAmountWithTax, idtDouble, 8) \
  F(BruttoCurAmount, idtDouble, 8) \
  F(INItemPriceUnitCode, idtZString, 7) \
  F(DiscountPercent, idtDouble, 8) \
  F(Discount, idtDouble, 8) \
  F(DiscountRoundOff, idtDouble, 8) \
  F(Tax, idtDouble, 8) \
  F(TaxRoundOff, idtDouble, 8) \
  F(TaxOnDiscount, idtDouble, 8) \
  F(MarginRatioPercent, idtDouble, 8) \
  F(MarginRatio, idtDouble, 8) \
  F(ShowNetAmount, idtBoolean, 1) \
  F(ExcemptionDueToExport, idtBoolean, 1) \
  F(BatchNumber, idtZString, 21) \
  F(BatchExpiryDate, idtDate, 4) \
  F(SelfAmountShare, idtDouble, 8) \
  F(NumberOfMonths, idtLongInt, 4) \
  F(OrgPjQuantity, idtDouble, 8) \
  F(OrgPjUnitPrice, idtDouble, 8) \
  F(DiscountWithTax, idtDouble, 8) \
  F(DiscountAmountEntered, idtBoolean, 1) \
  F(RecurringOrderIndexRatio, idtDouble, 8) \
  F(RequestedDeliverydate, idtDate, 4) \
  F(FinalDeliveryDate, idtDate, 4) \
  F(INItemUNCUnitPriceTax, idtDouble, 8) \
  F(IsPrescription, idtBoolean, 1) \
  F(OrderLineId, idtLongInt, 4) \
  F(RecurringOrderDailyRate, idtBoolean, 1) \
  F(OrFeeRecordId, idtLongInt, 4) \
  F(OrFeeIssue, idtLongInt, 4) \
  F(PriceOrigin, idtCombo, 1, 508) \
  F(KeepPriceFixed, idtBoolean, 1) \
  F(ErrorInLine, idtBoolean, 1) \
  F(LineIdentifier, idtLongInt, 4) \
  F(NumberOfPackages, idtDouble, 8) \
  F(NetCurAmount, idtDouble, 8) \
  F(CurDiscount, idtDouble, 8) \
  F(Reference, idtZString, 13) \
  F(INItemUNCQuantityDel, idtDouble, 8) \
  F(RegistrationDateFrom, idtDate, 4) \
  F(RegistrationDateTo, idtDate, 4) \
  F(RegistrationTimeFrom, idtTime, 4) \
  F(ConfirmedDeliveryDate, idtDate, 4) \
  F(DeliveryStatus, idtCombo, 4, 176) \
  F(FabricationNumber, idtLongInt, 4) \
  F(QuantityDelivered, idtDouble, 8) \
  F(CurTaxAmount, idtDouble, 8) \
  F(UnitPriceForeignWithTax, idtDouble, 8) \
  F(PayerPercentAmount, idtDouble, 8) \
  F(IsPJManuallyEntered, idtBoolean, 1) \
  F(PayerShareAmountUsed, idtBoolean, 1) \
  F(UnitPriceWithDiscount, idtDouble, 8) \
  F(LineDisabled, idtBoolean, 1) \
  F(RentDays, idtDouble, 8) \
  F(RentQuantity, idtDouble, 8) \
  F(SalesTaxGroupCode, idtZString, 7) \
  F(SalesTaxNoTaxCode, idtLongInt, 4) \
  F(TaxDisabled, idtBoolean, 1) \
  F(IsINItemUNCCalc, idtBoolean, 1) \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kSOLineLayout;          // SOLINE, table id 8961
// The copies, the same record in their own files.
extern const TzvTableLayout kSOPostedLineLayout;    // SOPLINE, table id 8963
extern const TzvTableLayout kSOPostedLineBQLayout;  // SOPLBQ, table id 8984
extern const TzvTableLayout kSOLineDBLayout;        // SOLINEDB, table id 8996
extern const TzvTableLayout kSOPostedLinePrescriptionLayout;  // SOPLPRS, table id 9001

class SOLineObject : public TFieldsBaseObject {
public:
  SOLineObject() : TFieldsBaseObject(kSOLineLayout) {}
  ZV_RECORD_SLOTS(ZV_SOLINE_FIELDS)
};

extern const TzvTableClassInfo k_TTableSoLineClass;

// "SOLINE.DAT" in the company folder, table id 8961: the lines of the open sales documents. Index
// 0 is (HeadId, SequenceNumber), where new lines take their sequence numbers; a new line's
// LineIdentifier is the sequence number it was first stored with and never changes after. The
// record object is made anew at each open and belongs to the table. Used on the thread of its
// database.
class _TTableSoLine : public _BaseLineTable {
public:
  static constexpr int kByInvoiceDateCustomer = 3;
  static constexpr int kByItemCodeInvoiceDate = 4;  // ItemCode, InvoiceDate
  static constexpr int kByCustomerDateItemCode = 5;
  static constexpr int kBySalesTypeItemCode = 10;
  // The LineType of a fee line: an extra fee's line written right behind its item's line.
  static constexpr int32_t kFeeLine = 1;
  // The memo page of a line's text, kept under the line table's id, the head and LineIdentifier.
  static constexpr int32_t kLineMemoPage = 101;

  explicit _TTableSoLine(TzvDatabase* database = nullptr);
  ~_TTableSoLine() override;

  // The record object of the open table. Raises zv::Exception on a table never opened.
  SOLineObject& Obj();
  // The class of the line's head; each copy of the lines belongs to its own copy of the heads.
  virtual TzvTableClass HeadTableClass() const;
  // The linked head, or a head of HeadTableClass made, opened and positioned on the line's HeadId
  // (owned by this table). Raises what GetMaster raises.
  _BaseHeadTable* GetMasterTable() { return GetMaster(HeadTableClass()); }

  // Sets the switch that lets the line take stock below zero, and the same switch of its
  // stock-transaction companion (now, or when it is made).
  void SetAllowNegativeInventory(bool value);

  // What ARINItemCodesExists compares: the customer's own item code, the item code, or both.
  enum ItemCodeTypes { ictCustomerItemCode = 0, ictItemCode = 1, ictBoth = 2 };

  // The item of the line's ItemCode (companion, index 1; with the companion looking items up by
  // bar code, a miss is looked up on its index 8 too). When nothing is found the record is the
  // companion's last or an empty one: callers test its ItemCode. Raises "Error
  // _TTableSoLine.GetInitemsobj" on a table never opened.
  InItemObject& GetInitemsobj();
  // The customer of the line's Customer (index 1); its Number is empty when none exists. Raises
  // "Error _TTableSoLine.GetCustomerObj" on a table never opened.
  ARCustomerObject& GetCustomerObj();
  // The bar-code record the item companion last found an item by. Raises "Error
  // _TTableSoLine.GetBarcodeObj" while the companion has looked nothing up by bar code.
  InBarCodeObject& GetBarcodeObj();
  // Whether the customer's item-code table holds the line's customer item code, item code or
  // both (an empty code compared alone answers false). The companion stays on the record found.
  bool ARINItemCodesExists(ItemCodeTypes codeType);
  // Takes the head's type, numbers, receiver, salesperson, customer, VAT switch, date and currency
  // without change events; when any that prices the line differed, the line is priced again (the
  // price in the document's currency kept when the currency or rate became foreign), unless
  // fNoCalc.
  void AddFixedFieldsFromHead(SOHeadObject& head);
  // The head's values as AddFixedFieldsFromHead, and on a new line the head's warehouse; the
  // dimensions the item, warehouse and customer give, a sales order's head group's over them.
  void RefreshLineFields(_BaseHeadTable& head) override;
  // The share of a head group's capacity the line books, in percent: 0 without rent days and
  // quantity, for a group of type 10 that does not exist or has no size.
  double CalcColumnCMPercent(const std::string& group);
  // Copies every field after the record header of another line, keeping LineIdentifier, then the
  // values of the current head. With the line's table given as `source`, its serial numbers, and
  // its variations: an order line copied into a line of another type brings its variations only
  // while setting 24781 is 1.
  void AssignObjValues(SOLineObject& fromObj, SOHeadObject& currentHeadObj, _TTableSoLine* source = nullptr);
  // Fills the journal's current line from this line under the journal head `journalHead`: stamps,
  // date, item, text, warehouses or the item's last vendor by the journal's kind, quantity (negated
  // under a head of another direction), prices, profit ratios and weights of the item; a stock
  // movement journal takes the serial numbers and variations (signs turned with the quantity).
  void AssignTo(_TTableInJournalLine& journal, InJournalHeadObject& journalHead);
  // Reads the line's memo (page kLineMemoPage under its head and LineIdentifier) into MemoText. Raises 10033
  // "RefreshMemoText - LineIdentifier er 0" for an open line never stored.
  void RefreshMemoText();
  // Stock on hand (of a produced-at-sale item's components when fShowInventOnHandFromBom), item
  // location, alias, substitute, class, newest bar code and the customer's tag, each when active.
  void LookupItemDependentFields();
  // Links the four input fields to the stored fields they show and edit: each takes the stored
  // field's label and decimals and follows its every change. Raises "SoLine:fInputQuantity =
  // QuantityField" (and the like) when an input field is passed as its own stored field.
  void SetInputAndDisplayFields(TzvField* quantityField, TzvField* unitPriceField, TzvField* amountDisplayField,
                                TzvField* quantityDeliveredField);
  TzvField* InputQuantity() const { return fInputQuantity; }
  TzvField* InputQuantityDelivered() const { return fInputQuantityDelivered; }
  TzvField* InputUnitPrice() const { return fInputUnitPrice; }
  TzvField* DisplayAmount() const { return fDisplayAmount; }

  bool ItemSerialLinked() override;
  bool ItemVariationLinked() override;
  bool TableIsBasedOnVariations() override { return true; }
  // Invoices, project and point-of-sale invoices and confirmed orders of an item with serial
  // numbers.
  bool CheckQuantityOnSerials() override;

  // Switches the owner of the table object sets; they hold until changed. The posting and
  // field-change rules read those not read here.
  bool fNoCalc = false;
  bool fFindNewPrices = true;
  bool fCreateExtraLine = true;
  int32_t fInTransOrigin = _cbSOOpenInvoice;
  bool fAllowNegativeInventory = false;
  bool fCalcOnPost = false;
  // No head or customer values are looked up into the calculated fields.
  bool fNoLookup = false;
  bool fSkipFabricateOnPost = false;
  bool fFixMode = false;
  // The stock on hand of a produced-at-sale item is the sum of its components'.
  bool fShowInventOnHandFromBom = false;
  bool IsChildCompany = false;
  // The head's working sales type, kept as the variant of the table definitions (none has one).
  int32_t TableDefRangeValue = 255;

  void StampSeqNumber(uint8_t* buffer, bool append) override;

  // The line's head record; null for a standalone line.
  SOHeadObject* HeadObj();
  // Deletes the lines of the line's head from `fromSeq` to `toSeq` (SequenceNumber) that are fee
  // lines (kFeeLine), or, with deleteOthers, every one but the line itself; nothing while
  // fCreateExtraLine is off.
  void DeleteExtraline(bool deleteOthers, int32_t fromSeq, int32_t toSeq);
  // What the last post or delete did to the line's fee line.
  bool fExtraLineWasPosted = false;
  bool fExtraLineWasDeleted = false;
  bool fExtraLineWasChanged = false;
  // Set by a scanned bar code while setting 24998 is 1: the caller posts the line at once; the
  // line's next post clears it.
  bool fDoPostBarcodeScannedLine = false;
  // What the item entry of the current field change found: a bar code, a weight bar code.
  bool fBarcodeWasEntered = false;
  bool fWeightBarcodeWasEntered = false;
  // The field a screen should focus after the last field change (a scanned variation asks for the
  // quantity); null when the change named none.
  TzvField* FocusControlField() const { return fFocusControlField; }
  // The stock-transaction origin the line writes (TComboBox_Origin); kNoInTransOrigin when it
  // writes none.
  static constexpr int32_t kNoInTransOrigin = 0;
  int32_t InTransOrigin();
  // The posted invoice line's serial numbers go to its stock transaction too.
  void UpdateSerials() override;

  // The line's rules before it is stored (so_line_validate.cpp): errors are gathered under the
  // item's heading and raised together (10033); warnings go to warningMessage, headed by the item
  // code. A batch without an expiry date does not expire; a line without a salesperson keeps to
  // no salesperson's warehouse; e-invoice units are checked for customers who receive e-invoices.
  // Validation writes one thing: the missing warehouse row (quantity 0) of the line's batch.
  void Validate(std::vector<std::string>* warningMessage) override;
  // Whether the stock allows the line's quantity: true for a quantity not positive or unchanged,
  // and on quotes, distributions and subscription orders. Otherwise false with messageString when
  // the quantity is above the stock (a warning where negative stock is allowed, or on documents
  // that are not invoices) or leaves less than the item's minimum stock (a warning, setting 93).
  // A check that let the line through (true, or a warning only) is asked again by the line's post,
  // inside its transaction once the line's items are held: of two users selling the last of an
  // item at once, the later one is refused with the check's words.
  bool CheckLineQuantity(std::string& messageString, bool& isWarning, bool baseCheckOnly);

  // Production at sale (so_line_fabricate.cpp). Copies production `fabricationNumber` to this
  // stored line under a new number, scaled by its Quantity against `quantityFrom` (a credit copy
  // gives the components back); nothing for number 0, an item not produced at sale or a zero
  // ratio. One transaction; raises "Finn ekki uppskrift..." when the item has no bill.
  void FabricateFromNumber(int32_t fabricationNumber, double quantityFrom);
  // Points this line's production at its posted copy (head, sequence number and date).
  void ReLinkTo(SOLineObject& postedObj, SOHeadObject* postedHeadObj);
  // Set while a production is rescaled or copied: a post then makes none.
  bool fFabricating = false;

protected:
  // One transaction each: the line with its stock transaction, reserved stock, sales totals,
  // extended values, item location, memo, production and fee line (see so_line_post.cpp).
  void InternalPost() override;
  void InternalDelete() override;
  void InternalOpen() override;
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  // The line's reactions to a changed field (so_line_field_change.cpp): bar codes and weight bar
  // codes typed as the item, the input fields, batches and expiry dates, the customer's item code,
  // and the pricing of the line with the changed field as the cause.
  void DoFieldChange(TzvField& field) override;
  // The extended-line class of the line's file.
  virtual std::unique_ptr<_TTableSoLineExtended> MakeExtendedTable();
  // The head id the line's row of extended values is kept under: its head's id. The open lines'
  // file keeps the rows of distribution and posted prescription lines too, whose heads number from
  // 1 as the open heads do; those keep theirs under ids of their own (so_copies.h), or one line's
  // values would take another's place.
  virtual int32_t ExtendedRowHeadId();

  std::unique_ptr<SOLineObject> fObj;
  std::unique_ptr<_TTableINItems> fItemTable;
  std::unique_ptr<_TTableARCustomer> fCustomerTable;
  std::unique_ptr<_TTableInItemWarehouse> fItemWarehouseTable;
  std::unique_ptr<_TTableSoLineExtended> fExtendedTable;
  std::unique_ptr<_TTableARINItemCodes> fItemCodesTable;
  std::unique_ptr<_TTableInBOMHead> fBomHeadTable;
  std::unique_ptr<_TTableInBOMLine> fBomLineTable;
  std::unique_ptr<_TTableINTrans> fInTransTable;
  std::unique_ptr<_TTableSOTotals> fTotalsTable;
  // The items whose totals a post adds to, held through it (HoldItemRows); apart from fItemTable,
  // which stays on the line's item.
  std::unique_ptr<_TTableINItems> fHeldItemsTable;
  std::unique_ptr<_TTableSoLine> fTableSoLineExtra;
  std::unique_ptr<_TTableInBOMFabricateItems> fFabricateTable;

private:
  // The stock check itself (CheckLineQuantity), noting nothing.
  bool StockAllowsQuantity(std::string& messageString, bool& isWarning, bool baseCheckOnly);
  // In the post's transaction, after the head: when the stock check let the line through, holds
  // the line's items (HoldItemRows) and asks it again; an error now refuses the write in its words.
  void AskStockAgainAtTheWrite();
  // The stock check let the line through, and how it was asked (baseCheckOnly); the post asks it
  // again and forgets it.
  bool fStockAsked = false;
  bool fStockAskedBaseOnly = false;
  void SetVariationTransTypeOfSalesType();
  void InternalUpdateInTrans(bool deleting);
  void InternalUpdateForBackOrder(bool deleting);
  void InternalUpdateBalance(bool deleting);
  void EditExtendedLine();
  void UpdateItemLocation();
  void InternalClearPjTransactons();
  // The fee line behind the line: made or updated when the item (or its bill's hotel-stay
  // component) has a fee item and a fee, removed on an edit when it has none.
  void CreateExtraLine();
  void WriteFeeLine(const std::string& feeItemCode, double fee, double unitsPerLine);
  void OpenExtraLineTable();
  // Makes, rescales (only quantity or date changed) or replaces the line's production at post.
  void InternalFabricate();
  void MakeProduction();
  void ReFabricate(double factor);
  void InternalDeleteFabricateItems(int32_t number);
  // The rows of production `number` made for the sale (headId, sequenceNumber), and the produced
  // item's stock row with them.
  void DeleteProduction(int32_t number, int32_t headId, int32_t sequenceNumber);
  bool DeleteProducedItemTrans(int32_t number);
  // A new line is numbered when stored, after its production was written.
  void InternalUpdateFabricateItemsSeqNumber();
  void WriteItemCostPrice(const std::string& itemCode, double costPrice);
  void TakeProductionCost(_TTableInBOMFabricateItems& rows, int32_t number);
  _TTableInBOMFabricateItems& FabricateItems();
  InBOMHeadObject& FindBill();
  bool IsBomItem();
  double ProducedQuantity(InBOMHeadObject& bill);
  // Hands the line's batch to the production's rows while setting 24687 is 1, taken back on exit.
  void GiveBatch(TzvTableState& state, _TTableInBOMFabricateItems& rows);
  _TTableINTrans& InTransTable();

  // Field-change steps (so_line_field_change.cpp).
  void ItemEntered();
  void BatchExpiryDateChosen();
  void BatchNumberChosen();
  void PriceLine(TzvField* sender);
  void ApplyScannedBarcode();

  // Set-up of the calculated fields at field creation: labels, views, hidden and inactive ones.
  void SetUpCalcFields();
  void CalcArithmeticFields();
  void LookupHeadAndCustomerFields();
  double BomComponentsOnHand(const std::string& itemCode, const std::string& warehouse);
  void OpenBomTables();
  // Whether the item has a bill of materials.
  bool ItemHasBom(const std::string& itemCode);

  TzvField* fInputQuantity = nullptr;
  TzvField* fInputQuantityDelivered = nullptr;
  TzvField* fInputUnitPrice = nullptr;
  TzvField* fDisplayAmount = nullptr;
  TzvField* fQuantityLink = nullptr;
  TzvField* fQuantityDeliveredLink = nullptr;
  TzvField* fUnitPriceLink = nullptr;
  TzvField* fAmountLink = nullptr;
  bool fAlcoholFee = false;
  TzvField* fFocusControlField = nullptr;
  // The weight bar code typed as the item, while its field change runs.
  std::string fWeightBarcode;
};

}  // namespace zv
