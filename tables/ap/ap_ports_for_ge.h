// What payables hand the general module at start-up: the vendor register that activities and
// person columns name, and a vendor's purchase person.
#pragma once

namespace zv {

// Adds the vendor register to the general module's lists and fills its slot of a vendor's
// purchase person. Called once by the module's start-up.
void InstallPayablesPortsForGeneral();

}  // namespace zv
