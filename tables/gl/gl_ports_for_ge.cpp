/*
 * Tells the general module whether ledger transactions exist in a period and whether balances
 * exist for a department, by looking for a row and not at amounts. The install function puts both
 * answers into that module's slots.
 */
#include "tables/gl/gl_ports_for_ge.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/ge_ports.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_trans.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

bool LedgerHasPeriodRows(TzvDefaultDatabase& db, int32_t period) {
  return TableHasTransactions(db, &k_TTableGlTGransClass, _TTableGlTGrans::kByPeriodIdAccount, {Variant(period)});
}

bool DepartmentHasBalances(TzvDefaultDatabase& db, const std::string& department) {
  TzvTable& balances = db.SharedTable(IDTABLEGLACCOUNTBALANCE);
  balances.SetIndexNumber(_TTableGLAccBalance::kByRecordTypeDim);
  // Equal bounds on both fields leave only this department's first-dimension balances.
  balances.SetRange({Variant(_cbDim1), Variant(department)},
                    {Variant(_cbDim1), Variant(department)});
  balances.First();
  const bool hasBalances = !balances.Eof();
  // The table is shared, so a range left on it would hide other rows from its next user.
  balances.CancelRange();
  return hasBalances;
}

}  // namespace

void InstallLedgerPortsForGeneral() {
  gGeLedgerHasPeriodRows.Fill(&LedgerHasPeriodRows);
  gGeDepartmentHasBalances.Fill(&DepartmentHasBalances);
}

}  // namespace zv
