// The least of the event, hotel and course bookings: the register that activity links and the
// booking lookups name by booking number. Its rules come with the event module's own work.
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kEMBookingLayout;  // EMBOOK, table id 11345

extern const TzvTableClassInfo k_TTableEMBookingClass;

// Bookings: index 1 BookingNumber, 2 Name.
class _TTableEMBooking : public TzvTable {
public:
  explicit _TTableEMBooking(TzvDatabase* database = nullptr);
};

}  // namespace zv
