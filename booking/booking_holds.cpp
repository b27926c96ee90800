#include "booking/booking_holds.h"

#include <algorithm>

#include "dataset/variant.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_resources.h"

namespace zv {

void HoldBookings(TzvDefaultDatabase& db, const TBookingHolds& holds) {
  std::vector<std::string> numbers = holds.Numbers;
  if (!holds.ResourceBookings.empty()) {
    // Only the number is read here, which a row keeps for life; the row itself is read by the
    // write, under the hold.
    TzvTable& rows = *db.ReturnTable(&k_TTableEMResourceBookingClass);
    TzvTableState state(rows);
    state.Index(kEMResourceBookingsById);
    for (int32_t id : holds.ResourceBookings)
      if (rows.Findkey({Variant(id)})) numbers.push_back(rows.FieldByNameZv("BookingNumber")->AsString());
  }
  // In the order of their numbers, as the record manager compares them: two writes holding the same
  // two bookings never wait on each other in a circle.
  std::sort(numbers.begin(), numbers.end(), [](const std::string& a, const std::string& b) { return StringMin(a, b) < 0; });
  numbers.erase(std::unique(numbers.begin(), numbers.end(),
                            [](const std::string& a, const std::string& b) { return StringMin(a, b) == 0; }),
                numbers.end());
  TzvTable& bookings = *db.ReturnTable(&k_TTableEMBookingClass);
  TzvTableState state(bookings);
  state.Index(kEMBookingByNumber);
  for (const std::string& number : numbers)
    if (!number.empty()) (void)FindkeyLockedUntilTransactionEnds(bookings, {Variant(number)});
}

void WriteHoldingBookings(TzvDefaultDatabase& db, const TBookingHolds& holds, const std::function<void()>& work) {
  RunInTransaction(&db, [&] {
    HoldBookings(db, holds);
    work();
  });
}

}  // namespace zv
