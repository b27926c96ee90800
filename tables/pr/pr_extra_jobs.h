// An employee's extra jobs: a second job with its own pay table and department, which fixed pay
// lines and fund and union links may name.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PREMPLOYEEEXTRAJOB_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(Employee, idtZString, 11)           \
  F(ExtraJobID, idtZString, 11)         \
  F(Description, idtZString, 41)        \
  F(Active, idtBoolean, 1)              \
  F(SalaryCode, idtZString, 11)         \
  F(Dim1, idtZString, 13)               \
  F(PrCalculation, idtLongInt, 4)       \
  F(LeaveCode, idtZString, 11)          \
  F(LeavePercent, idtDouble, 8)         \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrEmployeeExtraJobLayout;  // PREMPEXJ, 10067

// An employee's jobs by (Employee, ExtraJobID): the key his delete takes.
constexpr int kPrExtraJobByEmployee = 1;

ZV_LAYOUT_OBJECT(PrEmployeeExtraJobObject, kPrEmployeeExtraJobLayout, ZV_PREMPLOYEEEXTRAJOB_FIELDS)

extern const TzvTableClassInfo k_TTablePrEmployeeExtraJobClass;

// The employee right-justified; the pay table and department show their names; the calculation
// and leave fields are hidden. An active job needs a pay table that exists and is no heading; an
// inactive one is not checked.
class _TTablePrEmployeeExtraJob : public TzvRecordTable<PrEmployeeExtraJobObject> {
public:
  explicit _TTablePrEmployeeExtraJob(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

}  // namespace zv
