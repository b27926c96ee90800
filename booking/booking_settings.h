// The settings more than one unit of the booking services reads, each named once by its stored key.
#pragma once

#include <cstdint>

namespace zv {

// String setting: the customer a booking and its invoice get while the booking names none.
inline constexpr int32_t kEmDefaultArCustomerNumber = 24913;  // "EM-DEFAULTARCUSTOMERNUMBER"

}  // namespace zv
