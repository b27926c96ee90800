#include "tables/system/control_values_layouts.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kControlValuesFields[] = {ZV_CONTROLVALUES_FIELDS(ZV_FIELD_DECL)};
// Index 1: a value is found by its key and its user, machine and company restrictions together.
constexpr TzvKeySegmentDecl kControlValuesKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "Key", kdModifiable | kdAltCollate},
    {1, "UserId", kdModifiable | kdAltCollate},
    {1, "ComputerName", kdModifiable | kdAltCollate},
    {1, "CompanyId", kdModifiable | kdAltCollate},
};

}  // namespace

const TzvTableLayout kControlValuesLayout{"CTRLVALU", IDTABLECONTROLVALUES, "Stýrigildi kerfis", 0,
                                          kControlValuesFields, 0, kControlValuesKeys};

}  // namespace zv
