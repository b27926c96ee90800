/*
 * Fills the general module's ports with what it needs of the projects: the tables that keep an
 * employee from being deleted, the registers a budget can break on, and two callbacks about
 * requests. One callback describes the job a request names, the other tells whether transactions
 * carry the request's id; both read through the database they are given. The install function at
 * the end registers all four.
 */
#include "tables/pj/pj_ports_for_ge.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"
#include "lookups/project_lookups.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/employee.h"
#include "tables/ge/ge_ports.h"
#include "tables/pj/pj_employee_tables.h"
#include "vocabulary/combo_types.h"

namespace zv {

namespace {

// Journal lines, transactions, a job's three employees and the tax codes name the employee by
// number: he stays while any of them does. The numbers place each table in the employee's check
// order.
constexpr TGeEmployeeDeleteGuard kProjectEmployeeGuards[] = {
    {.Order = 9, .TableId = IDTABLEPJJOURNALLINE, .Index = 1, .FileLinkKey = false},
    {.Order = 10, .TableId = IDTABLEPJPOSTEDJOURNALLINE, .Index = 1, .FileLinkKey = false},
    {.Order = 11, .TableId = IDTABLEPJTRANSACTIONS, .Index = 3, .FileLinkKey = false},
    {.Order = 19, .TableId = IDTABLEPJJOB, .Index = 5, .FileLinkKey = false},
    {.Order = 20, .TableId = IDTABLEPJJOB, .Index = 6, .FileLinkKey = false},
    {.Order = 21, .TableId = IDTABLEPJJOB, .Index = 7, .FileLinkKey = false},
    {.Order = 22, .TableId = IDTABLEPJTAXCODES, .Index = 4, .FileLinkKey = false},
};

// Type is the number a budget line stores for its register. NameField differs because jobs are
// named by Name and phases by Description.
constexpr TGeBudgetBreakOnRegister kProjectBreakOn[] = {
    {.Type = 6, .TableId = IDTABLEPJJOB, .NameField = "Name", .Caption = {"Verk", 3019347}},
    {.Type = 8, .TableId = IDTABLEPJPHASES, .NameField = "Description", .Caption = {"Verkþáttur", 3019349}},
};

bool RequestJob(TzvDefaultDatabase& db, const std::string& number, TGeRequestJob& job) {
  job = {};
  // An unknown number returns after the reset above, so the caller gets an empty job. A found one
  // leaves the shared job table on the row read below.
  if (!PjJobExists(db, number, false)) return false;
  TzvTable& jobs = db.SharedTable(IDTABLEPJJOB);
  job.Dim1 = LookupText(true, jobs, "Dim1");
  job.Dim2 = LookupText(true, jobs, "Dim2");
  job.Dim3 = LookupText(true, jobs, "Dim3");
  job.PhaseRequired = jobs.FieldByNameZv("PhaseRequired")->AsBoolean();
  job.Finished = jobs.FieldByNameZv("JobStatus")->AsInteger() == _cbJobFinished;
  return true;
}

// One transaction under the request's id is enough for true, so the key holds the id alone.
bool RequestHasProjectRows(TzvDefaultDatabase& db, const std::string& requestId) {
  return TableHasTransactions(db, &k_TTablePJTransClass, _TTablePJTrans::kByJobRequestId, {Variant(requestId)});
}

}  // namespace

void InstallProjectPortsForGeneral() {
  gGeEmployeeDeleteGuards.Add(kProjectEmployeeGuards);
  gGeBudgetBreakOnRegisters.Add(kProjectBreakOn);
  gGeRequestJob.Fill(&RequestJob);
  gGeRequestHasProjectRows.Fill(&RequestHasProjectRows);
}

}  // namespace zv
