// What bookings hand the general module at start-up: the booking register that activities name.
#pragma once

namespace zv {

// Adds the bookings to the general module's activity link registers. Called once by the module's
// start-up.
void InstallBookingPortsForGeneral();

}  // namespace zv
