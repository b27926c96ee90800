#include "tables/in/variation_layouts.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kVariationTransFields[] = {ZV_INVARIATIONTRANS_FIELDS(ZV_FIELD_DECL)};
// Indexes 4 and 5 let the variation texts ask whether a sub-group value is in use.
constexpr TzvKeySegmentDecl kVariationTransKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "MasterTableId", kdDuplicates | kdModifiable},
    {1, "MasterTableRecId", kdDuplicates | kdModifiable},
    {1, "MasterTableLineId", kdDuplicates | kdModifiable},
    {2, "ItemCode", kdDuplicates | kdModifiable | kdAltCollate},
    {2, "Warehouse", kdDuplicates | kdModifiable | kdAltCollate},
    {3, "TransType", kdDuplicates | kdModifiable},
    {3, "ItemCode", kdDuplicates | kdModifiable | kdAltCollate},
    {4, "SubGroup1", kdDuplicates | kdModifiable | kdAltCollate},
    {5, "SubGroup2", kdDuplicates | kdModifiable | kdAltCollate},
};

}  // namespace

const TzvTableLayout kINVariationTransLayout{"INVATRAN", IDTABLEINVARIATIONITEMTRANS,
                                             "Afbrigðahreyfingar", 0, kVariationTransFields, 0,
                                             kVariationTransKeys};

}  // namespace zv
