// Payment batches: the bulk payments a company sends to its bank (wages, pension and union
// remittances, vendor payments, grants, deductions, booking-centre payouts), a head row per batch
// and a line per payment, with the links from lines to the records they were made from; and the
// kinds of time-clock entries. The company's "GEPAYBAT.DAT", "GEPAYBAL.DAT", "GEPAYLNK.DAT" and
// "GETRTYP.DAT".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

// The record a payment line was made from. Index 1 is (BatchType, SourceID), 3 the line's LineId.
class _TTableGePaymentBatchLineLink : public TzvRecordTable<GePaymentBatchLineLinkObject> {
public:
  static constexpr int kByBatchTypeSourceID = 1;
  static constexpr int kByPaymentBatchLineID = 3;

  explicit _TTableGePaymentBatchLineLink(TzvDatabase* database = nullptr);
};

class _TTableGePaymentBatchLine;

// A payment batch: its counters and status follow its lines. Index 1 is BatchNumber, 2
// (BatchStatus, DatePaid), 3 (BatchType, DatePaid). Used on the thread of its database.
class _TTableGePaymentBatch : public TzvRecordTable<GePaymentBatchObject> {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableGePaymentBatch(TzvDatabase* database = nullptr);
  ~_TTableGePaymentBatch() override;

  // The line table that works against this batch (none: nothing linked). Set by the line's
  // LinkMaster; the batch never owns it.
  void LinkLineDetail(_TTableGePaymentBatchLine* lineTable) { fTableGePaymentBatchLine = lineTable; }
  _TTableGePaymentBatchLine* LineDetail() const { return fTableGePaymentBatchLine; }
  // Whether the current batch may be deleted; the refusal text goes to errorText. A batch with
  // lines only while it is not sent (0) or cancelled (4), and only when every line may go.
  bool CanDelete(std::string& errorText) override;
  // The next delete removes the batch row alone (the last line's delete removes its batch so).
  bool DoNotDeleteLines = false;

protected:
  void DoCreateFields() override;
  // Deletes the lines and then the batch, in one transaction; with DoNotDeleteLines the batch
  // alone (and the flag is cleared).
  void InternalDelete() override;

private:
  void InternalDeleteLines();
  _TTableGePaymentBatchLine* fTableGePaymentBatchLine = nullptr;
};

// A payment of a batch. Index 0 is (HeadId, SequenceNumber), 1 the line's own LineId (numbered by
// the record manager), 2 LinkID, 3 (HeadId, Status). A change of status or amount keeps the
// batch's counters, status and paid date in step, and a change passes back to the payroll record
// the payment came from. Used on the thread of its database.
class _TTableGePaymentBatchLine : public TzvRecordTable<GePaymentBatchLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;
  static constexpr int kByLineId = 1;
  static constexpr int kByLinkIDHeadId = 5;

  explicit _TTableGePaymentBatchLine(TzvDatabase* database = nullptr);
  ~_TTableGePaymentBatchLine() override;

  // Works against the batch table (ranging the lines on its current batch whenever it scrolls),
  // or, with nullptr, unlinks the batch and gives it back its own after-scroll handler.
  void LinkMaster(_TTableGePaymentBatch* batch);
  // The linked batch's after-scroll step: ranges the lines on the batch, then runs the batch's
  // former handler.
  void AfterMasterScroll(TDataSet& dataSet);
  // The batch table on this line's batch: the linked one, or one made on first need. Raises
  // "Finn ekki greiðslubunka með auðkennið %s" when the batch is missing.
  _TTableGePaymentBatch& GetTableGePaymentBatchMaster();
  // Moves a count of delta lines from the old status's counter to the new one's on the batch row
  // (which the caller has in edit state) and sets the batch status the counters call for.
  void ChangePaymentBatchCounters(uint8_t oldStatus, uint8_t newStatus, int32_t delta);
  // Paid (3) and booked (4) lines may not be deleted.
  bool CanDelete(std::string& errorText) override;

  bool UpdateHead = true;
  bool UpdateLinkedRecords = true;
  _TTableGePaymentBatchLineLink& TableGePaymentBatchLineLink();

protected:
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void DoAfterEdit() override;
  // Writes the line and its batch's counters and payroll record in one transaction.
  void InternalPost() override;
  // Gives back the payroll record, takes the line out of the batch's counters (deleting a batch
  // left without lines), deletes its link rows and the line, in one transaction.
  void InternalDelete() override;

private:
  // The batch table on this line's batch, read afresh under the batch's lock (held until the
  // transaction ends, waiting while another user holds it) and put in edit: two users changing
  // lines of one batch at once add to its counters and total in turn.
  _TTableGePaymentBatch& EditBatchHeld();
  // The hold alone: taken before a new line is written, the line's sequence number is chosen
  // after the other user's new line of the batch is stored.
  _TTableGePaymentBatch& HoldBatch();

  _TTableGePaymentBatch* fTableGePaymentBatchMaster = nullptr;
  std::unique_ptr<_TTableGePaymentBatch> fOwnMaster;
  TDataSet::TDataSetNotifyEvent fAfterScroll;
  bool fLinked = false;
  bool fDoNotScroll = false;
  uint8_t fStatusAtEdit = 0;
  TzvField* fMemberShip = nullptr;
  std::unique_ptr<_TTableGePaymentBatchLineLink> fTableGePaymentBatchLineLink;
  // The payroll's bank records and deductions, which the payroll's slots open here on first use.
  std::unique_ptr<TzvTable> fTablePrBankTransactionsRecords;
  std::unique_ptr<TzvTable> fTablePrDeduction;
};

// A kind of time-clock entry. Index 1 is TransTypeId.
class _TTableGeTransType : public TzvRecordTable<GETransTypeObject> {
public:
  explicit _TTableGeTransType(TzvDatabase* database = nullptr);
  // A type that an open, running or processed time-clock entry uses may not be deleted.
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  // Asks CanDelete again: the screen's answer may be older than the entries. Throws its text.
  void InternalDelete() override;
};

}  // namespace zv
