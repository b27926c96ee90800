// The two maps between the engine's internal data types (1000-1049) and the dataset framework's
// field types. They are not inverse: every text-like internal type comes back as ftString, and
// ftString goes to 1018.
#pragma once

#include "platform/dataset/field_type.h"

namespace zv {

// The framework type of an internal data type; raises 10030 "Field type error [%d]" outside
// 1000-1049.
TFieldType MapPerFieldToFrameworkField(int internalDataType);
// The internal data type of a framework type; raises 10030 "Map field type error [%d]" for a type
// without one.
int MapFrameworkFieldToPerField(TFieldType fieldType);

}  // namespace zv
