// What projects hand the general module at start-up: their tables that hold employees and the
// registers budgets break on.
#pragma once

namespace zv {

// Adds the project tables to the employee's delete guards and the budgets' break-on registers.
// Called once by the module's start-up.
void InstallProjectPortsForGeneral();

}  // namespace zv
