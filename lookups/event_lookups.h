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
// The type's description by code, '' when none; never raises.
std::string EMBookingTypeDescription(TzvDefaultDatabase& db, const std::string& code);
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
// The second shared waiting-list object's answer, for callers that keep the first one busy.
bool EMBookingHasWaitingList2(TzvDefaultDatabase& db, const std::string& bookingNumber);
// A resource booking by its channel-manager booking id (index 25); never raises.
bool EMChannelManagerBookIdExists(TzvDefaultDatabase& db, const std::string& channelManagerBookId);
// Point-of-sale invoices of bookings by record id ('zvPos reikningur').
bool EMInvoiceExists(TzvDefaultDatabase& db, int32_t invoiceRecId, bool raiseIfNot);
// Who a participant of kind aType can be: 0 a prospect, 1 a customer, 3 an employee, 6 a person,
// 11 a member, each by its own lookup and message; any other kind answers false, never raising.
bool EMProspectExists(TzvDefaultDatabase& db, const std::string& number, int32_t aType, bool raiseIfNot);
// A participant of the booking by (booking record id, kind, number) on index 6, and by record id;
// a miss raises "Finn ekki þátttakenda númer <number> fyrir bókun <booking number>" and "Finn ekki
// þátttakenda með auðkennið <id>".
bool EMParticipantExists(TzvDefaultDatabase& db, int32_t participantsType, const std::string& number,
                         int32_t bookingRecId, bool raiseIfNot);
bool EMParticipantExists(TzvDefaultDatabase& db, int32_t participantRecordId, bool raiseIfNot);
// Groups and owners by their channel-manager ids (group index 7, owner index 5).
bool EMResourceGroupByChannelManagerExists(TzvDefaultDatabase& db, int32_t channelManagerRoomId, bool raiseIfNot);
bool EMResourceGroupOwnerByChannelManagerExists(TzvDefaultDatabase& db, int32_t channelManagerPropertyId,
                                                bool raiseIfNot);
// General groups of type 26 (parent groups, 'Yfirflokkur') and 25 (booking periods, 'Tímabil bókana').
bool EMResourceGroupParentExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool EMResourceBookingPeriodExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Resource options by name (index 1) and record id ('Valmöguleiki'); whether any option exists
// (the table stays ranged over every record id).
bool EMResourceOptionExists(TzvDefaultDatabase& db, const std::string& optionName, bool raiseIfNot);
bool EMResourceOptionExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
bool EMResourceOptionsCount(TzvDefaultDatabase& db);
// Resource bookings of (booking number, owner record id, resource code) as a range on index 2 that
// stays set, the table on its first row; a miss quotes "<number> <owner> <code>" ('Forða Bókun').
// By booking record id: the booking's owner by its MasterResourceGroupOwnerNumber, then the same
// search; any miss answers false, never raising.
bool EMResourceBookingExists(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t resourceOwnerRecId,
                             const std::string& resourceCode, bool raiseIfNot);
bool EMResourceBookingExists(TzvDefaultDatabase& db, int32_t bookingRecId, const std::string& resourceCode);
// A code written as a literal would otherwise turn into the raiseIfNot of the record-id form.
inline bool EMResourceBookingExists(TzvDefaultDatabase& db, int32_t bookingRecId, const char* resourceCode) {
  return EMResourceBookingExists(db, bookingRecId, std::string(resourceCode));
}
// Whether the booking has room-type rows of that price for the resource booking of (booking
// number, room type, dates) on index 23: the hotel-room bookings stay ranged on (resource
// booking, price). Never raises.
bool EMHotelRoomBookingExists(TzvDefaultDatabase& db, const std::string& bookingNumber, const std::string& roomTypeId,
                              int32_t priceRecId, double dateFrom, double dateTo);
// Courses by code (index 1, 'Námskeiðstegund'); the course's Description, '' when there is none.
bool EMCourseExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string EMCourseName(TzvDefaultDatabase& db, const std::string& number);
// A course's semester (index 1: course, semester group), left current; the not-exists text names
// 'Misseri' and the semester.
bool EMCourseSemesterExists(TzvDefaultDatabase& db, const std::string& course, const std::string& group,
                            bool raiseIfNot);
// Schedule rows of a booking ('Dagskrá Námskeiðs'): any (index 1), by line id (index 1, quoting the
// booking record id) and by record id (index 2, quoting "<booking> - <id>").
bool EMBookingScheduleExists(TzvDefaultDatabase& db, int32_t eventBookingRecord, bool raiseIfNot);
bool EMBookingScheduleExists(TzvDefaultDatabase& db, int32_t eventBookingRecord, double lineId, bool raiseIfNot);
bool EMBookingScheduleExists(TzvDefaultDatabase& db, int32_t eventBookingRecord, int32_t recordId, bool raiseIfNot);
// Sale lines of a booking: of one participant (index 7); any at all (index 11, the range stays
// set with the table on its first line). Never raise.
bool EMBookingSaleLineExists(TzvDefaultDatabase& db, int32_t bookingRecId, int32_t participantRecId);
bool EMBookingHasBookingSaleLines(TzvDefaultDatabase& db, int32_t bookingRecId);
// The Description of the resource (by number and owner) and of the resource group (by id and
// owner); '' when there is none.
std::string EMResourceDescription(TzvDefaultDatabase& db, const std::string& number, int32_t ownerRecordId);
std::string EMResourceGroupDescription(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId);
// The booking number of a resource booking with its postfix ("B100/002"); '' for an id of 0 or
// less or one that names no row.
std::string EMResourceBookingDescription(TzvDefaultDatabase& db, int32_t resourceBookingRecId);
// The location's Description; '' when there is none.
std::string EMLocationName(TzvDefaultDatabase& db, const std::string& number);
// The name of a participant by its kind: 0 prospect, 1 customer, 2 supporter, 3 employee, 4 vendor,
// 11 member, 12 item; any other kind ''.
std::string EMParticipantName(TzvDefaultDatabase& db, const std::string& number, int32_t aType);
// The ParticipantName of the participant with that record id; '' when there is none.
std::string EMParticipantName(TzvDefaultDatabase& db, int32_t participantRecordId);
// The room price set-up's Description, or its ForeignDescription when asked for; '' when no set-up
// has that record id.
std::string EMHotelRoomOptionsSelectionDescription(TzvDefaultDatabase& db, int32_t priceRecId,
                                                   bool getForeignDescription);
// The booking's Name; '' when there is none.
std::string EMBookingName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
