#include "tables/in/item_layouts.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kItemFields[] = {ZV_INITEMS_FIELDS(ZV_FIELD_DECL)};

// Look-ups select the items by number (1), group (3), search number (8) and variation set (12).
// The record manager numbers keys without gaps, so the indexes between them order the items by
// other codes a card is looked up by.
constexpr uint16_t kDupKey = kdDuplicates | kdModifiable;
constexpr TzvKeySegmentDecl kItemKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "ItemCode", kdModifiable | kdAltCollate},
    {2, "Description", kDupKey | kdAltCollate},
    {3, "Group", kDupKey | kdAltCollate},
    {3, "ItemCode", kDupKey | kdAltCollate},
    {4, "PrimarySupplier", kDupKey},
    {5, "Description2", kDupKey | kdAltCollate},
    {6, "ImportCode", kDupKey},
    {7, "SalesLedgerCode", kDupKey | kdAltCollate},
    {8, "AliasItemCode", kDupKey | kdAltCollate},
    {9, "PurchaseLedgerCode", kDupKey | kdAltCollate},
    {10, "SubstituteItemCode", kDupKey | kdAltCollate},
    {11, "ExtraFeeItemCode", kDupKey | kdAltCollate},
    {12, "Variation", kDupKey | kdAltCollate},
};

}  // namespace

const TzvTableLayout kInItemsLayout{"INITEMS", IDTABLEINITEMS, "Vörur", 0, kItemFields, 0, kItemKeys};

}  // namespace zv
