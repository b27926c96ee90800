#include "tables/system/system_database_services.h"

#include <mutex>

#include "facade/default_database.h"
#include "lookups/lookup_dispatch.h"
#include "tables/system/default_record_services.h"

namespace zv {

namespace {

void SetUpSystemDatabase(TzvDefaultDatabase& db) {
  InstallLookupHooks(db);
  TzvDefaultDatabase* self = &db;
  // A new record of a table that keeps defaults starts from its stored kind-0 block; the engine
  // clears its unique keys afterwards.
  db.OnInitRecord = [self](int32_t tableId, int32_t recordSize, void* buffer) {
    return InitRecord(*self, tableId, recordSize, buffer);
  };
}

}  // namespace

void InstallSystemDatabaseServices() {
  static std::once_flag once;
  std::call_once(once, [] { AddDatabaseSetUp(&SetUpSystemDatabase); });
}

}  // namespace zv
