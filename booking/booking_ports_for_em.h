// What the booking services hand the bookings of events and courses at start-up: the day rows of
// the booking index, and the resource booking and hotel services reached through the process's
// registry.
#pragma once

namespace zv {

// Fills the events' booking-service ports. Called once at start-up, by InstallBookingServiceHooks;
// the services' ports raise "not built yet" until a factory is registered.
void InstallBookingServicePortsForEvents();

}  // namespace zv
