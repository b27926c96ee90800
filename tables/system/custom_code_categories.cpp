/*
 * Defines the customs category table in one place: its fields and keys, the layout built from
 * them, and the constructor that binds the table to that layout.
 */
#include "tables/system/custom_code_categories.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCustomCodeCategoriesFields[] = {ZV_CUSTOMCODECATEGORIES_FIELDS(ZV_FIELD_DECL)};
// The Key entry must stay second, because kByKey in the header is 1.
constexpr TzvKeyDecl kCustomCodeCategoriesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Key"}},
};

}  // namespace

constinit const TzvTableLayout kCustomCodeCategoriesLayout{
    .PhysicalName = "CUSTCCAT", .TableId = IDTABLECUSTOMCODECATEGORIES, .DisplayName = "Tollskrárflokkar",
    .Fields = kCustomCodeCategoriesFields, .Keys = kCustomCodeCategoriesKeys, .Folder = TzvDataFolder::Common, .CountryDependent = true,
    .Class = &k_TTableCustomCodeCategoriesClass};

ZV_TABLE_CLASS(_TTableCustomCodeCategories, kTzvTableClass);

_TTableCustomCodeCategories::_TTableCustomCodeCategories(TzvDatabase* database)
    : TzvRecordTable(database, kCustomCodeCategoriesLayout) {}

}  // namespace zv
