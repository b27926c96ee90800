// The consistency check of a hotel booking over its resource bookings, room-type rows, allocated
// rooms and per-day index rows. It changes nothing.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// True when the booking exists and every check holds; errorMessage gets one line per failure
// (joined by one line feed, none at the end), each naming the booking; empty for no booking.
bool ValidateEMBooking(TzvDefaultDatabase& db, const std::string& bookingNumber, std::string& errorMessage);

}  // namespace zv
