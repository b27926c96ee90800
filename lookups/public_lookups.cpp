#include "lookups/public_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"

namespace zv {

bool PostCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return LookupExists(db.SharedTable(IDTABLEPOSTCODES), 1, number, raiseIfMissing, {"Póstnúmer", 3021367});
}

std::string PostCodeName(TzvDefaultDatabase& db, const std::string& number) {
  if (number.empty()) return {};
  return LookupText(PostCodeExists(db, number, false), db.SharedTable(IDTABLEPOSTCODES), "City");
}

}  // namespace zv
