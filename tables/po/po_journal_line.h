// The goods-receipt journal lines ("POJLINE.DAT"): what arrived from a vendor, one line per item,
// cost or ledger-account entry of a receipt. Declared here with its keys; the item side reads
// index 2 to learn whether a receipt names an item. Prices, landed cost, stock and validation come
// with the purchasing module's own code.
#pragma once

#include <memory>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"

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

// "POJLINE.DAT" in the company folder, table id 9492: the lines of the open goods receipts. Index 0
// is (HeadId, SequenceNumber), where new lines take their sequence numbers; index 2 is
// (InputCode, InvoiceDate), InputCode holding the item, cost type or account by LineInputType.
// Index 8, whose second segment is the fixed line number inside FixedFiller, is not declared yet.
// The record object is made anew at each open and belongs to the table. Used on the thread of its
// database.
class _TTablePOrderJournalLine : public _BaseLineTable {
public:
  static constexpr int kByHeadSequence = 0;
  // LineInputType: what InputCode holds.
  static constexpr int32_t kItemLine = 0;

  explicit _TTablePOrderJournalLine(TzvDatabase* database = nullptr);
  ~_TTablePOrderJournalLine() override;

  // The record object of the open table. Raises zv::Exception on a table never opened.
  POrderJournalLineObject& Obj();
  // The linked head, or one of the line's head class (posted lines belong to posted receipts).
  _BaseHeadTable* GetMasterTable();

protected:
  void DoCreateFields() override;

  std::unique_ptr<POrderJournalLineObject> fObj;
};

// "PPOJLINE.DAT", table id 9494: the lines of the posted receipts, read with the definition of
// the open lines.
class _TTablePPostedOrderJournalLine : public _TTablePOrderJournalLine {
public:
  explicit _TTablePPostedOrderJournalLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
