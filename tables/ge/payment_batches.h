// Payment batches: the bulk payments a company sends to its bank (wages, pension and union
// remittances, vendor payments, grants, deductions, booking-centre payouts), a head row per batch
// and a line per payment, with the links from lines to the records they were made from; and the
// kinds of time-clock entries. The company's "GEPAYBAT.DAT", "GEPAYBAL.DAT", "GEPAYLNK.DAT" and
// "GETRTYP.DAT".
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEPAYMENTBATCH_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(NotUsed_BatchNumber, idtLongInt, 4)     \
  F(PaymentCount, idtLongInt, 4)            \
  F(TotalAmount, idtDouble, 8)              \
  F(BatchStatus, idtCombo, 1, 430)          \
  F(DatePaid, idtDate, 4)                   \
  F(SSNumber, idtZStringIdNumber, 11)       \
  F(BankCode, idtZString, 9)                \
  F(BankAccGroup, idtZString, 5)            \
  F(BankAccount, idtZString, 11)            \
  F(Description, idtZString, 61)            \
  F(BatchType, idtCombo, 1)                 \
  F(PaidCount, idtLongInt, 4)               \
  F(ErrorCount, idtLongInt, 4)              \
  F(BookedCount, idtLongInt, 4)             \
  F(BatchNumber, idtLongInt, 4)             \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEPAYMENTBATCHLINE_FIELDS(F)     \
  ZV_LINE_RECORD_HEADER(F)                  \
  F(LineId, idtLongInt, 4)                  \
  F(LinkID, idtLongInt, 4)                  \
  F(Amount, idtDouble, 8)                   \
  F(SSNumber, idtZStringIdNumber, 11)       \
  F(BankCode, idtZString, 9)                \
  F(BankAccGroup, idtZString, 5)            \
  F(BankAccount, idtZString, 11)            \
  F(Status, idtCombo, 1, 431)               \
  F(PaymentDate, idtDate, 4)                \
  F(Reference, idtZString, 31)              \
  F(Description, idtZString, 61)            \
  F(ErrorCode, idtZString, 21)              \
  F(ErrorMessage, idtZString, 256)          \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEPAYMENTBATCHLINELINK_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(BatchType, idtCombo, 1)                 \
  F(SourceID, idtLongInt, 4)                \
  F(PaymentBatchLineID, idtLongInt, 4)      \
  F(Amount, idtDouble, 8)                   \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GETRANSTYPE_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(TransTypeId, idtLongInt, 4)             \
  F(Description, idtZString, 41)            \
  F(ExportToPayRoll, idtBoolean, 1)         \
  F(Color, idtLongInt, 4)                   \
  F(Dim1, idtZString, 13)                   \
  F(GeneralPaymentCode, idtZString, 11)     \
  F(GeCalendarType, idtZString, 11)         \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGePaymentBatchLayout;          // GEPAYBAT, table id 10318
extern const TzvTableLayout kGePaymentBatchLineLayout;      // GEPAYBAL, table id 10321
extern const TzvTableLayout kGePaymentBatchLineLinkLayout;  // GEPAYLNK, table id 10354
extern const TzvTableLayout kGeTransTypeLayout;             // GETRTYP, table id 10322

ZV_LAYOUT_OBJECT(GePaymentBatchObject, kGePaymentBatchLayout, ZV_GEPAYMENTBATCH_FIELDS)
ZV_LAYOUT_OBJECT(GePaymentBatchLineObject, kGePaymentBatchLineLayout, ZV_GEPAYMENTBATCHLINE_FIELDS)
ZV_LAYOUT_OBJECT(GePaymentBatchLineLinkObject, kGePaymentBatchLineLinkLayout, ZV_GEPAYMENTBATCHLINELINK_FIELDS)
ZV_LAYOUT_OBJECT(GETransTypeObject, kGeTransTypeLayout, ZV_GETRANSTYPE_FIELDS)

extern const TzvTableClassInfo k_TTableGePaymentBatchClass;
extern const TzvTableClassInfo k_TTableGePaymentBatchLineClass;
extern const TzvTableClassInfo k_TTableGePaymentBatchLineLinkClass;
extern const TzvTableClassInfo k_TTableGeTransTypeClass;

// A payment batch. Index 1 is BatchNumber, 2 BatchStatus, 3 BatchType.
class _TTableGePaymentBatch : public TzvRecordTable<GePaymentBatchObject> {
public:
  explicit _TTableGePaymentBatch(TzvDatabase* database = nullptr);
};

// A payment of a batch. Index 0 is (HeadId, SequenceNumber), 1 the line's own LineId (numbered by
// the record manager), 2 LinkID.
class _TTableGePaymentBatchLine : public TzvRecordTable<GePaymentBatchLineObject> {
public:
  explicit _TTableGePaymentBatchLine(TzvDatabase* database = nullptr);
};

// The record a payment line was made from. Index 1 is (BatchType, SourceID), 3 the line's LineId.
class _TTableGePaymentBatchLineLink : public TzvRecordTable<GePaymentBatchLineLinkObject> {
public:
  explicit _TTableGePaymentBatchLineLink(TzvDatabase* database = nullptr);
};

// A kind of time-clock entry. Index 1 is TransTypeId.
class _TTableGeTransType : public TzvRecordTable<GETransTypeObject> {
public:
  explicit _TTableGeTransType(TzvDatabase* database = nullptr);
};

}  // namespace zv
