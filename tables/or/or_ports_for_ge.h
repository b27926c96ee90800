// What the member module hands the general module at start-up: its tables that hold employees and
// the registers person columns name.
#pragma once

namespace zv {

// Adds the member tables to the employee's delete cascade and the person kinds. Called once by the
// module's start-up.
void InstallMemberPortsForGeneral();

}  // namespace zv
