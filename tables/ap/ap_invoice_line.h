// Lines of the purchase-invoice journal: what an invoice is booked to, in the invoice currency
// and in local currency, with the automatic VAT line kept directly after a line whose account
// carries a VAT code. Open lines in "APILINE.DAT", booked ones in "APPILINE.DAT" (same layout).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APINVOICELINE_FIELDS(F)           \
  ZV_LINE_RECORD_HEADER(F)                   \
  F(Vendor, idtZString, 13)                  \
  F(InvoiceNumber, idtZString, 13)           \
  F(InvoiceDate, idtDate, 4)                 \
  F(DueDate, idtDate, 4)                     \
  F(Voucher, idtZString, 11)                 \
  F(InvoiceLineType, idtLongInt, 4)          \
  F(Code_, idtLongInt, 4)                    \
  F(Account, idtZString, 11)                 \
  F(Text, idtZString, 41)                    \
  F(Reference, idtZString, 13)               \
  F(TaxCode, idtZString, 5)                  \
  F(TaxGroup, idtLongInt, 4)                 \
  F(TaxPercent, idtDouble, 8)                \
  F(DebCred, idtLongInt, 4)                  \
  F(Amount, idtDouble, 8)                    \
  F(InputAmount, idtDouble, 8)               \
  F(Dim1, idtZString, 13)                    \
  F(Dim2, idtZString, 13)                    \
  F(Dim3, idtZString, 13)                    \
  F(CurAmount, idtDouble, 8)                 \
  F(AllocateLevel, idtZString, 5)            \
  F(MixedBuisnessRatio, idtDouble, 8)        \
  F(ContractBuisnessRatio, idtDouble, 8)     \
  F(PjEmployer, idtZString, 13)              \
  F(PjItemCode, idtZString, 21)              \
  F(PjAmount, idtDouble, 8)                  \
  F(PjPhaseId, idtZString, 11)               \
  F(PjTaskId, idtZString, 11)                \
  F(SubAccount, idtZString, 13)              \
  F(BankAccount, idtZString, 11)             \
  F(ItemCode, idtZString, 21)                \
  F(Quantity, idtDouble, 8)                  \
  F(PurchasePrice, idtDouble, 8)             \
  F(CostPrice, idtDouble, 8)                 \
  F(ApprovedStatus, idtLongInt, 4)           \
  F(ApprovedBy, idtZString, 13)              \
  F(ToApprovement, idtDate, 4)               \
  F(FromApprovement, idtDate, 4)             \
  F(Filler, idtByte, 141)

extern const TzvTableLayout kAPInvoiceLineLayout;        // APILINE, table id 8712, 624 bytes
extern const TzvTableLayout kAPInvoicePostedLineLayout;  // APPILINE, table id 8714, same layout

ZV_LAYOUT_OBJECT(APInvoiceLineObject, kAPInvoiceLineLayout, ZV_APINVOICELINE_FIELDS)

extern const TzvTableClassInfo k_TTableAPInvoiceLineClass;
extern const TzvTableClassInfo k_TTableAPInvoicePostedLineClass;

struct TTaxLineRec;
class _TTableAPInvoiceHead;
class APInvoiceHeadObject;
class APTransObject;
class GLJournalLineObject;
class GLTransObject;

// "APILINE.DAT" in the company folder, table id 8712; index 0 (HeadId, SequenceNumber) numbers
// the lines of a head. Posting an expense line (InvoiceLineType 0) whose account carries a VAT
// code computes the VAT (CreateTax) and keeps the automatic VAT line (LineType 1) at the next
// sequence number, updating it on a later post and removing it when the VAT comes to nothing; a
// line refuses to post when that next number holds an ordinary line. Deleting a line removes its
// VAT line (unless the head deletes all its lines) and its e-invoice breakdown rows. Amounts
// follow the head's rate. Calculated columns: the account's name, group, type and sub-group, the
// amount as debit or credit, as income or expenditure. A user kept to the department of the
// employee linked to the user sees only that department's lines. Every post and delete runs in
// one transaction, undone whole on any error. Used on the thread of its database.
class _TTableAPInvoiceLine : public TzvRecordTable<APInvoiceLineObject, _BaseLineTable> {
public:
  static constexpr int kByInvoiceNumberVendor = 1;

  explicit _TTableAPInvoiceLine(TzvDatabase* database = nullptr);
  ~_TTableAPInvoiceLine() override;

  // Copies the head's vendor, invoice number, dates and voucher into the line.
  void RefreshLineFields(_BaseHeadTable& head) override;
  // Copies every field after the record header (and the line type) of another line, then the
  // vendor, invoice number, dates and voucher of the given head, all without the field rules.
  // The line's head and number are its own. Used to copy an invoice.
  void AssignObjValues(APInvoiceLineObject& fromObj, APInvoiceHeadObject& currentHeadObj);

  // The booking's records of the line, dated the line's invoice date, else the head's, else
  // today; the target's own field rules stay quiet. The caller holds the target in insert or
  // edit state and posts it. A vendor-ledger entry: negative amounts (credit) for an invoice,
  // as they are (debit) for a credit note.
  void AssignTo(APTransObject& target);
  // A general-ledger entry of the payables journal, in the accounting period of its date.
  void AssignTo(GLTransObject& target);
  // A general-ledger journal line, amounts by the line's kind: an expense as it is (negated on a
  // credit note, in the head's currency only when the account takes currencies), a payment
  // negated, a set-off in two calls (the customer side, negated, sets NeedAssignToExtra; the
  // next call gives the vendor's posting-group side and clears it); other kinds no amounts.
  void AssignTo(GLJournalLineObject& target);
  bool NeedAssignToExtra = false;

  // Whether the line may be stored: an account that exists, the party its kind books to (a
  // customer, job, item or vendor that exists and may be posted to), an amount and a text, and
  // an approver who is an employee, always; with ValidateForInvoiceBooking also a date in an open
  // period and month, an open posting account and, on a credit note, no payment or set-off line.
  // Every failed rule is gathered into one validation error.
  void Validate(std::vector<std::string>* warningMessage) override;
  bool ValidateForInvoiceBooking = false;

  bool CreateVSKRecord = true;
  bool NoFieldChangeEvent = false;
  bool SkipTaxcodeAssignment = false;
  bool VSKRecordWasPosted = false;
  bool VSKRecordWasDeleted = false;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalOpen() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The line's head: the linked one, else one made on this table's database (the booked heads'
  // class for booked lines).
  _TTableAPInvoiceHead& Head();
  // The line's date for its ledger records.
  uint32_t JournalDate();
  // The table that writes and removes the VAT lines: a second table of this class, made on first
  // need.
  _TTableAPInvoiceLine& VatLines();
  // Removes the VAT line following this line (for a delete, or for a post of an edited line
  // whose old Code_ was 1).
  void DeleteTaxLine(bool deleting);
  // Writes the VAT line of this line from the computed VAT record.
  void AddEditTaxLine(const TTaxLineRec& tax);
  // The line's own post: local amount by the head's rate, sub-account, then the line base.
  void PostIt();
  int32_t OldCode();

  std::unique_ptr<_TTableAPInvoiceLine> fTableAPInvoiceLine;
};

// The lines of booked invoices: "APPILINE.DAT", read with the definition of "APILINE".
class _TTableAPInvoicePostedLine : public _TTableAPInvoiceLine {
public:
  explicit _TTableAPInvoicePostedLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
