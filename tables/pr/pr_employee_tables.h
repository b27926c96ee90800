// The least of the payroll tables that name an employee: each record file's layout with the
// employee's key at the index the employee register's delete guard and cascade use. Their
// fields, rules and posting come with the payroll module's own work.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "engine/zv_table.h"
#include "tables/base/memo_line_header.h"

namespace zv {

// Rows of an employee: after the record header, his number (right-justified).
#define ZV_PR_EMPLOYEE_ROW_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(Employee, idtZString, 11)

// Lines of a payroll head: after the line header, the employee's number. A fixed payment-code
// line belongs to its employee by HeadId (his RecordId).
#define ZV_PR_EMPLOYEE_LINE_FIELDS(F) \
  ZV_MEMO_LINE_HEADER(F)              \
  F(Employee, idtZString, 11)

extern const TzvTableLayout kPrVoidPaySlipsLayout;  // PRVPS
extern const TzvTableLayout kPrRsk201Layout;  // PRRSK201
extern const TzvTableLayout kPrJournalLineLayout;  // PRJLINE
extern const TzvTableLayout kPrPostedJournalLineLayout;  // PRPJLINE
extern const TzvTableLayout kPrEstimatedSalariesLayout;  // PRESEMPL
extern const TzvTableLayout kPrLeaveHoursAdjustmentLayout;  // PRLEHADJ
extern const TzvTableLayout kPrEmployeeAbsenceLayout;  // PREMPAB

extern const TzvTableClassInfo k_TTablePrVoidPaySlipsClass;
extern const TzvTableClassInfo k_TTablePrRsk201Class;
extern const TzvTableClassInfo k_TTablePrJournalLineClass;
extern const TzvTableClassInfo k_TTablePrPostedJournalLineClass;
extern const TzvTableClassInfo k_TTablePrEstimatedSalariesClass;
extern const TzvTableClassInfo k_TTablePrLeaveHoursAdjustmentClass;
extern const TzvTableClassInfo k_TTablePrEmployeeAbsenceClass;

// The bare classes: the layout's file, folder and id; the employee number right-justified.
class _TTablePrVoidPaySlips : public TzvTable {
public:
  explicit _TTablePrVoidPaySlips(TzvDatabase* database = nullptr);
protected:
  void DoCreateFields() override;
};
class _TTablePrRsk201 : public TzvTable {
public:
  explicit _TTablePrRsk201(TzvDatabase* database = nullptr);
protected:
  void DoCreateFields() override;
};
class _TTablePrJournalLine : public TzvTable {
public:
  explicit _TTablePrJournalLine(TzvDatabase* database = nullptr);
protected:
  void DoCreateFields() override;
};
class _TTablePrPostedJournalLine : public TzvTable {
public:
  explicit _TTablePrPostedJournalLine(TzvDatabase* database = nullptr);
protected:
  void DoCreateFields() override;
};
class _TTablePrEstimatedSalaries : public TzvTable {
public:
  explicit _TTablePrEstimatedSalaries(TzvDatabase* database = nullptr);
protected:
  void DoCreateFields() override;
};
class _TTablePrLeaveHoursAdjustment : public TzvTable {
public:
  explicit _TTablePrLeaveHoursAdjustment(TzvDatabase* database = nullptr);
protected:
  void DoCreateFields() override;
};
class _TTablePrEmployeeAbsence : public TzvTable {
public:
  explicit _TTablePrEmployeeAbsence(TzvDatabase* database = nullptr);
protected:
  void DoCreateFields() override;
};

}  // namespace zv
