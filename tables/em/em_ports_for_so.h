// What the bookings of events and courses hand the sales at start-up: the travel agent's id of a
// booking.
#pragma once

namespace zv {

// Fills the sales' event port. Called once by the module's start-up.
void InstallEventPortsForSales();

}  // namespace zv
