#include "tables/system/system_database_services.h"

#include <mutex>

#include "facade/default_database.h"
#include "lookups/lookup_dispatch.h"
#include "tables/system/default_record_services.h"
#include "tables/system/view_layouts.h"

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
  db.AdminDefaultRecord = [self](TzvTable* table, int32_t action, int32_t& result) {
    result = 0;
    if (table != nullptr) DefaultRecord(*self, *table, action, result);
  };
  db.ViewLayouts.Save = [self](int32_t id, const TSaveViewInfo& info, const std::string& user,
                               int32_t aType, int32_t sequence, int32_t head) {
    SaveViewInfo(*self, id, info, user, aType, sequence, head);
  };
  db.ViewLayouts.Load = [self](int32_t id, const std::string& user, int32_t aType, int32_t sequence,
                               int32_t head) { return LoadViewInfo(*self, id, user, aType, sequence, head); };
  db.ViewLayouts.Has = [self](int32_t id, const std::string& user, int32_t aType, int32_t sequence,
                              int32_t head) { return HasViewInfo(*self, id, user, aType, sequence, head); };
  db.ViewLayouts.Delete = [self](int32_t id, const std::string& user, int32_t aType, int32_t sequence,
                                 int32_t head) { DeleteViewInfo(*self, id, user, aType, sequence, head); };
}

}  // namespace

void InstallSystemDatabaseServices() {
  static std::once_flag once;
  std::call_once(once, [] { AddDatabaseSetUp(&SetUpSystemDatabase); });
}

}  // namespace zv
