// Guests in the rooms of hotel bookings: linking a guest to a room allocated on the booking (the
// room's guest count, up to its maximum), unlinking, and whether a room is checked in. The
// waiting-list rebalancing of a booking's participants and a participant's settled state.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/exception.h"

namespace zv {

class TzvDefaultDatabase;

// Raised by the hotel operations on a room that cannot take a guest.
class EHotelServiceException : public Exception {
public:
  using Exception::Exception;
};

// Counts a guest on the room allocated on the booking: "Herbergi %s er ekki úthlutað í bókun %s"
// when the room is not allocated there, "Það er einungis hægt að bóka %s gesti á herbergi %s" when
// it is full. A room whose maximum is not set (-1) takes any number. True when linked.
bool LinkGuestToRoom(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t hotelId,
                     const std::string& roomId);
// Takes a guest off the room's count (never below 0); nothing when the room is not allocated.
bool UnlinkGuestFromRoom(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t hotelId,
                         const std::string& roomId);
// Whether a stay in the room of the booking is checked in and not yet out.
bool IsRoomCheckedIn(TzvDefaultDatabase& db, int32_t bookingRecId, const std::string& roomId);
// Whether the hotel's room has a guest in now: the latest stay still checked in whose booking
// still holds the room gives its booking and check-in time. A stay checked out in the past ends
// the search; one to be checked out later is passed over.
bool IsRoomCheckedIn(TzvDefaultDatabase& db, int32_t hotelId, const std::string& roomId, std::string& bookingNumber,
                     double& checkInDate);

// Participant states (BookingStatus).
enum TEMParticipantStatus : int32_t {
  kEMParticipantRegistered = 0, kEMParticipantWaiting = 1, kEMParticipantInvited = 2,
  kEMParticipantCancelled = 3, kEMParticipantAbsent = 4,
};
// The booking's participants in registration order (index 3): those within the maximum (0: no
// limit) move up from the waiting list, registered ones beyond it go onto it; one transaction.
// The booking must exist. Answers 0.
int32_t ChangeParticipantBookingStatus(TzvDefaultDatabase& db, int32_t bookingRecId);
// The participants of the booking whose state is one of those given (a bit per state 0..31).
int32_t EMParticipantCount(TzvDefaultDatabase& db, int32_t bookingRecId, uint32_t statusSet);
// The settled state of the posted invoice of the participant's sale line on the customer ledger
// (0 not settled, 1 partly, 2 fully); 0 when there is no posted invoice or ledger entry of it.
int32_t EMParticipantSettledType(TzvDefaultDatabase& db, int32_t bookingRecId, const std::string& participantNumber,
                                 int32_t participantRecId);

}  // namespace zv
