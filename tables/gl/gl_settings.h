// The ledger settings that several units of the ledger module read, each named once by its stored
// key. A setting that one unit alone reads is named in that unit; one that other modules read too
// stands in vocabulary/setting_keys.h.
#pragma once

#include <cstdint>

namespace zv {

// String settings: the interim account and department of the property-fee journals.
inline constexpr int32_t kGlSveitFastegDebetDim1 = 16404;     // "GL-SVEITFASTEGDEBETDIM1"
inline constexpr int32_t kGlSveitFastegDebetAccount = 16405;  // "GL-SVEITFASTEGDEBETACCOUNT"

}  // namespace zv
