// Project journal heads: one employee's time or cost journal for a period, with running totals
// of its lines. The open journals in the company's "PJJHEAD.DAT"; journals moved to history in
// "PJPJHEAD.DAT", which has the same layout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

class GeEmployeeObject;
class TzvDefaultDatabase;

// The document-head header carries HeadType before its (small, 10-byte) filler.
#define ZV_PJJHEAD_FIELDS(F)        \
  F(RecordId, idtLongInt, 4)        \
  F(LineCounter, idtLongInt, 4)     \
  F(InUse, idtBoolean, 1)           \
  F(InUseBy, idtZString, 21)        \
  F(HeadType, idtInteger, 4)        \
  F(FixedFiller, idtMemo, 10, 0, true)       \
  F(RecordCreator, idtZString, 21)  \
  F(RecordCreated, idtTimeStamp, 8) \
  F(RecordModifier, idtZString, 21) \
  F(RecordModified, idtTimeStamp, 8) \
  F(JournalCode, idtInteger, 4)     \
  F(Code, idtZString, 5)            \
  F(Description, idtZString, 41)    \
  F(EmployeeNumber, idtZString, 13) \
  F(BeginningKM, idtDouble, 8)      \
  F(JournalType, idtInteger, 4)     \
  F(Status, idtInteger, 4)          \
  F(Checked, idtBoolean, 1)         \
  F(Printed, idtBoolean, 1)         \
  F(Posted, idtBoolean, 1)          \
  F(PostedDate, idtDate, 4)         \
  F(AutoPosting, idtBoolean, 1)     \
  F(UserName, idtZString, 21)       \
  F(TotalDayTime, idtDouble, 8)     \
  F(TotalOverTime, idtDouble, 8)    \
  F(TotalDriveTime, idtDouble, 8)   \
  F(TotalDayPayUnits, idtDouble, 8) \
  F(RecordIdPostedJournal, idtInteger, 4) \
  F(RecordIdJournal, idtInteger, 4) \
  F(JournalDateFrom, idtDate, 4)    \
  F(JournalDateTo, idtDate, 4)      \
  F(TotalPrice, idtDouble, 8)       \
  F(TotalCostPrice, idtDouble, 8)   \
  F(TotalAmount, idtDouble, 8)      \
  F(TotalCostAmount, idtDouble, 8)  \
  F(TotalMarginRatio, idtDouble, 8) \
  F(LineIdentifier, idtInteger, 4)  \
  F(TotalBilledDayTime, idtDouble, 8) \
  F(TotalBilledOverTime, idtDouble, 8) \
  F(TotalBilledDriveTime, idtDouble, 8) \
  F(IsAdministatorJournal, idtBoolean, 1) \
  F(DoNotUseEndField, idtByte, 1)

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
  ~_TTablePjJournalHead() override;

  // The kind of journal: JournalCode 0 is a time journal, 1 a cost journal.
  bool isTimeJournal();
  bool isCostJournal();
  // The record of the journal's employee on the head's private employee table (an empty record
  // for an unknown number). Raises "Error _TTablePjJournalHead.GetEmployeeObj" before the open.
  GeEmployeeObject& GetEmployeeObj();

  // A line posted or deleted: its day time, overtime, driving, prices and amounts move the
  // head's totals; the margin follows; the journal is no longer checked or printed.
  void RefresHeadFields(_BaseLineTable& line, bool deleting) override;
  // Employee, description, the journal's period in open accounting periods; the month warning of
  // a time journal goes to warningMessage only.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void InternalOpen() override;
  // The head and its lines (open or posted, as the head) go together.
  void InternalDelete() override;

private:
  std::unique_ptr<TzvTable> fTableGeEmpl;
};

// Whether the seven totals of the open journal match the sums of its lines (a missing journal
// matches).
bool PjJournalHeadMatchWithLines(TzvDefaultDatabase& db, int32_t journalId);
// Puts the sums of the lines into the totals that differ (and the margin with them) and posts the
// journal when anything changed. Always true.
bool RecalculatePjJournalHeadWithLines(TzvDefaultDatabase& db, int32_t journalId);

// The posted journals: "PJPJHEAD.DAT", read with the definition of "PJJHEAD". The object keeps the
// open heads' table id 9729 (the registry lists the file under 9734).
class _TTablePjPostedJournalHead : public _TTablePjJournalHead {
public:
  explicit _TTablePjPostedJournalHead(TzvDatabase* database = nullptr);
};

}  // namespace zv
