// The one form of a write of the booking services: one transaction that first holds what it
// changes (the bookings, and through them their room-type bookings, allocated rooms and invoices)
// and only then reads what it decides on. Two desks acting on one booking go one after the other,
// the second deciding on what the first committed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;

// What a write changes, named before it begins: bookings by number, and resource booking rows (a
// room-type booking, an allocated room, a row of rooms) by record id, each standing for the booking
// whose number it carries.
struct TBookingHolds {
  std::vector<std::string> Numbers{};
  std::vector<int32_t> ResourceBookings{};
};

// Holds, in the transaction open on `db`, the booking heads named: each once, in the order of their
// numbers, until the transaction ends. A row no longer there, or a number no booking has (a
// reservation's block rows carry the reservation's), holds nothing: the write that reads it next
// says what is missing in its own words.
void HoldBookings(TzvDefaultDatabase& db, const TBookingHolds& holds);

// Runs `work` in one transaction on `db` (nested in the caller's when one is open) after holding
// what `holds` names; everything `work` decides on it reads itself, after the hold.
void WriteHoldingBookings(TzvDefaultDatabase& db, const TBookingHolds& holds, const std::function<void()>& work);

}  // namespace zv
