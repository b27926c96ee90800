#include "tables/pr/pr_extra_jobs.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_PREMPLOYEEEXTRAJOB_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Employee", "ExtraJobID"}},
};

}  // namespace

constinit const TzvTableLayout kPrEmployeeExtraJobLayout{
    .PhysicalName = "PREMPEXJ", .TableId = IDTABLEPREMPLOYEEEXTRAJOB, .DisplayName = "Aukastörf",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrEmployeeExtraJobClass};

ZV_TABLE_CLASS(_TTablePrEmployeeExtraJob, kTzvTableClass);

_TTablePrEmployeeExtraJob::_TTablePrEmployeeExtraJob(TzvDatabase* database)
    : TzvRecordTable(database, kPrEmployeeExtraJobLayout) {}

void _TTablePrEmployeeExtraJob::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrEmployeeExtraJobObject& o = Obj();
  o.Employee->StringRJust = true;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.SalaryCode->Viewid = IDTABLEPRPAYTABLEHEAD;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  for (TzvField* f : {o.PrCalculation, o.LeaveCode, o.LeavePercent}) f->SetViewHidden(true);
}

}  // namespace zv
