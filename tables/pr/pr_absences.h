// An employee's own payroll rows: absences in his calendar, the estimated monthly income-tax base
// of a year, subtractions by subtraction group and manual adjustments of his leave hours.
#pragma once

#include <array>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

#define ZV_PREMPLOYEEABSENCE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(Employee, idtZString, 11)          \
  F(DateFrom, idtDate, 4)              \
  F(DateTo, idtDate, 4)                \
  F(Description, idtZString, 61)       \
  F(CalendarType, idtZString, 11)      \
  F(ShowTimeAs, idtLongInt, 4)         \
  F(EventType, idtLongInt, 4)          \
  F(Options, idtLongInt, 4)            \
  F(State, idtLongInt, 4)              \
  F(TransType, idtZString, 11)         \
  F(Dim1, idtZString, 13)              \
  F(Dim2, idtZString, 13)              \
  F(Dim3, idtZString, 13)              \
  F(JobNumber, idtZString, 13)         \
  F(PhaseId, idtLongInt, 4)            \
  F(TaskId, idtLongInt, 4)             \
  F(TimeClockEvent, idtBoolean, 1)     \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PRESTIMATEDSALARIES_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Employee, idtZString, 11)              \
  F(Year, idtZString, 5)                   \
  F(JanuaryIncomeTaxBase, idtDouble, 8)    \
  F(FebuaryIncomeTaxBase, idtDouble, 8)    \
  F(MarchIncomeTaxBase, idtDouble, 8)      \
  F(AprilIncomeTaxBase, idtDouble, 8)      \
  F(MayIncomeTaxBase, idtDouble, 8)        \
  F(JuneIncomeTaxBase, idtDouble, 8)       \
  F(JulyIncomeTaxBase, idtDouble, 8)       \
  F(AugustIncomeTaxBase, idtDouble, 8)     \
  F(SeptemberIncomeTaxBase, idtDouble, 8)  \
  F(OctoberIncomeTaxBase, idtDouble, 8)    \
  F(NovemberIncomeTaxBase, idtDouble, 8)   \
  F(DesemberIncomeTaxBase, idtDouble, 8)   \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PREMPLOYEESUBTRACTION_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Employee, idtZString, 11)              \
  F(Group, idtZString, 11)                 \
  F(Date, idtDate, 4)                      \
  F(Amount, idtDouble, 8)                  \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PRLEAVEHOURSADJUSTMENT_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(Employee, idtZString, 11)                    \
  F(Name, idtZString, 41)                        \
  F(Year, idtZString, 5)                         \
  F(PayRunNumber, idtLongInt, 4)                 \
  F(CurrentLeaveHoursCalcAdjusted, idtDouble, 8) \
  F(CurrentLeaveHoursUsedAdjusted, idtDouble, 8) \
  F(FormerLeaveHoursCalcAdjusted, idtDouble, 8)  \
  F(FormerLeaveHoursUsedAdjusted, idtDouble, 8)  \
  F(OlderLeaveHoursCalcAdjusted, idtDouble, 8)   \
  F(OlderLeaveHoursUsedAdjusted, idtDouble, 8)   \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrEmployeeAbsenceLayout;       // PREMPAB, 10046
extern const TzvTableLayout kPrEstimatedSalariesLayout;     // PRESEMPL, 10047
extern const TzvTableLayout kPrEmployeeSubtractionLayout;   // PRSUBTR, 10057
extern const TzvTableLayout kPrLeaveHoursAdjustmentLayout;  // PRLEHADJ, 10060

// Each by employee at index 1: the key his delete takes.
constexpr int kPrEmployeeRowsByEmployee = 1;
// The general groups that subtractions are of.
constexpr int32_t kGroupKindPrEmployeeSubtraction = _cbGroupPrEmployeeSubtraction;
// A new absence's options.
constexpr int32_t kPrNewAbsenceOptions = 1;

ZV_LAYOUT_OBJECT(PrEmployeeAbsenceObject, kPrEmployeeAbsenceLayout, ZV_PREMPLOYEEABSENCE_FIELDS)
ZV_LAYOUT_OBJECT(PrEstimatedSalariesObject, kPrEstimatedSalariesLayout, ZV_PRESTIMATEDSALARIES_FIELDS)
ZV_LAYOUT_OBJECT(PrEmployeeSubtractionObject, kPrEmployeeSubtractionLayout, ZV_PREMPLOYEESUBTRACTION_FIELDS)
ZV_LAYOUT_OBJECT(PrLeaveHoursAdjustmentObject, kPrLeaveHoursAdjustmentLayout, ZV_PRLEAVEHOURSADJUSTMENT_FIELDS)

extern const TzvTableClassInfo k_TTablePrEmployeeAbsenceClass;
extern const TzvTableClassInfo k_TTablePrEstimatedSalariesClass;
extern const TzvTableClassInfo k_TTablePrEmployeeSubtractionClass;
extern const TzvTableClassInfo k_TTablePrLeaveHoursAdjustmentClass;

// An absence shows the employee's name, a caption of name and description, and its calendar
// type's colour; it needs an employee, a calendar type unless it comes from the time clock, and
// dates in order.
class _TTablePrEmployeeAbsence : public TzvRecordTable<PrEmployeeAbsenceObject> {
public:
  explicit _TTablePrEmployeeAbsence(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
};

// The twelve monthly estimates of a year, in the company's amount decimals.
class _TTablePrEstimatedSalaries : public TzvRecordTable<PrEstimatedSalariesObject> {
public:
  explicit _TTablePrEstimatedSalaries(TzvDatabase* database = nullptr);
  // The month's field (1 January .. 12 December); another index raises engine error 10013.
  TzvField& GetMonthField(int32_t index);

protected:
  void DoCreateFields() override;

private:
  std::array<TzvField*, 12> fMonthField{};
};

// A subtraction shows its group's name.
class _TTablePrEmployeeSubtraction : public TzvRecordTable<PrEmployeeSubtractionObject> {
public:
  explicit _TTablePrEmployeeSubtraction(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

class _TTablePrLeaveHoursAdjustment : public TzvRecordTable<PrLeaveHoursAdjustmentObject> {
public:
  explicit _TTablePrLeaveHoursAdjustment(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
