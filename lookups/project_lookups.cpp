#include "lookups/project_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kPhase{"Verkþáttur", 3019349};

std::string Describe(const TzvViewIdRequest& r);

constexpr TzvViewIdLookup kRows[] = {
    {IDTABLEPJPHASES, Describe},
};

std::string Describe(const TzvViewIdRequest& r) { return PjPhaseName(r.Db, r.Value); }

}  // namespace

extern const TzvViewIdLookupList kProjectViewIdLookups{"PJ", kRows};

bool PjPhaseExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPJPHASES), 1, number, raiseIfNot, kPhase);
}

std::string PjPhaseName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(PjPhaseExists(db, number, false), db.SharedTable(IDTABLEPJPHASES), "Description");
}

}  // namespace zv
