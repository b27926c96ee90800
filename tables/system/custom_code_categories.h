// The customs-code categories of the public tariff (COMMON folder, by country): a category key
// and its description. Customs codes take their category from it.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_CUSTOMCODECATEGORIES_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(Key, idtZString, 11)                  \
  F(Description, idtZString, 61)

extern const TzvTableLayout kCustomCodeCategoriesLayout;  // CUSTCCAT, table id 12133

class CustomCodeCategoriesObject : public TFieldsBaseObject {
public:
  CustomCodeCategoriesObject() : TFieldsBaseObject(kCustomCodeCategoriesLayout) {}
  ZV_RECORD_SLOTS(ZV_CUSTOMCODECATEGORIES_FIELDS)
};

extern const TzvTableClassInfo k_TTableCustomCodeCategoriesClass;

// "CUSTCCAT.DAT", table id 12133, country dependent. Index 1 is Key.
class _TTableCustomCodeCategories : public TzvRecordTable<CustomCodeCategoriesObject> {
public:
  static constexpr int kByKey = 1;

  explicit _TTableCustomCodeCategories(TzvDatabase* database = nullptr);
};

}  // namespace zv
