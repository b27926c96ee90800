/*
 * Ties the control values table to its layout and gives its two classes their descriptors, the
 * second naming the first as parent.
 */
#include "tables/system/control_values.h"

#include "engine/table_ids.h"

namespace zv {

const TzvTableClassInfo k_TBaseTableControlValuesClass{"_TBaseTableControlValues", &kTzvTableClass,
                                                       nullptr};
ZV_TABLE_CLASS(_TTableControlValues, k_TBaseTableControlValuesClass);

_TBaseTableControlValues::_TBaseTableControlValues(TzvDatabase* database)
    : TzvRecordTable(database, kControlValuesLayout) {}

}  // namespace zv
