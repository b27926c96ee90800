// The least of the project tables that name an employee beside the jobs and journals: project
// transactions (index 3 leads with the employee) and the tax codes per job and employee (index
// 4 leads with the employee). Their rules come with the project module's own work.
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kPJTransLayout;     // PJTRANS, table id 9731
extern const TzvTableLayout kPjTaxCodesLayout;  // PJTAXCOD, table id 9743

extern const TzvTableClassInfo k_TTablePJTransClass;
extern const TzvTableClassInfo k_TTablePjTaxCodesClass;

// Project transactions: index 1 JobNumber, 3 EmployeeNumber (right-justified).
class _TTablePJTrans : public TzvTable {
public:
  explicit _TTablePJTrans(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// Tax codes: index 1 (JobNumber, Employee, PhaseId), 2 (JobNumber, PhaseId), 4 Employee.
class _TTablePjTaxCodes : public TzvTable {
public:
  explicit _TTablePjTaxCodes(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
