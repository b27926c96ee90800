/*
 * Looks up an item code for the checks on project rates: a blank or unknown code returns every
 * flag false, and a found one takes its flags from the shared item table's row.
 */
#include "tables/pj/pj_rate_items.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/item_lookups.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

TPjRateItem PjRateItem(TzvDefaultDatabase& db, const std::string& code) {
  TPjRateItem r;
  if (BOff(code).empty() || !ItemCodeExists(db, code, false)) return r;
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  r.Exists = true;
  r.Inactive = items.FieldByNameZv("Inactive")->AsBoolean();
  r.StockItem = items.FieldByNameZv("ItemClass")->AsInteger() == _cbStockItem;
  return r;
}

}  // namespace zv
