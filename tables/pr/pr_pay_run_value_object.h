// The detached copy of a pay run's record: every field of the run as a published value.
#pragma once

#include <string>

#include "engine/value_object.h"
#include "tables/pr/pr_pay_runs.h"

namespace zv {

class PrPayRunValueObject : public TBaseValueObject {
  ZV_LAYOUT_VALUE_OBJECT(PrPayRunValueObject, ZV_PRPAYRUN_FIELDS)
};

}  // namespace zv
