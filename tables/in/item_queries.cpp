#include "tables/in/item_queries.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/gl/gl_vat_rates.h"

namespace zv {

namespace {

TzvTable& Items(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEINITEMS); }

double SalesVatOfCurrentItem(TzvDefaultDatabase& db) {
  return GetVatPercent(db, Items(db).FieldByNameZv("SalesTaxCode")->AsString(), 0);
}

}  // namespace

double GetInItemSaleTaxpercent(TzvDefaultDatabase& db, const std::string& itemCode) {
  TzvTable& items = Items(db);
  if (!itemCode.empty()) {
    items.SetIndexNumber(1);
    if (!items.Findkey({Variant(itemCode)})) return 0;
  }
  return SalesVatOfCurrentItem(db);
}

double GetInItemSaleTaxpercent(TzvDefaultDatabase& db, int32_t itemRecordId) {
  TzvTable& items = Items(db);
  if (itemRecordId != 0) {
    items.SetIndexNumber(0);
    if (!items.Findkey({Variant(itemRecordId)})) return 0;
  }
  return SalesVatOfCurrentItem(db);
}

}  // namespace zv
