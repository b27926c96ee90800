// The sales document head: one record per invoice, order, quote, subscription order, project or
// point-of-sale invoice, distribution, confirmed order or prescription of a company, in the
// company's "SOHEAD.DAT"; its posted, back-order and distribution copies (tables/so/so_copies.h)
// keep the same record in files of their own. The head carries
// the customer, receiver, delivery, payment, currency and dimension data of the document and the
// totals its lines keep. Declared here with its keys and field set-up; defaults, totals,
// validation and posting come with the sales module's own code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"

namespace zv {

class TzvDefaultDatabase;
class ARCustomerObject;
class GeSalesPersonObject;
class _TTableARCustomer;
class _TTableGeSalesPerson;
class _TTableSOMisc;
class _TTableSoLine;

// What a new head of a working sales type receives: its origin, the number series it draws from
// (0 for none), the record id its default texts are kept under and the label of InvoiceNumber
// (none: the field's own).
struct TzvSalesTypeRow {
  int32_t Origin;
  int32_t Series;
  int32_t TextsId;
  const char* NumberLabel;
  int32_t NumberLabelText;
};
// The row of a sales type 0..8; null for another value.
const TzvSalesTypeRow* SalesTypeRow(int32_t salesType);

// The memo ids of a head's texts, kept under the head table's id and the head's record id (a
// sales type's default texts under its texts id).
inline constexpr int32_t kSOHeadMemoText1 = 300;
inline constexpr int32_t kSOHeadMemoText2 = 301;
inline constexpr int32_t kSOHeadMemoProjectText = 302;
inline constexpr int32_t kSOHeadMemoRecipientExtraInfo1 = 303;

#define ZV_SOHEAD_FIELDS(F)  \
  ZV_HEAD_RECORD_HEADER(F)   \
  F(Origin, idtCombo, 4, 74) \
  F(SalesType, idtCombo, 4, 37) \
  F(InvoiceNumber, idtLongInt, 4) \
  F(RefCreditInvoiceNumber, idtLongInt, 4) \
  F(OrderNumber, idtLongInt, 4) \
  F(QuoteNumber, idtLongInt, 4) \
  F(CustomerOrderNumber, idtLongInt, 4) \
  F(PurchaseOrderNumber, idtLongInt, 4) \
  F(InvoiceDate, idtDate, 4) \
  F(InvoiceDueDate, idtDate, 4) \
  F(QuoteDateFrom, idtDate, 4) \
  F(QuoteDateTo, idtDate, 4) \
  F(LedgerVoucher, idtZString, 11) \
  F(Reference, idtZString, 13) \
  F(Group, idtZString, 7) \
  F(SalesPerson, idtZString, 13) \
  F(PriceGroup, idtLongInt, 4) \
  F(Warehouse, idtZString, 5) \
  F(TaxEnabled, idtBoolean, 1) \
  F(ItemCostEnable, idtBoolean, 1) \
  F(ShowNetAmount, idtBoolean, 1) \
  F(ShowDiscount, idtBoolean, 1) \
  F(ShowTax, idtBoolean, 1) \
  F(TransferedTo, idtLongInt, 4) \
  F(TypeOfSalesOrder, idtCombo, 4, 35) \
  F(DiscountPercent, idtDouble, 8) \
  F(Customer, idtZString, 13) \
  F(CName, idtZString, 31) \
  F(CAddress1, idtZString, 31) \
  F(CAddress2, idtZString, 31) \
  F(CZipCode, idtZString, 11) \
  F(CCountryCode, idtZString, 3) \
  F(CSSNumber, idtZString, 11) \
  F(CPhone, idtZString, 21) \
  F(CContact, idtZString, 31) \
  F(ItemReceiver, idtZString, 13) \
  F(IRName, idtZString, 31) \
  F(IRAddress1, idtZString, 31) \
  F(IRAddress2, idtZString, 31) \
  F(IRZipCode, idtZString, 11) \
  F(IRCountryCode, idtZString, 3) \
  F(IRContact, idtZString, 31) \
  F(Deliverer, idtZString, 13) \
  F(DelName, idtZString, 31) \
  F(DelCountryCode, idtZString, 3) \
  F(Goodsmarking, idtZString, 31) \
  F(TermOfDelivery, idtZString, 5) \
  F(DeliveryMode, idtZString, 5) \
  F(RequestedDeliveryDate, idtDate, 4) \
  F(PaymentTerm, idtZString, 5) \
  F(PaymentMode, idtZString, 5) \
  F(Dim1, idtZString, 13) \
  F(Dim2, idtZString, 13) \
  F(Dim3, idtZString, 13) \
  F(CurrencyCode, idtZString, 5) \
  F(Exchange, idtDouble, 8) \
  F(ExchAdjusted, idtBoolean, 1) \
  F(NetAmount, idtDouble, 8) \
  F(TotalDiscount, idtDouble, 8) \
  F(TotalTax, idtDouble, 8) \
  F(TotalAmount, idtDouble, 8) \
  F(TotalCurAmount, idtDouble, 8) \
  F(TotalPayerShare, idtDouble, 8) \
  F(TotalSelfShare, idtDouble, 8) \
  F(RIValidFrom, idtDate, 4) \
  F(RIValidTo, idtDate, 4) \
  F(RIDateSentToRI, idtDate, 4) \
  F(ConfirmedDeliveryDate, idtDate, 4) \
  F(FinalDeliveryDate, idtDate, 4) \
  F(TheriakGender, idtLongInt, 4) \
  F(DiscountRoundOff, idtDouble, 8) \
  F(TaxRoundOff, idtDouble, 8) \
  F(PosInvoiceNumber, idtLongInt, 4) \
  F(CurrentIndexRatio, idtLongInt, 4) \
  F(VATReport, idtLongInt, 4) \
  F(CustLedgerCode, idtZString, 5) \
  F(HStatus, idtCombo, 4, 177) \
  F(CreatedDate, idtTimeStamp, 8) \
  F(Checked, idtBoolean, 1) \
  F(Printed, idtBoolean, 1) \
  F(Posted, idtBoolean, 1) \
  F(PostedDate, idtTimeStamp, 8) \
  F(AutoPosting, idtBoolean, 1) \
  F(UserName, idtZString, 21) \
  F(LineIdentifier, idtLongInt, 4) \
  F(PostedToGeneralLedger, idtLongInt, 4) \
  F(RURegisterId, idtZString, 11) \
  F(NetCurAmount, idtDouble, 8) \
  F(TotalCurDiscount, idtDouble, 8) \
  F(RecurringOrderGroup, idtZString, 11) \
  F(ProjectNumber, idtZString, 13) \
  F(GLPostedJournalId, idtLongInt, 4) \
  F(ARTransactionId, idtLongInt, 4) \
  F(CurTaxRoundOff, idtDouble, 8) \
  F(GiroNumber, idtLongInt, 4) \
  F(ClaimNumber, idtLongInt, 4) \
  F(EDIOutSerialNumber, idtLongInt, 4) \
  F(SentByEMail, idtBoolean, 1) \
  F(TheriakDoctor, idtZString, 6) \
  F(TheriakClinic, idtZString, 6) \
  F(SkipInAutoAllocation, idtBoolean, 1) \
  F(Sedilgjald, idtDouble, 8) \
  F(DeliveryStatus, idtCombo, 4, 176) \
  F(LinkId, idtLongInt, 4) \
  F(TotalCurTaxAmount, idtDouble, 8) \
  F(TriangularTrade, idtBoolean, 1) \
  F(StorePosCardNumber, idtByte, 1) \
  F(OrgSalesOrderDate, idtDate, 4) \
  F(PotTransactionNumber, idtLongInt, 4) \
  F(HeadOriginType, idtCombo, 1, 1047) \
  F(CustomerOrderDate, idtDate, 4) \
  F(CustomerOrderNo, idtZString, 21) \
  F(CContactName, idtZString, 31) \
  F(CAddress3, idtZString, 31) \
  F(CAddress4, idtZString, 31) \
  F(IRAddress3, idtZString, 31) \
  F(IRAddress4, idtZString, 31) \
  F(MemberHeadId, idtLongInt, 4) \
  F(MemberSequenceNumber, idtLongInt, 4) \
  F(ReasonCodeId, idtZString, 5) \
  F(SubscriptionDisabled, idtBoolean, 1) \
  F(ORMemberFeeRecordId, idtLongInt, 4) \
  F(SalesTaxGroupCode, idtZString, 7) \
  F(SalesTaxNoTaxCode, idtLongInt, 4) \
  F(InvoiceClaimDate, idtDate, 4) \
  F(UBLCreated, idtBoolean, 1) \
  F(CampaignId, idtZString, 21) \
  F(OriginRecordId, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kSOHeadLayout;          // SOHEAD, table id 8960
// The copies, the same record in their own files.
extern const TzvTableLayout kSOPostedHeadLayout;    // SOPHEAD, table id 8962
extern const TzvTableLayout kSOPostedHeadBQLayout;  // SOPHBQ, table id 8983
extern const TzvTableLayout kSOHeadDBLayout;        // SOHEADDB, table id 8995
extern const TzvTableLayout kSOPostedHeadPrescriptionLayout;  // SOPHPRS, table id 9000

class SOHeadObject : public TFieldsBaseObject {
public:
  SOHeadObject() : TFieldsBaseObject(kSOHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_SOHEAD_FIELDS)
};

extern const TzvTableClassInfo k_TTableSoHeadClass;

// "SOHEAD.DAT" in the company folder, table id 8960: the head of the open sales documents. Index
// 0 is RecordId; indexes 1 to 29 begin with SalesType (27 is RecordModified alone). Customer and
// LedgerVoucher are right-justified. The record object is made anew at each open and belongs to
// the table; so are the companions (customers, salespersons, misc values), opened with it. A user
// locked to a salesperson sees only that salesperson's heads. Used on the thread of its database.
class _TTableSoHead : public _BaseHeadTable {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kBySalesTypeCustomerInvoiceNumber = 1;
  static constexpr int kBySalesTypeReferenceInvoiceDate = 9;

  // The sales type a table object works on; kNoWorkingSalesType when it works on every type.
  static constexpr uint8_t kNoWorkingSalesType = 255;
  static constexpr int kBySalesTypeInvoiceNumber = 2;
  static constexpr int kBySalesTypeInvoiceDate = 3;  // SalesType, InvoiceDate, Customer, InvoiceNumber
  static constexpr int kBySalesTypeSalesPerson = 4;
  static constexpr int kBySalesTypeCustomerOrderNoInvoiceDate = 16;

  explicit _TTableSoHead(TzvDatabase* database = nullptr);
  ~_TTableSoHead() override;

  // The record object of the open table. Raises zv::Exception on a table never opened.
  SOHeadObject& Obj();
  // The class of the head's lines; each copy of the head has its own copy of the lines.
  virtual TzvTableClass DetailTableClass() const;

  uint8_t WorkingSalesType() const { return fWorkingSalesType; }
  // Sets the type new heads take and the labels it shows; the line table linked, and the table
  // definitions read at the next open, take it as their range value.
  void SetWorkingSalesType(uint8_t value);
  // The labels of the working type (nothing with alwaysSet false on a closed table).
  void SetSalesTypeFields(bool alwaysSet);
  // Handed to the table-definition reader as the variant to read; no definition has variants, so
  // it selects nothing yet.
  int32_t TableDefRangeValue = kNoWorkingSalesType;
  const std::string& RURegisterId() const { return fRURegisterId; }
  void SetRURegisterId(const std::string& value) { fRURegisterId = value; }

  // The customer record of the head's Customer (companion, index 1); its Number is empty when the
  // head has no existing customer. Raises "Error _TTableSoHead.GetCustomerObj" when closed.
  ARCustomerObject& GetCustomerObj();
  // The same for SalesPerson; raises "Error _TTableSoHead.GetSalesPersonObj" when closed.
  GeSalesPersonObject& GetSalesPersonObj();
  int32_t GetStatus();
  // Copies every field after the record header from fromObj; with doZeroTotals the totals are
  // cleared after.
  void AssignObjValues(SOHeadObject& fromObj, bool doZeroTotals);
  // Hands back the number a new head of the type took from its series, when nobody took one
  // after it: the series counts back only while it still stands at `number`, under its row's
  // lock. Types without a series change nothing.
  void ReturnSalesTypeCounterNumber(int32_t salesType, int32_t number);

  // The totals the lines keep (Obj's NetAmount .. TotalSelfShare): a line stored (deleting
  // false) or deleted takes its old values off and adds its new ones.
  void RefresHeadFields(_BaseLineTable& line, bool deleting) override;
  void ZeroTotals();
  // Negates the totals and turns the kind of sale (debit and credit, settlements) round.
  void ChangeSign();
  // Prepares a head that is to receive copied lines: no line numbers given yet.
  void ClearHeadForInsertLines(bool zeroTotals);

  // The sequence number of the head's misc-values row; negative when it has none.
  int32_t MiscSeqnumber = -1;
  bool DoNotGetInvoiceNumber = false;
  bool OKToCreateEmptyRecord = false;
  // The totals are not kept from the lines (a copy brings its own).
  bool NoCalc = false;
  // Every stored line counts in full, as if new.
  bool LookAtAllLinesAsInInsertMode = false;
  // Kept for the callers that set it; the head itself does not read it.
  bool UseCustomerLocations = false;
  bool SkipTypeOfSalesOrderValidation = false;
  bool SkipValidateCustomerCurrency = false;
  bool SkipValidateTotalLineSum = false;
  bool DoUpdateArtrans = false;
  bool DoSOIncReferenceOnQtyDelChange = false;
  bool DoSOIncReferenceOnQtyDelChangeDone = false;
  bool SOIncReferenceOnQtyDelChangeActive = false;

  _TTableSOMisc* MiscTable() const { return fMiscTable.get(); }

  // The head's rules before it is stored, with the walk over its lines when a line table is
  // linked (so_head_validate.cpp). Errors raise validation error 10033 (together, where the
  // database shows validation errors); warnings go to warningMessage, headed by the customer.
  void Validate(std::vector<std::string>* warningMessage) override;
  // A posted head never; an invoice once printed or numbered only with the three-line refusal.
  bool CanDelete(std::string& errorText) override;
  // Empty, or why the document would take the customer over the credit limit or the most one
  // invoice may be: "Skuldunautur er kominn yfir skuldamark", "Upphæð reiknings er hærri en
  // leyfilegt úttektarhámark" (this one when both hold). Point-of-sale documents, and cash sales
  // on a register computer, are never over.
  std::string OverCreditLimit();
  bool IsOverCreditLimit();

  // Reloads Text1, Text2, ProjectText and Attachment from the memo store (only the active ones
  // with activeFieldsOnly), and RecipientExtraInfo1 when active; each is left unmodified.
  void RefreshMemoText(bool activeFieldsOnly);
  // The driver's name, phone and colour (white when none or 0) of the group of type 32 named by
  // MiscString4; only while the name or phone field is active.
  void RefreshBilstjori();
  // The marked item numbers (settings 24759 and 24760) read when the fields are made.
  std::string fItemNumber1;
  std::string fItemNumber2;
  // Reloads the eight quality fields from the head's quality row, or clears them when it has
  // none; all are left unmodified.
  void RefreshSOMiscQualityFields();

  // The salesperson's number, price column (his SPPriceGroup less one) and warehouse (the
  // company's default one with useDefaultWarehouse when he has none).
  void GetSalesperson(bool useDefaultWarehouse);
  // Whether storing the edited head must refresh its lines: customer, numbers, receiver,
  // salesperson, VAT switch, date, rate, currency or kind of sale changed (on a sales order also
  // the head group).
  bool DetailNeedRefresh() override;

  // The posted invoice's giro, bank-service claim and sent EDI document, each only while it is
  // the invoice's own (same customer and date; the invoice number).
  void DeleteGiro();
  void DeleteBankService();
  void DeleteGeEdiLogOut();

protected:
  // One transaction each: the head with its texts, misc and quality rows, the customer's
  // entitlement counters and a posted invoice's ledger entries; the delete takes everything that
  // hangs on the head (see so_head_fields.cpp).
  void InternalPost() override;
  void InternalDelete() override;
  void InternalCancel() override;
  void InternalOpen() override;
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  // The customer's entitlement values (while one of their fields is shown), the texts, the order
  // number of the handling company, the day name, the misc values and the quality boxes, each
  // when its field is active.
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void DoAfterScroll() override;

  std::unique_ptr<SOHeadObject> fObj;
  // Set while an entitlement field is active: the head then looks its customer up.
  bool fLookupCustomer = false;
  uint8_t fWorkingSalesType = kNoWorkingSalesType;
  std::string fRURegisterId;
  bool fForceGetCustomerObj = false;
  // What a customer chosen in this insert or edit does to the head's misc rows at its post (its
  // quality boxes shown so meanwhile): 0 nothing, kQualityRowsGo the head's rows go, else the
  // record id of the customer card whose rows replace them. A change given up does nothing.
  static constexpr int32_t kQualityRowsGo = -1;
  int32_t fQualityCardOnPost = 0;
  std::unique_ptr<_TTableARCustomer> fCustomerTable;
  std::unique_ptr<_TTableGeSalesPerson> fSalesPersonTable;
  std::unique_ptr<_TTableSOMisc> fMiscTable;
  // The head's lines read for the line fields: read only, without lookups, made on first use.
  std::unique_ptr<_TTableSoLine> fLineCompanion;

  // What follows a field's change (so_head_field_change.cpp); the price column a salesperson may
  // not use raises validation error 10033 "Sölumaður má ekki velja þetta verð".
  void DoFieldChange(TzvField& field) override;

private:
  // Labels, change marks, activation and hidden state of the calculated fields.
  void SetUpCalcFields();
  // The customer's VAT number, the EDI mark, the line walk, the colours, the driver, the job and
  // the booking, each while its field is active.
  void LookupSideFields();
  // The first line's texts, and with marked item numbers the column sums and marks of all lines.
  void LookupLineFields();
  void Set(TzvField* field, const Variant& value);
  void CustomerChanged();
  void DueDateAndRate();
  void Rate();
  void ItemReceiverChanged();
};

}  // namespace zv
