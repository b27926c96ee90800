// Payroll journals: time and pay entries per employee, kept in a head with its lines until the
// journal is posted into the posted head and line files.
#pragma once

#include <memory>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PRJOURNALHEAD_FIELDS(F)  \
  ZV_HEAD_RECORD_HEADER(F)          \
  F(Description, idtZString, 41)    \
  F(PrJournalType, idtLongInt, 4)   \
  F(PayRunYear, idtZString, 5)      \
  F(PayRunNumber, idtLongInt, 4)    \
  F(CreatedDate, idtTimeStamp, 8)   \
  F(Checked, idtBoolean, 1)         \
  F(Printed, idtBoolean, 1)         \
  F(Posted, idtBoolean, 1)          \
  F(PostedDate, idtDate, 4)         \
  F(UserName, idtZString, 21)       \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PRJOURNALLINE_FIELDS(F)      \
  ZV_LINE_RECORD_HEADER(F)              \
  F(Employee, idtZString, 11)           \
  F(PayTableNumber, idtZString, 11)     \
  F(GeneralPaymentCode, idtZString, 11) \
  F(Description, idtZString, 41)        \
  F(Units, idtDouble, 8)                \
  F(UnitRate, idtDouble, 8)             \
  F(Amount, idtDouble, 8)               \
  F(FromDate, idtDate, 4)               \
  F(ToDate, idtDate, 4)                 \
  F(Dim1, idtZString, 13)               \
  F(Dim2, idtZString, 13)               \
  F(Dim3, idtZString, 13)               \
  F(PrJournalLineType, idtLongInt, 4)   \
  F(TargetDate, idtDate, 4)             \
  F(PrPiLineHeadId, idtLongInt, 4)      \
  F(PrPiLineSeqNo, idtLongInt, 4)       \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrJournalHeadLayout;        // PRJHEAD, 10063
extern const TzvTableLayout kPrPostedJournalHeadLayout;  // PRPJHEAD, 10065
extern const TzvTableLayout kPrJournalLineLayout;        // PRJLINE, 10064
extern const TzvTableLayout kPrPostedJournalLineLayout;  // PRPJLINE, 10066

// Heads by pay run; lines by (HeadId, SequenceNumber), by employee (the key his delete guard
// reads) and by payment code.
constexpr int kPrJournalHeadByPayRun = 1;
constexpr int kPrJournalLineByEmployee = 1;

ZV_LAYOUT_OBJECT(PrJournalHeadObject, kPrJournalHeadLayout, ZV_PRJOURNALHEAD_FIELDS)
ZV_LAYOUT_OBJECT(PrPostedJournalHeadObject, kPrPostedJournalHeadLayout, ZV_PRJOURNALHEAD_FIELDS)
ZV_LAYOUT_OBJECT(PrJournalLineObject, kPrJournalLineLayout, ZV_PRJOURNALLINE_FIELDS)

extern const TzvTableClassInfo k_TTablePrJournalHeadClass;
extern const TzvTableClassInfo k_TTablePrPostedJournalHeadClass;
extern const TzvTableClassInfo k_TTablePrJournalLineClass;
extern const TzvTableClassInfo k_TTablePrPostedJournalLineClass;

// A new journal is of type 0, made by the database's user, now.
class _TTablePrJournalHead : public TzvRecordTable<PrJournalHeadObject, _BaseHeadTable> {
public:
  explicit _TTablePrJournalHead(TzvDatabase* database = nullptr);

protected:
  _TTablePrJournalHead(TzvDatabase* database, const TzvTableLayout& layout);
  void DoOnNewRecord() override;
};

// The posted head keeps what the journal had when it was posted. Its fields are also reached
// through a record object of its own, bound after the journal's.
class _TTablePrPostedJournalHead : public _TTablePrJournalHead {
public:
  explicit _TTablePrPostedJournalHead(TzvDatabase* database = nullptr);
  ~_TTablePrPostedJournalHead() override;
  // Raises zv::Exception on a table never opened.
  PrPostedJournalHeadObject& PostedObj();

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;

private:
  std::unique_ptr<PrPostedJournalHeadObject> fPostedObj;
};

// A journal line: choosing the employee brings his pay table, dimensions and the period of his
// registration; choosing the code its text and the newest pay-table version's rate and amount.
// It shows the employee's name and the pay table's. UseMaxValidation also refuses an employee
// who is in no pay run.
class _TTablePrJournalLine : public TzvRecordTable<PrJournalLineObject, _BaseLineTable> {
public:
  explicit _TTablePrJournalLine(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

  bool UseMaxValidation = false;

protected:
  _TTablePrJournalLine(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
};

// Lines of posted journals: a posted table, numbered on index 0 as the open lines are.
class _TTablePrPostedJournalLine : public _TTablePrJournalLine {
public:
  explicit _TTablePrPostedJournalLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
