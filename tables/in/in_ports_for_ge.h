// What the inventory module hands the general module at start-up: its registers that budgets and
// person columns name.
#pragma once

namespace zv {

// Adds the item groups and items to the general module's lists. Called once by the module's
// start-up.
void InstallStockPortsForGeneral();

}  // namespace zv
