// What the payables read of the funds through their ports.
#include "tables/or/or_ports_for_ap.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/ledger_lookups.h"
#include "tables/ap/ap_higher_hooks.h"

namespace zv {

namespace {

bool FundClosedToPurchases(TzvDefaultDatabase& db, const std::string& fund) {
  return Dim3Exists(db, fund, false) && db.SharedTable(IDTABLEGEDIMENSION3).FieldByNameZv("Closed")->AsBoolean();
}

}  // namespace

void InstallMemberPortsForPayables() { gFundClosed.Fill(&FundClosedToPurchases); }

}  // namespace zv
