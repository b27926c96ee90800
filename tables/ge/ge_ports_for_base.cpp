/*
 * Gives the table bases a function that fetches the shared company table and its company id index
 * only when called.
 */
#include "tables/ge/ge_ports_for_base.h"

#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/company_record.h"

namespace zv {

void InstallGePortsForBase() {
  gBaseCompanyRecords.Fill([](TzvDefaultDatabase& db) {
    return TBaseCompanyRecords{&db.SharedTable(IDTABLEGECOMPANY), _TBaseTableGeComp::kByCompanyId};
  });
}

}  // namespace zv
