#include "lookups/stock_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kWarehouse{"Birgðageymsla", 3018217};
constexpr TzvLookupCaption kInWarehouse{"Vörugeymsla", 3044167};

}  // namespace

bool WarehouseExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINWAREHOUSE), 1, number, raiseIfNot, kWarehouse);
}

bool InWarehouseExists(TzvDefaultDatabase& db, const std::string& warehouse, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINWAREHOUSE), 1, warehouse, raiseIfNot, kInWarehouse);
}

std::string WarehouseName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(WarehouseExists(db, number, false), db.SharedTable(IDTABLEINWAREHOUSE), "Name");
}

}  // namespace zv
