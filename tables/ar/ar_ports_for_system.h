// What receivables hand the system module at start-up.
#pragma once

namespace zv {

// Fills the system module's slot of web-service carriers. Called once by the module's start-up.
void InstallReceivablesPortsForSystem();

}  // namespace zv
