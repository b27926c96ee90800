// What the bookings of events and courses hand the stock at start-up: the course materials of a
// deleted item.
#pragma once

namespace zv {

// Fills the stock's event port. Called once by the module's start-up.
void InstallEventPortsForStock();

}  // namespace zv
