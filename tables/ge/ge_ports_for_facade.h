// What the general module hands the facade core at start-up.
#pragma once

namespace zv {

// Fills the core's slots of the company's control numbers, control strings, per-user control
// values and own record, and of the change log. Called once by the module's start-up.
void InstallGeneralPortsForFacade();

}  // namespace zv
