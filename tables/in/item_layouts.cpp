#include "tables/in/item_layouts.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kItemFields[] = {ZV_INITEMS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kItemKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "ItemCode", kdModifiable | kdAltCollate},
    {2, "Description", kdDuplicates | kdModifiable | kdAltCollate},
    {3, "AliasItemCode", kdDuplicates | kdModifiable | kdAltCollate},
};

}  // namespace

const TzvTableLayout kInItemsLayout{"INITEMS", IDTABLEINITEMS, "Vörur", 0, kItemFields, 0, kItemKeys};

}  // namespace zv
