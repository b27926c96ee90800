// The hotel service: one object serving room allocation, the hotel service and room-type booking
// over the event, hotel and room tables of one database, given the resource booking and invoice
// services of that database. It keeps its table objects (one per named cursor, opened on first use
// on its database), its change listeners and its progress handlers, which it hands on to the
// resource booking service.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "booking/booking_holds.h"
#include "booking/services_registry.h"

namespace zv {

class TzvDefaultDatabase;
class TzvTable;
class TzvTableState;
struct THotelroomOption;
class THoteRoomBookingOptionSelection;
struct THotelBookingListItem;
class TExtraCostList;
class Variant;
struct TExtraCost;
struct THotelGuestValues;

class THotelServiceImpl : public IHotelService, public IHotelRoomBookingService {
public:
  THotelServiceImpl(TzvDefaultDatabase& db, std::shared_ptr<IResourceBookingService> resourceBookingService,
                    std::shared_ptr<IEMInvoiceService> invoiceService);
  ~THotelServiceImpl() override;

  TzvDefaultDatabase& GetDatabase() const override { return fDb; }

  // Of the room-type booking interface too: one implementation each.
  void CancelHotelroomBooking(THotelRoomBooking& booking, int32_t PriceRecID) override;
  void ReserveRooms(THotelRoomBooking& booking) override;
  int32_t GetMaxGuests(int32_t hotelId, const std::string& roomTypeId, int32_t priceRecId) override;
  bool NoGuestsLinked(const std::string& bookingNumber, int32_t hotelId, const std::string& roomId) override;

  // Hotel administration (hotel_admin.cpp): a hotel tree stored whole in one transaction, the
  // record ids of new rows given after the commit.
  void PersistHotel(THotelInfo& hotel) override;
  void RemoveHotel(THotelInfo& hotel) override;
  int32_t GetHotelCount() override;
  int32_t GetHotelId(const std::string& hotelNumber) override;
  std::string GetHotelNumber(int32_t hotelId) override;
  std::string GetHotelNameFromHotelId(int32_t hotelId) override;
  std::string GetHotelNameFromHotelId(const std::string& hotelId) override;
  std::unique_ptr<THotelInfo> GetHotelInfo(int32_t hotelId) override;
  std::unique_ptr<THotelInfoList> GetAllHotels() override;
  std::unique_ptr<TRoomTypeInfoList> GetRoomTypes(int32_t hotelId) override;
  // The hotel's first room type, without its rooms; null when it has none.
  std::unique_ptr<TRoomTypeInfo> GetFirstRoomTypeInfo(int32_t hotelId) override;
  std::unique_ptr<THotelRoomIdList> GetAllRooms() override;
  std::unique_ptr<THotelRoomIdList> GetAllRooms(int32_t hotelId) override;
  std::unique_ptr<THotelRoomIdList> GetAllRooms(double LastModifiedDate) override;
  std::unique_ptr<THotelRoomIdList> GetAllRooms(int32_t hotelId, double LastModifiedDate) override;
  std::unique_ptr<THotelRoomIdList> GetAllRooms(const std::string& hotelNumber) override;
  int32_t GetTotalHotelRoomCount() override;
  bool CanDeleteRoom(int32_t hotelId, const std::string& roomId) override;
  bool CanChangeRoomId(int32_t hotelId, const std::string& roomId) override;
  bool CanDeleteRoomType(int32_t hotelId, const std::string& roomType) override;
  // A stop from the progress handler in any phase rolls the whole rename back and answers 0.
  int32_t RenameHotelRoomNumber(int32_t hotelId, const std::string& roomNumberFrom, const std::string& roomNumberTo,
                                const std::string& roomTypeTo, int32_t priceRecIdTo) override;
  int32_t RenameHotelRoomType(int32_t hotelId, const std::string& roomTypeFrom, const std::string& roomTypeTo,
                              const std::vector<std::pair<int32_t, int32_t>>& priceGroupMappings) override;
  // Whether any room booking of the hotel names the room, resp. the room type.
  bool HasResourceBeenBooked(int32_t hotelId, const std::string& roomId);
  bool HasResourceGroupBeenBooked(int32_t hotelId, const std::string& roomTypeId);

  // Room options and price set-ups (hotel_option_setups.cpp). A set-up read by record id keeps
  // the hotel of its row, so it stores again as it was; storing and removing run in one
  // transaction each; a set-up containing itself through its children is refused, not followed.
  std::unique_ptr<THotelroomOptionsList> GetRoomOptions() override;
  std::shared_ptr<THotelroomOptionSelectionPrice> GetRoomOptionSelection(int32_t recordId,
                                                                         const std::string& CustomerNumber,
                                                                         double DiscountDate) override;
  std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(int32_t hotelId,
                                                                                 const std::string& roomTypeId,
                                                                                 bool ignoreMultiselections,
                                                                                 const std::string& customerNumber,
                                                                                 double DiscountDate) override;
  std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(int32_t hotelId,
                                                                                 bool ignoreMultiselections) override;
  std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(const std::string& hotelId,
                                                                                 const std::string& roomTypeId,
                                                                                 bool ignoreMultiselections) override;
  std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(const std::string& hotelId,
                                                                                 bool ignoreMultiselections) override;
  void persistRoomOptionsSelection(THotelroomOptionSelectionPrice& hotelroomOptionsSelection) override;
  void persistRoomOptionsSelection(TMultiHotelroomOptionSelectionPrice& hotelroomOptionsSelection) override;
  void removeRoomOptionsSelection(THotelroomOptionSelectionPrice& hotelroomOptionsSelection) override;
  void removeRoomOptionsSelection(TMultiHotelroomOptionSelectionPrice& hotelroomOptionsSelection) override;
  // Present guests of the hotel whose room's set-up today includes the option; a guest whose room
  // booking or set-up is not found is passed over.
  std::unique_ptr<THotelGuestList> GetPresentGuestsWithIncludedPriceOption(const std::string& hotelNumber,
                                                                           const std::string& priceOption) override;
  // The set-up and room type the booking's room is booked with on the day (3027585 when none).
  int32_t GetPriceRecIdAndRoomType(int32_t hotelId, const std::string& bookingNumber, const std::string& roomId,
                                   double day, std::string& roomTypeId);
  // The option of the record id; null when the register has none.
  std::shared_ptr<THotelroomOption> GetRoomOption(int32_t recordId);

  // Guests of bookings (hotel_guest_lists.cpp). A stored guest keeps its visit reason; a stored
  // list forgets the ids it deleted.
  std::unique_ptr<THotelGuestList> GetBookingGuests(const std::string& bookingNumber) override;
  std::string GetBookingGuestsString(const std::string& bookingNumber, const std::string& roomNumber,
                                     const std::string& seperator) override;
  std::unique_ptr<THotelGuestList> GetPresentGuests(const std::string& hotelNumber) override;
  std::unique_ptr<THotelGuestList> GetPresentGuests(const std::string& hotelNumber, double theDate) override;
  std::unique_ptr<THotelGuestList> GetPresentGuests(const std::string& hotelNumber, double DateFrom,
                                                    double DateTo) override;
  void addGuest(const std::string& bookingNumber, THotelGuest& guest) override;
  void persistGuestList(int32_t bookingRecId, THotelGuestList& guests) override;
  bool LinkGuestToRoom(const std::string& bookingNumber, int32_t guestRecId, int32_t hotelId,
                       const std::string& roomId) override;
  void UnlinkGuestFromRoom(const std::string& bookingNumber, int32_t guestRecId, int32_t hotelId,
                           const std::string& roomId) override;
  int32_t GetNumberOfUnlinkedGuests(const std::string& bookingNumber, int32_t hotelId,
                                    const std::string& roomId) override;
  int32_t GetNumberOfGuestsLinkedToRoom(const std::string& bookingNumber, const std::string& roomId) override;
  int32_t GetNumberOfGuests(int32_t bookingRecId) override;
  bool MaxNumberOfGuestLinked(const std::string& bookingNumber, int32_t hotelId,
                              const std::vector<std::string>& roomIds) override;

  // Room allocation (hotel_allocation.cpp). Each write runs in one transaction; the listeners
  // hear of the room after the commit. A selection row with all its rooms allocated still takes
  // one (the model counts it in before it asks); re-dating leaves the booking's count of allocated
  // rooms to the rows. An allocation is refused ("Það er búið að úthluta öllum hótelherbergjum í
  // þessum flokki") when the stored rooms of its set-up under the room-type booking would then
  // outnumber the rooms reserved at some moment of its stretch: another desk allocated since this
  // desk read the booking.
  int32_t AllocateHotelRoom(const std::string& hotelBookingId, const std::string& roomTypeId,
                            const std::string& roomId, int32_t groupBookingRecordId, double fromTime, double toTime,
                            int32_t hotelId, int32_t priceRecId, int32_t fullTimeAllocated, int32_t recordId) override;
  // Guests unlinked, stays removed, the room's check-in cleared, the row cancelled. True when the
  // period is the room-type booking's and not the booking's.
  bool DeAllocateHotelRoom(int32_t recordId, double fromTime, double toTime, int32_t fullTimeAllocated) override;
  void ChangeAllocation(int32_t recordId, double fromTime, double toTime, int32_t fullTimeAllocated) override;
  int32_t GetAllocatedRoomCount(const std::string& bookingNumber, const std::string& ResourceTypeId,
                                int32_t PriceRecID, double DateFrom, double DateTO) override;
  int32_t GetAllocatedRoomCount(const std::string& bookingNumber) override;
  // Rooms free over the period (with setting 25754 at 1 also their free stretches), sorted.
  std::shared_ptr<IHotelRoomAvailabilityInfoList> GetAvailableRoomInfo(int32_t hotelId, const std::string& roomTypeId,
                                                                       double fromTime, double toTime) override;
  std::shared_ptr<IHotelRoomAvailabilityInfoList> GetAvailableRoomInfo(int32_t HotelId, double DateFrom,
                                                                       double DateTo, int32_t MinGuests) override;
  // Rooms of the type, other than the one given, that the room booking has allocated under the
  // set-up at fromTime: not checked in (to-rooms) resp. checked in (switch rooms).
  std::shared_ptr<IHotelRoomAvailabilityInfoList> GetPossibleToRooms(int32_t hotelId, const std::string& roomTypeId,
                                                                     const std::string& fromRoomId, int32_t priceRecId,
                                                                     double fromTime, double toTime,
                                                                     THotelRoomBooking& roomBooking) override;
  std::shared_ptr<IHotelRoomAvailabilityInfoList> GetPossibleSwitchRooms(int32_t hotelId, const std::string& roomTypeId,
                                                                         const std::string& roomId1,
                                                                         int32_t priceRecId, double fromTime,
                                                                         double toTime,
                                                                         THotelRoomBooking& roomBooking) override;
  std::vector<std::string> GetNonFullRoomIds(const std::string& bookingNumber, int32_t hotelId,
                                             const std::vector<std::string>& roomIds) override;
  // On a change-over day the booking that ends is answered.
  bool IsRoomBooked(int32_t hotelId, const std::string& roomNumber, double CompareDate) override;
  bool IsRoomBooked(int32_t hotelId, const std::string& roomNumber, double CompareDate, std::string& bookingNumber,
                    double& CheckinDate, double& CheckoutDate) override;
  bool IsRoomBooked(int32_t hotelId, const std::string& roomNumber, double CompareDate,
                    std::vector<std::string>& roomBookings) override;
  bool IsRoomBooked(int32_t hotelId, const std::string& bookingNumber, const std::string& roomNumber) override;

  // The waiting list (hotel_wait_list.cpp). Entries are written in one transaction: a new one is
  // inserted and given its row's record id, one with a record id updates its row when the row is
  // this booking's (else it gets a row of its own); on failure the ids given are taken back. An
  // entry without a known room type, rooms or an arrival date, or a booking number no booking
  // holds, raises EHotelServiceException before anything is written; the rows are written under
  // the booking's lock. An empty list writes nothing. The wait-list update of a room type writes nothing yet.
  void WaitListToDb(const std::vector<std::unique_ptr<TWaitListBooking>>& WaitList,
                    const std::string& BookingNumber) override;
  void UpdateWaitList(double DateFrom, double DateTo, const std::string& RoomTypeId) override;

  // The front desk (hotel_front_desk.cpp). Check-in finds the room booking covering the day
  // (3030471), closes any stay still open in the room and opens the party's; check-out closes it
  // and marks the room dirty. Bookings paid at check-in resp. check-out get the stay's invoice
  // lines. A failure leaves every row as it was and tells no listener.
  void CheckInRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber,
                   double CheckinTime) override;
  void CheckInRoom(const std::string& bookingNumber, const std::string& hotelNumber, const std::string& roomNumber,
                   double CheckinTime) override;
  void CheckoutRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber,
                    double CheckoutTime) override;
  void CheckoutRoom(const std::string& bookingNumber, const std::string& hotelNumber, const std::string& roomNumber,
                    double CheckoutTime) override;
  // Tells no listener.
  void CheckoutAllRooms(const std::string& bookingNumber, double CheckoutTime) override;
  // The room's stay stays open; tells no listener. Undoing a check-in frees the room of the
  // booking; undoing a check-out gives it back, and is refused (EHotelServiceException) while
  // another party has an open stay in the room or another booking holds it; with the party itself
  // in the room again there is nothing to undo. Every desk operation takes
  // the lock of the rooms it changes first, so two desks at one room act one after the other.
  void MoveOutOfRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber) override;
  // True when a stay was removed (resp. reopened); the listeners are told either way.
  bool CancelCheckin(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber) override;
  bool CancelCheckout(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber) override;
  // The party moves to another room of the booking allocated today on the same price set-up
  // (guests, stays and room bookings with it); the from-room's allocation may end today.
  void ChangeRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& fromRoomNumber,
                  const std::string& toRoomNumber, double toDate, bool ShortendFromRoomAllocation) override;
  // The parties of two checked-in rooms of the booking swap rooms.
  void SwitchRooms(const std::string& bookingNumber, int32_t hotelId, const std::string& roomId1,
                   const std::string& roomId2, bool allowDifferentEndDates) override;
  bool IsRoomCheckedIn(int32_t hotelId, const std::string& roomNumber) override;
  bool IsRoomCheckedIn(const std::string& hotelNumber, const std::string& roomNumber) override;
  bool IsRoomCheckedIn(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber) override;
  bool IsRoomCheckedIn(int32_t hotelId, const std::string& roomNumber, double CompareDate,
                       std::string& bookingNumber) override;
  bool IsRoomCheckedOut(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber) override;
  bool GetCheckInOutRoomCount(const std::string& bookingNumber, int32_t hotelID, const std::string& ResourceTypeId,
                              int32_t PriceRecID, int32_t& checkedIn, int32_t& checkedOut) override;
  bool GetRoomUsageCount(const std::string& bookingNumber, int32_t& checkedInCount, int32_t& checkedOutCount) override;
  bool GetRoomUsageCount(const std::string& bookingNumber, int32_t hotelId, const std::vector<std::string>& roomNumbers,
                         int32_t& checkedInCount, int32_t& checkedOutCount) override;
  int32_t GetNumberOfCheckedInRooms(const std::string& bookingNumber) override;
  bool NoRoomsCheckedIn(const std::string& bookingNumber) override;
  // Whether a party of the booking is in one of its rooms (an open stay).
  bool BookingContainsCheckedInRooms(const std::string& bookingNumber) override;
  // The room now holds that booking (-1: none); 3028045 when there is no such room.
  void ChangeResourceBookingRecId(int32_t hotelId, const std::string& roomId, int32_t bookingRecId);
  // Nights of the stay the table stands on up to the day of checkoutTime, counted from the first
  // stay of a chain of room changes; a same-day stay that came from no other room is one night.
  // A chain that loops raises.
  int32_t GetNumberOfNights(TzvTable& roomUsage, double checkoutTime);
  // The invoice lines of the stay the table stands on, up to the date; none under one night.
  int32_t AddStayInvoiceLines(TzvTable& roomUsage, double date);

  // Housekeeping (hotel_housekeeping.cpp). The cleaning list compares whole days.
  void MarkRoomAsDirty(int32_t hotelId, const std::string& roomNumber, const std::string& BookingNumber) override;
  void MarkRoomAsDirty(const std::string& hotelNumber, const std::string& roomNumber,
                       const std::string& BookingNumber) override;
  void MarkRoomAsClean(int32_t hotelId, const std::string& roomNumber, const std::string& BookingNumber) override;
  void MarkRoomAsClean(const std::string& hotelNumber, const std::string& roomNumber,
                       const std::string& BookingNumber) override;
  void MarkAllRoomsAsClean(int32_t hotelId, const std::string& BookingNumber) override;
  void MarkAllRoomsAsClean(const std::string& hotelNumber, const std::string& BookingNumber) override;
  bool IsRoomDirty(int32_t hotelId, const std::string& roomNumber);
  std::unique_ptr<THotelCleaningReportItemList> GetRoomCleaningList(const std::string& hotelNumber,
                                                                    double selectedDate,
                                                                    bool showCheckInTomorrow) override;
  // Stored bookings read into the model (hotel_booking_read.cpp). A room-type booking holds its
  // selections with their dated prices and every room linked to it, for the whole stay or a part.
  // 3027082 for an unknown booking; the lists take each booking once.
  std::unique_ptr<THotelBooking> GetHotelBooking(const std::string& bookingNumber) override;
  std::unique_ptr<THotelRoomBookings> GetHotelRoomBookings(const std::string& bookingNumber,
                                                           const std::string& hotelNumber,
                                                           bool includeRoomTypesWithZeroBookings) override;
  // The room-type booking on the table's current row.
  std::unique_ptr<THotelRoomBooking> GetHotelRoomBooking(_TTableEMResourceBooking& resourceBookings,
                                                         const std::string& CustomerNumber, double DateFrom) override;
  // Null when the booking has no room-type booking of the type over exactly that period.
  std::unique_ptr<THotelRoomBooking> GetHotelRoomBooking(const std::string& bookingNumber,
                                                         const std::string& RoomTypeID, double DateFrom,
                                                         double DateTo) override;
  std::unique_ptr<TExtraCostList> GetBookingExtraCostList(int32_t BookingRecordID);
  // Null for an unknown booking.
  std::unique_ptr<TExtraCostList> GetBookingExtraCostList(const std::string& bookingNumber);
  // hotelId is the hotel's number. The day: through the booking index while setting 25773 is not 0
  // (an index row whose booking is gone is logged, 3039364); the period: sorted by booking number.
  std::unique_ptr<THotelBookingList> GetHotelBookings(const std::string& hotelId, double fromDate,
                                                      double toDate) override;
  std::unique_ptr<THotelBookingList> GetHotelBookings(const std::string& hotelId, double date) override;
  // The dates of the booking's first row of the room; false when it has none.
  bool GetBookingCheckInCheckOutDates(int32_t hotelID, const std::string& bookingNumber, const std::string& RoomNumber,
                                      double& checkInDate, double& checkOutDate) override;
  // The booking of the room on the day; empty when none.
  std::string GetBookingNumberForBookedHotelRoom(int32_t hotelId, const std::string& RoomID,
                                                 double selectedDate) override;
  // Null when the hotel has no such room.
  std::unique_ptr<THotelRoom> GetHotelRoomInfo(int32_t hotelId, const std::string& roomId) override;
  // The list item of the bookings table's current row; rooms of the day when date is not 0.
  std::unique_ptr<THotelBookingListItem> GetBookingFromRec(TzvTable& bookings, double date);

  // A room's booking (hotel_booking_hints.cpp). bookingRecId is the room booking's record id, which
  // the info also carries; null when there is no such row.
  std::shared_ptr<IRoomBookingInfo> GetHotelBookingInfo(const std::string& hotelNumber, int32_t bookingRecId,
                                                        double selectedDate) override;
  // The booking, dates, guests of the room and memo as the room plan shows them.
  std::string GetHotelBookingHint(IRoomBookingInfo& bookingInfo, const std::string& roomId) override;
  // Read from the change log's deletes of the booking's room-type rows (key "number;room type"),
  // then the stored booking's cancelled ones. An entry that is not well-formed XML, or declares a
  // document type, raises a plain error naming its head.
  std::vector<TDeletedHotelRoomBooking> GetHotelBookingDeletedRoomBookings(const std::string& bookingNumber,
                                                                           int32_t HotelId) override;
  // Whether a room booking of the room meets the period, with its booking and dates.
  bool GetRoomBookingNumber(int32_t hotelId, const std::string& roomId, double periodStart, double periodEnd,
                            std::string& bookingNumber, double& dateFrom, double& dateTo);
  // Active rooms of the hotel's accommodation room types, and their beds.
  void GetHotelRoomTotals(int32_t hotelId, int32_t& roomCount, int32_t& bedCount);
  // The date with its weekday name.
  static std::string GetDateString(double date);
  // The bookings table positioned on the booking (3027082 when there is none).
  TzvTable& GotoBookingNumber(const std::string& bookingNumber);

  // Room status and the room plan (hotel_room_status.cpp). A day is asked whole, whatever its time
  // of day; the plan has every active room, a free one with an empty list.
  std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(const std::string& hotelNumber, double queryDate) override;
  std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(int32_t hotelId, double queryDate) override;
  std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(int32_t hotelId, double queryDate,
                                                          const std::string& groupId) override;
  std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(int32_t hotelId, double queryDate,
                                                          const std::string& groupId,
                                                          const std::string& roomNumber) override;
  std::shared_ptr<IHotelRoomStatusList> GetRoomStatusList(const std::string& hotelNumber, double selectedDate) override;
  std::vector<std::shared_ptr<THotelRoomViewStatus>> GetRoomStatusListForRoom(int32_t hotelId,
                                                                              const std::string& RoomID,
                                                                              double selectedDate) override;
  // Whether the booking's parties checked into the hotel (a room change counted once) match the
  // rooms it reserved there (3025063 for an unknown hotel).
  bool AllRoomsCheckedIn(const std::string& bookingNumber, const std::string& hotelNumber) override;

  // A room booking's option selections (hotel_selections_store.cpp): in one transaction the rows
  // of dropped selections are deleted, new ones inserted with their dated prices, changed ones
  // rewritten; the list then forgets its deleted ids. On a failure the selections keep the record
  // ids and changed flags they had.
  void PersistHoteRoomBookingOptionSelectionList(THoteRoomBookingOptionSelectionList& roomBookingSelectionList) override;

  // Storing hotel bookings (hotel_booking_store.cpp). A new header takes the next number of the
  // hotel booking type. A booking is stored whole in one transaction (head, waiting list, status
  // of each stored room-type booking, selections, guests, extra costs not stored yet, a new
  // prepaid booking's invoice lines); the listeners hear after the commit. A failed store, confirm
  // or room-type booking leaves the tables as they were, tells no listener and gives the booking
  // back the record ids it had. A header with a record id below 1 is new.
  void CreateNewHotelBooking(int32_t& recId, std::string& bookingNumber) override;
  int32_t StoreHotelBooking(THotelBooking& booking, int32_t reservationStatus,
                            const THotelBookingStoreOptions& options) override;
  bool ConfirmHotelBooking(THotelBooking& hotelBooking) override;
  // Cancelling one set-up of several takes out of the model only the rooms it deallocated.

  // Room charges as booking sale lines (hotel_invoice_lines.cpp): one line per priced stretch of
  // each selection; a stored-price line covers that price's nights inside its selection. AllRooms
  // repeats each line for every reserved room of the selection. Answers the lines written from the
  // set-up's prices (stored-price lines are not counted). Starts no transaction of its own.
  int32_t AddInvoiceLines(const std::string& bookingNumber, double fromDate, double toDate, const std::string& roomId,
                          bool AllRooms, int32_t PriceRecID) override;
  int32_t AddInvoiceLines(const std::string& bookingNumber, const std::string& roomId, bool AllRooms) override;

  // Guests and bookings of a hotel over a period (hotel_guest_lists.cpp); the one-day forms use
  // the day as both ends. Arriving and departing lists take every booking meeting the period;
  // 3027080 for an unknown hotel.
  std::unique_ptr<THotelGuestList> GetGuests(const std::string& hotelId, double theDate) override;
  std::unique_ptr<THotelGuestList> GetGuests(const std::string& hotelId, double dateFrom, double dateTo) override;
  std::unique_ptr<THotelGuestList> GetArrivingGuests(const std::string& hotelNumber, double theDate,
                                                     bool skipCheckedIn) override;
  std::unique_ptr<THotelGuestList> GetArrivingGuests(const std::string& hotelNumber, double DateFrom, double DateTo,
                                                     bool skipCheckedIn) override;
  std::unique_ptr<THotelGuestList> GetDepartingGuests(const std::string& hotelNumber, double theDate,
                                                      bool skipCheckedOut) override;
  std::unique_ptr<THotelGuestList> GetDepartingGuests(const std::string& hotelNumber, double DateFrom, double DateTo,
                                                      bool skipCheckedOut) override;
  std::unique_ptr<THotelBookingList> GetArrivingHotelBookings(const std::string& hotelNumber, double date) override;
  std::unique_ptr<THotelBookingList> GetArrivingHotelBookings(const std::string& hotelNumber, double DateFrom,
                                                              double DateTo) override;
  std::unique_ptr<THotelBookingList> GetDepartingHotelBookings(const std::string& hotelNumber, double date) override;
  std::unique_ptr<THotelBookingList> GetDepartingHotelBookings(const std::string& hotelNumber, double DateFrom,
                                                               double DateTo) override;
  // Whether every guest of the booking has a room the room bookings hold (3027082: no booking).
  bool AllGuestsLinkedToRoom(const std::string& bookingNumber, THotelRoomBookings& hotelroomBookings) override;
  // The hotel's active rooms of the type, resp. of every type in type order.
  std::unique_ptr<THotelRoomInfoList> GetAllRoomInfo(int32_t hotelId, const std::string& roomTypeId) override;
  std::unique_ptr<THotelRoomInfoList> GetAllRoomInfoForHotel(const std::string& hotelNumber) override;

  // Hotel reports (hotel_reports.cpp). The statistics of a hotel (by number) for the days DateFrom
  // to DateTo: nights from the stays (reference type 0) or the room bookings (1), each guest once
  // by nationality and visit reason. A party that changed rooms counts once, from its first
  // check-in to the end of its last stay, cut to the period; a same-day stay is one night. The
  // caller owns the answer; 3027079 for an unknown hotel.
  std::unique_ptr<THagstofuReportData> GetHagstofuReportData(const std::string& hotelId, double DateFrom,
                                                             double DateTo, int32_t ReferenceDateType) override;
  // The memos of the hotel's bookings meeting the period, of one memo type unless it is empty;
  // 3027079 for an unknown hotel.
  std::shared_ptr<IHotelMemoReportData> GetMemoReportData(const std::string& hotelNumber, double dateFrom,
                                                          double dateTo, const std::string& memoTypeName) override;
  // The check-in time of the first stay of the chain of room changes ending in the stay the table
  // stands on (its own when it came from no other room). A chain that loops raises.
  double FirstCheckinOfStay(TzvTable& roomUsage);

  // Changes of a booked room and of a room-type booking (hotel_booking_changes.cpp), each in one
  // transaction; the selection rows and their dated prices follow the resource bookings the
  // resource booking service answers; the listeners hear of the rooms after the commit.
  // 3032869 (room) and 3033098, 3033124 (room type) before anything is written.
  int32_t ChangeHotelRoomBooking(int32_t ResourceBookingRecID, int32_t PriceRecID, double NewDateFrom,
                                 double NewDateTo, const std::string& ExtraDesc, int32_t LabelColor) override;
  int32_t ChangeHotelRoomTypeBooking(int32_t ResourceBookingRecID, int32_t PriceRecID, int32_t OldPriceRecID,
                                     double NewDateFrom, double NewDateTo, int32_t NewReservation, double Price,
                                     int32_t LabelColor) override;
  // Changes nothing; answers 0.
  int32_t ChangeHotelRoomTypeBooking(int32_t ResourceBookingRecID, const std::string& NewRoomTypeId) override;

  // Two bookings of one hotel merged (hotel_booking_merge.cpp): the target takes the source's
  // room-type bookings and set-ups, its period widened to both; the source keeps its head, guests
  // and sale lines and gives its room-type bookings up (each room held once). One
  // transaction; nothing the target held is written twice. 3033172 (same number), 3033173,
  // 3033174 (no such booking) and 3032122 (other hotels) before anything is written.
  void MergeBookings(const std::string& bookingNumberFrom, const std::string& bookingNumberTo) override;

  // A sales quotation as a hotel booking in memory (hotel_quotations.cpp), for the caller to
  // confirm: its room lines and packages' rooms as room bookings of one hotel, every line an
  // included extra cost without a room. Rooms short and room-night counts that give no whole rooms
  // are raised together (EMessageListException) once the booking is filled. An earlier booking
  // of the number given is deleted only when the whole conversion passes; without a number the
  // next hotel booking number is taken. A stay under one night is refused.
  bool QuotationToHotelBooking(int32_t SOQuotationRecordID, double DateFrom, double DateTo,
                               std::string& ResourceGroupOwnerNumber, THotelBooking& hotelBooking,
                               std::string& BookingNumber, int32_t& reservedRoomUnits) override;

  // Made on the first call, on the service's database; the service owns it.
  TBookingIndexUtils& GetBookingIndexUtils() override;
  // Tells the listeners (sent by the service: true).
  void BookingChanged(int32_t bookingRecId) override;

  // Shared references: a listener stays while the service holds it. Added twice, told twice;
  // removing takes its first registration.
  void AddHotelServiceChangeListener(std::shared_ptr<IHotelServiceChangeListener> changeListener) override;
  void RemoveHotelServiceChangeListener(std::shared_ptr<IHotelServiceChangeListener> changeListener) override;
  void SetChangeListenerEnabled(bool enabled) override { fChangeListenerEnabled = enabled; }
  // Each listener in turn hears the booking, room and guest-list changes asked for; the booking
  // number is that of the record id (empty when there is none).
  void InvokeChangeListeners(int32_t bookingRecID, int32_t hotelID, const std::string& roomNumber, bool bookingChange,
                             bool roomChange, bool guestListChange) override;
  void RoomChanged(int32_t hotelId, const std::string& BookingNumber, const std::string& roomId,
                   int32_t resourceBookingRecID) override;
  void RoomsChanged(int32_t hotelId, const std::string& BookingNumber,
                    const std::vector<std::string>& roomIdList) override;
  void GuestListChanged(int32_t hotelId, const std::string& bookingNumber, const std::string& roomId) override;
  void GuestListChanged(int32_t hotelId, const std::string& bookingNumber,
                        const std::vector<std::string>& roomIdList) override;

  TOnInteger GetOnSetSplashCount() override { return fOnSetSplashCount; }
  TOnSplash GetOnSplash() override { return fOnSplash; }
  // Also the resource booking service's, so long runs of both report to one place.
  void SetOnSetSplashCount(TOnInteger Value) override;
  void SetOnSplash(TOnSplash Value) override;

  // Runs a writing operation in one transaction on the service's database: the listeners hear
  // what it told them only after its commit, and nothing when it fails or when they were switched
  // off (SetChangeListenerEnabled) by the time it commits.
  void Write(const std::function<void()>& operation);
  // The same in the one form of the booking services' writes (booking_holds.h): what `holds` names
  // is held first, and the operation reads what it decides on after the hold.
  void Write(const TBookingHolds& holds, const std::function<void()>& operation);

  // The named cursors, each a table object of its own.
  enum class TCursor {
    Participants, Bookings, BookingsMonths, IncludedOptions, Selection, Selection2, RoomOptions, SelectionLinks,
    HotelroomPrice, ResourceBookings, ResourceBookings_KEY15, ResourceBookings_KEY16, ResourceBookings_KEY18,
    ResourceBookings_KEY20, HotelroomUsage, HotelroomUsage2, HotelroomUsage_KEY7, HotelroomUsageByRecId,
    SaleLines, ResourceGroups, Resources, ResourceGroupOwners, HotelroomBookings, ResourceBookingPrices,
    GeChangeHead, GeChangeLine, Country, SoHead, SoLine, GeMemo, BookingTypes, BookingIndex, Count
  };
  // The cursor's table on the service's database, made when first asked and opened when closed.
  TzvTable& Table(TCursor cursor);
  // Whether the cursor's table object has been made.
  bool HasTable(TCursor cursor) const { return fTables[static_cast<size_t>(cursor)] != nullptr; }

private:
  // Whether the rooms of the set-up allocated under the room-type booking (its stored rows, this
  // transaction's included) outnumber its rooms reserved for the whole stay at some moment of
  // the stretch.
  bool RoomsAllocatedBeyondReserved(int32_t roomTypeBooking, int32_t priceRecId, double fromTime, double toTime);
  // The rooms the room-type booking reserves as stored, 0 when it is gone.
  int32_t ReservedOf(int32_t roomTypeBooking);
  // Refuses a count of the room-type booking's set-up below the rooms given under it.
  void RefuseCountBelowRoomsGiven(int32_t roomTypeBooking, int32_t setup, int32_t rooms,
                                  const std::string& bookingNumber, const std::string& roomType);
  void WriteHotelFields(TzvTable& owners, const THotelInfo& hotel);
  void SaveRoomType(TRoomTypeInfo& type, int32_t hotelId);
  void SaveRoom(THotelRoom& room, const std::string& roomTypeId, int32_t hotelId);
  void UpdateRoomTypeRecIds(TRoomTypeInfo& type, int32_t hotelId);
  void AddHotelRoomInfo(TRoomTypeInfo& type);
  // A booking row's head, as the guest lists and set-up queries read it.
  struct TBookingHead {
    int32_t RecordId = 0, BookingType = 0;
    std::string Number, Description, TravelAgentBookingId, HotelNumber;
    double DateFrom = 0, DateTo = 0;
  };
  bool ReadBookingHead(int32_t bookingRecId, TBookingHead& head);
  bool ReadBookingHead(const std::string& bookingNumber, TBookingHead& head);
  enum class TGuestsType { All, Arriving, Departing };
  // The booking's guests (guests index 2 order) into the list, each with its period and check-in
  // state, as the kind and filters ask.
  void AddGuestsToList(const TBookingHead& booking, int32_t hotelId, double compareDateFrom, double compareDateTo,
                       THotelGuestList& list, const std::string& roomId, bool skipCheckedIn, bool skipCheckedOut,
                       TGuestsType guestType);
  void GetBookingGuests(const std::string& bookingNumber, THotelGuestList& guestList, double compareDateFrom,
                        double compareDateTo);
  std::unique_ptr<THotelGuestList> ArrivingOrDepartingGuests(const std::string& hotelNumber, double DateFrom,
                                                             double DateTo, bool skip, TGuestsType guestType);
  std::unique_ptr<THotelBookingList> ArrivingOrDepartingBookings(const std::string& hotelNumber, double DateFrom,
                                                                 double DateTo, bool arriving);
  // What a guest row holds, read before anything else moves the cursor.
  struct TGuestRow {
    int32_t RecordId = 0, BookingRecId = 0, NumberType = 0, VisitReason = 0;
    bool Present = false;
    std::string Name, Country, Number, Room;
  };
  static TGuestRow ReadGuestRow(TzvTable& guests);
  // A guest of `row` of `booking`, checked in, for the booking's dates; callers change what differs.
  THotelGuestValues GuestValuesOf(const TGuestRow& row, const TBookingHead& booking, int32_t hotelId);
  std::vector<TGuestRow> BookingGuestRows(int32_t bookingRecId);
  // Whether the room has a stay of the booking in the period (closed: checked out too).
  bool StayTest(const std::string& bookingNumber, int32_t hotelId, const std::string& room, double periodStart,
                double periodEnd, bool closed);
  void WriteGuestFields(TzvTable& guests, const THotelGuest& guest);
  // The guest's row of the booking moved from the room (any, when empty) to the other, the rooms'
  // guest counts with it (a full room refuses); false (nothing written) when there is no such row.
  bool MoveGuestRow(const std::string& bookingNumber, int32_t guestRecId, int32_t hotelId, const std::string& from,
                    const std::string& to);
  // A guest counted in the room of the booking, where the booking holds the room: a list may name
  // a room before it is given out, which is no refusal of the list. A full room raises
  // EHotelServiceException ("Það er einungis hægt að bóka %s gesti á herbergi %s").
  void CountGuestIn(const std::string& bookingNumber, int32_t hotelId, const std::string& roomId);
  // Writes the guest's row; answers whether the row says present.
  bool persistGuest(int32_t bookingRecId, THotelGuest& guest);
  void AddIncludedOptions(THotelroomOptionSelectionPrice& setup);
  // (from, to, item code) of the set-up's price rows in key order.
  std::vector<std::tuple<double, double, std::string>> PriceRows(int32_t setupId);
  void ReadPrices(THotelroomOptionSelectionPrice& setup, const std::string& customerNumber, double discountDate);
  // path: the record ids of the set-ups being loaded above this one.
  void LoadChildRoomOptionSelection(TMultiHotelroomOptionSelectionPrice& multi, std::vector<int32_t>& path);
  std::shared_ptr<THotelroomOptionSelectionPrice> GetHotelroomOptionsSelection(int32_t recordId,
                                                                               std::vector<int32_t>& path);
  void StoreSetupRow(THotelroomOptionSelectionPrice& setup);
  void AddOptionsToDatabase(THotelroomOptionSelectionPrice& setup);
  // A field of the owner row of the id, hotel or not (3027083 when there is none).
  std::string OwnerField(int32_t hotelId, const char* field);
  void Tell(const std::function<void(IHotelServiceChangeListener&)>& notification);
  // A room as the free-room lists show it.
  struct TFreeRoom {
    std::string RoomId, RoomTypeId, Description, RoomTypeDescription;
    int32_t Color = 0;
    bool CheckedIn = false;
  };
  // The active rooms of the room type, or of all room types of the hotel when none is given.
  std::vector<TFreeRoom> RoomsOf(int32_t hotelId, const std::string* roomTypeId);
  // The hotel's room types (resource groups of hotel rooms).
  std::vector<std::string> RoomTypesOf(int32_t hotelId);
  std::shared_ptr<IHotelRoomAvailabilityInfoList> PossibleRooms(int32_t hotelId, const std::string& roomTypeId,
                                                                const std::string& roomId, int32_t priceRecId,
                                                                double fromTime, double toTime,
                                                                THotelRoomBooking& roomBooking, bool checkedIn);
  void AddFreeStretches(IHotelRoomAvailabilityInfoList& list, int32_t hotelId, const TFreeRoom& room,
                        double fromTime, double toTime);
  // The room's bookings covering the day, last ending first, until one that does not begin that day.
  void WalkRoomBookingsBackwards(int32_t hotelId, const std::string& roomNumber, double compareDate,
                                 const std::function<void(TzvTable&)>& match);
  // The record id of the booking of that number; -1 when none.
  int32_t GetEMBookingIdOf(const std::string& bookingNumber);
  struct TDeskBooking {
    int32_t RecordId = 0, PaymentType = 0;
  };
  // The booking of the number (textNumber: the text's number when there is none).
  TDeskBooking DeskBooking(const std::string& bookingNumber, int textNumber);
  // Locks the room's row until the transaction ends and reads it afresh: two desks putting parties
  // into one room meet here, the second checking the room as the first left it. Raises 3028045
  // when the hotel has no such room, and in words when another user holds it past the wait.
  void LockRoom(int32_t hotelId, const std::string& roomId);
  void LockRooms(int32_t hotelId, const std::string& roomId1, const std::string& roomId2);
  // The booking number of an open stay in the room, of any booking; empty when none.
  std::string OpenStayOfRoom(int32_t hotelId, const std::string& roomNumber);
  // The room holds no booking and is dirty.
  void ReleaseRoom(int32_t hotelId, const std::string& roomId, const std::string& hotelName);
  void ChangeRoomPresentStatus(int32_t bookingRecId, const std::string& roomId, bool isPresent);
  int32_t CheckOutRoomBooking(const std::string& bookingNumber, int32_t hotelId, const std::string& roomId);
  void SetUseStatusOfRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber,
                          int32_t useStatus, int32_t& lastRecordId);
  void SetPresenceOfRoom(int32_t bookingRecId, const std::string& roomNumber, bool present);
  // (check-out time, open) of the booking's stays in the room.
  std::vector<std::pair<double, bool>> StaysOf(const std::string& bookingNumber, int32_t hotelId,
                                               const std::string& roomNumber);
  void MoveStay(const std::string& bookingNumber, int32_t hotelId, const std::string& fromRoom,
                const std::string& toRoom, double now);
  bool FindRoomBookingOfDay(TzvTable& rb, const std::string& bookingNumber, int32_t hotelId, const std::string& room,
                            double day, bool passEndingToday);
  // The booking the room holds; -1 when none or no such room.
  int32_t RoomHolds(int32_t hotelId, const std::string& roomNumber);
  void SetRoomDirty(int32_t hotelId, const std::string& roomNumber, bool dirty, const std::string& BookingNumber);
  void AddStoredSelections(THotelRoomBooking& booking, const std::string& customerNumber, double discountDate);
  void AddStoredAllocations(THotelRoomBooking& booking);
  void AddExtraCosts(int32_t bookingRecId, TExtraCostList& list);
  void AddBookingOnce(THotelBookingList& list, TzvTable& bookings, double date);
  // One selection's row: a new one (nothing when it reserves no room; a row of the same set-up and
  // period is taken over, its prices replaced), a changed one, one deleted (a missing row is
  // passed over).
  void AddRoomBookingOptionSelection(THoteRoomBookingOptionSelection& selection);
  void UpdateRoomBookingOptionSelection(THoteRoomBookingOptionSelection& selection);
  void DeleteRoomBookingOptionSelection(int32_t recordId);
  void WriteSelectionFields(TzvTable& rows, const THoteRoomBookingOptionSelection& selection);
  // The hotel booking type's number prefix and label colour (empty and 0 without one).
  void GetBookingNumberPrefixAndColor(std::string& prefix, int32_t& color);
  void WriteBookingHead(TzvTable& bookings, THotelBooking& booking);
  void WriteExtraCost(TzvTable& saleLines, int32_t bookingRecId, const TExtraCost& cost);
  // A prepaid booking's sale lines for its rooms' nights, read off its booked room-type bookings.
  void AddPrepaidInvoiceLines(THotelBooking& booking);
  // Whether the sale lines the service writes bring their stay-fee lines along; the state gives
  // the switch back.
  void SwitchStayFeeLines(TzvTableState& state, bool skip);

  struct TRoomBookingRow;
  std::shared_ptr<THotelRoomViewStatus> AddRoomBookingInfo(const TRoomBookingRow& row, double day);
  // The room bookings behind the booking-index rows of the key (a row whose room booking is gone
  // is logged, 3036282).
  std::vector<TRoomBookingRow> IndexedRoomBookings(const std::vector<Variant>& indexKey, int indexNumber);

  TzvDefaultDatabase& fDb;
  std::shared_ptr<IResourceBookingService> fResourceBookingService;
  std::shared_ptr<IEMInvoiceService> fInvoiceService;
  std::array<std::unique_ptr<TzvTable>, static_cast<size_t>(TCursor::Count)> fTables;
  std::vector<std::shared_ptr<IHotelServiceChangeListener>> fChangeListeners;
  bool fChangeListenerEnabled = true;
  std::unique_ptr<TBookingIndexUtils> fBookingIndexUtils;
  TOnSplash fOnSplash;
  TOnInteger fOnSetSplashCount;
  int fWriting = 0;  // depth of Write
  std::vector<std::function<void()>> fHeld;  // notifications waiting for the commit
};

// Whether the room bookings table, on index 2 at the first row at or after (booking, hotel, room),
// stands on a row of that booking and room.
bool FindRoomAllocationRecord(TzvTable& roomBookings, const std::string& bookingNumber, int32_t hotelId,
                              const std::string& roomId);

// True when the text is empty once blanks are trimmed at both ends.
bool IsEmptyString(const std::string& text);

}  // namespace zv
