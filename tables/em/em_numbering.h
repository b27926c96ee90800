// Booking numbers and booking types of the database: each kind of booking draws its numbers from
// one company number series (events and undefined bookings share one), prefixed by the kind's
// booking type; the company switches that turn the kinds on.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The number series of a kind: 73 for 0 and 2, 64 for 1, 57 for 3, 72 for 4. A kind above 4 has
// none and is refused (zv::Exception) rather than given another kind's numbers.
int32_t EMBookingNumberSeries(int32_t bookingKind);
constexpr int32_t kEMReservationNumberSeries = 74;

// The type's prefix and the next number of its kind's series: advanced with incBookingNumber,
// else the current value untouched. A missing type raises the type lookup's not-exists error
// and takes no number.
std::string GetNextEMBookingNumber(TzvDefaultDatabase& db, const std::string& bookingTypeCode,
                                   bool incBookingNumber);
// The same for the first type of the kind (index 3); none raises "Bókunartegund með tegundina %s
// er ekki til".
std::string GetNextEMBookingNumber(TzvDefaultDatabase& db, int32_t bookingKind, bool incBookingNumber);
int32_t GetCurrentEMBookingNumberTail(TzvDefaultDatabase& db, int32_t bookingKind);
// Steps the kind's series back by one under its row's lock (StepBackGeNumbers): of two users
// giving a number back at once, both count; a series that gave nothing stays at 0.
void DecNextEMBookingNumber(TzvDefaultDatabase& db, int32_t bookingKind);
// The next reservation number as decimal text.
std::string GetNextEMReservationNumber(TzvDefaultDatabase& db);

// The code of the kind's only type; '' when there are none or several.
std::string GetDefaultEMBookingTypeCode(TzvDefaultDatabase& db, int32_t bookingKind);
int32_t GetEMBookingTypeCount(TzvDefaultDatabase& db, int32_t bookingKind);
// The first type of the kind in code order: its Code ('' when none) and LabelColor (0 when none).
std::string GetEMBookingTypeCode(TzvDefaultDatabase& db, int32_t bookingKind);
int32_t GetEMBookingTypeColor(TzvDefaultDatabase& db, int32_t bookingKind);

// The company switches of the kinds (a switch is on at 1).
bool UseHotelBookings(TzvDefaultDatabase& db);
bool UseCourseBookings(TzvDefaultDatabase& db);
bool UseEventBookings(TzvDefaultDatabase& db);
bool UseConferenceBookings(TzvDefaultDatabase& db);

}  // namespace zv
