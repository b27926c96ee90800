// Project posting groups: the GL account and item a job is invoiced with, or, in municipal
// accounting, the in-house trading it is charged as (cost account and department).
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PJLCODES_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(PjJobLedgerCode, idtZString, 11)        \
  F(Description, idtZString, 41)            \
  F(LedgerAccount, idtZString, 21)          \
  F(ItemCode, idtZString, 21)               \
  F(InhouseInvoiceCosting, idtBoolean, 1)   \
  F(CostAccount, idtZString, 21)            \
  F(CostDim1, idtZString, 11)               \
  F(CostDim2, idtZString, 11)               \
  F(CostDim3, idtZString, 11)               \
  F(CostReference, idtZString, 21)          \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPjLedgerCodesLayout;  // PJLCODES, table id 9742

ZV_LAYOUT_OBJECT(PJLedgerCodesObject, kPjLedgerCodesLayout, ZV_PJLCODES_FIELDS)

extern const TzvTableClassInfo k_TTablePjLedgerCodesClass;

// "PJLCODES.DAT" in the company folder, table id 9742; index 1 is PjJobLedgerCode.
class _TTablePjLedgerCodes : public TzvRecordTable<PJLedgerCodesObject> {
public:
  explicit _TTablePjLedgerCodes(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

}  // namespace zv
