// Lines of the payables payment journal: one open vendor item paid per line, under a payment
// batch head (ap_payment_head.h). The open lines in "APIPLINE.DAT", the posted ones in
// "APPIPLIN.DAT", same layout.
#pragma once

#include <string>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APINVOICEPAYMENTLINE_FIELDS(F)    \
  ZV_LINE_RECORD_HEADER(F)                   \
  F(DueDate, idtDate, 4)                     \
  F(InvoiceDate, idtDate, 4)                 \
  F(InvoiceNumber, idtZString, 13)           \
  F(VendorNumber, idtZString, 13)            \
  F(Text, idtZString, 41)                    \
  F(AmountUnSettled, idtDouble, 8)           \
  F(InvoiceAmount, idtDouble, 8)             \
  F(CurAmountUnSettled, idtDouble, 8)        \
  F(CurInvoiceAmount, idtDouble, 8)          \
  F(CurrencyCode, idtZString, 5)             \
  F(Exchange, idtDouble, 8)                  \
  F(PayAmount, idtDouble, 8)                 \
  F(CurPayAmount, idtDouble, 8)              \
  F(OriginType, idtLongInt, 4)               \
  F(OriginId, idtLongInt, 4)                 \
  F(TypeOfPaymentSlip, idtLongInt, 4)        \
  F(Voucher, idtZString, 11)                 \
  F(Reference, idtZString, 13)               \
  F(Dim1, idtZString, 13)                    \
  F(Dim2, idtZString, 13)                    \
  F(Dim3, idtZString, 13)                    \
  F(CheckNumber, idtZString, 11)             \
  F(PaymentStatus, idtLongInt, 4)            \
  F(PaymentDate, idtDateTime, 8)             \
  F(ErrorCode, idtZString, 11)               \
  F(ErrorMessage, idtZString, 61)            \
  F(PaymentGroupID, idtLongInt, 4)           \
  F(DefaultCosts, idtDouble, 8)              \
  F(OtherCosts, idtDouble, 8)                \
  F(OtherDefaultCosts, idtDouble, 8)         \
  F(DefaultInterest, idtDouble, 8)           \
  F(NoticeAndPaymentFee, idtDouble, 8)       \
  F(Discount, idtDouble, 8)                  \
  F(Filler, idtByte, 67)

extern const TzvTableLayout kAPInvoicePaymentLineLayout;        // APIPLINE, table id 8716, 527 bytes
extern const TzvTableLayout kAPPostedInvoicePaymentLineLayout;  // APPIPLIN, table id 8718, same layout

ZV_LAYOUT_OBJECT(APInvoicePaymentLineObject, kAPInvoicePaymentLineLayout, ZV_APINVOICEPAYMENTLINE_FIELDS)

extern const TzvTableClassInfo k_TTableAPInvoicePaymentLineClass;
extern const TzvTableClassInfo k_TTableAPPostedInvoicePaymentLineClass;

// "APIPLINE.DAT": index 0 (HeadId, SequenceNumber) numbers the lines; index 6 (OriginType,
// OriginId) finds the line paying a ledger entry. OriginType is the kind of the paid item
// (TComboBox_APOriginType). Vendor and voucher are right-justified; a new
// vendor gives the line its name as text. The calculated columns BankCode, BankAccGroup,
// BankAccount, SlipNumber and BankSSNumber tell where the money goes: the vendor's bank account,
// or the payment slip of the paid entry when it has one. Raises what the engine raises. Used on
// the thread of its database.
class _TTableAPInvoicePaymentLine : public TzvRecordTable<APInvoicePaymentLineObject, _BaseLineTable> {
public:
  static constexpr int kByOrigin = 6;

  explicit _TTableAPInvoicePaymentLine(TzvDatabase* database = nullptr);

  // Whether the line may be stored: an existing, open vendor; an amount to pay of the open
  // amount's sign and not above it; the paid invoice booked for the vendor (unless the item is
  // of type 2); no other payment line paying the same entry; existing dimensions. Every failed
  // rule goes through the engine's throw-or-gather step.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  _TTableAPInvoicePaymentLine(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  // Under a local-currency batch the local amounts are the currency amounts, at rate 1. A line
  // paying a ledger entry is written under the entry's hold, and, when validated, refused there
  // when another line pays the entry now.
  void InternalPost() override;

private:
  // Whether another open payment line pays this line's entry now; read through a table of its
  // own, since this one may be the database's shared line table.
  bool EntryPaidByAnotherLine();

  // Set by a validation that asked whether the entry is paid already; the post asks again.
  bool fOriginValidated = false;
};

// The posted lines: "APPIPLIN.DAT", table id 8718.
class _TTableAPPostedInvoicePaymentLine : public _TTableAPInvoicePaymentLine {
public:
  explicit _TTableAPPostedInvoicePaymentLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
