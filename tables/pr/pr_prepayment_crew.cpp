#include "tables/pr/pr_prepayment_crew.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "tables/pr/pr_rules.h"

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

namespace {

// Whether the period lists the employee on a row other than `self`: read on a table of its own,
// since the row being written may stand on the database's shared table.
bool AnotherRowOf(TzvDatabase* database, int32_t periodId, const std::string& employee, int32_t self) {
  constexpr int kByPeriodEmployee = 4;
  TzvTable rows(database);
  rows.UseLayout(kPrCrewPpLayout);
  rows.Open();
  rows.SetIndexNumber(kByPeriodEmployee);
  rows.SetRange({Variant(periodId), Variant(employee)}, {Variant(periodId), Variant(employee)});
  for (rows.First(); !rows.Eof(); rows.Next())
    if (rows.FieldByNameZv("RecordId")->AsInteger() != self) return true;
  return false;
}

}  // namespace

void _TTablePrCrewPp::InternalPost() {
  PRCrewPpObject& o = Obj();
  const std::string employee = o.Employee->AsString();
  if (State() == dsInsert && AnotherRowOf(Database(), o.FishingPpID->AsInteger(), employee, 0))
    throw Exception(zvFormatString("Sjómaðurinn %s - %s er þegar skráður í áhöfn fyrir þessa veiðiferð",
                                   {_BOff(employee), EmployeeName(GetDefaultDatabase(*this), employee)}, 3029586));
  TzvRecordTable::InternalPost();
}

void _TTablePrCrewPp::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PRCrewPpObject& o = Obj();
  TPrRules rules(*this);
  const std::string employee = o.Employee->AsString();
  if (AnotherRowOf(Database(), o.FishingPpID->AsInteger(), employee, o.RecordId->AsInteger()))
    rules.Fail(o.Employee, zvFormatString("Sjómaðurinn %s er þegar skráður í áhöfn fyrir þessa veiðiferð",
                                          {_BOff(employee)}, 3029940));
  rules.Raise();
}

}  // namespace zv
