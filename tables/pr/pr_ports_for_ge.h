// What payroll hands the general module at start-up: its tables that hold employees.
#pragma once

namespace zv {

// Adds payroll's tables to the employee's delete guards and cascade. Called once by the
// module's start-up.
void InstallPayrollPortsForGe();

}  // namespace zv
