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
// The booking's Name; '' when there is none.
std::string EMBookingName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
