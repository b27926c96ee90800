#include "tables/system/system_database_services.h"

#include <mutex>

#include "facade/default_database.h"
#include "lookups/lookup_dispatch.h"

namespace zv {

void InstallSystemDatabaseServices() {
  static std::once_flag once;
  std::call_once(once, [] { AddDatabaseSetUp(&InstallLookupHooks); });
}

}  // namespace zv
