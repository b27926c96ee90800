// The database's operations on bookings: lookups by number and record id, the delete rule and the
// removal of a booking's links, the participant counts and the owner (hotel) lookups. They work on
// the database's second shared objects (ReturnTable), so the shared booking table keeps its row.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The booking's record id; -1 when there is none.
int32_t GetEMBookingID(TzvDefaultDatabase& db, const std::string& bookingNumber);
// The booking number of a record id; '' when there is none.
std::string EMGetBookingNumber(TzvDefaultDatabase& db, int32_t bookingRecId);
inline std::string GetEMBookingNumber(TzvDefaultDatabase& db, int32_t bookingRecId) {
  return EMGetBookingNumber(db, bookingRecId);
}
// The booking's kind by record id or number; 0 when there is none.
int32_t GetEMBookingType(TzvDefaultDatabase& db, int32_t bookingRecId);
int32_t GetEMBookingType(TzvDefaultDatabase& db, const std::string& bookingNumber);

// Locks the booking's record, waiting while another user works on it, until the caller's
// transaction ends (call it inside that transaction): the rows written under a booking (its sale
// lines) and its delete go one after the other, so no row is posted under a booking that is being
// deleted. Raises, in words, when there is no such booking or another user deleted it meanwhile.
void LockEMBookingUntilTransactionEnds(TzvDefaultDatabase& db, int32_t bookingRecordId);

// Whether the booking may be deleted: no sale line of it on an invoice ("Búið er að stofna reikninga
// á bókun %s."), not a seminar with students ("Námskeiðið inniheldur nemendur"). The error text is cleared first and set on a refusal.
bool EMBooking_CanDelete(TzvDefaultDatabase& db, int32_t bookingRecordId, std::string& errorText);
// The seminar part of that guard: a seminar with students may not be deleted. The booking's own
// delete refuses the same way, for callers that never ask.
bool EMBooking_CanDeleteSeminar(TzvDefaultDatabase& db, int32_t bookingRecordId, std::string& errorText);

// Each removes one kind of the booking's links on yourDatabase (the database's own tables when it
// is db) in a transaction of yourDatabase; an error rolls back and is raised again.
// The control record, then participants, prices and action-log rows.
void EMBookDeleteLinks(TzvDefaultDatabase& db, int32_t bookingRecordId, TzvDefaultDatabase& yourDatabase);
void EMBookDeleteParticipants(TzvDefaultDatabase& db, int32_t bookingRecordId, TzvDefaultDatabase& yourDatabase);
void EMBookDeletePrices(TzvDefaultDatabase& db, int32_t bookingRecordId, TzvDefaultDatabase& yourDatabase);
void EMBookDeleteGeActionLoggs(TzvDefaultDatabase& db, int32_t bookingRecordId, TzvDefaultDatabase& yourDatabase);
// Frees the resource of a checked-in booking (BookingRecId -1); nothing when it is missing.
void EMClearResourceBookingLink(TzvDefaultDatabase& db, int32_t resourceRecordId);

// The participants of a booking whose Resource is the code (StringMin); every participant when the
// code is empty. By number: 0 for an unknown booking or, by the booking services' form, an empty
// code.
int32_t EMParticipantCount(TzvDefaultDatabase& db, int32_t bookingRecId, const std::string& resourceCode);
int32_t EMParticipantCount(TzvDefaultDatabase& db, const std::string& bookingNumber, const std::string& resourceCode);
// The participant rows of a booking, whatever their room.
int32_t EMParticipantCount(TzvDefaultDatabase& db, int32_t bookingRecId);

// Owners (hotels at owner type 1): the record id of the owner number of that type (0 when none, or
// the not-exists error with raiseIfNot); the number of the owner record id ('' when none, or "Það
// er ekkert hótel með auðkennið %s til í kerfinu" with raiseIfNot).
int32_t GetEMMasterResourceGroupOwnerId(TzvDefaultDatabase& db, const std::string& ownerNumber,
                                        int32_t ownerType, bool raiseIfNot);
std::string GetEMMasterResourceGroupOwnerNumber(TzvDefaultDatabase& db, int32_t ownerRecId,
                                                int32_t ownerType, bool raiseIfNot);

}  // namespace zv
