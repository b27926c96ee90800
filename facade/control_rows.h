// The dedicated company control-number rows that semaphores and the company-wide transaction lock
// are record locks on: the core's lock and the ge module's semaphores share them.
#pragma once

#include <cstdint>
#include <string>

#include "facade/facade_ports.h"

namespace zv {

namespace control_rows {

// Positions the control-number table on the row of `key`, making it first (with `number`) when it
// is missing. A row another process makes at the same moment is taken as found. Raises
// the engine's errors of reading and writing, with a pending insert cancelled.
void FindOrMakeRow(const TCoreControlNumberRows& rows, const std::string& key, int32_t number);

}  // namespace control_rows
}  // namespace zv
