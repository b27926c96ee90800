// The plans of project work: time estimates per job and employee ("PJESTIMT.DAT"), the planned
// invoices of a quotation job (the registry's file of 9741) and the resource schedule of booking
// periods ("PJSCHEAD.DAT", "PJSCLINE.DAT"), all in the company folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/head_line_base.h"
#include "tables/base/memo_line_header.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PJESTIMT_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)       \
  F(JobNumber, idtZString, 13)     \
  F(Employee, idtZString, 13)      \
  F(PeriodFrom, idtDate, 4)        \
  F(PeriodTo, idtDate, 4)          \
  F(Estimated, idtDouble, 8)       \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PJJOBQEX_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(JobNumberRecordId, idtLongInt, 4)      \
  F(SequenceNumber, idtLongInt, 4)         \
  F(InvoiceDate, idtDate, 4)               \
  F(InvoiceAmount, idtDouble, 8)           \
  F(InvoiceText, idtZString, 61)           \
  F(InvoicePrinted, idtBoolean, 1)         \
  F(InvoiceNumber, idtLongInt, 4)          \
  F(InvoiceItemCode, idtZString, 21)       \
  F(InvoicePercentAmount, idtDouble, 8)    \
  F(CurrencyCode, idtZString, 5)           \
  F(InvoiceAmountWithVAT, idtDouble, 8)    \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PJSCHEAD_FIELDS(F)             \
  F(RecordId, idtLongInt, 4)              \
  F(LineCounter, idtLongInt, 4)           \
  F(InUse, idtBoolean, 1)                 \
  F(InUseBy, idtZString, 21)              \
  F(FixedFiller, idtMemo, 10, 0, true)    \
  F(RecordCreator, idtZString, 21)        \
  F(RecordCreated, idtTimeStamp, 8)       \
  F(RecordModifier, idtZString, 21)       \
  F(RecordModified, idtTimeStamp, 8)      \
  F(PeriodGroupID, idtZString, 11)        \
  F(ValidDateFrom, idtDate, 4)            \
  F(ValidDateTo, idtDate, 4)              \
  F(TimeFrom, idtTime, 4)                 \
  F(TimeTo, idtTime, 4)                   \
  F(Options, idtInteger, 4)               \
  F(Description, idtZString, 41)          \
  F(PeriodRatio, idtDouble, 8)            \
  F(TimeFromCalcMapping, idtTime, 4)      \
  F(TimeToCalcMapping, idtTime, 4)        \
  F(MaxBookingAmount, idtDouble, 8)       \
  F(ResourceGroupID, idtZString, 11)      \
  F(Worker, idtZString, 13)               \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PJSCLINE_FIELDS(F)             \
  ZV_MEMO_LINE_HEADER(F)                  \
  F(BookingPeriodID, idtZString, 11)      \
  F(ResourceGroupID, idtZString, 11)      \
  F(BookingAmount, idtDouble, 8)          \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPjEstimateLayout;              // PJESTIMT, table id 9736
extern const TzvTableLayout kPjJobQuotationLayout;          // PJJOBQEX, table id 9741
extern const TzvTableLayout kPjResourceScheduleHeadLayout;  // PJSCHEAD, table id 9749
extern const TzvTableLayout kPjResourceScheduleLineLayout;  // PJSCLINE, table id 9750

ZV_LAYOUT_OBJECT(PjJobQuotationObject, kPjJobQuotationLayout, ZV_PJJOBQEX_FIELDS)
ZV_LAYOUT_OBJECT(PJResourceScheduleHeadObject, kPjResourceScheduleHeadLayout, ZV_PJSCHEAD_FIELDS)
ZV_LAYOUT_OBJECT(PJResourceScheduleLineObject, kPjResourceScheduleLineLayout, ZV_PJSCLINE_FIELDS)

extern const TzvTableClassInfo k_TTablePjEstimateClass;
extern const TzvTableClassInfo k_TTablePjJobQuotationClass;
extern const TzvTableClassInfo k_TTablePJResourceScheduleHeadClass;
extern const TzvTableClassInfo k_TTablePJResourceScheduleLineClass;

// An employee's estimated time on a job for a period; index 1 (JobNumber, Employee, PeriodFrom).
// The five fields after the record header are bound by position.
class _TTablePjEstimate : public TzvTable {
public:
  explicit _TTablePjEstimate(TzvDatabase* database = nullptr);

  TzvField* fJobNumber = nullptr;
  TzvField* fEmployee = nullptr;
  TzvField* fPeriodFrom = nullptr;
  TzvField* fPeriodTo = nullptr;
  TzvField* fEstimated = nullptr;

protected:
  void DoCreateFields() override;
};

// One planned invoice of a quotation job: index 1 (JobNumberRecordId, SequenceNumber) numbers the
// job's invoices. Validation needs a currency, an amount and, when one is named, an item.
class _TTablePjJobQuotation : public TzvRecordTable<PjJobQuotationObject> {
public:
  static constexpr int kByJobNumberRecordIdSequenceNumber = 1;
  explicit _TTablePjJobQuotation(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// A resource schedule: its booking periods' lines and, as the calculated SumField ("Fjöldi
// bókana"), the sum of their BookingAmount, empty when that is zero.
class _TTablePJResourceScheduleHead : public TzvRecordTable<PJResourceScheduleHeadObject, _BaseHeadTable> {
public:
  explicit _TTablePJResourceScheduleHead(TzvDatabase* database = nullptr);
  ~_TTablePJResourceScheduleHead() override;
  // Runs the calculated-field step again (after lines were written).
  void RefreshCalcFields();

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  void CreateExtraLineTable();
  std::unique_ptr<TzvTable> fLineTable;
};

// A line of a resource schedule: each line takes its head's PeriodGroupID as its booking period.
class _TTablePJResourceScheduleLine : public TzvRecordTable<PJResourceScheduleLineObject, _BaseLineTable> {
public:
  explicit _TTablePJResourceScheduleLine(TzvDatabase* database = nullptr);
  // The line's head table (made when none is linked).
  _TTablePJResourceScheduleHead* AccessMasterTable();
  void RefreshLineFields(_BaseHeadTable& head) override;

protected:
  void DoCreateFields() override;
};

}  // namespace zv
