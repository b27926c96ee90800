/*
 * Hands the system module the shared job table, switched to its job-number index, together with a
 * pointer to its Number field; the index stays switched afterwards.
 */
#include "tables/pj/pj_ports_for_system.h"

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/pj/pj_job.h"
#include "tables/system/system_ports.h"

namespace zv {

namespace {

TSystemJobRegister JobRegisterOfJobNumbers(TzvDefaultDatabase& db) {
  TzvTable& jobs = db.SharedTable(IDTABLEPJJOB);
  jobs.SetIndexNumber(kPjJobByNumber);
  return {&jobs, &HigherField(jobs, "Number")};
}

}  // namespace

void InstallProjectPortsForSystem() { gSystemJobRegister.Fill(&JobRegisterOfJobNumbers); }

}  // namespace zv
