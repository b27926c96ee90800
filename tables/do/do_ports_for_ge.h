// What donations hand the general module at start-up: the supporter register that activities and
// person columns name.
#pragma once

namespace zv {

// Adds the supporters to the general module's lists. Called once by the module's start-up.
void InstallDonationPortsForGeneral();

}  // namespace zv
