// Heads of the purchase-invoice journal: one received vendor invoice or credit note entered but
// not yet booked ("APIHEAD.DAT"), and the booked ones ("APPIHEAD.DAT", same layout). Its lines
// are the purchase-invoice lines (ap_invoice_line.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ap/ap_invoice_fields.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APINVOICEHEAD_FIELDS(F)           \
  ZV_HEAD_RECORD_HEADER(F)                   \
  ZV_APINVOICE_VENDOR_FIELDS(F)              \
  F(DebCred, idtLongInt, 4)                  \
  ZV_APINVOICE_AMOUNT_FIELDS(F)              \
  F(RequestNumber, idtZString, 13)           \
  F(NOTUSEDApproved2, idtBoolean, 1)         \
  F(ApprovedBy2, idtZString, 13)             \
  F(ToApprovement2, idtDate, 4)              \
  F(FromApprovement2, idtDate, 4)            \
  F(NOTUSEDApproved3, idtBoolean, 1)         \
  F(ApprovedBy3, idtZString, 13)             \
  F(ToApprovement3, idtDate, 4)              \
  F(FromApprovement3, idtDate, 4)            \
  F(Warehouse, idtZString, 5)                \
  F(POJournalFixedNumber, idtLongWord, 4)    \
  F(ApprovedStatus1, idtLongInt, 4)          \
  F(ApprovedStatus2, idtLongInt, 4)          \
  F(ApprovedStatus3, idtLongInt, 4)          \
  F(OCRReference, idtZString, 31)            \
  F(Not_USED_FundCode, idtZString, 11)       \
  F(VATReport, idtLongInt, 4)                \
  F(InvoiceOrigin, idtLongInt, 4)            \
  F(OriginRecordId, idtLongInt, 4)           \
  F(Filler, idtByte, 27)

extern const TzvTableLayout kAPInvoiceHeadLayout;        // APIHEAD, table id 8711, 634 bytes
extern const TzvTableLayout kAPInvoicePostedHeadLayout;  // APPIHEAD, table id 8713, same layout

ZV_LAYOUT_OBJECT(APInvoiceHeadObject, kAPInvoiceHeadLayout, ZV_APINVOICEHEAD_FIELDS)

extern const TzvTableClassInfo k_TTableAPInvoiceHeadClass;
extern const TzvTableClassInfo k_TTableAPInvoicePostedHeadClass;

class _TTableAPTrans;
class _TTableAPVendor;
class APTransObject;
class APVendorObject;
class GLJournalLineObject;

// "APIHEAD.DAT" in the company folder, table id 8711; index 0 RecordId, 5 (InvoiceNumber,
// Vendor). A document head whose lines are _TTableAPInvoiceLine: it keeps LedgerTotal and
// CurLedgerTotal as the sum of its booking lines. A new head takes the next invoice id; a change
// of vendor fills the vendor's name, dimensions, currency, approvers and payment slip; an invoice
// date gives the due date by the vendor's payment term. Calculated columns: Difference,
// CurDifference, APPaymentStatus and DescText, the explanatory text kept as the invoice's memo
// (kind 300, page 0). A delete removes in one transaction the memos, file links, lines (with their
// VAT lines and breakdown rows), order-journal links and, for an invoice made from a received UBL
// message, sets the message back to received. Raises what the engine and the services raise;
// a failed post or delete is undone whole. Used on the thread of its database.
class _TTableAPInvoiceHead : public TzvRecordTable<APInvoiceHeadObject, _BaseHeadTable> {
public:
  static constexpr int kByVendorInvoiceNumber = 1;

  explicit _TTableAPInvoiceHead(TzvDatabase* database = nullptr);
  ~_TTableAPInvoiceHead() override;

  // Sets Amount, CurAmount, LedgerTotal and CurLedgerTotal to 0.
  void ZeroTotals();
  // Copies every field after the record header of another head into the current record, without
  // the field rules, then zeroes the totals when asked. Used to copy an invoice.
  void AssignObjValues(APInvoiceHeadObject& fromObj, bool doZeroTotals);
  // Makes a copied head in insert state ready for new lines: the record header cleared as for an
  // insert, no lines and the next line number 1; the totals zeroed when asked.
  void ClearHeadForInsertLines(bool zeroTotals);

  // The booking's vendor-ledger entry of the invoice: the vendor's collective account and, when
  // the head has none, department from its posting group; an invoice books negative amounts
  // (credit, record type 2), a credit note positive ones (debit, record type 3). The entry's own
  // field rules stay quiet, so every value is the head's. The caller holds the entry in insert or
  // edit state and posts it.
  void AssignTo(APTransObject& target);
  // The booking's general-ledger journal line on the vendor: the posting group's collective
  // account, the vendor as sub-account, the currency amount negative for an invoice. The line's
  // own field rules stay quiet; its post takes the local amount from the currency amount again.
  void AssignTo(GLJournalLineObject& target);

  // The vendor record of Vendor, read again only when the vendor table stands elsewhere (or a
  // vendor change asked for a fresh read); nullptr when Vendor names no vendor. Raises "Error
  // _TTableAPVendor.GetVendorObj" before the head is opened (the vendor table is opened with it).
  APVendorObject* GetVendorObj();
  // The head's own vendor-ledger table, made and opened on first use; it also gives the
  // calculated APPaymentStatus the ledger column's caption and texts.
  _TTableAPTrans& CreateAPTransTable();

  // Whether the head may be stored: a vendor that exists and no second invoice of the vendor
  // with the same number and date, always; with ValidateForInvoiceBooking also what booking needs
  // (an open, unblocked vendor with a posting group whose account takes postings, an approved
  // invoice, a date in an open period and month, invoice number, text, a positive amount that
  // agrees with the booking lines, and the credit-note reference). Every failed rule is gathered
  // into one validation error; warnings go to warningMessage when given.
  void Validate(std::vector<std::string>* warningMessage) override;
  bool ValidateForInvoiceBooking = false;
  // With activate only heads whose ledger entry is on hold (APPaymentStatus 1) pass the record
  // filter, and APPaymentStatus is calculated; without it the record filter is removed.
  void FilterOnHold(bool activate);
  bool DetailNeedRefresh() override;
  void RefresHeadFields(_BaseLineTable& line, bool deleting) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalOpen() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The field's value as the record was read (its current value for a new record).
  Variant OldValue(TzvField* field);
  void VendorChanged();
  void InvoiceNumberChanged(bool vendorChanged);
  void InvoiceDateChanged();
  void CurrencyChanged();
  void ExchangeChanged();
  void CurAmountChanged();
  // The rule "Reikningur er þegar til": another head, open or booked, of the vendor with this
  // invoice number and date. Asked by the validation and again by a validated head's write.
  bool InvoiceTakenByAnother();
  // The payment status of the vendor-ledger entry; 0 (none) without one.
  int32_t LedgerPaymentStatus(int32_t transactionId);

  std::unique_ptr<_TTableAPVendor> fTableAPVendor;
  std::unique_ptr<_TTableAPTrans> fAPTransTable;
  bool fForceGetVendorObj = false;
};

// The booked invoices: "APPIHEAD.DAT", read with the definition of "APIHEAD"; lines in
// "APPILINE.DAT".
class _TTableAPInvoicePostedHead : public _TTableAPInvoiceHead {
public:
  explicit _TTableAPInvoicePostedHead(TzvDatabase* database = nullptr);
};

}  // namespace zv
