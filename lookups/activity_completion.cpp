/*
 * Seeks the status through the shared table, where a miss raises, then reads the Completed flag
 * from the row the seek left current.
 */
#include "lookups/activity_completion.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/activity_lookups.h"

namespace zv {

bool IsGeActivityStatusComplete(TzvDefaultDatabase& db, int32_t id) {
  GeActivityStatusExists(db, id, true);
  return db.SharedTable(IDTABLEGEACTIVITYSTATUS).FieldByNameZv("Completed")->AsBoolean();
}

}  // namespace zv
