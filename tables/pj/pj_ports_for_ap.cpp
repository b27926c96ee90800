// What the payables read of the projects through their ports.
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/project_lookups.h"
#include "tables/ap/ap_higher_hooks.h"
#include "tables/pj/pj_ports.h"

namespace zv {

namespace {

std::optional<TProjectJobTerms> JobTermsOfPurchaseLine(TzvDefaultDatabase& db, const std::string& job) {
  if (!PjJobExists(db, job, false)) return std::nullopt;
  TzvTable& j = db.SharedTable(IDTABLEPJJOB);
  return TProjectJobTerms{j.FieldByNameZv("JobStatus")->AsInteger(), j.FieldByNameZv("JobKeyStatus")->AsInteger(),
                          j.FieldByNameZv("PhaseRequired")->AsBoolean(), j.FieldByNameZv("TaskRequired")->AsBoolean()};
}

}  // namespace

void FillProjectPortsForPayables() { gProjectJobTerms.Fill(&JobTermsOfPurchaseLine); }

}  // namespace zv
