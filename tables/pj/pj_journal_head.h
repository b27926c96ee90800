// Project journal heads: one employee's time or cost journal for a period, with running totals
// of its lines. The open journals in the company's "PJJHEAD.DAT"; journals moved to history in
// "PJPJHEAD.DAT", which has the same layout.
#pragma once

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

// The document-head header carries HeadType before its (small, 10-byte) filler.
#define ZV_PJJHEAD_FIELDS(F)        \
  F(RecordId, 1004, 4)              \
  F(LineCounter, 1004, 4)           \
  F(InUse, 1023, 1)                 \
  F(InUseBy, 1018, 21)              \
  F(HeadType, 1000, 4)              \
  F(FixedFiller, 1021, 10, 0, true)          \
  F(RecordCreator, 1018, 21)        \
  F(RecordCreated, 1026, 8)         \
  F(RecordModifier, 1018, 21)       \
  F(RecordModified, 1026, 8)        \
  F(JournalCode, 1000, 4)           \
  F(Code, 1018, 5)                  \
  F(Description, 1018, 41)          \
  F(EmployeeNumber, 1018, 13)       \
  F(BeginningKM, 1011, 8)           \
  F(JournalType, 1000, 4)           \
  F(Status, 1000, 4)                \
  F(Checked, 1023, 1)               \
  F(Printed, 1023, 1)               \
  F(Posted, 1023, 1)                \
  F(PostedDate, 1022, 4)            \
  F(AutoPosting, 1023, 1)           \
  F(UserName, 1018, 21)             \
  F(TotalDayTime, 1011, 8)          \
  F(TotalOverTime, 1011, 8)         \
  F(TotalDriveTime, 1011, 8)        \
  F(TotalDayPayUnits, 1011, 8)      \
  F(RecordIdPostedJournal, 1000, 4) \
  F(RecordIdJournal, 1000, 4)       \
  F(JournalDateFrom, 1022, 4)       \
  F(JournalDateTo, 1022, 4)         \
  F(TotalPrice, 1011, 8)            \
  F(TotalCostPrice, 1011, 8)        \
  F(TotalAmount, 1011, 8)           \
  F(TotalCostAmount, 1011, 8)       \
  F(TotalMarginRatio, 1011, 8)      \
  F(LineIdentifier, 1000, 4)        \
  F(TotalBilledDayTime, 1011, 8)    \
  F(TotalBilledOverTime, 1011, 8)   \
  F(TotalBilledDriveTime, 1011, 8)  \
  F(IsAdministatorJournal, 1023, 1) \
  F(DoNotUseEndField, 1006, 1)

extern const TzvTableLayout kPjJournalHeadLayout;        // PJJHEAD, table id 9729
extern const TzvTableLayout kPjPostedJournalHeadLayout;  // PJPJHEAD, table id 9734, same layout

class PjJournalHeadObject : public TFieldsBaseObject {
public:
  PjJournalHeadObject() : TFieldsBaseObject(kPjJournalHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_PJJHEAD_FIELDS)
};

extern const TzvTableClassInfo k_TTablePjJournalHeadClass;
extern const TzvTableClassInfo k_TTablePjPostedJournalHeadClass;

// "PJJHEAD.DAT" in the company folder, table id 9729; index 0 is RecordId. A document head: its
// lines are journal lines (_TTablePjJournalLine). The employee number is right-justified. Used on
// the thread of its database.
class _TTablePjJournalHead : public TzvRecordTable<PjJournalHeadObject, _BaseHeadTable> {
public:
  explicit _TTablePjJournalHead(TzvDatabase* database = nullptr);

  // The kind of journal: JournalCode 0 is a time journal, 1 a cost journal.
  bool isTimeJournal();
  bool isCostJournal();

protected:
  void DoCreateFields() override;
};

// The posted journals: "PJPJHEAD.DAT", read with the definition of "PJJHEAD". The object keeps the
// open heads' table id 9729 (the registry lists the file under 9734).
class _TTablePjPostedJournalHead : public _TTablePjJournalHead {
public:
  explicit _TTablePjPostedJournalHead(TzvDatabase* database = nullptr);
};

}  // namespace zv
