// The detached copy of an employee's record: every field of the employee as a published value.
#pragma once

#include <string>

#include "engine/value_object.h"
#include "tables/ge/employee.h"

namespace zv {

class GeEmployeeValueObject : public TBaseValueObject {
  ZV_LAYOUT_VALUE_OBJECT(GeEmployeeValueObject, ZV_GEEMPLOYEE_FIELDS)
};

}  // namespace zv
