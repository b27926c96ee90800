#include "tables/ge/control_layouts.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGeControlNumbersFields[] = {ZV_GECONTROLNUMBERS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kGeControlStringsFields[] = {ZV_GECONTROLSTRINGS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kGeNumbersFields[] = {ZV_GENUMBERS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kGeUsersControlValuesFields[] = {
    ZV_GEUSERSCONTROLVALUES_FIELDS(ZV_FIELD_DECL)};

// Rows are found by their key text alone (index 1), never by number.
constexpr TzvKeySegmentDecl kKeyedRowKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "Key", kdModifiable | kdAltCollate},
};
constexpr TzvKeySegmentDecl kUserKeyedRowKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "Key", kdModifiable | kdAltCollate},
    {1, "UserId", kdModifiable | kdAltCollate},
};

}  // namespace

const TzvTableLayout kGeControlNumbersLayout{"GECTRLN", IDTABLEGECONTROLNUMBERS, "Stýritölur", 0,
                                             kGeControlNumbersFields, 0, kKeyedRowKeys};
const TzvTableLayout kGeControlStringsLayout{"GECTRLS", IDTABLEGECONTROLSTRINGS, "Stýristrengir", 0,
                                             kGeControlStringsFields, 0, kKeyedRowKeys};
const TzvTableLayout kGeNumbersLayout{"GENUMBER", IDTABLEGENUMBERS, "Númeraraðir", 0,
                                      kGeNumbersFields, 0, kKeyedRowKeys};
const TzvTableLayout kGeUsersControlValuesLayout{"GECTRLU", IDTABLEGEUSERSCONTROLVALUES,
                                                 "Stýrigildi notenda", 0,
                                                 kGeUsersControlValuesFields, 0, kUserKeyedRowKeys};

}  // namespace zv
