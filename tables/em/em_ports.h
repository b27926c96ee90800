// What the bookings need of the modules above them (the booking services) and of the booking work
// still to come: hook slots that those fill at start-up. An unfilled slot raises "not built yet"
// naming the operation.
#pragma once

#include <cstdint>
#include <string>

#include "tables/base/higher_modules.h"

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// One booking as the booking index sees it.
struct TEMBookingSpan {
  int32_t RecordId = 0;
  std::string BookingNumber;
  std::string OwnerNumber;  // MasterResourceGroupOwnerNumber
  double DateFrom = 0, DateTo = 0;
};

// The booking's day rows in the index of the database given; answers the rows inserted.
extern THookSlot<int32_t(TzvDefaultDatabase&, const TEMBookingSpan&)> gEMInsertBookingIndexes;
// Deletes the booking's day rows (by booking number) in the database given.
extern THookSlot<void(TzvDefaultDatabase&, const std::string&)> gEMDeleteBookingIndexes;

// A resource booking's day rows (the table stands on it) and their delete by its record id.
extern THookSlot<int32_t(TzvDefaultDatabase&, TzvTable&)> gEMInsertResourceBookingIndexes;
extern THookSlot<void(TzvDefaultDatabase&, int32_t)> gEMDeleteResourceBookingIndexes;
// The resource booking service of the database: whether another row books the resource of the
// owner in the span (owner, resource, from, to, the row to ignore); moving a row (record id, from,
// to, price set-up, extra text, colour, update the booking's dates, check that it may move).
extern THookSlot<bool(TzvDefaultDatabase&, int32_t, const std::string&, double, double, int32_t)>
    gEMIsResourceIsBooked;
extern THookSlot<int32_t(TzvDefaultDatabase&, int32_t, double, double, int32_t, const std::string&, int32_t, bool,
                         bool)>
    gEMChangeResourceBooking;

// A course's resource booked for one teaching slot of its seminar booking: the group, the
// resource (empty for units of the group) and how many, reserved and confirmed alike.
struct TEMCourseResourceBooking {
  std::string BookingNumber, GroupId, ResourceCode;
  double FromTime = 0, ToTime = 0;
  int32_t Count = 0;
};
// The resource booking service of the database: books a course's resource (answers the record id
// written); the free units of a group in a span (no overbooking, any owner, nothing skipped).
extern THookSlot<int32_t(TzvDefaultDatabase&, const TEMCourseResourceBooking&)> gEMBookCourseResource;
extern THookSlot<int32_t(TzvDefaultDatabase&, const std::string&, double, double)> gEMGetAvailable;

// The hotel service of the database: releases the room allocated on a resource booking for the
// span (record id, from, to, fully allocated).
extern THookSlot<bool(TzvDefaultDatabase&, int32_t, double, double, int32_t)> gEMDeAllocateHotelRoom;

}  // namespace zv
