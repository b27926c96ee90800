// The goods-receipt head: one record per vendor invoice of goods that arrive, open ("POJHEAD.DAT")
// or posted ("PPOJHEAD.DAT", the same record). Besides the vendor, invoice, dates, currency and
// rate it holds the costs of getting the goods in and the running totals of its lines, and from
// both the cost-price rate: the factor that turns one unit of item value in the invoice currency
// into landed cost in the company's currency.
#pragma once

#include <memory>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

class APVendorObject;
class GePurchasePersonObject;
class _TTableAPVendor;
class _TTableGePurchasePerson;
class _TTablePOrderJournalLineApInvoice;
class _TTablePOrderJournalLine;
class _TTableSOMisc;

#define ZV_POJHEAD_FIELDS(F)                    \
  ZV_HEAD_RECORD_HEADER(F)                      \
  F(POJournalFixedNumber, idtLongInt, 4)        \
  F(PurchaseOrderNumber, idtLongInt, 4)         \
  F(PurchaseOrderDate, idtDate, 4)              \
  F(CustReportNumber, idtLongInt, 4)            \
  F(POJournalOrigin, idtLongInt, 4)             \
  F(POJournalStatus, idtLongInt, 4)             \
  F(POJournalCostMethod, idtLongInt, 4)         \
  F(POJournalCalcMethod, idtLongInt, 4)         \
  F(Vendor, idtZString, 13)                     \
  F(VendorName, idtZString, 31)                 \
  F(PurchasePerson, idtZString, 13)             \
  F(InvoiceNumber, idtZString, 13)              \
  F(InvoiceDate, idtDate, 4)                    \
  F(DueDate, idtDate, 4)                        \
  F(ReceivedDate, idtDate, 4)                   \
  F(Text, idtZString, 41)                       \
  F(Voucher, idtZString, 11)                    \
  F(Reference, idtZString, 13)                  \
  F(Dim1, idtZString, 13)                       \
  F(Dim2, idtZString, 13)                       \
  F(Dim3, idtZString, 13)                       \
  F(Warehouse, idtZString, 5)                   \
  F(CountryCode, idtZString, 3)                 \
  F(CurrencyCode, idtZString, 5)                \
  F(DebCred, idtLongInt, 4)                     \
  F(InputWithTax, idtBoolean, 1)                \
  F(InvoiceAmountInput, idtDouble, 8)           \
  F(InvoiceCurAmountInput, idtDouble, 8)        \
  F(Exchange, idtDouble, 8)                     \
  F(LineAmount, idtDouble, 8)                   \
  F(LineAmountWithTax, idtDouble, 8)            \
  F(LineCostPrice, idtDouble, 8)                \
  F(CostPriceRate, idtDouble, 8)                \
  F(TotalMiscAmount, idtDouble, 8)              \
  F(PriceCalcInputWithTax, idtBoolean, 1)       \
  F(LineAmountInCost, idtDouble, 8)             \
  F(WithTax, idtBoolean, 1)                     \
  F(CopyOfPurchaseOrderNumber, idtLongInt, 4)   \
  F(CustomsCost, idtDouble, 8)                  \
  F(PriceDrive, idtDouble, 8)                   \
  F(PriceShipHandling, idtDouble, 8)            \
  F(PriceCargo, idtDouble, 8)                   \
  F(PercentBank, idtDouble, 8)                  \
  F(PercentInterests, idtDouble, 8)             \
  F(TotalAmountItems, idtDouble, 8)             \
  F(Goodsmarking, idtZString, 31)               \
  F(Liters, idtDouble, 8)                       \
  F(Fat, idtDouble, 8)                          \
  F(Protein, idtDouble, 8)                      \
  F(CellCount, idtDouble, 8)                    \
  F(Bacteria, idtDouble, 8)                     \
  F(Negativ, idtBoolean, 1)                     \
  F(ReversedInvoiceNumber, idtZString, 13)      \
  F(TotalWeight, idtDouble, 8)                  \
  F(OriginRecordId, idtLongInt, 4)              \
  F(DoNotUseEndField, idtByte, 34)

extern const TzvTableLayout kPOJHeadLayout;        // POJHEAD, table id 9491, 603 bytes
extern const TzvTableLayout kPPostedOJHeadLayout;  // PPOJHEAD, table id 9493, the posted receipts

class POrderJournalHeadObject : public TFieldsBaseObject {
public:
  POrderJournalHeadObject() : TFieldsBaseObject(kPOJHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_POJHEAD_FIELDS)
};

extern const TzvTableClassInfo k_TTablePOrderJournalHeadClass;
extern const TzvTableClassInfo k_TTablePPostedOrderJournalHeadClass;

// "POJHEAD.DAT" in the company folder, table id 9491: the open goods receipts. A new receipt
// draws the company's next receipt number (never given back); choosing a vendor brings his name,
// purchase person, country, currency and the invoice date's rate, dimensions, due date, VAT
// switch, warehouse and the receipt text, and while quality control is on his quality boxes. Every change of the costs, the rate or the lines'
// totals computes the cost-price rate again. The vendor, purchase-person and cost-line companions
// are opened with the table and belong to it. Post and delete run in one transaction with the
// note, lines and cost lines they touch, rolled back and raised again on any error; a receipt
// with a line in stock is never deleted. Used on the thread of its database.
class _TTablePOrderJournalHead : public _BaseHeadTable {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByVendorInvoice = 1;
  static constexpr int kByInvoiceDateVendor = 2;
  static constexpr int kByCustReportNumber = 6;
  static constexpr int kByFixedNumber = 8;
  // DebCred of an invoice and of a credit note, under the names the received documents use.
  static constexpr int32_t kInvoice = _cbDebet;
  static constexpr int32_t kCreditNote = _cbCredit;

  explicit _TTablePOrderJournalHead(TzvDatabase* database = nullptr);
  ~_TTablePOrderJournalHead() override;

  // The record object of the open table. Raises zv::Exception on a table never opened.
  POrderJournalHeadObject& Obj();
  // The companions' records for the head's Vendor and PurchasePerson (empty records when none).
  // Raise zv::Exception on a table never opened.
  APVendorObject& GetVendorObj();
  GePurchasePersonObject& GetPurchasePersonObj();
  // Puts the companions on the head's values (only the one of the field given, both with nullptr).
  void GetObjects(TzvField* field);

  // The landed cost. CalcAPInvoicesAmount sums the attached cost lines that enter the price
  // calculation, less their VAT, into APInvoicesAmount; CalcTotalCost adds the head's own costs,
  // bank and interest charges; CalcCostPriceRate sets CostPriceRate to
  // ((items + cost lines in the invoice currency) × rate + total cost) / items × rate, or the
  // rate itself without items.
  void CalcAPInvoicesAmount();
  double CalcTotalCost();
  void CalcCostPriceRate();
  // The quality fields from the head's quality row (all off without one); only with quality
  // control on.
  void RefreshSOMiscQualityFields();
  // Prices every line again, twice, so that the rate is final before the second pass (the
  // selling prices then within their groups' limits), and marks the receipt calculated; nothing
  // without lines. ChangeDebCredState turns the sign of every line not yet in stock and prices it
  // again; booked lines stay.
  void Calculate();
  void ChangeDebCredState();
  // 1 during Calculate's second pass, 2 while the sign turns, 0 otherwise; AfterEditLine is each
  // line's step of the pass under way.
  int32_t CalcState() const { return fCalcState; }
  bool InLinePass() const { return fInLinePass; }
  void AfterEditLine(_TTablePOrderJournalLine& line);
  // Prepares the record for a fresh set of lines: no lines, next sequence number 1, line totals 0.
  void ClearHeadForInsertLines();

  bool DetailNeedRefresh() override;
  // Keeps LineAmount, LineAmountWithTax, LineCostPrice, LineAmountInCost and TotalAmountItems (an
  // item line's TotalPurchasePrice, without VAT): an edited line's old values off, its new ones on.
  void RefresHeadFields(_BaseLineTable& line, bool deleting) override;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void DoAfterEdit() override;
  void DoFieldChange(TzvField& field) override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalCancel() override;
  void DoBeforeDelete() override;
  void InternalDelete() override;

private:
  // The validation's words when another open receipt of the vendor holds this one's invoice number
  // now, else empty.
  std::string TakenInvoiceRefusal();

  void VendorChanged();
  void CurrencyRule();
  void ExchangeRule();
  void InvoiceCurAmountRule();
  void ReceiptText();
  void WarehouseRule();
  double ItemsValue();
  bool HasUnbookedLines();
  // Refreshes every line with the calculation state given, each line's step included.
  void PassOverLines(int32_t calcState);

  int32_t fCalcState = 0;
  bool fInLinePass = false;
  bool fRulesAsked = false;  // the validation's rules were asked for the write that comes next
  // The invoice date as it stood before its latest change in this edit or insert (the record's own
  // when none yet): the received date follows the invoice date while it equals this one.
  int32_t fInvoiceDateBeforeChange = 0;

  std::unique_ptr<POrderJournalHeadObject> fObj;
  std::unique_ptr<_TTableAPVendor> fApVendorTable;
  std::unique_ptr<_TTableGePurchasePerson> fPurchasePersonTable;
  std::unique_ptr<_TTablePOrderJournalLineApInvoice> fApInvoiceLines;
  std::unique_ptr<_TTableSOMisc> fTableSOMisc;
};

// "PPOJHEAD.DAT", table id 9493: the posted receipts, read with the definition of the open heads.
// A posted head draws no number and may be deleted whatever its lines.
class _TTablePPostedOrderJournalHead : public _TTablePOrderJournalHead {
public:
  explicit _TTablePPostedOrderJournalHead(TzvDatabase* database = nullptr);
};

}  // namespace zv
