// Pay tables (dated wage scales: a version per number and date, lines giving each general payment
// code its rate) and the employees' work periods, with the readings taken from them: the
// employee's seniority, job ratio, work hours and day-work rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_PRPAYTABLEHEAD_FIELDS(F) \
  ZV_PR_HEAD_RECORD_HEADER(F)       \
  F(Number, idtZString, 11)         \
  F(Description, idtZString, 41)    \
  F(FromDate, idtDate, 4)           \
  F(IsTitle, idtBoolean, 1)         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PRPAYTABLELINE_FIELDS(F)          \
  ZV_LINE_RECORD_HEADER(F)                   \
  F(GeneralPaymentCode, idtZString, 11)      \
  F(Description, idtZString, 41)             \
  F(UnitRate, idtDouble, 8)                  \
  F(Amount, idtDouble, 8)                    \
  F(Dim1, idtZString, 13)                    \
  F(Dim2, idtZString, 13)                    \
  F(Dim3, idtZString, 13)                    \
  F(IsFomula, idtBoolean, 1)                 \
  F(FromGenPaymCode, idtZString, 11)         \
  F(ExternalPayTable, idtZString, 11)        \
  F(CalcMethod, idtLongInt, 4)               \
  F(Coefficient, idtDouble, 8)               \
  F(FineTuneAddOn, idtDouble, 8)             \
  F(UseAddOnForDecendants, idtBoolean, 1)    \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PREMPLOYEEWORKPERIOD_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(Employee, idtZString, 11)             \
  F(DateFrom, idtDate, 4)                 \
  F(DateTo, idtDate, 4)                   \
  F(Description, idtZString, 41)          \
  F(WorkHours, idtDouble, 8)              \
  F(JobRatio, idtDouble, 8)               \
  F(Filler, idtByte, 20)

extern const TzvTableLayout kPrPayTableHeadLayout;        // PRPTHEAD, 9996
extern const TzvTableLayout kPrPayTableLineLayout;        // PRPTLINE, 9997
extern const TzvTableLayout kPrEmployeeWorkPeriodLayout;  // PREMPWP, 10023

// Pay-table versions by number and the date they hold from; lines by head and code.
constexpr int kPrPayTableByNumberDate = 1;
constexpr int kPrPayTableLineByCode = 1;
// Work periods by employee and start: the last is the current one.
constexpr int kPrWorkPeriodByEmployee = 1;

ZV_LAYOUT_OBJECT(PrPayTableHeadObject, kPrPayTableHeadLayout, ZV_PRPAYTABLEHEAD_FIELDS)
ZV_LAYOUT_OBJECT(PrPayTableLineObject, kPrPayTableLineLayout, ZV_PRPAYTABLELINE_FIELDS)
ZV_LAYOUT_OBJECT(PrEmployeeWorkPeriodObject, kPrEmployeeWorkPeriodLayout, ZV_PREMPLOYEEWORKPERIOD_FIELDS)

extern const TzvTableClassInfo k_TTablePrPayTableHeadClass;
extern const TzvTableClassInfo k_TTablePrPayTableLineClass;
extern const TzvTableClassInfo k_TTablePrEmployeeWorkPeriodClass;

// A pay-table version. A new one holds from the first of the current month; a delete takes its
// lines in one transaction. The last version of a number an employee's SalaryCode names is not
// deleted: his pay is worked out by it.
class _TTablePrPayTableHead : public TzvRecordTable<PrPayTableHeadObject, _BaseHeadTable> {
public:
  static constexpr int kByNumberFromDate = 1;
  explicit _TTablePrPayTableHead(TzvDatabase* database = nullptr);
  // Refuses, in words, the last version of a number an employee is on.
  bool CanDelete(std::string& errorText) override;

protected:
  void DoOnNewRecord() override;
  void InternalDelete() override;
};

// A code's rate in a pay-table version: a new code brings its description.
class _TTablePrPayTableLine : public TzvRecordTable<PrPayTableLineObject, _BaseLineTable> {
public:
  explicit _TTablePrPayTableLine(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
};

class _TTablePrEmployeeWorkPeriod : public TzvRecordTable<PrEmployeeWorkPeriodObject> {
public:
  explicit _TTablePrEmployeeWorkPeriod(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// Readings of the employee's last work period (0 without one): whole years and days from its
// start to today, never below 0; its job ratio (at most 100) and work hours, to 2 decimals.
int32_t PrEmployeeWorkPeriodInYears(TzvDefaultDatabase& db, const std::string& employee);
int32_t PrEmployeeWorkPerdioInDays(TzvDefaultDatabase& db, const std::string& employee);
double PrEmployeeRegisteredJobRatio(TzvDefaultDatabase& db, const std::string& employee);
double PrEmployeeRegisteredWorkHoursDuty(TzvDefaultDatabase& db, const std::string& employee);

// The employee's day-work rate: the monthly rate of code 100 in his pay table's version in force
// at toDate (the newest without one) over his work-hours duty, to 2 decimals. A missing employee
// or pay-table line raises; a zero rate or duty raises with raiseIfNot, else gives 0.
double PrVirtualDayPayRate(TzvDefaultDatabase& db, const std::string& empNo, int32_t toDate, bool raiseIfNot);
double PrVirtualDayPayRate(TzvDefaultDatabase& db, const std::string& empNo, bool raiseIfNot);

}  // namespace zv
