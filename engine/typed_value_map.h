// What a table does with a value typed into one of its fields (its text set) before the value is
// stored: a table that maps such values derives from this as well as from its table base.
#pragma once

#include "dataset/variant.h"

namespace zv {

class TzvField;

class TzvTypedValueMap {
public:
  // Replaces `value` when the table stores another value for it (an item's barcode by the item's
  // number, say); values set by code are stored as they are.
  virtual void MapFieldData(const TzvField& field, Variant& value) = 0;

protected:
  ~TzvTypedValueMap() = default;
};

}  // namespace zv
