// Counts kept in integer fields and changed by a difference (units reserved on a booking, guests
// of a room): the sum is worked out in 64 bits, and a sum the field cannot keep is refused in
// words before anything is stored, where a 32-bit addition would store a wrapped, negative count.
#pragma once

#include <cstdint>

namespace zv {

class TzvField;

// Adds `delta` to the integer field's value. Raises Exception in the system's words, naming the
// field and the sum, when the sum is outside what the field keeps (its bytes, signed or unsigned
// as the field stores them); the field is then unchanged.
void AddToCount(TzvField& field, int64_t delta);

}  // namespace zv
