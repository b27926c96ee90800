#include "lookups/project_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kJob{"Verk", 3019347};
constexpr TzvLookupCaption kPhase{"Verkþáttur", 3019349};
constexpr TzvLookupCaption kTask{"Verkliður", 3022733};
constexpr TzvLookupCaption kJobPhase{"Verk / Verkþáttur", 3040212};
constexpr TzvLookupCaption kJobTask{"Verk / Verkliður", 3042541};
constexpr TzvLookupCaption kLedgerCode{"Bókunarflokkur verka", 3041524};

bool PairExists(TzvDefaultDatabase& db, int32_t tableId, const std::string& jobNo, const std::string& id,
                bool raiseIfNot, const TzvLookupCaption& caption) {
  return LookupExists(db.SharedTable(tableId), 2, {Variant(jobNo), Variant(id)}, raiseIfNot, caption,
                      BOff(jobNo + "/" + id));
}

std::string DescribePhase(const TzvViewIdRequest& r) { return PjPhaseName(r.Db, r.Value); }

constexpr TzvViewIdLookup kRows[] = {
    {IDTABLEPJPHASES, DescribePhase},
};

}  // namespace

extern const TzvViewIdLookupList kProjectViewIdLookups{"PJ", kRows};

bool PjJobExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPJJOB), 1, number, raiseIfNot, kJob);
}

bool PjLedgerCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPJLEDGERCODES), 1, number, raiseIfNot, kLedgerCode);
}

std::string JobName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(PjJobExists(db, number, false), db.SharedTable(IDTABLEPJJOB), "Name");
}

bool PjPhaseExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPJPHASES), 1, number, raiseIfNot, kPhase);
}

std::string PjPhaseName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(PjPhaseExists(db, number, false), db.SharedTable(IDTABLEPJPHASES), "Description");
}

bool PjTaskExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPJTASKS), 1, number, raiseIfNot, kTask);
}

std::string PjTaskName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(PjTaskExists(db, number, false), db.SharedTable(IDTABLEPJTASKS), "Description");
}

bool PjJobPhaseLinkExists(TzvDefaultDatabase& db, const std::string& jobNo, const std::string& phaseId,
                          bool raiseIfNot) {
  return PairExists(db, IDTABLEPJJOBPHASELINKS, jobNo, phaseId, raiseIfNot, kJobPhase);
}

bool PjJob_HasPhasesLinked(TzvDefaultDatabase& db, const std::string& jobNo) {
  return LookupRangeExists(db.SharedTable(IDTABLEPJJOBPHASELINKS), 2, {Variant(jobNo)}, {Variant(jobNo)}, true);
}

bool PjJobTaskLinkExists(TzvDefaultDatabase& db, const std::string& jobNo, const std::string& taskId,
                         bool raiseIfNot) {
  return PairExists(db, IDTABLEPJJOBTASKLINKS, jobNo, taskId, raiseIfNot, kJobTask);
}

}  // namespace zv
