// The database's booking operations on a booking's rooms, participants count, guests and dates:
// the hotel booking's delete guard, a sale line's delete guard, the running participant count,
// room and allocated-room counts, the default room, and the last end dates of an owner's bookings.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether a hotel booking may go: not while a room of it has guests checked in ("Bókun %s hefur
// innskráða gesti á herbergi %s") or had them checked in and out. Any other booking, or none, may.
bool EMBooking_CanDeleteHotelBooking(TzvDefaultDatabase& db, int32_t bookingRecordId, std::string& errorText);
// Whether a sale line may go: not once it is on an invoice. A missing line may.
bool EMBookingSaleLines_CanDelete(TzvDefaultDatabase& db, int32_t saleLineRecordId, std::string& errorText);

// The booking's running participant count on its control record: changed under a waiting lock and
// never below 0 (a missing record is made for a rise only); read (0 when there is none).
void EMBookChangeParticipants(TzvDefaultDatabase& db, int32_t bookingRecordId, TzvDefaultDatabase& yourDatabase,
                              int32_t delta);
int32_t EMBookGetParticipantsCount(TzvDefaultDatabase& db, int32_t bookingRecordId);
// The booking's MaxParticipants; a missing booking raises its not-exists text.
int32_t EMBookGetMaxParticipants(TzvDefaultDatabase& db, int32_t bookingRecordId);
// The name of the booking's first participant by name order; '' when it has none.
std::string EMGetBookingsFirstGuestName(TzvDefaultDatabase& db, int32_t bookingRecId);

// Rooms of a hotel booking: the units reserved on its top-level rows of hotel-room groups; the
// rooms allocated under them, with their room nights; the only allocated room ('' when none or
// several); whether the room of the hotel is in the booking.
int32_t EMBookingRoomCount(TzvDefaultDatabase& db, const std::string& bookingNumber);
int32_t EMBookingAllocatedRoomCount(TzvDefaultDatabase& db, const std::string& bookingNumber, double& roomDayTotalCount);
std::string GetEMBookingDefaultRoom(TzvDefaultDatabase& db, const std::string& bookingNumber);
bool IsRoomAllocatedInBooking(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t hotelId,
                              const std::string& roomNumber);

// The latest end among the owner's bookings of the kind (resource bookings of the owner) that
// start in [bookingDateFrom, ...] and begin no later than bookingDateTo, starting from
// bookingDateTo.
double GetLastEMBookingDateTo(TzvDefaultDatabase& db, int32_t bookingType, const std::string& resourceGroupOwner,
                              double bookingDateFrom, double bookingDateTo);
double GetLastEMResourceBookingDateTo(TzvDefaultDatabase& db, int32_t resourceGroupOwnerId, double bookingDateFrom,
                                      double bookingDateTo);

// Releases every room allocated on the booking's rows through the hotel service (asked only when a
// row holds a room), all or none.
void ClearAllEMRoomAllocations(TzvDefaultDatabase& db, const std::string& bookingNumber);
// Cancels a booking in one transaction: status cancelled (through the booking's own post), its
// resource bookings cancelled, its rooms released, and a reason kept as a new memo page of the
// booking ("Skýring afbókunar"). Nothing for a record id that names no booking. The cancel action
// changes nothing.
void CancelEMBooking(TzvDefaultDatabase& db, int32_t bookingRecordId, int32_t cancelAction, const std::string& reason);

}  // namespace zv
