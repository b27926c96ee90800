// Grant payment batches: a batch head names the fund, bank account and payment method and keeps
// the batch's counters and status; each line is one payment to one member (grant, tax withheld,
// personal allowance used, amount paid) with its own status. A line's post or delete keeps the
// head's counters and batch status in step, in one transaction with it. Paid batches move to the
// posted twins, which keep the layouts and skip the counters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/posted_table.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ORGRANTPAYMENTHEAD_FIELDS(F)       \
  F(RecordId, idtLongInt, 4)                  \
  F(LineCounter, idtLongInt, 4)               \
  F(InUse, idtBoolean, 1)                     \
  F(InUseBy, idtZString, 21)                  \
  F(HeadType, idtLongInt, 4)                  \
  F(FixedFiller, idtMemo, 10, 0, true)        \
  F(RecordCreator, idtZString, 21)            \
  F(RecordCreated, idtTimeStamp, 8)           \
  F(RecordModifier, idtZString, 21)           \
  F(RecordModified, idtTimeStamp, 8)          \
  F(Description, idtZString, 51)              \
  F(JournalType, idtLongInt, 4)               \
  F(Status, idtLongInt, 4)                    \
  F(Checked, idtBoolean, 1)                   \
  F(Printed, idtBoolean, 1)                   \
  F(Posted, idtBoolean, 1)                    \
  F(PostedDate, idtDate, 4)                   \
  F(AutoPosting, idtBoolean, 1)               \
  F(TotalAmount, idtDouble, 8)                \
  F(Voucher, idtZString, 21)                  \
  F(GLPostedJournalId, idtLongInt, 4)         \
  F(PaymentCount, idtLongInt, 4)              \
  F(FundCode, idtZString, 11)                 \
  F(BankAccount, idtZString, 11)              \
  F(BacsOrChecks, idtLongInt, 4)              \
  F(BacsNumber, idtLongInt, 4)                \
  F(BacsDate, idtDate, 4)                     \
  F(NotUsed_BatchNumber, idtLongInt, 4)       \
  F(BatchStatus, idtLongInt, 4, 430)          \
  F(DatePaid, idtDate, 4)                     \
  F(BankCode, idtZString, 5)                  \
  F(BankAccGroup, idtZString, 3)              \
  F(SSNumber, idtZString, 11)                 \
  F(PaidCount, idtLongInt, 4)                 \
  F(ErrorCount, idtLongInt, 4)                \
  F(BookedCount, idtLongInt, 4)               \
  F(FromOtherSystem, idtBoolean, 1)           \
  F(BatchNumber, idtLongInt, 4)               \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORGRANTPAYMENTLINE_FIELDS(F)       \
  F(HeadId, idtLongInt, 4)                    \
  F(SequenceNumber, idtLongInt, 4)            \
  F(LineType, idtByte, 1)                     \
  F(SumLineIdFrom, idtLongInt, 4)             \
  F(SumLineIdTo, idtLongInt, 4)               \
  F(LineFlag, idtLongInt, 4)                  \
  F(FixedFiller, idtMemo, 23, 0, true)        \
  F(RecordCreator, idtZString, 21)            \
  F(RecordCreated, idtTimeStamp, 8)           \
  F(RecordModifier, idtZString, 21)           \
  F(RecordModified, idtTimeStamp, 8)          \
  F(MemberNumber, idtZString, 13)             \
  F(Text, idtZString, 51)                     \
  F(ApplicationNumber, idtLongInt, 4)         \
  F(FundCode, idtZString, 11)                 \
  F(Grant, idtZString, 11)                    \
  F(PaymentDate, idtDate, 4)                  \
  F(TypeOfPayment, idtLongInt, 4)             \
  F(PaymentAmount, idtDouble, 8)              \
  F(RecordPaid, idtBoolean, 1)                \
  F(ActualPaymentDate, idtDate, 4)            \
  F(PaymentMode, idtZString, 5)               \
  F(TaxCalculationId, idtLongInt, 4)          \
  F(ApplicationLineId, idtLongInt, 4)         \
  F(NotifyStatus, idtLongInt, 4)              \
  F(GrantAmount, idtDouble, 8)                \
  F(TaxAmount, idtDouble, 8)                  \
  F(PersonalAllowanceAmount, idtDouble, 8)    \
  F(UnusedPersonalAllowance, idtDouble, 8)    \
  F(MembershipFee, idtDouble, 8)              \
  F(Status, idtLongInt, 4, 431)               \
  F(ErrorCode, idtZString, 11)                \
  F(ErrorMessage, idtZString, 101)            \
  F(EmailSent, idtBoolean, 1)                 \
  F(StarfsmenntSendingStatus, idtLongInt, 4, 1039) \
  F(SpouseAllowanceAmount, idtDouble, 8)      \
  F(TaxBaseAmountStep1, idtDouble, 8)         \
  F(TaxBaseAmountStep2, idtDouble, 8)         \
  F(TaxBaseAmountStep3, idtDouble, 8)         \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kORGrantPaymentHeadLayout;        // ORGRPAHE, table id 10590
extern const TzvTableLayout kORGrantPaymentLineLayout;        // ORGRPALI, table id 10591
extern const TzvTableLayout kORGrantPostedPaymentHeadLayout;  // ORGRPPAH, table id 10601
extern const TzvTableLayout kORGrantPostedPaymentLineLayout;  // ORGRPPAL, table id 10602

ZV_LAYOUT_OBJECT(ORGrantPaymentHeadObject, kORGrantPaymentHeadLayout, ZV_ORGRANTPAYMENTHEAD_FIELDS)
ZV_LAYOUT_OBJECT(ORGrantPaymentLineObject, kORGrantPaymentLineLayout, ZV_ORGRANTPAYMENTLINE_FIELDS)
ZV_LAYOUT_OBJECT(ORGrantPostedPaymentHeadObject, kORGrantPostedPaymentHeadLayout, ZV_ORGRANTPAYMENTHEAD_FIELDS)
ZV_LAYOUT_OBJECT(ORGrantPostedPaymentLineObject, kORGrantPostedPaymentLineLayout, ZV_ORGRANTPAYMENTLINE_FIELDS)

extern const TzvTableClassInfo k_TTableORGrantPaymentHeadClass;
extern const TzvTableClassInfo k_TTableORGrantPaymentLineClass;
extern const TzvTableClassInfo k_TTableORGrantPostedPaymentHeadClass;
extern const TzvTableClassInfo k_TTableORGrantPostedPaymentLineClass;

// A line's Status: in error, paid, booked (the counters' statuses).
inline constexpr int32_t kGrantPaymentInError = 1, kGrantPaymentPaid = 3, kGrantPaymentBooked = 4;
// A batch's BatchStatus.
inline constexpr int32_t kGrantBatchNotSent = 0, kGrantBatchInProgress = 1, kGrantBatchDone = 2,
                         kGrantBatchCancelled = 4, kGrantBatchBooked = 7;

class TCRMPerson;
class TzvTableState;
class _TTableORGrantPaymentLine;

// "ORGRPAHE.DAT": payment batches, index 0 the record id, 1 BatchNumber. Deleted with their lines
// in one transaction (the lines leave the counters alone); only a batch not sent (0) or cancelled
// (4) without paid lines may go. Shows FundDescription.
class _TTableORGrantPaymentHead : public TzvRecordTable<ORGrantPaymentHeadObject> {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableORGrantPaymentHead(TzvDatabase* database = nullptr);
  ~_TTableORGrantPaymentHead() override;
  void LinkLineDetail(_TTableORGrantPaymentLine* lines) { fTableORGrantPaymentLine = lines; }
  _TTableORGrantPaymentLine* LineDetail() const { return fTableORGrantPaymentLine; }
  // A line about to change the batch: puts it into edit (remembering when it already was),
  // unless the batch itself is posting or being deleted.
  void EditFromLine();
  // Posts what a line changed; a batch that was in edit before goes back into edit.
  void PostFromLine();
  bool DeletingHead() const { return fDeleting; }
  bool CanDelete(std::string& errorText) override;

protected:
  _TTableORGrantPaymentHead(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;
  void InternalDeleteLines();

private:
  bool Busy() const { return fPosting || fDeleting; }
  _TTableORGrantPaymentLine* fTableORGrantPaymentLine = nullptr;
  bool fMasterInEditMode = false;
  bool fInLinePost = false;
  bool fPosting = false;
  bool fDeleting = false;
};

// "ORGRPALI.DAT": payment lines, numbered on index 0 (HeadId, SequenceNumber); index 2
// ApplicationNumber, 5 ApplicationLineId, 6 (MemberNumber, PaymentDate). Linked to a batch
// (LinkMaster), a new line adds itself to the batch's PaymentCount and TotalAmount, a changed
// line moves the batch's counters by its change of status and its total by its change of
// amount, and a deleted line takes itself off (the batch is then found by HeadId when none is
// linked). Shows the member's person columns, the grant's and fund's names, the tax period, the
// application's voucher tag and confirmed amount, and Tax (tax and allowance).
class _TTableORGrantPaymentLine : public TzvRecordTable<ORGrantPaymentLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;
  static constexpr int kByApplicationNumber = 2, kByApplicationLine = 5, kByMemberDate = 6;
  explicit _TTableORGrantPaymentLine(TzvDatabase* database = nullptr);
  ~_TTableORGrantPaymentLine() override;
  void LinkMaster(_TTableORGrantPaymentHead* heads);
  void AfterMasterScroll(TDataSet& dataSet);
  // Moves the linked batch's counters from one line status to another by delta lines and works
  // out the batch status they give.
  void ChangePaymentBatchCounters(int32_t oldStatus, int32_t newStatus, int32_t delta);
  bool CanDelete(std::string& errorText) override;
  TCRMPerson& CRMPerson() { return *fCRMPerson; }

protected:
  _TTableORGrantPaymentLine(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // Counts the line in (delta 1) or out (-1) of the batch with this record id, with its status and
  // amount, through a batch table of its own; raises the engine's error when there is no such batch.
  void CountInBatch(int32_t batchId, int32_t status, double amount, int32_t delta);
  // The batch the line counts in: the linked one, else one of `own` found by HeadId (the engine's
  // error when there is none), linked to the line until `linked` ends.
  _TTableORGrantPaymentHead& BatchOfLine(std::unique_ptr<_TTableORGrantPaymentHead>& own, TzvTableState& linked);

  _TTableORGrantPaymentHead* fTableORGrantPaymentHeadMaster = nullptr;
  TDataSet::TDataSetNotifyEvent fAfterScroll;
  std::unique_ptr<TzvTable> fTableORApplicationHead;
  std::unique_ptr<TzvTable> fTableORApplicationLine;
  std::unique_ptr<TCRMPerson> fCRMPerson;
};

class _TTableORGrantPostedPaymentHead
    : public TzvPostedTable<_TTableORGrantPaymentHead, ORGrantPostedPaymentHeadObject> {
public:
  explicit _TTableORGrantPostedPaymentHead(TzvDatabase* database = nullptr);
};

class _TTableORGrantPostedPaymentLine
    : public TzvPostedTable<_TTableORGrantPaymentLine, ORGrantPostedPaymentLineObject> {
public:
  explicit _TTableORGrantPostedPaymentLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
