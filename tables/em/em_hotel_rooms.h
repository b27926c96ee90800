// Hotel rooms of the database: a room's use in a booking (unused, checked in, checked out), a room
// type's description, the room type of a hotel's room, and a room price's set-up description.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// 0 (kEMRoomUnused) without a usage row of the room in the booking; else by the first row: 1 while
// its check-out lies at or after the system's highest date, 2 otherwise.
int32_t GetEMHotelBookingRoomUseStatus(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                       const std::string& roomId, int32_t resourceOwnerId);
// The description of the hotel's room type; '' when missing.
std::string GetEMRoomDescFromRoomTypeId(TzvDefaultDatabase& db, const std::string& roomTypeId, int32_t hotelRecId);
// The room type (Group) of the room of the hotel of that number; '' when missing.
std::string GetEMRoomGroupId(TzvDefaultDatabase& db, const std::string& hotelNumber, const std::string& roomNumber);
// The description (or foreign description) of the price set-up.
std::string EMHotelRoomPriceDescription(TzvDefaultDatabase& db, int32_t priceRecId, bool getForeignDescription);

}  // namespace zv
