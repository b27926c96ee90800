/*
 * Declares the extra-jobs table, how its fields are shown and the check of an active job's pay
 * table. Validate asks its questions in order of dependence, filled in, then existing, then no
 * heading, so a job gets one refusal at most. The heading test reads the shared pay-table row that
 * the lookup before it has found.
 */
#include "tables/pr/pr_extra_jobs.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/payroll_lookups.h"
#include "tables/pr/pr_rules.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPRExtraJobsFields[] = {ZV_PREMPLOYEEEXTRAJOB_FIELDS(ZV_FIELD_DECL)};
// The second key is declared without duplicates, so an employee has one row for each ExtraJobID.
constexpr TzvKeyDecl kPRExtraJobsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Employee", "ExtraJobID"}},
};

}  // namespace

constinit const TzvTableLayout kPrEmployeeExtraJobLayout{
    .PhysicalName = "PREMPEXJ", .TableId = IDTABLEPREMPLOYEEEXTRAJOB, .DisplayName = "Aukastörf",
    .Fields = kPRExtraJobsFields, .Keys = kPRExtraJobsKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrEmployeeExtraJobClass};

ZV_TABLE_CLASS(_TTablePrEmployeeExtraJob, kTzvTableClass);

_TTablePrEmployeeExtraJob::_TTablePrEmployeeExtraJob(TzvDatabase* database)
    : TzvRecordTable(database, kPrEmployeeExtraJobLayout) {}

void _TTablePrEmployeeExtraJob::DoCreateFields() {
  // The fields must exist before their display settings can be made.
  TzvRecordTable::DoCreateFields();
  PrEmployeeExtraJobObject& o = Obj();
  o.Employee->StringRJust = true;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.SalaryCode->Viewid = IDTABLEPRPAYTABLEHEAD;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  for (TzvField* f : {o.PrCalculation, o.LeaveCode, o.LeavePercent}) f->SetViewHidden(true);
}

// The rules stand alone: the table's inherited checks are not run first.
void _TTablePrEmployeeExtraJob::Validate(std::vector<std::string>*) {
  PrEmployeeExtraJobObject& o = Obj();
  // An inactive job passes with whatever pay table it has, even a blank one; setting it active
  // brings the checks in.
  if (!o.Active->AsBoolean()) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Takes the failing field along with the words; Raise at the end reports what was noted.
  TPrRules rules(*this);
  if (PrBlank(o.SalaryCode))
    rules.Fail(o.SalaryCode, zvFormatString("Slá verður inn launatöflu", {}, 3042764));
  else if (!PrPayTableHeadExists(db, o.SalaryCode->AsString(), false))
    rules.Fail(o.SalaryCode, zvFormatString("Innslegin launatafla er ekki til.", {}, 3011214));
  else if (db.SharedTable(IDTABLEPRPAYTABLEHEAD).FieldByNameZv("IsTitle")->AsBoolean())
    rules.Fail(o.SalaryCode, zvFormatString("Innslegin launatafla er af gerðinni fyrirsögn.", {}, 3048026));
  rules.Raise();
}

}  // namespace zv
