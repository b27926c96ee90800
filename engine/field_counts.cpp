/*
 * Takes the count out of the field, derives the field's limits from its width and signedness, adds
 * with an overflow check and stores only a sum inside those limits, so a refusal comes before the
 * store.
 */
#include "engine/field_counts.h"

#include <limits>
#include <string>

#include "engine/field_data_type.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"

namespace zv {

void AddToCount(TzvField& field, int64_t delta) {
  const int64_t value = field.AsLargeInt();
  const TzvDataGroup group = field.Group();
  // Byte and Word carry no unsigned flag in the traits table, so StoredUnsigned is false for them
  // and their groups are tested here.
  const bool isUnsigned = StoredUnsigned(field.InternalDataType(), field.DataSize()) || group == TzvDataGroup::U8 ||
                          group == TzvDataGroup::U16 || group == TzvDataGroup::U32;
  // Widths outside 1 to 7 keep the full 64-bit limits, which also keeps the shifts below under 64.
  const int bits = field.DataSize() >= 1 && field.DataSize() < 8 ? field.DataSize() * 8 : 64;
  int64_t lowest = std::numeric_limits<int64_t>::min(), highest = std::numeric_limits<int64_t>::max();
  if (isUnsigned && bits < 64) {
    lowest = 0;
    // One unsigned byte gives (1 << 8) - 1, so 0 to 255; two signed bytes give -32768 to 32767.
    highest = (int64_t{1} << bits) - 1;
  } else if (bits < 64) {
    lowest = -(int64_t{1} << (bits - 1));
    highest = (int64_t{1} << (bits - 1)) - 1;
  }
  int64_t sum = 0;
  const bool wraps = __builtin_add_overflow(value, delta, &sum);
  if (wraps || sum < lowest || sum > highest) {
    // After an overflow `sum` holds a wrapped number, so the message shows the two operands
    // instead.
    const std::string shown = wraps ? std::to_string(value) + " + " + std::to_string(delta) : std::to_string(sum);
    throw Exception(zvFormatString("Samtalan í svæðinu %s yrði %s, en svæðið rúmar tölur frá %s til %s.",
                                   {field.FieldName(), shown, std::to_string(lowest), std::to_string(highest)}, 0));
  }
  field.SetAsLargeInt(sum);
}

}  // namespace zv
