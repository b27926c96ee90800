// Project journal lines: one person's work, driving, per diem or one item taken for a job on one
// day, under a journal head. The open lines in the company's "PJJLINE.DAT"; posted lines in
// "PJPJLINE.DAT", which has the same layout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/head_line_base.h"
#include "tables/base/memo_line_header.h"
#include "tables/record_table.h"

namespace zv {

class _TTablePjJournalHead;
class GeEmployeeObject;
class InItemObject;
class PJJobObject;
class PJTransObject;

// The hours from one packed clock time to another (past midnight when the end is earlier in the
// day) less a break written as a clock time, rounded to 2 decimals; 0 when end and break are
// both 0. A break longer than the work gives a negative number.
double CalcTimeDifference(uint32_t from, uint32_t to, uint32_t subtract);

#define ZV_PJJLINE_FIELDS(F)      \
  ZV_MEMO_LINE_HEADER(F)          \
  F(JournalLineType, idtInteger, 4) \
  F(JournalDate, idtDate, 4)      \
  F(EmployeeNumber, idtZString, 13) \
  F(JobNumber, idtZString, 13)    \
  F(Dim1, idtZString, 13)         \
  F(Dim2, idtZString, 13)         \
  F(Dim3, idtZString, 13)         \
  F(ItemNumber, idtZString, 21)   \
  F(Text, idtZString, 41)         \
  F(QuantityItem, idtDouble, 8)   \
  F(QuantityDayTime, idtDouble, 8) \
  F(QuantityOverTime, idtDouble, 8) \
  F(QuantityDriveTime, idtDouble, 8) \
  F(QuantityDayPayUnits, idtDouble, 8) \
  F(UnitCode, idtZString, 11)     \
  F(ShouldBeBilled, idtBoolean, 1) \
  F(Price, idtDouble, 8)          \
  F(CostPrice, idtDouble, 8)      \
  F(Amount, idtDouble, 8)         \
  F(CostAmount, idtDouble, 8)     \
  F(MarginRatio, idtDouble, 8)    \
  F(MarginRatioPercent, idtDouble, 8) \
  F(NoReCalcAllowed, idtBoolean, 1) \
  F(Posted, idtBoolean, 1)        \
  F(DriveUnit, idtCombo, 1, 62)   \
  F(PhaseId, idtZString, 11)      \
  F(TaskId, idtZString, 11)       \
  F(Warehouse, idtZString, 5)     \
  F(SubGroup1, idtZString, 11)    \
  F(SubGroup2, idtZString, 11)    \
  F(SubGroup3, idtZString, 11)    \
  F(SubGroup4, idtZString, 11)    \
  F(LineIdentifier, idtInteger, 4) \
  F(FromTime, idtTime, 4)         \
  F(ToTime, idtTime, 4)           \
  F(SubtractTime, idtTime, 4)     \
  F(Reference, idtZString, 13)    \
  F(SpecialByte, idtByte, 1)      \
  F(SpecialDouble, idtDouble, 8)  \
  F(SaleQuantity, idtDouble, 8)   \
  F(CurrencyCode, idtZString, 5)  \
  F(Exchange, idtDouble, 8)       \
  F(CurAmount, idtDouble, 8)      \
  F(ProfitRatio, idtDouble, 8)    \
  F(DiscountPercent, idtDouble, 8) \
  F(ToolsFeeType, idtZString, 11) \
  F(ToolsFeeQuantity, idtDouble, 8) \
  F(JobRequestId, idtZString, 13) \
  F(ItemSalesPerson, idtZString, 13) \
  F(Origin, idtInteger, 4)        \
  F(CurUnitPrice, idtDouble, 8)   \
  F(DoNotUseEndField, idtByte, 1)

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
  ~_TTablePjJournalLine() override;

  // The line's head: the linked one, else one made, opened and owned by this table (a posted head
  // for a posted line). Raises what the line base's GetMaster raises.
  _TTablePjJournalHead* GetMasterTable();

  // The line's job, employee and item on the line's private tables, read only when the line
  // names another one; an unknown one is an empty record. Each raises its "Error ..." text
  // before the table is open. The item is also found by a barcode while the line is edited.
  PJJobObject& GetPjJobObj();
  GeEmployeeObject& GetEmployeeObj();
  InItemObject& GetInitemsobj();

  // The decimals amounts are rounded to: the line's currency's, else the company's.
  int32_t RoundingDecimals();
  // ProfitRatio, Amount, CurAmount and CostAmount for the quantity.
  void CalcAmounts(double quantity);
  // MarginRatio and MarginRatioPercent from Amount and CostAmount.
  void SetMarginRatio();

  // A new line's defaults from its head: number, employee, today, default warehouse, drive unit
  // and, in a cost journal, the user's salesperson.
  void RefreshLineFields(_BaseHeadTable& head) override;

  // The rate item of a job type (0 day time, 1 overtime, 2 driving, 3 per diem) for the line:
  // day time and overtime from the project rate table first, then the task's, the phase's and
  // the employee's code. Empty when the job, employee, a named phase or task is missing, or for
  // another job type. Never raises for a missing record.
  std::string GetItemCodeForJobType(int32_t jobType);
  // Day time's or overtime's rate from the project rate table, most precise row first: job,
  // employee and phase; job and phase; job and employee; the job alone.
  std::string GetItemCodeFromPjTaxCodes(int32_t jobType);
  // Removes the line's stock row (origin 8, head, line identifier) and, unless onlyDelete, writes
  // it again for a stock-kind item (classes 0 and 4). A posted line (or one of the posted lines'
  // table) keeps its row.
  void InternalUpdateInTrans(bool onlyDelete);
  // A posted line cannot be deleted.
  bool CanDelete(std::string& errorText) override;
  // Errors of the line, each framed with its journal and line, raised together naming the first
  // field; warnings only into `warningMessage` when one is given.
  void Validate(std::vector<std::string>* warningMessage) override;

  // Fill a project transaction of one job type from the line (the caller inserts and posts it).
  // For an outside journal poster.
  void AssignTo(PJTransObject& pjtObj, int32_t jobType, int32_t journalCode);
  // The tools-fee transaction of the line, priced by `itemCode`.
  void AssignTo(PJTransObject& pjtObj, int32_t jobType, int32_t journalCode, const std::string& itemCode);

protected:
  void InternalPost() override;
  // The line's LineIdentifier is the journal's own counter plus one, drawn with the fixed number.
  void TakeLineNumbers(_BaseHeadTable& head) override;
  void InternalDelete() override;
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void InternalOpen() override;

private:
  bool DescriptionsCopied();
  void QuantityItemChanged();
  void JobChanged();

  std::unique_ptr<TzvTable> fTablePjJobs;
  std::unique_ptr<TzvTable> fTablePjTaxCodes;
  std::unique_ptr<TzvTable> fTableINItems;
  std::unique_ptr<TzvTable> fTableGeEmpl;
  std::unique_ptr<TzvTable> fTableInTrans;
};

// The posted lines: "PJPJLINE.DAT", table id 9735, read with the definition of "PJJLINE"; their
// head is a posted journal head.
class _TTablePjPostedJournalLine : public _TTablePjJournalLine {
public:
  explicit _TTablePjPostedJournalLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
