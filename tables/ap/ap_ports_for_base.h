// What payables hand the table bases at start-up.
#pragma once

namespace zv {

// Adds the payables' settlement table to the settlement base's list. Called once by the module's
// start-up.
void InstallPayablesPortsForBase();

}  // namespace zv
