// The detached copy of an item card: every field of the card as a published value, for code that
// carries an item around without its table (the price calculation's value-object form).
#pragma once

#include <string>

#include "engine/value_object.h"
#include "tables/in/item_layouts.h"

namespace zv {

class InItemValueObject : public TBaseValueObject {
  ZV_LAYOUT_VALUE_OBJECT(InItemValueObject, ZV_INITEMS_FIELDS)
};

}  // namespace zv
