// The least of the member-fee transactions: one line per charge of a member fee, naming the
// member, the payer, the amount and the bank claim that collects it, numbered within its payment
// batch. Declared with its keys so that a claim can find the fee and campaign it collects; the
// rules and the batch come with the membership work.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

// The card numbers are secrets: stored as the password type, so displays mask them.
#define ZV_ORMEMBERFEETRANS_FIELDS(F)        \
  ZV_LINE_RECORD_HEADER(F)                   \
  F(LineId, idtLongInt, 4)                   \
  F(BatchKey, idtLongInt, 4)                 \
  F(Member, idtZString, 13)                  \
  F(ADate, idtDate, 4)                       \
  F(DateDue, idtDate, 4)                     \
  F(DropDate, idtDate, 4)                    \
  F(Feetype, idtZString, 11)                 \
  F(CampaignId, idtZString, 21)              \
  F(PayerType, idtLongInt, 4)                \
  F(Payer, idtZString, 13)                   \
  F(SSNumber, idtZString, 11)                \
  F(ItemNumber, idtZString, 21)              \
  F(PaymentMode, idtZString, 5)              \
  F(DiscountPercent, idtDouble, 8)           \
  F(Amount, idtDouble, 8)                    \
  F(ClaimNumber, idtLongInt, 4)              \
  F(ErrorMessage, idtZString, 81)            \
  F(Reference, idtZString, 17)               \
  F(MemberFeeType, idtLongInt, 4)            \
  F(MemberFeeStatus, idtLongInt, 4)          \
  F(InvoiceNumber, idtLongInt, 4)            \
  F(ExportStatus, idtLongInt, 4)             \
  F(BookingStatus, idtLongInt, 4)            \
  F(BaseBooked, idtBoolean, 1)               \
  F(PaymBooked, idtBoolean, 1)               \
  F(WSBatchNumber, idtZString, 21)           \
  F(WSReferenceNumber, idtZString, 21)       \
  F(CreditCardNumber, idtPassword, 17)       \
  F(NewCreditCardNumber, idtPassword, 17)    \
  F(PaymentPlanHeadId, idtLongInt, 4)        \
  F(PaymentPlanSequenceNumber, idtLongInt, 4) \
  F(ArTRansRecId, idtLongInt, 4)             \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kORMemberFeeTransLayout;  // ORMEMFTR, table id 10621

ZV_LAYOUT_OBJECT(ORMemberFeeTransObject, kORMemberFeeTransLayout, ZV_ORMEMBERFEETRANS_FIELDS)

extern const TzvTableClassInfo k_TTableORMemberFeeTransClass;

// "ORMEMFTR.DAT": fee transactions, numbered on index 0 (HeadId, SequenceNumber); index 4 Member,
// 14 BatchKey (of the charged fee), 15 ClaimNumber, 21 (Member, ItemNumber). No rules yet.
class _TTableORMemberFeeTrans : public TzvRecordTable<ORMemberFeeTransObject> {
public:
  explicit _TTableORMemberFeeTrans(TzvDatabase* database = nullptr);
};

}  // namespace zv
