// The head of a card payment plan: an invoice paid by card in instalments. The receivables ledger
// cancels the plan when the invoice is fully settled.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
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

extern const TzvTableLayout kSOPaymentPlanHeadLayout;  // SOPPLANH, table id 9006, 559 bytes

ZV_LAYOUT_OBJECT(SOPaymentPlanHeadObject, kSOPaymentPlanHeadLayout, ZV_SOPAYMENTPLANHEAD_FIELDS)

extern const TzvTableClassInfo k_TTableSOPaymentPlanHeadClass;

// "SOPPLANH.DAT", table id 9006. Index 1 is (Canceled, Invoice), 5 (Invoice, RecordId); Payer is
// right-justified. The card number is never shown.
class _TTableSOPaymentPlanHead : public TzvRecordTable<SOPaymentPlanHeadObject> {
public:
  explicit _TTableSOPaymentPlanHead(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
