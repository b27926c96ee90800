// Heads of the payables payment journal: one payment batch with its bank, totals and the status the
// bank's online payment service reports. The open batches in "APIPHEAD.DAT"; posted batches in
// "APPIPHEA.DAT", same layout. Their lines are the payment lines (ap_payment_line.h).
#pragma once

#include <string>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APINVOICEPAYMENTHEAD_FIELDS(F)    \
  F(RecordId, idtLongInt, 4)                 \
  F(LineCounter, idtLongInt, 4)              \
  F(InUse, idtBoolean, 1)                    \
  F(InUseBy, idtZString, 21)                 \
  F(HeadType, idtLongInt, 4)                 \
  F(FixedFiller, idtMemo, 10, 0, true)       \
  F(RecordCreator, idtZString, 21)           \
  F(RecordCreated, idtTimeStamp, 8)          \
  F(RecordModifier, idtZString, 21)          \
  F(RecordModified, idtTimeStamp, 8)         \
  F(Code, idtZString, 5)                     \
  F(Description, idtZString, 31)             \
  F(JournalType, idtLongInt, 4)              \
  F(Status, idtLongInt, 4)                   \
  F(CreatedDate, idtTimeStamp, 8)            \
  F(Checked, idtBoolean, 1)                  \
  F(Printed, idtBoolean, 1)                  \
  F(Posted, idtBoolean, 1)                   \
  F(PostedDate, idtTimeStamp, 8)             \
  F(AutoPosting, idtBoolean, 1)              \
  F(TotalDebet, idtDouble, 8)                \
  F(TotalCredit, idtDouble, 8)               \
  F(CurTotalDebet, idtDouble, 8)             \
  F(CurTotalCredit, idtDouble, 8)            \
  F(UserName, idtZString, 21)                \
  F(CurrencyCode, idtZString, 5)             \
  F(Exchange, idtDouble, 8)                  \
  F(PayAmount, idtDouble, 8)                 \
  F(CurPayAmount, idtDouble, 8)              \
  F(Voucher, idtZString, 11)                 \
  F(GLPostedJournalId, idtLongInt, 4)        \
  F(Description2, idtZString, 41)            \
  F(BankAccount, idtZString, 11)             \
  F(BacsOrChecks, idtLongInt, 4)             \
  F(BacsNumber, idtZString, 7)               \
  F(BacsDate, idtDate, 4)                    \
  F(BankCode, idtZString, 9)                 \
  F(BankAccGroup, idtZString, 5)             \
  F(BatchNumber, idtZString, 37)             \
  F(BatchStatus, idtCombo, 4, 430)           \
  F(PaidCount, idtLongInt, 4)                \
  F(ErrorCount, idtLongInt, 4)               \
  F(BookedCount, idtLongInt, 4)              \
  F(DatePaid, idtDateTime, 8)                \
  F(Filler, idtByte, 41)

extern const TzvTableLayout kAPInvoicePaymentHeadLayout;        // APIPHEAD, table id 8715, 446 bytes
extern const TzvTableLayout kAPPostedInvoicePaymentHeadLayout;  // APPIPHEA, table id 8717, same layout

ZV_LAYOUT_OBJECT(APInvoicePaymentHeadObject, kAPInvoicePaymentHeadLayout, ZV_APINVOICEPAYMENTHEAD_FIELDS)

extern const TzvTableClassInfo k_TTableAPInvoicePaymentHeadClass;
extern const TzvTableClassInfo k_TTableAPPostedInvoicePaymentHeadClass;

// A payment batch. Index 1 Code, 3 (UserName, Code), 7 BatchNumber, 8 (BatchStatus, BatchNumber).
// CurTotalDebet is the sum of the lines' CurPayAmount (lines the unposted journal flags as left
// out do not count). A batch the bank has taken (completed, with errors, on hold, booked) may not
// be deleted; a delete takes the lines with it in one transaction. Posting a local-currency batch
// copies the currency totals into the local ones. Raises what the engine raises; a failed post or
// delete is undone whole. Used on the thread of its database.
class _TTableAPInvoicePaymentHead : public TzvRecordTable<APInvoicePaymentHeadObject, _BaseHeadTable> {
public:
  explicit _TTableAPInvoicePaymentHead(TzvDatabase* database = nullptr);

  // False, with "Greiðslubunka með bunkastöðuna "<status>" má ekki fella.", for a batch whose
  // status is not one of not sent, in progress, cancelled and not confirmed.
  bool CanDelete(std::string& errorText) override;
  // Only a new description is worth refreshing the lines for.
  bool DetailNeedRefresh() override;
  // The base step, then the line's CurPayAmount in or out of CurTotalDebet (an edited line's
  // stored amount taken out first).
  void RefresHeadFields(_BaseLineTable& line, bool deleting) override;

protected:
  _TTableAPInvoicePaymentHead(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
  void InternalPost() override;
  void InternalDelete() override;
};

// The posted batches: "APPIPHEA.DAT", table id 8717; lines in "APPIPLIN.DAT".
class _TTableAPPostedInvoicePaymentHead : public _TTableAPInvoicePaymentHead {
public:
  explicit _TTableAPPostedInvoicePaymentHead(TzvDatabase* database = nullptr);
};

}  // namespace zv
