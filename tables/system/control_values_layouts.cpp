#include "tables/system/control_values_layouts.h"

#include "engine/table_ids.h"
#include "tables/system/control_values.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kControlValuesFields[] = {ZV_CONTROLVALUES_FIELDS(ZV_FIELD_DECL)};
// Index 1: a value is found by its key and its user, machine and company restrictions together.
constexpr TzvKeyDecl kControlValuesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable,
     {AltCollate("Key"), AltCollate("UserId"), AltCollate("ComputerName"), AltCollate("CompanyId")}},
};

}  // namespace

constinit const TzvTableLayout kControlValuesLayout{
    .PhysicalName = "CTRLVALU", .TableId = IDTABLECONTROLVALUES, .DisplayName = "Stýrigildi kerfis",
    .Fields = kControlValuesFields, .Keys = kControlValuesKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableControlValuesClass};

}  // namespace zv
