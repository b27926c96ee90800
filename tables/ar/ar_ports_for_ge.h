// What receivables hand the general module at start-up: their registers that budgets, activities
// and person columns name, and a customer's sales person.
#pragma once

namespace zv {

// Adds the receivables' registers to the general module's lists and fills its slot of a
// customer's sales person. Called once by the module's start-up.
void InstallReceivablesPortsForGeneral();

}  // namespace zv
