// What payroll hands the general module at start-up: its tables that hold employees, the bank
// records and deductions a payment batch pays, and its part in a new accounting period.
#pragma once

namespace zv {

// Adds payroll's tables to the employee's delete guards and cascade and fills the general module's
// payroll slots. Called once by the module's start-up.
void InstallPayrollPortsForGeneral();

}  // namespace zv
