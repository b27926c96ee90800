/*
 * Answers the ledger's two questions about projects through callbacks set at start-up: the posting
 * group, status and required fields of a job, and the ledger account of a posting group. Both
 * return nullopt for a number or code that does not exist.
 */
#include "tables/pj/pj_ports_for_gl.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/project_lookups.h"
#include "tables/gl/gl_ports.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_ledger_codes.h"

namespace zv {

namespace {

std::optional<TGlProjectJob> JobOfLedger(TzvDefaultDatabase& db, const std::string& number) {
  if (!PjJobExists(db, number, false)) return std::nullopt;
  // The cast is unchecked: it relies on this table id giving a _TTablePJJob, standing on the row
  // the lookup above found.
  const PJJobObject& j = static_cast<_TTablePJJob&>(db.SharedTable(IDTABLEPJJOB)).Obj();
  return TGlProjectJob{.LedgerCode = j.LedgerCode->AsString(),
                       .JobStatus = j.JobStatus->AsInteger(),
                       .JobKeyStatus = j.JobKeyStatus->AsInteger(),
                       .PhaseRequired = j.PhaseRequired->AsBoolean(),
                       .TaskRequired = j.TaskRequired->AsBoolean()};
}

std::optional<std::string> LedgerAccountOfLedger(TzvDefaultDatabase& db, const std::string& code) {
  if (!PjLedgerCodeExists(db, code, false)) return std::nullopt;
  return static_cast<_TTablePjLedgerCodes&>(db.SharedTable(IDTABLEPJLEDGERCODES)).Obj().LedgerAccount->AsString();
}

}  // namespace

void InstallProjectPortsForLedger() {
  gGlProjectJob.Fill(&JobOfLedger);
  gGlProjectLedgerAccount.Fill(&LedgerAccountOfLedger);
}

}  // namespace zv
