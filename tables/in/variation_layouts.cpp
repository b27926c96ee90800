/*
 * Turns the shared field list and a set of index definitions into the constant layout that the
 * variation transaction table is constructed with.
 */
#include "tables/in/variation_layouts.h"

#include "engine/table_ids.h"
#include "tables/in/variation_trans.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kVariationTransFields[] = {ZV_INVARIATIONTRANS_FIELDS(ZV_FIELD_DECL)};
// Indexes 4 and 5 let the variation texts ask whether a sub-group value is in use.
constexpr TzvKeyDecl kVariationTransKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"MasterTableId", "MasterTableRecId", "MasterTableLineId"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), AltCollate("Warehouse")}},
    {kdDuplicates | kdModifiable, {"TransType", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("SubGroup1")}},
    {kdDuplicates | kdModifiable, {AltCollate("SubGroup2")}},
};

}  // namespace

// An index number is the position of its key in kVariationTransKeys, so a key inserted in the
// middle renumbers those after it. constinit makes the layout ready before dynamic initialization
// starts.
constinit const TzvTableLayout kINVariationTransLayout{
    .PhysicalName = "INVATRAN", .TableId = IDTABLEINVARIATIONITEMTRANS,
    .DisplayName = "Afbrigðahreyfingar", .Fields = kVariationTransFields, .Keys = kVariationTransKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableINVariationTransClass};

}  // namespace zv
