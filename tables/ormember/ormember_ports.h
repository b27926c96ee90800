// What the member register asks of the program that hosts it: an optional port that no module
// of this system fills.
#pragma once

#include <cstdint>
#include <string>

#include "facade/hook_slot.h"

namespace zv {

// Whether the member is active in the fund between two dates (member number, fund code, from, to).
// Its answer lies outside this system: nothing here fills it, and while it is empty no
// fund-activity column is made.
extern TOptionalPort<bool(const std::string&, const std::string&, int32_t, int32_t)> gOnGetActiveInFund;

}  // namespace zv
