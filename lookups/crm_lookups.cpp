#include "lookups/crm_lookups.h"

#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"

namespace zv {

bool CRProspectExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLECRMPROSPECTS), 1, number, raiseIfNot,
                      {"Mögulegur viðskiptavinur", 3021382});
}

}  // namespace zv
