// The database's operations on resource bookings, resources, resource groups and their owners:
// the postfix numbers of a booking's resource bookings, the owner of a booking, the linked
// (child) rows, reservation states, edge dates, descriptions and colours, and the delete guards.
// They move the database's shared tables (or its second objects), never a caller's table object.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Postfix numbers: the booking's counter plus one, stored only with incBookingNumber; a booking
// without a control record gets one. 0 for a booking number that names no booking.
int32_t GetNextEMResourceBookingNumber(TzvDefaultDatabase& db, int32_t bookingRecId, bool incBookingNumber);
int32_t GetNextEMResourceBookingNumber(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                       bool incBookingNumber);
// Steps the counter back by one, never below 0; nothing without a control record or booking.
void DecNextEMResourceBookingNumber(TzvDefaultDatabase& db, int32_t bookingRecId);
void DecNextEMResourceBookingNumber(TzvDefaultDatabase& db, const std::string& bookingNumber);
// The postfix as it is stored: at least three digits, zero-padded ("007", "1234").
std::string EMResourceBookingPostfix(int32_t number);

// The owner of a booking (its MasterResourceGroupOwnerNumber): record id, -1 when the booking or
// the owner is missing; number, '' then.
int32_t GetEMBookingResourceGroupOwnerID(TzvDefaultDatabase& db, int32_t bookingRecId);
int32_t GetEMBookingResourceGroupOwnerID(TzvDefaultDatabase& db, const std::string& bookingNumber);
std::string GetEMBookingResourceGroupOwnerNumber(TzvDefaultDatabase& db, int32_t bookingRecId);
std::string GetEMBookingResourceGroupOwnerNumber(TzvDefaultDatabase& db, const std::string& bookingNumber);
// Owners by number and id, whatever their type: record id (0 when none), number ('' when none);
// name and record id (false, '' and -1 when none). With raiseIfNot a miss raises "Forðaflokka
// eigandinn \"%s\" er ekki til".
int32_t GetEMMasterResourceGroupOwnerId(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
int32_t EMGetResourceGroupOwnerRecId(TzvDefaultDatabase& db, const std::string& number);
std::string EMGetResourceGroupOwnerNumber(TzvDefaultDatabase& db, int32_t recordId);
bool EMGetResourceGroupOwnerNameAndId(TzvDefaultDatabase& db, const std::string& number, std::string& name,
                                      int32_t& recordId);

// Children of a resource booking (ResourceLinkMasterRecId): how many (of one price set-up unless
// priceRecId is -1); deleting them through their own delete; moving a row under another master
// (false when it is missing); moving the children's dates through the resource booking service,
// all or none (nothing for a master id of 0 or less). The delete walks an object of its own, so
// it may run from a resource booking's delete on any table object.
int32_t GetEMResourceLinkCount(TzvDefaultDatabase& db, int32_t resourceBookingRecId, int32_t priceRecId);
// With giveBackPostfixes a deleted child holding the booking's latest postfix gives it back.
int32_t DeleteEMResourceBookingChilds(TzvDefaultDatabase& db, int32_t parentResourceBookingRecId,
                                      bool giveBackPostfixes = false);
bool ChangeEMResourceBookingMasterRecID(TzvDefaultDatabase& db, int32_t resourceBookingRecId,
                                        int32_t newResourceLinkMasterRecId);
int32_t UpdateLinkedEMResourceBookings(TzvDefaultDatabase& db, int32_t masterBookingRecId, double newDateFrom,
                                       double newDateTo);

// Reservation status, each row through its own post: every row of a booking in one transaction;
// one row by record id (nothing when it is missing).
void ChangeEMResourceBookingsReservationStatus(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                               int32_t status);
void ChangeEMResourceBookingReservationStatus(TzvDefaultDatabase& db, int32_t resourceBookingRecId, int32_t status);

// The lowest start and highest end of the booking's stored resource bookings; false (and
// 9999-12-31 and 0) when it has none.
bool GetEMResourceBookingsEdgeDates(TzvDefaultDatabase& db, const std::string& bookingNumber, double& lowestDateFrom,
                                    double& highestDateTo);

// Descriptions and group information; '' / white / false for what is missing unless said.
std::string EMResourceName(TzvDefaultDatabase& db, const std::string& number, int32_t ownerRecordId,
                           int32_t resourceType, const std::string& resourceLinkNumber);
std::string EMGetResourceGroupNumberFromResourceNumber(TzvDefaultDatabase& db, const std::string& number,
                                                       int32_t ownerRecordId);
int32_t GetEMResourceGroupColor(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId);
int32_t GetEMResourceGroupColor(TzvDefaultDatabase& db, int32_t groupRecordId);
// The group's colour; a missing group raises its not-exists text.
int32_t EMGetResourceGroupColor(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId);
struct TEMResourceGroupInfo {
  bool Linked = false;
  int32_t LinkType = 0;
  std::string Description;
  int32_t Color = 0;
  bool MustUseResourceId = false;  // a group of no units is booked by resource
};
bool EMGetResourceGroupInfo(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId,
                            TEMResourceGroupInfo& info);
// The group's MaxLinkCount; a missing group raises the group lookup's not-exists error.
int32_t EMGetResourceGroupMaxLinkCount(TzvDefaultDatabase& db, int32_t ownerRecordId, const std::string& groupId);

// Whether no resource booking of the owner books the resource under that group.
bool CanDeleteEMResource(TzvDefaultDatabase& db, const std::string& resourceCode, const std::string& groupId,
                         int32_t resourceOwnerRecId);

// Whether price rows of the resource booking exist.
bool HasEMResourceBookingPrices(TzvDefaultDatabase& db, int32_t resourceBookingRecId);
// The room's last check-in and check-out in the booking (0 when none); true when either was found.
bool EMGetLastCheckInCheckoutTime(TzvDefaultDatabase& db, const std::string& bookingNumber, const std::string& roomId,
                                  int32_t resourceOwnerRecId, double& checkInTime, double& checkOutTime);
// Moves the booking's sale lines of the group and price set-up from one resource code to another,
// the first line of each day only; answers the lines moved.
int32_t UpdateEMBookingSaleLinesResourceLink(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                             const std::string& groupId, const std::string& oldResourceCode,
                                             const std::string& newResourceCode, int32_t priceRecId);
// Whether the sale line of that origin exists and is on an invoice.
bool EMBookingSaleLineIsInvoiced(TzvDefaultDatabase& db, int32_t origin, int32_t originHeadId, int32_t originLineId);

}  // namespace zv
