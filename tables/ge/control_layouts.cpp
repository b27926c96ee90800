/*
 * Turns the field lists of the settings tables into constant table layouts, each tying a physical
 * name, table id, fields, keys and class together. The field arrays come from the macros in the
 * header, so a column is added there and not here. Control numbers, control strings and number
 * series share one key list, while the user values have their own.
 */
#include "tables/ge/control_layouts.h"

#include "engine/table_ids.h"
#include "tables/ge/control_tables.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGeControlNumbersFields[] = {ZV_GECONTROLNUMBERS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kGeControlStringsFields[] = {ZV_GECONTROLSTRINGS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kGeNumbersFields[] = {ZV_GENUMBERS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kGeUsersControlValuesFields[] = {
    ZV_GEUSERSCONTROLVALUES_FIELDS(ZV_FIELD_DECL)};

// Rows are found by their key text alone (index 1), never by number.
constexpr TzvKeyDecl kKeyedRowKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Key")}},
};
// Key and UserId are unique as a pair: two users can each have a row for the same Key, but one
// user cannot have two.
constexpr TzvKeyDecl kUserKeyedRowKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Key"), AltCollate("UserId")}},
};

}  // namespace

// Initialised at compile time, so the record objects can be built on it even during static
// initialisation.
constinit const TzvTableLayout kGeControlNumbersLayout{
    .PhysicalName = "GECTRLN", .TableId = IDTABLEGECONTROLNUMBERS, .DisplayName = "Stýritölur",
    .Fields = kGeControlNumbersFields, .Keys = kKeyedRowKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeControlNumbersClass};
constinit const TzvTableLayout kGeControlStringsLayout{
    .PhysicalName = "GECTRLS", .TableId = IDTABLEGECONTROLSTRINGS, .DisplayName = "Stýristrengir",
    .Fields = kGeControlStringsFields, .Keys = kKeyedRowKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeControlStringsClass};
constinit const TzvTableLayout kGeNumbersLayout{
    .PhysicalName = "GENUMBER", .TableId = IDTABLEGENUMBERS, .DisplayName = "Númeraraðir",
    .Fields = kGeNumbersFields, .Keys = kKeyedRowKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeNumbersClass};
constinit const TzvTableLayout kGeUsersControlValuesLayout{
    .PhysicalName = "GECTRLU", .TableId = IDTABLEGEUSERSCONTROLVALUES, .DisplayName = "Stýrigildi notenda",
    .Fields = kGeUsersControlValuesFields, .Keys = kUserKeyedRowKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeUsersControlValuesClass};

}  // namespace zv
