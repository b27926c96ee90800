#include "tables/in/item_groups.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"

namespace zv {

namespace {

#define ZV_INGROUP_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(Number, idtZString, 11)          \
  F(Description, idtZString, 51)     \
  F(DoNotUseEndField, idtByte, 1)

constexpr TzvFieldDecl kFields[] = {ZV_INGROUP_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

}  // namespace

constinit const TzvTableLayout kInGroupLayout{
    .PhysicalName = "INGROUPS", .TableId = IDTABLEINGROUPS, .DisplayName = "Vöruflokkar",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableInGroupClass};

ZV_TABLE_CLASS(_TTableInGroup, kTzvTableClass);

_TTableInGroup::_TTableInGroup(TzvDatabase* database) : TzvTable(database) { UseLayout(kInGroupLayout); }

}  // namespace zv
