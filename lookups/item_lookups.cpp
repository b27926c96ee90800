#include "lookups/item_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

// The caption shares its text number with the item's own.
constexpr TzvLookupCaption kItemGroup{"Vöruflokkur", 3018204};

std::string Describe(const TzvViewIdRequest& r);

constexpr TzvViewIdLookup kRows[] = {
    {IDTABLEINGROUPS, Describe},
};

std::string Describe(const TzvViewIdRequest& r) { return ItemGroupName(r.Db, r.Value); }

}  // namespace

extern const TzvViewIdLookupList kItemViewIdLookups{"IN", kRows};

bool ItemGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINGROUPS), 1, number, raiseIfNot, kItemGroup);
}

std::string ItemGroupName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ItemGroupExists(db, number, false), db.SharedTable(IDTABLEINGROUPS), "Description");
}

}  // namespace zv
