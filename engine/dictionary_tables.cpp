/*
 * Declares the fields, keys and layouts of the three dictionary tables as compile-time constants.
 * Each layout ties its field and key arrays to a name, a table id and the class info from the
 * table classes, whose constructors in turn take the layout.
 */
#include "engine/dictionary_tables.h"

#include "engine/dictionary_table_classes.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kTableDefFields[] = {ZV_TABLEDEF_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kFieldDefFields[] = {ZV_FIELDDEF_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kFieldSetFields[] = {ZV_FIELDSET_FIELDS(ZV_FIELD_DECL)};

// Key 0 is the record id of every simple record; the dictionary's own keys follow.
constexpr TzvKeyDecl kTableDefKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TableId"}},
    {kdDuplicates | kdModifiable, {AltCollate("TableName")}},
};
// The position in the array is the index number, so reordering entries would change which key an
// index number selects. The second key orders fields by name within a table, the third by offset.
constexpr TzvKeyDecl kFieldDefKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TableId", AltCollate("FieldName")}},
    {kdDuplicates | kdModifiable, {"TableId", "OffsetOfField"}},
};
constexpr TzvKeyDecl kFieldSetKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable,
     {"TableId", AltCollate("FieldName"), AltCollate("Company"), AltCollate("User"), "RangeValue"}},
};

}  // namespace

// Constant initialisation makes the layouts usable from other static initialisers. The display
// name is split after \xB6 because a hex escape takes in every hex digit that follows, and the f
// would become part of it.
constinit const TzvTableLayout kTableDefLayout{
    .PhysicalName = "TABLEDEF", .TableId = 12128, .DisplayName = "T\xC3\xB6" "flur zv",
    .Fields = kTableDefFields, .RecordLength = 323, .Keys = kTableDefKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableTableDefClass};
constinit const TzvTableLayout kFieldDefLayout{
    .PhysicalName = "FIELDDEF", .TableId = 12129,
    .DisplayName = "Sv\xC3\xA6\xC3\xB0i \xC3\xAD t\xC3\xB6" "flu", .Fields = kFieldDefFields,
    .RecordLength = 331, .Keys = kFieldDefKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableFieldDefClass};
constinit const TzvTableLayout kFieldSetLayout{
    .PhysicalName = "FIELDSET", .TableId = 12130,
    .DisplayName = "Stillingar \xC3\xA1 sv\xC3\xA6\xC3\xB0um", .Fields = kFieldSetFields,
    .RecordLength = 332, .Keys = kFieldSetKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableFieldSetClass};

}  // namespace zv
