/*
 * Answers the database cache's lookups of resource groups, resources and booking-period groups
 * from the tables. The two row lookups search a shared table object and return that object itself,
 * standing on the row, whereas the period lookup copies the group and its slots into a struct
 * returned by value. The install function puts all three into the cache's slots.
 */
#include "tables/em/em_ports_for_facade.h"

#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "facade/facade_ports.h"
#include "tables/em/em_resources.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/ge_shared_tables.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// The shared object of the class standing on the row of the code and owner, or null; the object
// keeps the index for the next reader, as the cache's readers always have.
TzvTable* FindOnShared(TzvDefaultDatabase& db, TzvTableClass tableClass, int index, const std::string& code,
                       int32_t ownerRecId) {
  // A hit moves the shared cursor, so the caller must read its fields before another lookup on the
  // same class moves it again. The key values follow the index order: code first, then owner.
  TzvTable& t = db.SharedTable(tableClass);
  t.SetIndexNumber(index);
  return t.Findkey({Variant(code), Variant(ownerRecId)}) ? &t : nullptr;
}

TzvTable* ResourceGroupRow(TzvDefaultDatabase& db, const std::string& code, int32_t ownerRecId) {
  return FindOnShared(db, &k_TTableEMResourceGroupClass, _TTableEMResourceGroup::kByGroupIdAndOwner, code,
                      ownerRecId);
}

TzvTable* ResourceRow(TzvDefaultDatabase& db, const std::string& code, int32_t ownerRecId) {
  return FindOnShared(db, &k_TTableEMResourceClass, _TTableEMResource::kByNumberAndOwner, code, ownerRecId);
}

// The general group of the booking-period kind with its slots, read afresh.
std::optional<TzvBookingPeriodGroupRows> BookingPeriodGroup(TzvDefaultDatabase& db, const std::string& code) {
  _TTableGeGroups& groups = *GetGeGroupsTable(db);
  groups.SetIndexNumber(_TTableGeGroups::kByGroupTypeGroup);
  // The kind is part of the key, so a group of another kind with the same code is not a match. An
  // unknown code gives nullopt, while a known group without slots gives a result with empty Slots.
  if (!groups.Findkey({Variant(static_cast<int32_t>(_cbGroupEMResourceBookingPeriod)), Variant(code)}))
    return std::nullopt;
  TzvBookingPeriodGroupRows stored{.Group = groups.Obj().Group->AsString(),
                                   .Description = groups.Obj().Description->AsString(),
                                   .Slots = {}};
  const int32_t groupRecId = groups.Obj().RecordId->AsInteger();
  TzvTable& slots = db.SharedTable(&k_TTableEMResourceBookingPeriodsClass);
  TzvTableState state(slots);
  // Slots refer to their group by record id, not by code. The same id as lower and upper bound
  // keeps the walk to this one group.
  state.Index(kEMBookingPeriodsByGroup).Range({Variant(groupRecId)}, {Variant(groupRecId)});
  // Reads whichever row the table stands on at the call, so inside the loop it follows Next.
  auto value = [&slots](const char* name) { return slots.FieldByNameZv(name)->AsFloat(); };
  for (slots.First(); !slots.Eof(); slots.Next())
    stored.Slots.push_back({.RecordId = slots.FieldByNameZv("RecordId")->AsInteger(),
                            .ValidDateFrom = value("ValidDateFrom"),
                            .ValidDateTo = value("ValidDateTo"),
                            .TimeFrom = value("TimeFrom"),
                            .TimeTo = value("TimeTo"),
                            .PeriodRatio = value("PeriodRatio"),
                            .TimeFromCalcMapping = value("TimeFromCalcMapping"),
                            .TimeToCalcMapping = value("TimeToCalcMapping")});
  return stored;
}

}  // namespace

void InstallEventPortsForFacade() {
  gCacheResourceGroupRow.Fill(&ResourceGroupRow);
  gCacheResourceRow.Fill(&ResourceRow);
  gCacheBookingPeriodGroup.Fill(&BookingPeriodGroup);
}

}  // namespace zv
