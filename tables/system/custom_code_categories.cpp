#include "tables/system/custom_code_categories.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_CUSTOMCODECATEGORIES_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "Key", kdModifiable},
};

}  // namespace

const TzvTableLayout kCustomCodeCategoriesLayout{"CUSTCCAT", IDTABLECUSTOMCODECATEGORIES,
                                                 "Tollskrárflokkar", 0, kFields, 0, kKeys};

const TzvTableClassInfo k_TTableCustomCodeCategoriesClass{
    "_TTableCustomCodeCategories", &kTzvTableClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableCustomCodeCategories>(); }};

_TTableCustomCodeCategories::_TTableCustomCodeCategories(TzvDatabase* database)
    : TzvRecordTable(database) {
  SetTableName("CUSTCCAT.DAT");
  SetDatapath("COMMON");
  SetCountryDependent(true);
  SetTableID(IDTABLECUSTOMCODECATEGORIES);
}

}  // namespace zv
