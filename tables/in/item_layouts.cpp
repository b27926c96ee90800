#include "tables/in/item_layouts.h"

#include "engine/table_ids.h"
#include "tables/in/in_items.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kItemFields[] = {ZV_INITEMS_FIELDS(ZV_FIELD_DECL)};

// Look-ups select the items by number (1), group (3), search number (8) and variation set (12).
// The record manager numbers keys without gaps, so the indexes between them order the items by
// other codes a card is looked up by.
constexpr TzvKeyDecl kItemKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("Group"), AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {"PrimarySupplier"}},
    {kdDuplicates | kdModifiable, {AltCollate("Description2")}},
    {kdDuplicates | kdModifiable, {"ImportCode"}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesLedgerCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("AliasItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("PurchaseLedgerCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("SubstituteItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("ExtraFeeItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("Variation")}},
};

}  // namespace

constinit const TzvTableLayout kInItemsLayout{
    .PhysicalName = "INITEMS", .TableId = IDTABLEINITEMS, .DisplayName = "Vörur", .Fields = kItemFields,
    .Keys = kItemKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableINItemsClass};

}  // namespace zv
