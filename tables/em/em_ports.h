// The ports of lower modules that the bookings of events and courses fill at start-up, one
// function per lower module; the module's set-up calls them all.
#pragma once

namespace zv {

// The stock's ports: the course materials of a deleted item.
void FillEventPortsForStock();

// The sales' ports: the travel agent's id of a booking.
void FillEventPortsForSales();

}  // namespace zv
