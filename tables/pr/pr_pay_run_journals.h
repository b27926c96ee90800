// The pay-run journals, open and posted: a run's totals and, once posted to the ledger, the posting
// date, period, voucher and ledger journal. The repair of the system payment codes reads them.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PRPAYRUNJOURNAL_HEAD_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(Number, idtLongInt, 4)                \
  F(Year, idtZString, 5)                  \
  F(Description, idtZString, 41)          \
  F(Calculation, idtBoolean, 1)           \
  F(TotalSalary, idtDouble, 8)            \
  F(TotalDeduction, idtDouble, 8)         \
  F(TotalSalaryCost, idtDouble, 8)        \
  F(Checked, idtBoolean, 1)               \
  F(Printed, idtBoolean, 1)               \
  F(PostedDate, idtDate, 4)               \
  F(AccountPeriod, idtZString, 11)        \
  F(Voucher, idtZString, 11)              \
  F(GLPostedJournalId, idtLongInt, 4)     \
  F(PayslipCount, idtLongInt, 4)

#define ZV_PRPAYRUNJOURNAL_FIELDS(F) \
  ZV_PRPAYRUNJOURNAL_HEAD_FIELDS(F)  \
  F(Filler, idtByte, 40)

#define ZV_PRPOSTEDPAYRUNJOURNAL_FIELDS(F) \
  ZV_PRPAYRUNJOURNAL_HEAD_FIELDS(F)        \
  F(KIPosted, idtBoolean, 1)               \
  F(Filler, idtByte, 39)

extern const TzvTableLayout kPrPayRunJournalLayout;        // PRPRJOUR, 10014
extern const TzvTableLayout kPrPostedPayRunJournalLayout;  // PRPPRJOU, 10015

// Journals by pay run: its number, then the year; the posted ones also by year alone.
constexpr int kPrPayRunJournalByNumberYear = 1;
constexpr int kPrPostedPayRunJournalByYear = 2;

ZV_LAYOUT_OBJECT(PrPayRunJournalObject, kPrPayRunJournalLayout, ZV_PRPAYRUNJOURNAL_FIELDS)
ZV_LAYOUT_OBJECT(PrPostedPayRunJournalObject, kPrPostedPayRunJournalLayout, ZV_PRPOSTEDPAYRUNJOURNAL_FIELDS)

extern const TzvTableClassInfo k_TTablePrPayRunJournalClass;
extern const TzvTableClassInfo k_TTablePrPostedPayRunJournalClass;

class _TTablePrPayRunJournal : public TzvRecordTable<PrPayRunJournalObject> {
public:
  explicit _TTablePrPayRunJournal(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

class _TTablePrPostedPayRunJournal : public TzvRecordTable<PrPostedPayRunJournalObject> {
public:
  explicit _TTablePrPostedPayRunJournal(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
