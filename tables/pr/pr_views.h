// How the payroll tables' fields show the rows they look up.
#pragma once

#include <cstdint>

namespace zv {

// The sub view of a lookup that shows the looked-up rows by their code or number: the looked-up
// table's index 1 (a calendar type by its code, a pension fund or labour union by its Number).
constexpr int32_t kPrSubViewByNumber = 1;

}  // namespace zv
