// Member-fee transactions and payment batches: one line per charge of a member fee, naming the
// member, the payer, the amount and the bank claim or card charge that collects it, numbered
// within its payment batch; the batch keeps the number and total of its lines. The set-up says
// which kind of collection each payment mode stands for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "foundation/date_time.h"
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

#define ZV_ORMEMBERFEETRANSHEAD_FIELDS(F)    \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(ADate, idtDate, 4)                       \
  F(DueDate, idtDate, 4)                     \
  F(DropDate, idtDate, 4)                    \
  F(Description, idtZString, 51)             \
  F(Count, idtLongInt, 4)                    \
  F(Amount, idtDouble, 8)                    \
  F(Feetype, idtZString, 11)                 \
  F(CampaignId, idtZString, 21)              \
  F(BatchType, idtLongInt, 4)                \
  F(BatchStatus, idtLongInt, 4)              \
  F(PaymentMode, idtZString, 5)              \
  F(BatchNumber, idtLongInt, 4)              \
  F(BatchId, idtZString, 21)                 \
  F(TransmissionDate, idtDate, 4)            \
  F(ProcessorId, idtZString, 21)             \
  F(AcquirersIdCode, idtZString, 11)         \
  F(Dim, idtZString, 13)                     \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kORMemberFeeTransLayout;      // ORMEMFTR, table id 10621
extern const TzvTableLayout kORMemberFeeTransHeadLayout;  // ORMEMFTH, table id 10622

ZV_LAYOUT_OBJECT(ORMemberFeeTransObject, kORMemberFeeTransLayout, ZV_ORMEMBERFEETRANS_FIELDS)
ZV_LAYOUT_OBJECT(ORMemberFeeTransHeadObject, kORMemberFeeTransHeadLayout, ZV_ORMEMBERFEETRANSHEAD_FIELDS)

extern const TzvTableClassInfo k_TTableORMemberFeeTransClass;
extern const TzvTableClassInfo k_TTableORMemberFeeTransHeadClass;

class TCRMPerson;
class TzvDefaultDatabase;
class _TTableORMemberFeeTransHead;

// A transaction's PayerType while no one else pays for the member.
inline constexpr int32_t kORFeeTransNoPayer = 0;
// A batch's BatchStatus once its card charges are settled.
inline constexpr int32_t kORFeeBatchSettled = 4;

// "ORMEMFTR.DAT": fee transactions, numbered on index 0 (HeadId, SequenceNumber); index 4 Member,
// 14 BatchKey (of the charged fee), 15 ClaimNumber, 21 (Member, ItemNumber). Shows the member's
// person columns ("_" before their names), PayerName and PayedIt (the batch is a settled card
// batch, or the claim is paid). Holding a batch table (LinkMaster, or one GetHeadTable opened),
// a line keeps that batch's Count and Amount: an insert adds it, an edit moves the batch by the
// change of its amount, a delete takes it off. Deleting a line removes its claim while the claim
// has not gone to the bank (status 0 or 1). Card numbers show masked, export their last four.
class _TTableORMemberFeeTrans : public TzvRecordTable<ORMemberFeeTransObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;
  static constexpr int kByLineId = 1;
  static constexpr int kByMember = 4, kByBatchKey = 14, kByClaim = 15, kByMemberItem = 21;
  explicit _TTableORMemberFeeTrans(TzvDatabase* database = nullptr);
  ~_TTableORMemberFeeTrans() override;
  // Follows the batch table (its scrolls re-range the lines), or, with nullptr, stops following
  // and gives the batch table its own after-scroll event back. The batch table stays the caller's.
  void LinkMaster(_TTableORMemberFeeTransHead* batches);
  // Ranges the lines on the linked batch and goes to the first, unless following is suspended;
  // then the batch table's own after-scroll event.
  void AfterMasterScroll(TDataSet& dataSet);
  // The batch of the current line, positioned; opens a batch table of its own when none is linked.
  _TTableORMemberFeeTransHead& GetHeadTable();
  bool DoNotScroll = false;
  TCRMPerson& CRMPerson() { return *fCRMPerson; }
  // A charge names its fee by the fee's batch key (0: none); a fee that is not there is refused.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  _TTableORMemberFeeTransHead* CountingBatch();
  // The line's batch for its shown fields, positioned; nullptr when it is missing.
  _TTableORMemberFeeTransHead* LookupBatch();
  _TTableORMemberFeeTransHead* fHeadTableMaster = nullptr;
  std::unique_ptr<_TTableORMemberFeeTransHead> fOwnedHead;
  std::unique_ptr<_TTableORMemberFeeTransHead> fLookupHead;
  TDataSet::TDataSetNotifyEvent fAfterScroll;
  std::unique_ptr<TCRMPerson> fCRMPerson;
};

// "ORMEMFTH.DAT": payment batches, index 0 the record id, 1 ADate. Deleted with their lines
// (unless DoNotDeleteLines), in one transaction.
class _TTableORMemberFeeTransHead : public TzvRecordTable<ORMemberFeeTransHeadObject> {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableORMemberFeeTransHead(TzvDatabase* database = nullptr);
  void LinkLineDetail(_TTableORMemberFeeTrans* lines) { fTableORMemberFeeTrans = lines; }
  _TTableORMemberFeeTrans* LineDetail() const { return fTableORMemberFeeTrans; }
  // Deletes the lines of the current batch; they leave the batch's counters alone.
  void InternalDeleteLines();
  bool DeletingLines() const { return fDeletingLines; }
  bool DoNotDeleteLines = false;

protected:
  void InternalDelete() override;

private:
  _TTableORMemberFeeTrans* fTableORMemberFeeTrans = nullptr;
  bool fDeletingLines = false;
};

// The member's last payment: walking his lines (of the item, when given) from the last, the date
// of a line without a claim, or the payment date of a paid claim that no customer-ledger entry
// (origin 35) has taken up; 0 when none.
TDateTime ORMemberfeeLastPaymentDate(TzvDefaultDatabase& db, const std::string& member,
                                     const std::string& itemNumber);

}  // namespace zv
