#include "tables/pr/pr_prepayment_crew.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_PRCREWPP_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee"}},
    {kdDuplicates | kdModifiable, {"FishingPpID", "Employee"}},
    {kdDuplicates | kdModifiable, {AltCollate("FishermenRank")}},
    {kdDuplicates | kdModifiable, {"FishingPpID", "Employee", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"FishingPpID", "CrewStatus"}},
    {kdDuplicates | kdModifiable, {"Employee", "FishingPpID"}},
};

}  // namespace

constinit const TzvTableLayout kPrCrewPpLayout{
    .PhysicalName = "PRCREWPP", .TableId = IDTABLEPRCREWPP, .DisplayName = "Áhöfn kauptryggingartímabils",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrCrewPpClass};

ZV_TABLE_CLASS(_TTablePrCrewPp, kTzvTableClass);

_TTablePrCrewPp::_TTablePrCrewPp(TzvDatabase* database) : TzvRecordTable(database, kPrCrewPpLayout) {}

void _TTablePrCrewPp::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PRCrewPpObject& o = Obj();
  o.Employee->StringRJust = true;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.FishermenRank->Viewid = IDTABLEPRFISHERMENRANKS;
}

}  // namespace zv
