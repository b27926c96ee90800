#include "engine/dictionary_tables.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kTableDefFields[] = {ZV_TABLEDEF_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kFieldDefFields[] = {ZV_FIELDDEF_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kFieldSetFields[] = {ZV_FIELDSET_FIELDS(ZV_FIELD_DECL)};

// Key 0 is the record id of every simple record; the dictionary's own keys follow.
constexpr uint16_t kDupMod = kdDuplicates | kdModifiable;
constexpr TzvKeySegmentDecl kTableDefKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "TableId", kDupMod},
    {2, "TableName", kDupMod | kdAltCollate},
};
constexpr TzvKeySegmentDecl kFieldDefKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "TableId", kDupMod},
    {1, "FieldName", kDupMod | kdAltCollate},
    {2, "TableId", kDupMod},
    {2, "OffsetOfField", kDupMod},
};
constexpr TzvKeySegmentDecl kFieldSetKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "TableId", kDupMod},
    {1, "FieldName", kDupMod | kdAltCollate},
    {1, "Company", kDupMod | kdAltCollate},
    {1, "User", kDupMod | kdAltCollate},
    {1, "RangeValue", kDupMod},
};

}  // namespace

const TzvTableLayout kTableDefLayout{"TABLEDEF", 12128, "T\xC3\xB6" "flur zv", 0, kTableDefFields, 49,
                                     kTableDefKeys};
const TzvTableLayout kFieldDefLayout{"FIELDDEF", 12129, "Sv\xC3\xA6\xC3\xB0i \xC3\xAD t\xC3\xB6" "flu", 0,
                                     kFieldDefFields, 130, kFieldDefKeys};
const TzvTableLayout kFieldSetLayout{"FIELDSET", 12130, "Stillingar \xC3\xA1 sv\xC3\xA6\xC3\xB0um", 0,
                                     kFieldSetFields, 108, kFieldSetKeys};

}  // namespace zv
