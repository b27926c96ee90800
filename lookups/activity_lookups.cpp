/*
 * Answers whether an activity, its type, its status or its links exist, and gives the Name of a
 * type or status. The name functions run the matching existence check with raising turned off,
 * then read the row that check left current in the same shared table.
 */
#include "lookups/activity_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kActivity{"Aðgerð", 3021401};
constexpr TzvLookupCaption kActivityType{"Tegund fyrir aðgerð", 3018796};
constexpr TzvLookupCaption kActivityStatus{"Staða fyrir aðgerð", 3018797};
constexpr TzvLookupCaption kActivityLink{"Linkur fyrir aðgerð", 3018795};

}  // namespace

bool GeActivityExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEACTIVITY), 0, id, raiseIfNot, kActivity);
}

bool GeActivityTypeExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEACTIVITYTYPE), 0, id, raiseIfNot, kActivityType);
}

std::string GeActivityTypeName(TzvDefaultDatabase& db, int32_t id) {
  // The seek has finished before LookupText starts, since arguments are evaluated before the call,
  // so the table already stands on the type when Name is read.
  return LookupText(GeActivityTypeExists(db, id, false), db.SharedTable(IDTABLEGEACTIVITYTYPE), "Name");
}

bool GeActivityStatusExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEACTIVITYSTATUS), 0, id, raiseIfNot, kActivityStatus);
}

std::string GeActivityStatusName(TzvDefaultDatabase& db, int32_t id) {
  return LookupText(GeActivityStatusExists(db, id, false), db.SharedTable(IDTABLEGEACTIVITYSTATUS),
                    "Name");
}

bool GeActivityLinksExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot) {
  // Equal bounds limit the search to links whose first index field is this id. The call gets no
  // caption, so the miss is raised here instead.
  const bool found =
      LookupRangeExists(db.SharedTable(IDTABLEGEACTIVITYLINK), 1, {Variant(id)}, {Variant(id)}, false);
  if (!found && raiseIfNot) RaiseNotExists(kActivityLink, std::to_string(id));
  return found;
}

}  // namespace zv
