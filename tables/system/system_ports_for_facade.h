// What the system module hands the facade core at start-up.
#pragma once

namespace zv {

// Fills the core's slots of the installation's control values and users, a table's own default
// record and the grid layouts. Called once by the module's start-up.
void InstallSystemPortsForFacade();

}  // namespace zv
