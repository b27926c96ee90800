// What projects hand the system module at start-up.
#pragma once

namespace zv {

// Fills the system module's slot of the job register. Called once by the module's start-up.
void InstallProjectPortsForSystem();

}  // namespace zv
