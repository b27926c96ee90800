// The sales document line: one record per line of a sales document in the company's "SOLINE.DAT",
// its posted, back-order and distribution copies (tables/so/so_copies.h) keep the same record in
// files of their own. A line hangs on its head
// (tables/so/so_head.h) by HeadId and is numbered within it by SequenceNumber. Declared here with
// its keys and field set-up; prices, stock and totals come with the sales module's own code.
#pragma once

#include <memory>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"

namespace zv {

#define ZV_SOLINE_FIELDS(F)  \
  ZV_LINE_RECORD_HEADER(F)   \
  F(SalesType, 1029, 4, 37) \
  F(InvoiceNumber, 1004, 4) \
  F(RefCreditInvoiceNumber, 1004, 4) \
  F(InvoiceDate, 1022, 4) \
  F(ItemCode, 1018, 21) \
  F(Warehouse, 1018, 5) \
  F(INItemUnitCode, 1018, 7) \
  F(INItemUNCUnitPrice, 1011, 8) \
  F(OrderedQuantity, 1010, 4) \
  F(Origin, 1029, 1, 1052) \
  F(ItemDescription, 1018, 41) \
  F(ItemDescription2, 1018, 41) \
  F(ItemGroup, 1018, 7) \
  F(Customer, 1018, 13) \
  F(ItemReceiver, 1018, 13) \
  F(SalesPerson, 1018, 13) \
  F(VarGroup, 1018, 7) \
  F(UnitCode, 1018, 7) \
  F(UnitQuantity, 1011, 8) \
  F(NetWeight, 1011, 8) \
  F(UnitVolume, 1011, 8) \
  F(TaxCode, 1018, 5) \
  F(TaxPercent, 1011, 8) \
  F(SalesLedgerCode, 1018, 5) \
  F(BarCode, 1018, 21) \
  F(Dim1, 1018, 13) \
  F(Dim2, 1018, 13) \
  F(Dim3, 1018, 13) \
  F(InStock, 1023, 1) \
  F(PriceAdjusted, 1023, 1) \
  F(DiscountPercentAdjusted, 1023, 1) \
  F(CurrencyCode, 1018, 5) \
  F(Exchange, 1011, 8) \
  F(ExchAdjusted, 1023, 1) \
  F(UnitPrice, 1011, 8) \
  F(UnitPriceWithTax, 1011, 8) \
  F(ExtraTag, 1018, 7) \
  F(NOT_USED_FILLER3, 1021, 5, 0, true) \
  F(CurTaxRoundOff, 1010, 4) \
  F(UnitPriceForeign, 1011, 8) \
  F(CostPrice, 1011, 8) \
  F(Quantity, 1011, 8) \
  F(NetAmount, 1011, 8) \
  F(NetAmountWithTax, 1011, 8) \
  F(BruttoAmount, 1011, 8) \
  F(BruttoAmountWithTax, 1011, 8) \
  F(BruttoCurAmount, 1011, 8) \
  F(INItemPriceUnitCode, 1018, 7) \
  F(DiscountPercent, 1011, 8) \
  F(Discount, 1011, 8) \
  F(DiscountRoundOff, 1011, 8) \
  F(Tax, 1011, 8) \
  F(TaxRoundOff, 1011, 8) \
  F(TaxOnDiscount, 1011, 8) \
  F(MarginRatioPercent, 1011, 8) \
  F(MarginRatio, 1011, 8) \
  F(ShowNetAmount, 1023, 1) \
  F(ExcemptionDueToExport, 1023, 1) \
  F(BatchNumber, 1018, 21) \
  F(BatchExpiryDate, 1022, 4) \
  F(SelfAmountShare, 1011, 8) \
  F(NumberOfMonths, 1004, 4) \
  F(OrgPjQuantity, 1011, 8) \
  F(OrgPjUnitPrice, 1011, 8) \
  F(DiscountWithTax, 1011, 8) \
  F(DiscountAmountEntered, 1023, 1) \
  F(RecurringOrderIndexRatio, 1011, 8) \
  F(RequestedDeliverydate, 1022, 4) \
  F(FinalDeliveryDate, 1022, 4) \
  F(INItemUNCUnitPriceTax, 1011, 8) \
  F(IsPrescription, 1023, 1) \
  F(OrderLineId, 1004, 4) \
  F(RecurringOrderDailyRate, 1023, 1) \
  F(OrFeeRecordId, 1004, 4) \
  F(OrFeeIssue, 1004, 4) \
  F(PriceOrigin, 1029, 1, 508) \
  F(KeepPriceFixed, 1023, 1) \
  F(ErrorInLine, 1023, 1) \
  F(LineIdentifier, 1004, 4) \
  F(NumberOfPackages, 1011, 8) \
  F(NetCurAmount, 1011, 8) \
  F(CurDiscount, 1011, 8) \
  F(Reference, 1018, 13) \
  F(INItemUNCQuantityDel, 1011, 8) \
  F(RegistrationDateFrom, 1022, 4) \
  F(RegistrationDateTo, 1022, 4) \
  F(RegistrationTimeFrom, 1036, 4) \
  F(ConfirmedDeliveryDate, 1022, 4) \
  F(DeliveryStatus, 1029, 4, 176) \
  F(FabricationNumber, 1004, 4) \
  F(QuantityDelivered, 1011, 8) \
  F(CurTaxAmount, 1011, 8) \
  F(UnitPriceForeignWithTax, 1011, 8) \
  F(PayerPercentAmount, 1011, 8) \
  F(IsPJManuallyEntered, 1023, 1) \
  F(PayerShareAmountUsed, 1023, 1) \
  F(UnitPriceWithDiscount, 1011, 8) \
  F(LineDisabled, 1023, 1) \
  F(RentDays, 1011, 8) \
  F(RentQuantity, 1011, 8) \
  F(SalesTaxGroupCode, 1018, 7) \
  F(SalesTaxNoTaxCode, 1004, 4) \
  F(TaxDisabled, 1023, 1) \
  F(IsINItemUNCCalc, 1023, 1) \
  F(DoNotUseEndField, 1006, 1)

extern const TzvTableLayout kSOLineLayout;          // SOLINE, table id 8961
// The copies, the same record in their own files.
extern const TzvTableLayout kSOPostedLineLayout;    // SOPLINE, table id 8963
extern const TzvTableLayout kSOPostedLineBQLayout;  // SOPLBQ, table id 8984
extern const TzvTableLayout kSOLineDBLayout;        // SOLINEDB, table id 8996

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
  explicit _TTableSoLine(TzvDatabase* database = nullptr);
  ~_TTableSoLine() override;

  // The record object of the open table. Raises zv::Exception on a table never opened.
  SOLineObject& Obj();
  // The class of the line's head; each copy of the lines belongs to its own copy of the heads.
  virtual TzvTableClass HeadTableClass() const;
  // The linked head, or a head of HeadTableClass made, opened and positioned on the line's HeadId
  // (owned by this table). Raises what GetMaster raises.
  _BaseHeadTable* GetMasterTable() { return GetMaster(HeadTableClass()); }

  // Switches the owner of the table object sets; they hold until changed.
  bool fFindNewPrices = true;
  bool fCreateExtraLine = true;
  int32_t fInTransOrigin = 7;
  bool fAllowNegativeInventory = false;

  void StampSeqNumber(uint8_t* buffer, bool append) override;

protected:
  void DoCreateFields() override;

  std::unique_ptr<SOLineObject> fObj;
};

}  // namespace zv
