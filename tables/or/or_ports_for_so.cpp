#include "tables/or/or_ports_for_so.h"

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/ledger_lookups.h"
#include "tables/or/or_funds.h"
#include "tables/so/so_higher_ports.h"

namespace zv {

namespace {

bool FundClosed(TzvDefaultDatabase& db, const std::string& fundCode) {
  if (!Dim3Exists(db, fundCode, false)) return false;
  // The lookup leaves the shared fund table on the fund it found.
  return dynamic_cast<_TTableDoFund&>(db.SharedTable(IDTABLEGEDIMENSION3)).Obj().Closed->AsBoolean();
}

}  // namespace

void InstallMemberPortsForSales() { gDocumentFundClosed.Fill(&FundClosed); }

}  // namespace zv
