#include "tables/gl/gl_budget.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_GLBUDGET_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable,
     {AltCollate("AccountNumber"), AltCollate("AccountPeriod"), "BudgetModel", "RecordType", AltCollate("Dim")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableGLBudget, kTzvTableClass);

constinit const TzvTableLayout kGLBudgetLayout{
    .PhysicalName = "GLBUDGET", .TableId = IDTABLEGLBUDGET, .DisplayName = "Fjárhagsáætlun",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLBudgetClass};

_TTableGLBudget::_TTableGLBudget(TzvDatabase* database) : TzvRecordTable(database, kGLBudgetLayout) {}

}  // namespace zv
