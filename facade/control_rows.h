// The dedicated company control-number rows that semaphores and the company-wide transaction lock
// are record locks on. Internal to the facade.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class _TTableGeControlNumbers;

namespace control_rows {

// Positions the shared control-number table on the row of `key`, making it first (with `number`)
// when it is missing. A row another process makes at the same moment is taken as found. Raises
// the engine's errors of reading and writing, with a pending insert cancelled.
void FindOrMakeRow(_TTableGeControlNumbers& table, const std::string& key, int32_t number);

}  // namespace control_rows
}  // namespace zv
