// The head of a card payment plan: an invoice paid by card in instalments. The receivables ledger
// cancels the plan when the invoice is fully settled.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_SOPAYMENTPLANHEAD_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(CreationOrigin, idtLongInt, 4)           \
  F(Invoice, idtLongInt, 4)                  \
  F(SenderRequestId, idtZString, 37)         \
  F(Description, idtZString, 51)             \
  F(Reference, idtZString, 13)               \
  F(CardNumber, idtZString, 21)              \
  F(TotalInvoiceAmount, idtDouble, 8)        \
  F(NettoInvoiceAmountNow, idtDouble, 8)     \
  F(Canceled, idtBoolean, 1)                 \
  F(CanceledBy, idtZString, 21)              \
  F(CancelDate, idtDateTime, 8)              \
  F(CancelText, idtZString, 101)             \
  F(CardMethod, idtZString, 16)              \
  F(Payer, idtZString, 13)                   \
  F(ArTRansRecId, idtLongInt, 4)             \
  F(DoNotUseEndField, idtByte, 147)

// An instalment of a plan. The line keeps the common line header (a 4-byte SequenceNumber), so
// the instalment's fields start at 102 and the record stays 282 bytes.
#define ZV_SOPAYMENTPLANLINE_FIELDS(F)       \
  ZV_LINE_RECORD_HEADER(F)                   \
  F(PaymentDate, idtDateTime, 8)             \
  F(Amount, idtDouble, 8)                    \
  F(CostAmount, idtDouble, 8)                \
  F(DoNotUseEndField, idtByte, 156)

extern const TzvTableLayout kSOPaymentPlanHeadLayout;  // SOPPLANH, table id 9006, 559 bytes
extern const TzvTableLayout kSOPaymentPlanLineLayout;  // SOPPLANL, table id 9007, 282 bytes

ZV_LAYOUT_OBJECT(SOPaymentPlanHeadObject, kSOPaymentPlanHeadLayout, ZV_SOPAYMENTPLANHEAD_FIELDS)

ZV_LAYOUT_OBJECT(SOPaymentPlanLineObject, kSOPaymentPlanLineLayout, ZV_SOPAYMENTPLANLINE_FIELDS)

extern const TzvTableClassInfo k_TTableSOPaymentPlanHeadClass;
extern const TzvTableClassInfo k_TTableSOPaymentPlanLineClass;

// "SOPPLANH.DAT", table id 9006. Index 1 is (Canceled, Invoice), 5 (Invoice, RecordId); Payer is
// right-justified. The card number is a secret: never shown, masked, out of the change log.
class _TTableSOPaymentPlanHead : public TzvRecordTable<SOPaymentPlanHeadObject> {
public:
  static constexpr int kByCanceledInvoice = 1;

  explicit _TTableSOPaymentPlanHead(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv

namespace zv {

// "SOPPLANL.DAT", table id 9007: index 0 (HeadId, SequenceNumber), 1 PaymentDate.
class _TTableSOPaymentPlanLine : public TzvRecordTable<SOPaymentPlanLineObject> {
public:
  explicit _TTableSOPaymentPlanLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
