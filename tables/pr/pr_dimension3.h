// The payroll's dimension-3 list: task numbers, each with the ledger account its pay is posted to.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

// The record has no end marker.
#define ZV_CLSDIM3_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(Number, idtZString, 11)             \
  F(Name, idtZString, 41)               \
  F(Closed, idtBoolean, 1)              \
  F(GLPayrollAccount, idtZString, 21)

extern const TzvTableLayout kClsDim3Layout;  // IDCLSDIM, 11823

constexpr int kClsDim3ByNumber = 1;

ZV_LAYOUT_OBJECT(ClsDim3Object, kClsDim3Layout, ZV_CLSDIM3_FIELDS)

extern const TzvTableClassInfo k_TTableCLSDim3Class;

// One row per task number (asked again at a validated row's write, under a lock of the number); its
// payroll account must be a ledger account.
class _TTableCLSDim3 : public TzvRecordTable<ClsDim3Object> {
public:
  explicit _TTableCLSDim3(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalPost() override;

private:
  // The words refusing a second row of the number, or none.
  std::string TakenNumberRefusal();
};

}  // namespace zv
