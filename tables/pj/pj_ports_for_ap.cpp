// What the payables, and the sales and purchase documents, read of the projects' jobs.
#include "tables/pj/pj_ports_for_ap.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/project_lookups.h"
#include "tables/ap/ap_ports.h"
#include "tables/pj/pj_job.h"

namespace zv {

namespace {

std::optional<TProjectJobTerms> JobTerms(TzvDefaultDatabase& db, const std::string& job) {
  if (!PjJobExists(db, job, false)) return std::nullopt;
  // The lookup leaves the shared job table on the job it found.
  const PJJobObject& j = dynamic_cast<_TTablePJJob&>(db.SharedTable(IDTABLEPJJOB)).Obj();
  return TProjectJobTerms{.JobStatus = j.JobStatus->AsInteger(),
                          .JobKeyStatus = j.JobKeyStatus->AsInteger(),
                          .PhaseRequired = j.PhaseRequired->AsBoolean(),
                          .TaskRequired = j.TaskRequired->AsBoolean(),
                          .RequestRequired = j.JobRequestRequired->AsBoolean(),
                          .ExtraInfo1 = j.ExtraInfo1->AsString()};
}

}  // namespace

void InstallProjectPortsForPayables() { gProjectJobTerms.Fill(&JobTerms); }

}  // namespace zv
