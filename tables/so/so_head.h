// The sales document head: one record per invoice, order, quote, subscription order, project or
// point-of-sale invoice, distribution, confirmed order or prescription of a company, in the
// company's "SOHEAD.DAT"; its posted, back-order and distribution copies (tables/so/so_copies.h)
// keep the same record in files of their own. The head carries
// the customer, receiver, delivery, payment, currency and dimension data of the document and the
// totals its lines keep. Declared here with its keys and field set-up; defaults, totals,
// validation and posting come with the sales module's own code.
#pragma once

#include <memory>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"

namespace zv {

#define ZV_SOHEAD_FIELDS(F)  \
  ZV_HEAD_RECORD_HEADER(F)   \
  F(Origin, 1029, 4, 74) \
  F(SalesType, 1029, 4, 37) \
  F(InvoiceNumber, 1004, 4) \
  F(RefCreditInvoiceNumber, 1004, 4) \
  F(OrderNumber, 1004, 4) \
  F(QuoteNumber, 1004, 4) \
  F(CustomerOrderNumber, 1004, 4) \
  F(PurchaseOrderNumber, 1004, 4) \
  F(InvoiceDate, 1022, 4) \
  F(InvoiceDueDate, 1022, 4) \
  F(QuoteDateFrom, 1022, 4) \
  F(QuoteDateTo, 1022, 4) \
  F(LedgerVoucher, 1018, 11) \
  F(Reference, 1018, 13) \
  F(Group, 1018, 7) \
  F(SalesPerson, 1018, 13) \
  F(PriceGroup, 1004, 4) \
  F(Warehouse, 1018, 5) \
  F(TaxEnabled, 1023, 1) \
  F(ItemCostEnable, 1023, 1) \
  F(ShowNetAmount, 1023, 1) \
  F(ShowDiscount, 1023, 1) \
  F(ShowTax, 1023, 1) \
  F(TransferedTo, 1004, 4) \
  F(TypeOfSalesOrder, 1029, 4, 35) \
  F(DiscountPercent, 1011, 8) \
  F(Customer, 1018, 13) \
  F(CName, 1018, 31) \
  F(CAddress1, 1018, 31) \
  F(CAddress2, 1018, 31) \
  F(CZipCode, 1018, 11) \
  F(CCountryCode, 1018, 3) \
  F(CSSNumber, 1018, 11) \
  F(CPhone, 1018, 21) \
  F(CContact, 1018, 31) \
  F(ItemReceiver, 1018, 13) \
  F(IRName, 1018, 31) \
  F(IRAddress1, 1018, 31) \
  F(IRAddress2, 1018, 31) \
  F(IRZipCode, 1018, 11) \
  F(IRCountryCode, 1018, 3) \
  F(IRContact, 1018, 31) \
  F(Deliverer, 1018, 13) \
  F(DelName, 1018, 31) \
  F(DelCountryCode, 1018, 3) \
  F(Goodsmarking, 1018, 31) \
  F(TermOfDelivery, 1018, 5) \
  F(DeliveryMode, 1018, 5) \
  F(RequestedDeliveryDate, 1022, 4) \
  F(PaymentTerm, 1018, 5) \
  F(PaymentMode, 1018, 5) \
  F(Dim1, 1018, 13) \
  F(Dim2, 1018, 13) \
  F(Dim3, 1018, 13) \
  F(CurrencyCode, 1018, 5) \
  F(Exchange, 1011, 8) \
  F(ExchAdjusted, 1023, 1) \
  F(NetAmount, 1011, 8) \
  F(TotalDiscount, 1011, 8) \
  F(TotalTax, 1011, 8) \
  F(TotalAmount, 1011, 8) \
  F(TotalCurAmount, 1011, 8) \
  F(TotalPayerShare, 1011, 8) \
  F(TotalSelfShare, 1011, 8) \
  F(RIValidFrom, 1022, 4) \
  F(RIValidTo, 1022, 4) \
  F(RIDateSentToRI, 1022, 4) \
  F(ConfirmedDeliveryDate, 1022, 4) \
  F(FinalDeliveryDate, 1022, 4) \
  F(TheriakGender, 1004, 4) \
  F(DiscountRoundOff, 1011, 8) \
  F(TaxRoundOff, 1011, 8) \
  F(PosInvoiceNumber, 1004, 4) \
  F(CurrentIndexRatio, 1004, 4) \
  F(VATReport, 1004, 4) \
  F(CustLedgerCode, 1018, 5) \
  F(HStatus, 1029, 4, 177) \
  F(CreatedDate, 1026, 8) \
  F(Checked, 1023, 1) \
  F(Printed, 1023, 1) \
  F(Posted, 1023, 1) \
  F(PostedDate, 1026, 8) \
  F(AutoPosting, 1023, 1) \
  F(UserName, 1018, 21) \
  F(LineIdentifier, 1004, 4) \
  F(PostedToGeneralLedger, 1004, 4) \
  F(RURegisterId, 1018, 11) \
  F(NetCurAmount, 1011, 8) \
  F(TotalCurDiscount, 1011, 8) \
  F(RecurringOrderGroup, 1018, 11) \
  F(ProjectNumber, 1018, 13) \
  F(GLPostedJournalId, 1004, 4) \
  F(ARTransactionId, 1004, 4) \
  F(CurTaxRoundOff, 1011, 8) \
  F(GiroNumber, 1004, 4) \
  F(ClaimNumber, 1004, 4) \
  F(EDIOutSerialNumber, 1004, 4) \
  F(SentByEMail, 1023, 1) \
  F(TheriakDoctor, 1018, 6) \
  F(TheriakClinic, 1018, 6) \
  F(SkipInAutoAllocation, 1023, 1) \
  F(Sedilgjald, 1011, 8) \
  F(DeliveryStatus, 1029, 4, 176) \
  F(LinkId, 1004, 4) \
  F(TotalCurTaxAmount, 1011, 8) \
  F(TriangularTrade, 1023, 1) \
  F(StorePosCardNumber, 1006, 1) \
  F(OrgSalesOrderDate, 1022, 4) \
  F(PotTransactionNumber, 1004, 4) \
  F(HeadOriginType, 1029, 1, 1047) \
  F(CustomerOrderDate, 1022, 4) \
  F(CustomerOrderNo, 1018, 21) \
  F(CContactName, 1018, 31) \
  F(CAddress3, 1018, 31) \
  F(CAddress4, 1018, 31) \
  F(IRAddress3, 1018, 31) \
  F(IRAddress4, 1018, 31) \
  F(MemberHeadId, 1004, 4) \
  F(MemberSequenceNumber, 1004, 4) \
  F(ReasonCodeId, 1018, 5) \
  F(SubscriptionDisabled, 1023, 1) \
  F(ORMemberFeeRecordId, 1004, 4) \
  F(SalesTaxGroupCode, 1018, 7) \
  F(SalesTaxNoTaxCode, 1004, 4) \
  F(InvoiceClaimDate, 1022, 4) \
  F(UBLCreated, 1023, 1) \
  F(CampaignId, 1018, 21) \
  F(OriginRecordId, 1004, 4) \
  F(DoNotUseEndField, 1006, 1)

extern const TzvTableLayout kSOHeadLayout;          // SOHEAD, table id 8960
// The copies, the same record in their own files.
extern const TzvTableLayout kSOPostedHeadLayout;    // SOPHEAD, table id 8962
extern const TzvTableLayout kSOPostedHeadBQLayout;  // SOPHBQ, table id 8983
extern const TzvTableLayout kSOHeadDBLayout;        // SOHEADDB, table id 8995

class SOHeadObject : public TFieldsBaseObject {
public:
  SOHeadObject() : TFieldsBaseObject(kSOHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_SOHEAD_FIELDS)
};

extern const TzvTableClassInfo k_TTableSoHeadClass;

// "SOHEAD.DAT" in the company folder, table id 8960: the head of the open sales documents. Index
// 0 is RecordId; indexes 1 to 29 begin with SalesType (27 is RecordModified alone). Customer and
// LedgerVoucher are right-justified. The record object is made anew at each open and belongs to
// the table. Used on the thread of its database.
class _TTableSoHead : public _BaseHeadTable {
public:
  // The sales type a table object works on; kNoWorkingSalesType when it works on every type.
  static constexpr uint8_t kNoWorkingSalesType = 255;

  explicit _TTableSoHead(TzvDatabase* database = nullptr);
  ~_TTableSoHead() override;

  // The record object of the open table. Raises zv::Exception on a table never opened.
  SOHeadObject& Obj();
  // The class of the head's lines; each copy of the head has its own copy of the lines.
  virtual TzvTableClass DetailTableClass() const;

  uint8_t WorkingSalesType() const { return fWorkingSalesType; }
  // The sequence number of the head's misc-values row; negative when it has none.
  int32_t MiscSeqnumber = -1;

protected:
  void DoCreateFields() override;

  std::unique_ptr<SOHeadObject> fObj;
  uint8_t fWorkingSalesType = kNoWorkingSalesType;
};

}  // namespace zv
