// What the events module hands the facade core at start-up.
#pragma once

namespace zv {

// Fills the database cache's slots of resource groups, resources and booking-period groups.
// Called once by the module's start-up.
void InstallEventPortsForFacade();

}  // namespace zv
