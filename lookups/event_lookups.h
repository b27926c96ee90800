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
// The booking's Name; '' when there is none.
std::string EMBookingName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
