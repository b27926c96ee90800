/*
 * Connects the ge module to the facade: one function fills the hooks of a single database, the
 * other registers it for new databases together with the module's process-wide services.
 */
#include "tables/ge/ge_database_services.h"

#include <mutex>

#include "facade/default_database.h"
#include "tables/ge/employee.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/ge_ports.h"
#include "tables/ge/ge_ports_for_facade.h"
#include "tables/ge/lookup_lists.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/table_open_hooks.h"
#include "tables/system/rights_services.h"
#include "vocabulary/setting_keys.h"

namespace zv {

void SetUpGeDatabase(TzvDefaultDatabase& database) {
  // The hooks hold this plain pointer and are stored in the same database, so they must not be
  // copied to an object that outlives it.
  TzvDefaultDatabase* self = &database;
  database.OnPutGeMemo = [self](int32_t tableId, int32_t tableRecordId, int32_t miscId,
                                int32_t pageId, const std::string& memoText,
                                const std::string& memoName, int32_t action,
                                TzvDatabase* yourDatabase) {
    InsertUpdateGeMemo(*self, tableId, tableRecordId, miscId, pageId, memoText, memoName, action,
                       yourDatabase);
  };
  InstallLookupListHook(database);
  database.OnPriceVisible = [self](int32_t priceNumber) { return OnGetPriceVisible(*self, priceNumber); };
  // After a table opens: its dimension fields, then the user's field rights.
  database.OnAfterTableOpen.push_back(&LabelDimensionFields);
  database.OnAfterTableOpen.push_back(&ApplyUserFieldRights);
}

void InstallGeDatabaseServices() {
  static std::once_flag once;
  // Should a step throw, call_once counts as not done and the next call starts again from the
  // first step.
  std::call_once(once, [] {
    // Runs when the default is asked for, not at installation, so zv_db() is not needed yet here.
    SetMemoUniqueIdDefaultHook([]() -> int32_t {
      try {
        _TTableGEMemo memo(&zv_db());
        memo.Open();
        return memo.GetNextDefaultMemoUniqueID();
      } catch (...) {
        return 0;
      }
    });
    AddDatabaseSetUp(&SetUpGeDatabase);
    InstallEmployeeDeleteRows();
    InstallGeneralPortsForFacade();
    InstallBudgetBreakOnRows();
    InstallActivityLinkRows();
    InstallPersonKindRows();
    InstallPersonRegisterRows();
  });
}

}  // namespace zv
