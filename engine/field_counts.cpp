#include "engine/field_counts.h"

#include <limits>
#include <string>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"

namespace zv {

void AddToCount(TzvField& field, int64_t delta) {
  const int64_t value = field.AsLargeInt();
  int64_t lowest = std::numeric_limits<int64_t>::min(), highest = std::numeric_limits<int64_t>::max();
  if (field.DataSize() == 2) {
    lowest = std::numeric_limits<int16_t>::min();
    highest = std::numeric_limits<int16_t>::max();
  } else if (field.DataSize() == 4) {
    lowest = std::numeric_limits<int32_t>::min();
    highest = std::numeric_limits<int32_t>::max();
  }
  int64_t sum = 0;
  const bool wraps = __builtin_add_overflow(value, delta, &sum);
  if (wraps || sum < lowest || sum > highest) {
    const std::string shown = wraps ? std::to_string(value) + " + " + std::to_string(delta) : std::to_string(sum);
    throw Exception(zvFormatString("Samtalan í svæðinu %s yrði %s, en svæðið rúmar tölur frá %s til %s.",
                                   {field.FieldName(), shown, std::to_string(lowest), std::to_string(highest)}, 0));
  }
  field.SetAsLargeInt(sum);
}

}  // namespace zv
