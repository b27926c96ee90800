#include "tables/system/control_values.h"

#include "engine/table_ids.h"

namespace zv {

const TzvTableClassInfo k_TBaseTableControlValuesClass{"_TBaseTableControlValues", &kTzvTableClass,
                                                       nullptr};
const TzvTableClassInfo k_TTableControlValuesClass{
    "_TTableControlValues", &k_TBaseTableControlValuesClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableControlValues>(); }};

_TBaseTableControlValues::_TBaseTableControlValues(TzvDatabase* database)
    : TzvRecordTable(database) {
  UseLayout(kControlValuesLayout);
}

}  // namespace zv
