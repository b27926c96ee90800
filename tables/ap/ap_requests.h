// Payment requests: a vendor invoice recorded before it is booked, with the employees who ordered
// and received the goods ("APRHEAD.DAT"), and its expense postings ("APRLINE.DAT"). A request line
// fills a general-ledger entry and a vendor-ledger entry for the booking that uses them.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ap/ap_invoice_fields.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

class GLTransObject;
class APTransObject;

#define ZV_APREQUESTHEAD_FIELDS(F)           \
  ZV_HEAD_RECORD_HEADER(F)                   \
  ZV_APINVOICE_VENDOR_FIELDS(F)              \
  F(DebCred, idtCombo, 4, 25)                \
  ZV_APINVOICE_AMOUNT_FIELDS(F)              \
  F(RequestType, idtCombo, 4, 182)           \
  F(EmplNumberOBy, idtZString, 13)           \
  F(EmplNameOBy, idtZString, 31)             \
  F(EmplNumberEBy, idtZString, 13)           \
  F(EmplNameEBy, idtZString, 31)             \
  F(ApprovedStatus1, idtCombo, 4, 185)       \
  F(TransferStatus, idtLongInt, 4)           \
  F(Filler, idtByte, 18)

#define ZV_APREQUESTLINE_FIELDS(F)           \
  ZV_LINE_RECORD_HEADER(F)                   \
  F(Vendor, idtZString, 13)                  \
  F(InvoiceNumber, idtZString, 13)           \
  F(InvoiceDate, idtDate, 4)                 \
  F(DueDate, idtDate, 4)                     \
  F(Voucher, idtZString, 11)                 \
  F(InvoiceLineType, idtLongInt, 4)          \
  F(Code, idtLongInt, 4)                     \
  F(Account, idtZString, 11)                 \
  F(Text, idtZString, 41)                    \
  F(Reference, idtZString, 13)               \
  F(TaxCode, idtZString, 5)                  \
  F(TaxGroup, idtLongInt, 4)                 \
  F(TaxPercent, idtDouble, 8)                \
  F(DebCred, idtCombo, 4, 25)                \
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
  F(DeliveryStatus, idtLongInt, 4)           \
  F(Filler, idtByte, 53)

extern const TzvTableLayout kAPRequestHeadLayout;  // APRHEAD, table id 8721, 593 bytes
extern const TzvTableLayout kAPRequestLineLayout;  // APRLINE, table id 8722, 459 bytes

ZV_LAYOUT_OBJECT(APRequestHeadObject, kAPRequestHeadLayout, ZV_APREQUESTHEAD_FIELDS)
ZV_LAYOUT_OBJECT(APRequestLineObject, kAPRequestLineLayout, ZV_APREQUESTLINE_FIELDS)

extern const TzvTableClassInfo k_TTableAPRequestHeadClass;
extern const TzvTableClassInfo k_TTableAPRequestLineClass;

// A request head. Index 1 (Vendor, InvoiceNumber), 5 (InvoiceNumber, Vendor), 9 (ApprovedBy,
// Vendor), 11 (UserName, CreatedDate). A new request is dated today and carries the user's name;
// an employee number fills that employee's name. A local-currency request stores the local
// currency's code, rate 1 and its amount as the currency amount. No rules of its own. Used on the
// thread of its database.
class _TTableAPRequestHead : public TzvRecordTable<APRequestHeadObject> {
public:
  explicit _TTableAPRequestHead(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
};

// A request line: HeadId and SequenceNumber kept by the caller (index 0), 4 (Account,
// SequenceNumber). Calculated columns: the account's name, group, type and sub-group, the amount as
// debit or credit, and as income (sub-group 0) or expenditure (sub-group 1). A line without a
// currency amount takes its amount as such on post. Used on the thread of its database.
class _TTableAPRequestLine : public TzvRecordTable<APRequestLineObject> {
public:
  explicit _TTableAPRequestLine(TzvDatabase* database = nullptr);

  // Fills a general-ledger entry (insert or edit state, posted by the caller) from the line: a
  // booking of the payables journal, of origin "request", dated the invoice date (today for an
  // entry without a date when the line has none), in the invoice date's account period.
  void AssignTo(GLTransObject& target);
  // Fills a vendor-ledger entry the same way, of origin "invoice".
  void AssignTo(APTransObject& target);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
};

}  // namespace zv
