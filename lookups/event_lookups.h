// Lookups of the event, hotel and course registers: bookings. Each seeks through the facade's
// shared table of its register (by table id) and leaves it on the record found.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the booking exists by its number (index 1) or its RecordId (index 0); a miss raises
// 'Bókunarnúmer "<number>" er ekki til.' ('Bókunarauðkenni' by id) when raiseIfNot is set.
bool EMBookingExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool EMBookingExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
// Booking types by code (index 1, 'Bókunartegund "<code>" er ekki til.') and by kind (index 3,
// "Bókunartegund með tegundina <kind> er ekki til").
bool EMBookingTypeExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool EMBookingTypeOfKindExists(TzvDefaultDatabase& db, int32_t bookingKind, bool raiseIfNot);
// Locations by their id (index 1, 'Bókunarstaðsetning').
bool EMLocationExists(TzvDefaultDatabase& db, const std::string& locationId, bool raiseIfNot);
// Resource-group owners (hotels) by number (index 1) and record id (index 0); the caption is the
// whole sentence "Forðaeigandi er ekki til".
bool EMResourceGroupOwnerExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool EMResourceGroupOwnerExists(TzvDefaultDatabase& db, int32_t ownerId, bool raiseIfNot);
// The owner's record id by number; a miss answers 0, or raises 'Hótel "<number>" ekki til!' with
// raiseIfNot.
int32_t EMResourceGroupOwnerRecId(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Resource groups by (code, owner record id) on index 1 ('Flokkur forða').
bool EMResourceGroupExists(TzvDefaultDatabase& db, const std::string& number, int32_t ownerRecordId,
                           bool raiseIfNot);
// Whether the booking has a memo (table 11345, its record id, misc id 0); false for an unknown one.
bool EMBookingHasMemo(TzvDefaultDatabase& db, const std::string& bookingNumber);
bool EMBookingHasMemo(TzvDefaultDatabase& db, int32_t bookingRecId);
// Whether the booking has waiting-list rows (index 9); never raises.
bool EMBookingHasWaitingList(TzvDefaultDatabase& db, const std::string& bookingNumber);
// Price set-ups (index 1, 'Verð'); booking prices by (price, booking record id) on index 1, a miss
// raising the not-exists text for the price followed by " fyrir bókunaraupkenni <id>".
bool EMPriceSetupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool EMPriceExits(TzvDefaultDatabase& db, const std::string& priceId, int32_t bookingId, bool raiseIfNot);
// Resources ('Forði') by (group, number, owner) on index 3, (number, owner) on index 1, record id.
bool EMResourceExists(TzvDefaultDatabase& db, const std::string& number, const std::string& groupId,
                      int32_t ownerRecordId, bool raiseIfNot);
bool EMResourceExists(TzvDefaultDatabase& db, const std::string& number, int32_t ownerRecordId, bool raiseIfNot);
bool EMResourceExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
// Resource groups by code and owner number (owner 0 when there is no such owner) and by record id.
bool EMResourceGroupExists(TzvDefaultDatabase& db, const std::string& number, const std::string& ownerNumber,
                           bool raiseIfNot);
bool EMResourceGroupExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
// The owner's Name by record id or number; '' when there is none (never raises).
std::string EMResourceGroupOwnerName(TzvDefaultDatabase& db, int32_t ownerRecId);
std::string EMResourceGroupOwnerName(TzvDefaultDatabase& db, const std::string& number);
// The resource's link number as text; '' when there is none (never raises).
std::string EMResourceLinkNumber(TzvDefaultDatabase& db, const std::string& number, int32_t ownerRecordId);
// Resource bookings by record id ('Forða Bókun').
bool EMResourceBookingExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
// Price set-ups of room types by record id ('Verðuppsetning') and by (hotel, room type,
// description) on index 2, a duplicate test; a miss with raiseIfNot raises the not-exists text
// for the description.
bool EMHotelRoomOptionsSelectionExists(TzvDefaultDatabase& db, int32_t priceRecId, bool raiseIfNot);
bool EMHotelRoomOptionsSelectionExists(TzvDefaultDatabase& db, int32_t hotelId, const std::string& roomTypeId,
                                       const std::string& description, bool raiseIfNot);
// Courses by record id ('Námskeiðstegund').
bool EMCourseExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
// The booking's Name; '' when there is none.
std::string EMBookingName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
