// The fields a booked vendor invoice and a payment request share: the vendor and the invoice's
// dates, voucher and texts before its side, and its amounts, currency, approval, payment slip and
// booking links after it (the side itself differs in kind between the two).
#pragma once

#define ZV_APINVOICE_VENDOR_FIELDS(F)       \
  F(Vendor, idtZString, 13)                 \
  F(VendorName, idtZString, 31)             \
  F(InvoiceNumber, idtZString, 13)          \
  F(DueDate, idtDate, 4)                    \
  F(InvoiceDate, idtDate, 4)                \
  F(ReceivedDate, idtDate, 4)               \
  F(Voucher, idtZString, 11)                \
  F(Text, idtZString, 41)                   \
  F(Reference, idtZString, 13)

#define ZV_APINVOICE_AMOUNT_FIELDS(F)       \
  F(Amount, idtDouble, 8)                   \
  F(Dim1, idtZString, 13)                   \
  F(Dim2, idtZString, 13)                   \
  F(Dim3, idtZString, 13)                   \
  F(CurrencyCode, idtZString, 5)            \
  F(Exchange, idtDouble, 8)                 \
  F(CurAmount, idtDouble, 8)                \
  F(ExchAdjusted, idtBoolean, 1)            \
  F(NOTUSEDApproved, idtBoolean, 1)         \
  F(ApprovedBy, idtZString, 13)             \
  F(ToApprovement, idtDate, 4)              \
  F(FromApprovement, idtDate, 4)            \
  F(ApprovementSlipNumber, idtZString, 9)   \
  F(OCRBank, idtZString, 5)                 \
  F(OCRBankAccount, idtZString, 11)         \
  F(OCRBankAccType, idtZString, 3)          \
  F(OCRPaymentReference, idtZString, 13)    \
  F(OCRSlipNumber, idtZString, 9)           \
  F(OCRDate, idtDate, 4)                    \
  F(Status, idtLongInt, 4)                  \
  F(CreatedDate, idtTimeStamp, 8)           \
  F(Checked, idtBoolean, 1)                 \
  F(Printed, idtBoolean, 1)                 \
  F(Posted, idtBoolean, 1)                  \
  F(PostedDate, idtTimeStamp, 8)            \
  F(AutoPosting, idtBoolean, 1)             \
  F(UserName, idtZString, 21)               \
  F(ReversedInvoiceNumber, idtZString, 13)  \
  F(LedgerTotal, idtDouble, 8)              \
  F(CurLedgerTotal, idtDouble, 8)           \
  F(InvoiceId, idtLongInt, 4)               \
  F(TypeOfPaymentSlip, idtLongInt, 4)       \
  F(GLPostedJournalId, idtLongInt, 4)       \
  F(APTransactionId, idtLongInt, 4)
