// The project GL journal, into which project transactions are booked when the company books them
// to the ledger (a head and one line per transaction and posting type), and the job balances per
// accounting period and employee. The company's "PJGJHEAD.DAT", "PJGJLINE.DAT" and "PJJBAL.DAT".
#pragma once

#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/head_line_base.h"
#include "tables/base/memo_line_header.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PJGJHEAD_FIELDS(F)           \
  F(RecordId, idtLongInt, 4)            \
  F(LineCounter, idtLongInt, 4)         \
  F(InUse, idtBoolean, 1)               \
  F(InUseBy, idtZString, 21)            \
  F(HeadType, idtInteger, 4)            \
  F(FixedFiller, idtMemo, 10, 0, true)  \
  F(RecordCreator, idtZString, 21)      \
  F(RecordCreated, idtTimeStamp, 8)     \
  F(RecordModifier, idtZString, 21)     \
  F(RecordModified, idtTimeStamp, 8)    \
  F(Code, idtZString, 5)                \
  F(Description, idtZString, 41)        \
  F(JournalType, idtInteger, 4)         \
  F(Status, idtInteger, 4)              \
  F(CreatedDate, idtDate, 4)            \
  F(Checked, idtBoolean, 1)             \
  F(Printed, idtBoolean, 1)             \
  F(Posted, idtBoolean, 1)              \
  F(PostedDate, idtDate, 4)             \
  F(AutoPosting, idtBoolean, 1)         \
  F(TotalDebet, idtDouble, 8)           \
  F(TotalKredit, idtDouble, 8)          \
  F(UserName, idtZString, 21)           \
  F(AccountPeriod, idtZString, 11)      \
  F(PeriodFrom, idtDate, 4)             \
  F(PeriodTo, idtDate, 4)               \
  F(Voucher, idtZString, 11)            \
  F(GLPostedJournalId, idtInteger, 4)   \
  F(DoNotUseEndField, idtByte, 1)

// GlPostingType: 0 unsold, 1 sold, 2 cost.
#define ZV_PJGJLINE_FIELDS(F)           \
  ZV_MEMO_LINE_HEADER(F)                \
  F(RecordId, idtInteger, 4)            \
  F(GlPostingType, idtInteger, 4)       \
  F(JournalDate, idtDate, 4)            \
  F(Jobnumber, idtZString, 13)          \
  F(EmployeeNumber, idtZString, 13)     \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PJJBAL_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(JobNumber, idtZString, 13)          \
  F(AccountPeriod, idtZString, 11)      \
  F(RecordType, idtInteger, 4)          \
  F(Employee, idtZString, 13)           \
  F(DayTime, idtDouble, 8)              \
  F(OverTime, idtDouble, 8)             \
  F(DriveKm, idtDouble, 8)              \
  F(DriveTrip, idtDouble, 8)            \
  F(DayPayUnits, idtDouble, 8)          \
  F(ItemCost, idtDouble, 8)             \
  F(ExternalCost, idtDouble, 8)         \
  F(TotalCost, idtDouble, 8)            \
  F(TotalRevenue, idtDouble, 8)         \
  F(DoNotUseEndField, idtByte, 1)

// One summed ledger posting of a project GL journal.
#define ZV_PJBATCH_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(HeadId, idtLongInt, 4)              \
  F(Jobnumber, idtZString, 13)          \
  F(GlPostingType, idtInteger, 4)       \
  F(LedgerCode, idtZString, 11)         \
  F(JobLedgerCode, idtZString, 11)      \
  F(Description, idtZString, 41)        \
  F(GLAccountNumber, idtZString, 21)    \
  F(SetOff, idtZString, 21)             \
  F(Dim1, idtZString, 13)               \
  F(Dim2, idtZString, 13)               \
  F(Dim3, idtZString, 13)               \
  F(Reference, idtZString, 13)          \
  F(BruttoAmount, idtDouble, 8)         \
  F(Discount, idtDouble, 8)             \
  F(NetAmount, idtDouble, 8)            \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPjGJournalHeadLayout;  // PJGJHEAD, table id 9746
extern const TzvTableLayout kPjGJournalLineLayout;  // PJGJLINE, table id 9747
extern const TzvTableLayout kPjJobBalanceLayout;    // PJJBAL, table id 9739
extern const TzvTableLayout kPjBatchLayout;         // PJBATCH, table id 9748

ZV_LAYOUT_OBJECT(PJGJournalHeadObject, kPjGJournalHeadLayout, ZV_PJGJHEAD_FIELDS)
ZV_LAYOUT_OBJECT(PJGJournalLineObject, kPjGJournalLineLayout, ZV_PJGJLINE_FIELDS)
ZV_LAYOUT_OBJECT(PjJobBalanceObject, kPjJobBalanceLayout, ZV_PJJBAL_FIELDS)
ZV_LAYOUT_OBJECT(PJBatchObject, kPjBatchLayout, ZV_PJBATCH_FIELDS)

extern const TzvTableClassInfo k_TTablePjGJournalHeadClass;
extern const TzvTableClassInfo k_TTablePjGJournalLineClass;
extern const TzvTableClassInfo k_TTablePjJobBalanceClass;
extern const TzvTableClassInfo k_TTablePJBatchClass;

// A project GL journal head; index 0 is RecordId. Its Voucher is shown beside each transaction
// booked in it. A posted journal cannot be deleted; an open one goes with its batch rows.
class _TTablePjGJournalHead : public TzvRecordTable<PJGJournalHeadObject, _BaseHeadTable> {
public:
  explicit _TTablePjGJournalHead(TzvDatabase* database = nullptr);
  bool CanDelete(std::string& errorText) override;

protected:
  void InternalDelete() override;
};

// One transaction booked: index 0 (HeadId, SequenceNumber), 1 (RecordId, GlPostingType) with the
// transaction's record id.
class _TTablePjGJournalLine : public TzvRecordTable<PJGJournalLineObject, _BaseLineTable> {
public:
  static constexpr int kByRecordIdGlPostingType = 1;

  explicit _TTablePjGJournalLine(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// The summed postings of a project GL journal: index 1 begins with the journal's HeadId.
class _TTablePJBatch : public TzvRecordTable<PJBatchObject> {
public:
  static constexpr int kByHeadId = 1;  // HeadId, Jobnumber, GlPostingType

  explicit _TTablePJBatch(TzvDatabase* database = nullptr);
};

// A job's balance per accounting period and employee; no rules.
class _TTablePjJobBalance : public TzvRecordTable<PjJobBalanceObject> {
public:
  explicit _TTablePjJobBalance(TzvDatabase* database = nullptr);
};

}  // namespace zv
