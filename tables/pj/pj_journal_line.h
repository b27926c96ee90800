// Project journal lines: one person's work, driving, per diem or one item taken for a job on one
// day, under a journal head. The open lines in the company's "PJJLINE.DAT"; posted lines in
// "PJPJLINE.DAT", which has the same layout.
#pragma once

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/head_line_base.h"
#include "tables/base/memo_line_header.h"
#include "tables/record_table.h"

namespace zv {

class _TTablePjJournalHead;

#define ZV_PJJLINE_FIELDS(F)      \
  ZV_MEMO_LINE_HEADER(F)          \
  F(JournalLineType, 1000, 4)     \
  F(JournalDate, 1022, 4)         \
  F(EmployeeNumber, 1018, 13)     \
  F(JobNumber, 1018, 13)          \
  F(Dim1, 1018, 13)               \
  F(Dim2, 1018, 13)               \
  F(Dim3, 1018, 13)               \
  F(ItemNumber, 1018, 21)         \
  F(Text, 1018, 41)               \
  F(QuantityItem, 1011, 8)        \
  F(QuantityDayTime, 1011, 8)     \
  F(QuantityOverTime, 1011, 8)    \
  F(QuantityDriveTime, 1011, 8)   \
  F(QuantityDayPayUnits, 1011, 8) \
  F(UnitCode, 1018, 11)           \
  F(ShouldBeBilled, 1023, 1)      \
  F(Price, 1011, 8)               \
  F(CostPrice, 1011, 8)           \
  F(Amount, 1011, 8)              \
  F(CostAmount, 1011, 8)          \
  F(MarginRatio, 1011, 8)         \
  F(MarginRatioPercent, 1011, 8)  \
  F(NoReCalcAllowed, 1023, 1)     \
  F(Posted, 1023, 1)              \
  F(DriveUnit, 1029, 1, 62)       \
  F(PhaseId, 1018, 11)            \
  F(TaskId, 1018, 11)             \
  F(Warehouse, 1018, 5)           \
  F(SubGroup1, 1018, 11)          \
  F(SubGroup2, 1018, 11)          \
  F(SubGroup3, 1018, 11)          \
  F(SubGroup4, 1018, 11)          \
  F(LineIdentifier, 1000, 4)      \
  F(FromTime, 1036, 4)            \
  F(ToTime, 1036, 4)              \
  F(SubtractTime, 1036, 4)        \
  F(Reference, 1018, 13)          \
  F(SpecialByte, 1006, 1)         \
  F(SpecialDouble, 1011, 8)       \
  F(SaleQuantity, 1011, 8)        \
  F(CurrencyCode, 1018, 5)        \
  F(Exchange, 1011, 8)            \
  F(CurAmount, 1011, 8)           \
  F(ProfitRatio, 1011, 8)         \
  F(DiscountPercent, 1011, 8)     \
  F(ToolsFeeType, 1018, 11)       \
  F(ToolsFeeQuantity, 1011, 8)    \
  F(JobRequestId, 1018, 13)       \
  F(ItemSalesPerson, 1018, 13)    \
  F(Origin, 1000, 4)              \
  F(CurUnitPrice, 1011, 8)        \
  F(DoNotUseEndField, 1006, 1)

extern const TzvTableLayout kPjJournalLineLayout;        // PJJLINE, table id 9730
extern const TzvTableLayout kPjPostedJournalLineLayout;  // PJPJLINE, table id 9735, same layout

class PjJournalLineObject : public TFieldsBaseObject {
public:
  PjJournalLineObject() : TFieldsBaseObject(kPjJournalLineLayout) {}
  ZV_RECORD_SLOTS(ZV_PJJLINE_FIELDS)
};

extern const TzvTableClassInfo k_TTablePjJournalLineClass;
extern const TzvTableClassInfo k_TTablePjPostedJournalLineClass;

// "PJJLINE.DAT" in the company folder, table id 9730. Index 0 is (HeadId, SequenceNumber) and
// numbers new lines. Its head is a _TTablePjJournalHead. Used on the thread of its database.
class _TTablePjJournalLine : public TzvRecordTable<PjJournalLineObject, _BaseLineTable> {
public:
  explicit _TTablePjJournalLine(TzvDatabase* database = nullptr);

  // The line's head: the linked one, else one made, opened and owned by this table (a posted head
  // for a posted line). Raises what the line base's GetMaster raises.
  _TTablePjJournalHead* GetMasterTable();

protected:
  void DoCreateFields() override;
};

// The posted lines: "PJPJLINE.DAT", table id 9735, read with the definition of "PJJLINE"; their
// head is a posted journal head.
class _TTablePjPostedJournalLine : public _TTablePjJournalLine {
public:
  explicit _TTablePjPostedJournalLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
