// The hotel service's interfaces, their operations in their declared order: room allocation, the
// hotel service (which extends it) and room-type booking, and the listener of hotel changes. Every
// operation is pure, so a service that leaves one out does not compile. The one default is
// GetDatabase: the process's default database, right for every service bound to no other.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zv {

// Forward declarations are enough because these types appear below as references, as smart pointer
// targets, or as the element of a returned vector. Code that receives a unique_ptr to one of them
// must include the full definition, since destroying the pointer needs it, and so must code that
// handles the vector of TDeletedHotelRoomBooking. A shared_ptr carries its deleter from the point
// of creation, so merely holding one does not need the definition.
class TBookingIndexUtils;
class TzvDefaultDatabase;
class _TTableEMResourceBooking;
class IHotelMemoReportData;
class IHotelRoomAvailabilityInfoList;
class IHotelRoomStatusList;
class IRoomBookingInfo;
class TDeletedHotelRoomBooking;
class THagstofuReportData;
class THoteRoomBookingOptionSelectionList;
class THotelBooking;
class THotelBookingList;
class THotelCleaningReportItemList;
class THotelGuest;
class THotelGuestList;
class THotelInfo;
class THotelInfoList;
class THotelRoom;
class THotelRoomBooking;
class THotelRoomBookings;
class THotelRoomIdList;
class THotelRoomInfoList;
class THotelRoomStatusInfoList;
class THotelRoomViewStatus;
class THotelroomOptionSelectionPrice;
class THotelroomOptionsList;
class THotelroomOptionsSelectionList;
class TMultiHotelroomOptionSelectionPrice;
class TRoomTypeInfo;
class TRoomTypeInfoList;
class TWaitListBooking;

// Progress of long operations: a text and whether the phase ends (false asks to stop); a count.
using TOnSplash = std::function<bool(const std::string& text, bool finishTheRun)>;
using TOnInteger = std::function<void(int32_t count)>;

// Told of changes the hotel service makes (screens and other watchers).
class IHotelServiceChangeListener {
 public:
  // Virtual, so that deleting a listener through this interface runs the destructor of the
  // concrete watcher.
  virtual ~IHotelServiceChangeListener() = default;
  // The room is named by hotel id and room id together with the booking number. The record id
  // comes last and, like the hotel id, is an int32_t, so swapping the two still compiles.
  virtual void RoomChanged(int32_t hotelId, const std::string& bookingNumber, const std::string& roomId,
                           int32_t resourceBookingRecID) = 0;
  virtual void RoomsChanged(int32_t hotelId, const std::string& bookingNumber,
                            const std::vector<std::string>& roomIdList) = 0;
  // Overloaded on the last argument: one room id as a string, or several as a vector. A watcher
  // has to implement both forms, because neither forwards to the other here.
  virtual void GuestListChanged(int32_t hotelId, const std::string& bookingNumber, const std::string& roomId) = 0;
  virtual void GuestListChanged(int32_t hotelId, const std::string& bookingNumber,
                                const std::vector<std::string>& roomIdList) = 0;
  // byService: sent by the service's own BookingChanged (false from the other operations).
  virtual void BookingChanged(int32_t bookingRecId, bool byService) = 0;
};

// The smaller contract, for code that needs no more than room allocation, moving out, the option
// selections and the database. An IHotelService can be passed wherever this type is expected,
// because it derives from it.
class IHotelRoomAllocationService {
 public:
  // IHotelService declares no destructor of its own and relies on this one being virtual, so
  // deleting a service through either interface reaches the concrete class.
  virtual ~IHotelRoomAllocationService() = default;
  // The last four arguments are all int32_t: hotel, price record, full-time marker, record id. A
  // swapped pair compiles without complaint, so check the order at each call. The full-time marker
  // is an integer and not a bool, here as in the two operations that follow.
  virtual int32_t AllocateHotelRoom(const std::string& hotelBookingId, const std::string& roomTypeId,
                                    const std::string& roomId, int32_t groupBookingRecordId, double fromTime,
                                    double toTime, int32_t hotelId, int32_t priceRecId, int32_t fullTimeAllocated,
                                    int32_t recordId) = 0;
  // Addresses the allocation by record id alone, without booking number, hotel or room, so the
  // caller must already hold that id. Unlike ChangeAllocation, it reports an outcome, through its
  // bool.
  virtual bool DeAllocateHotelRoom(int32_t recordId, double fromTime, double toTime, int32_t fullTimeAllocated) = 0;
  virtual void ChangeAllocation(int32_t recordId, double fromTime, double toTime, int32_t fullTimeAllocated) = 0;
  virtual void MoveOutOfRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber) = 0;
  virtual void PersistHoteRoomBookingOptionSelectionList(THoteRoomBookingOptionSelectionList& roomBookingSelectionList) = 0;
  // Where the room bookings served read reference data and open their transactions: the
  // service's own database (the default one unless a service says otherwise).
  virtual TzvDefaultDatabase& GetDatabase() const;
};

// How a hotel booking is stored, each switch named at the call.
struct THotelBookingStoreOptions {
  bool NewBooking = false;             // a new booking: a prepaid one is billed for its rooms now
  bool SkipHotelStayFeeItems = false;  // sale lines written meanwhile leave the stay-fee items out
  bool SkipExtraCost = false;          // the booking's extra costs not stored yet stay unstored
};

// The contract as callers see it. Five operations of the base (AllocateHotelRoom,
// DeAllocateHotelRoom, ChangeAllocation, MoveOutOfRoom and
// PersistHoteRoomBookingOptionSelectionList) are declared again with the same signatures, so one
// body in the concrete service answers calls through both interfaces. Apart from the inherited
// GetDatabase, nothing is const, queries included, so a const reference to a service is of little
// use.
class IHotelService : public IHotelRoomAllocationService {
 public:
  virtual TBookingIndexUtils& GetBookingIndexUtils() = 0;
  // Both results come back through the references, the record id and the booking number. Keep
  // both: some operations below, such as persistGuestList and GetNumberOfGuests, want the record
  // id, while most booking operations want the number. As the return type is void, no return value
  // can report a failure.
  virtual void CreateNewHotelBooking(int32_t& recId, std::string& bookingNumber) = 0;
  // The two overloads differ in their second argument: a room type id here, a start date in the
  // next one, which ends with a minimum guest count instead of a room type. The result is shared,
  // so the list lives until its last holder lets go of it.
  virtual std::shared_ptr<IHotelRoomAvailabilityInfoList> GetAvailableRoomInfo(int32_t hotelId,
                                                                               const std::string& roomTypeId,
                                                                               double fromTime, double toTime) = 0;
  virtual std::shared_ptr<IHotelRoomAvailabilityInfoList> GetAvailableRoomInfo(int32_t HotelId, double DateFrom,
                                                                               double DateTo, int32_t MinGuests) = 0;
  // Takes the room being left, while GetPossibleSwitchRooms takes one of the two rooms to be
  // exchanged. The argument lists have the same types in the same order, so the compiler will not
  // notice if the wrong one is called. They pair with ChangeRoom and SwitchRooms below. The room
  // booking is a non-const reference, so an implementation may write to it.
  virtual std::shared_ptr<IHotelRoomAvailabilityInfoList> GetPossibleToRooms(
      int32_t hotelId, const std::string& roomTypeId, const std::string& fromRoomId, int32_t priceRecId,
      double fromTime, double toTime, THotelRoomBooking& roomBooking) = 0;
  virtual std::shared_ptr<IHotelRoomAvailabilityInfoList> GetPossibleSwitchRooms(
      int32_t hotelId, const std::string& roomTypeId, const std::string& roomId1, int32_t priceRecId, double fromTime,
      double toTime, THotelRoomBooking& roomBooking) = 0;
  // This form wants the int32_t hotel id, the next one the hotel number as a string. GetHotelId
  // and GetHotelNumber convert between the two.
  virtual std::unique_ptr<THotelRoomInfoList> GetAllRoomInfo(int32_t hotelId, const std::string& roomTypeId) = 0;
  virtual std::unique_ptr<THotelRoomInfoList> GetAllRoomInfoForHotel(const std::string& hotelNumber) = 0;
  // The guest record id and the hotel id are neighbouring int32_t arguments, so a swap compiles.
  // Linking answers with a bool; unlinking returns nothing.
  virtual bool LinkGuestToRoom(const std::string& bookingNumber, int32_t guestRecId, int32_t hotelId,
                               const std::string& roomId) = 0;
  virtual void UnlinkGuestFromRoom(const std::string& bookingNumber, int32_t guestRecId, int32_t hotelId,
                                   const std::string& roomId) = 0;
  virtual bool NoGuestsLinked(const std::string& bookingNumber, int32_t hotelId, const std::string& roomId) = 0;
  virtual int32_t GetNumberOfUnlinkedGuests(const std::string& bookingNumber, int32_t hotelId,
                                            const std::string& roomId) = 0;
  // The hotel is a string here although the parameter is called hotelId, and an int32_t id does
  // not convert to it. The caller owns the returned list. Leaving out the second date selects this
  // single-date form, not an open-ended range.
  virtual std::unique_ptr<THotelGuestList> GetGuests(const std::string& hotelId, double theDate) = 0;
  virtual std::unique_ptr<THotelGuestList> GetGuests(const std::string& hotelId, double dateFrom, double dateTo) = 0;
  virtual std::unique_ptr<THotelGuestList> GetBookingGuests(const std::string& bookingNumber) = 0;
  virtual std::string GetBookingGuestsString(const std::string& bookingNumber, const std::string& roomNumber,
                                             const std::string& seperator) = 0;
  virtual std::unique_ptr<THotelGuestList> GetPresentGuests(const std::string& hotelNumber) = 0;
  virtual std::unique_ptr<THotelGuestList> GetPresentGuests(const std::string& hotelNumber, double theDate) = 0;
  virtual std::unique_ptr<THotelGuestList> GetPresentGuests(const std::string& hotelNumber, double DateFrom,
                                                            double DateTo) = 0;
  virtual std::unique_ptr<THotelGuestList> GetPresentGuestsWithIncludedPriceOption(const std::string& hotelNumber,
                                                                                   const std::string& priceOption) = 0;
  // Pass the range overload all four arguments. With three, the end date converts to bool and this
  // single-date form is chosen: GetArrivingGuests(hotel, 100.0, 102.0) compiles as date 100.0 with
  // skipCheckedIn true, since 102.0 is not zero.
  virtual std::unique_ptr<THotelGuestList> GetArrivingGuests(const std::string& hotelNumber, double theDate,
                                                             bool skipCheckedIn) = 0;
  virtual std::unique_ptr<THotelGuestList> GetArrivingGuests(const std::string& hotelNumber, double DateFrom,
                                                             double DateTo, bool skipCheckedIn) = 0;
  // The same rule holds as for arriving guests: a date range without its flag compiles as a single
  // date, with the end date taken as skipCheckedOut.
  virtual std::unique_ptr<THotelGuestList> GetDepartingGuests(const std::string& hotelNumber, double theDate,
                                                              bool skipCheckedOut) = 0;
  virtual std::unique_ptr<THotelGuestList> GetDepartingGuests(const std::string& hotelNumber, double DateFrom,
                                                              double DateTo, bool skipCheckedOut) = 0;
  // Adding one guest goes by booking number, while persistGuestList goes by the booking's record
  // id. Both take their guest data by non-const reference, so an implementation may write to the
  // caller's objects, and a temporary cannot be passed.
  virtual void addGuest(const std::string& bookingNumber, THotelGuest& guest) = 0;
  virtual void persistGuestList(int32_t bookingRecId, THotelGuestList& guests) = 0;
  virtual int32_t GetHotelCount() = 0;
  // The argument's type picks the overload: a string id comes here, an int32_t id goes to the next
  // one.
  virtual std::string GetHotelNameFromHotelId(const std::string& hotelId) = 0;
  virtual std::string GetHotelNameFromHotelId(int32_t hotelId) = 0;
  virtual std::unique_ptr<THotelInfoList> GetAllHotels() = 0;
  virtual std::unique_ptr<THotelInfo> GetHotelInfo(int32_t hotelId) = 0;
  virtual int32_t GetHotelId(const std::string& hotelNumber) = 0;
  virtual std::string GetHotelNumber(int32_t hotelId) = 0;
  // With one argument, its type alone decides the meaning. GetAllRooms(5) asks for hotel 5,
  // GetAllRooms(5.0) for the modification date 5.0, and a string is taken as a hotel number. A
  // date held in an int32_t would therefore be read as a hotel id, so keep dates in double. A
  // 64-bit integer matches int32_t and double equally well and does not compile.
  virtual std::unique_ptr<THotelRoomIdList> GetAllRooms() = 0;
  virtual std::unique_ptr<THotelRoomIdList> GetAllRooms(int32_t hotelId) = 0;
  virtual std::unique_ptr<THotelRoomIdList> GetAllRooms(double LastModifiedDate) = 0;
  virtual std::unique_ptr<THotelRoomIdList> GetAllRooms(int32_t hotelId, double LastModifiedDate) = 0;
  virtual std::unique_ptr<THotelRoomIdList> GetAllRooms(const std::string& hotelNumber) = 0;
  virtual int32_t GetAllocatedRoomCount(const std::string& bookingNumber, const std::string& ResourceTypeId,
                                        int32_t PriceRecID, double DateFrom, double DateTO) = 0;
  virtual int32_t GetAllocatedRoomCount(const std::string& bookingNumber) = 0;
  // Returns two counts through references, checked-in first and checked-out second; both are
  // int32_t, so the compiler cannot catch a reversed pair. Initialise them before the call, as the
  // signature does not promise that they are written when the result is false.
  virtual bool GetCheckInOutRoomCount(const std::string& bookingNumber, int32_t hotelID,
                                      const std::string& ResourceTypeId, int32_t PriceRecID, int32_t& checkedIn,
                                      int32_t& checkedOut) = 0;
  // The third argument separates the overloads. A double makes it a question about a date, with
  // the room number second. A string selects the last overload, where the booking number comes
  // second and the room number third.
  virtual bool IsRoomBooked(int32_t hotelId, const std::string& roomNumber, double CompareDate) = 0;
  // Room for one booking only: its number and its check-in and check-out dates. The next overload
  // collects booking numbers in a vector instead and gives no dates. The outputs are non-const
  // references, so the caller must pass variables of exactly these types.
  virtual bool IsRoomBooked(int32_t hotelId, const std::string& roomNumber, double CompareDate,
                            std::string& bookingNumber, double& CheckinDate, double& CheckoutDate) = 0;
  virtual bool IsRoomBooked(int32_t hotelId, const std::string& roomNumber, double CompareDate,
                            std::vector<std::string>& roomBookings) = 0;
  virtual bool IsRoomBooked(int32_t hotelId, const std::string& bookingNumber, const std::string& roomNumber) = 0;
  // Mind what the strings mean in each overload. Two strings are a hotel number and a room number,
  // never a booking number; to ask about one booking, use the form with booking number, hotel id
  // and room number. The form with a date hands back a booking number through its last argument.
  virtual bool IsRoomCheckedIn(int32_t hotelId, const std::string& roomNumber) = 0;
  virtual bool IsRoomCheckedIn(const std::string& hotelNumber, const std::string& roomNumber) = 0;
  virtual bool IsRoomCheckedIn(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber) = 0;
  virtual bool IsRoomCheckedIn(int32_t hotelId, const std::string& roomNumber, double CompareDate,
                               std::string& bookingNumber) = 0;
  virtual bool IsRoomCheckedOut(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber) = 0;
  virtual bool CancelCheckin(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber) = 0;
  virtual bool CancelCheckout(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber) = 0;
  // The long form takes dates, a room, the all-rooms flag and a price record; the short one below
  // has neither dates nor price record. The room id is still a required argument when AllRooms is
  // true.
  virtual int32_t AddInvoiceLines(const std::string& bookingNumber, double fromDate, double toDate,
                                  const std::string& roomId, bool AllRooms, int32_t PriceRecID) = 0;
  virtual int32_t AddInvoiceLines(const std::string& bookingNumber, const std::string& roomId, bool AllRooms) = 0;
  // The hotel may be a number or an id only in the two short forms; those with a group take the
  // id. No overload narrows by room alone: a room number given as third argument would be taken as
  // the group id, so it has to come fourth, after the group.
  virtual std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(const std::string& hotelNumber, double queryDate) = 0;
  virtual std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(int32_t hotelId, double queryDate) = 0;
  virtual std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(int32_t hotelId, double queryDate,
                                                                  const std::string& groupId) = 0;
  virtual std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(int32_t hotelId, double queryDate,
                                                                  const std::string& groupId,
                                                                  const std::string& roomNumber) = 0;
  virtual std::unique_ptr<TRoomTypeInfoList> GetRoomTypes(int32_t hotelId) = 0;
  virtual std::unique_ptr<TRoomTypeInfo> GetFirstRoomTypeInfo(int32_t hotelId) = 0;
  virtual std::unique_ptr<THotelroomOptionsList> GetRoomOptions() = 0;
  virtual std::shared_ptr<THotelroomOptionSelectionPrice> GetRoomOptionSelection(int32_t recordId,
                                                                                 const std::string& CustomerNumber,
                                                                                 double DiscountDate) = 0;
  // Of the four overloads, this one alone takes a customer number and a discount date. The others
  // offer no way to pass them.
  virtual std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(
      int32_t hotelId, const std::string& roomTypeId, bool ignoreMultiselections, const std::string& customerNumber,
      double DiscountDate) = 0;
  // Pass the flag explicitly. A string literal converts to bool, so a call with a hotel and "DBL"
  // but no flag compiles as this form, or as the last one for a string hotel, with
  // ignoreMultiselections true and the room type lost. A std::string in that place does not
  // convert and is rejected.
  virtual std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(int32_t hotelId,
                                                                                         bool ignoreMultiselections) = 0;
  virtual std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(const std::string& hotelId,
                                                                                         const std::string& roomTypeId,
                                                                                         bool ignoreMultiselections) = 0;
  virtual std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(const std::string& hotelId,
                                                                                         bool ignoreMultiselections) = 0;
  // The static type of the argument decides between this and the overload for
  // TMultiHotelroomOptionSelectionPrice, and the same goes for the remove pair. The object
  // returned by GetRoomOptionSelection, once dereferenced, comes here.
  virtual void persistRoomOptionsSelection(THotelroomOptionSelectionPrice& hotelroomOptionsSelection) = 0;
  virtual void removeRoomOptionsSelection(THotelroomOptionSelectionPrice& hotelroomOptionsSelection) = 0;
  virtual void persistRoomOptionsSelection(TMultiHotelroomOptionSelectionPrice& hotelroomOptionsSelection) = 0;
  virtual void removeRoomOptionsSelection(TMultiHotelroomOptionSelectionPrice& hotelroomOptionsSelection) = 0;
  // This and the two checks after it only return an answer. Nothing in the interface ties them to
  // a later change, so the caller has to ask first and act on the result.
  virtual bool CanDeleteRoom(int32_t hotelId, const std::string& roomId) = 0;
  virtual bool CanChangeRoomId(int32_t hotelId, const std::string& roomId) = 0;
  virtual bool CanDeleteRoomType(int32_t hotelId, const std::string& roomType) = 0;
  virtual void PersistHotel(THotelInfo& hotel) = 0;
  virtual void RemoveHotel(THotelInfo& hotel) = 0;
  virtual int32_t GetTotalHotelRoomCount() = 0;
  // Declared again with the base's exact signature, which makes it an override of the base
  // operation. There is no override keyword to guard that: changing the signature in one class
  // alone would create a second, separate pure operation, and concrete services would have to
  // implement both. The same goes for the four other repeated operations.
  virtual void PersistHoteRoomBookingOptionSelectionList(THoteRoomBookingOptionSelectionList& roomBookingSelectionList) = 0;
  virtual bool AllGuestsLinkedToRoom(const std::string& bookingNumber, THotelRoomBookings& hotelroomBookings) = 0;
  virtual int32_t GetNumberOfGuestsLinkedToRoom(const std::string& bookingNumber, const std::string& roomId) = 0;
  virtual int32_t GetNumberOfGuests(int32_t bookingRecId) = 0;
  virtual bool NoRoomsCheckedIn(const std::string& bookingNumber) = 0;
  // One bool for the whole set of rooms. GetNonFullRoomIds takes the same arguments and returns
  // ids, so use that one when the caller must know which rooms are meant.
  virtual bool MaxNumberOfGuestLinked(const std::string& bookingNumber, int32_t hotelId,
                                      const std::vector<std::string>& roomIds) = 0;
  virtual std::vector<std::string> GetNonFullRoomIds(const std::string& bookingNumber, int32_t hotelId,
                                                     const std::vector<std::string>& roomIds) = 0;
  virtual int32_t GetNumberOfCheckedInRooms(const std::string& bookingNumber) = 0;
  // Covers the whole booking, while the next overload is limited to one hotel and a list of room
  // numbers. Both give the checked-in count first, in the same order as GetCheckInOutRoomCount.
  virtual bool GetRoomUsageCount(const std::string& bookingNumber, int32_t& checkedInCount, int32_t& checkedOutCount) = 0;
  virtual bool GetRoomUsageCount(const std::string& bookingNumber, int32_t hotelId,
                                 const std::vector<std::string>& roomNumbers, int32_t& checkedInCount,
                                 int32_t& checkedOutCount) = 0;
  virtual bool BookingContainsCheckedInRooms(const std::string& bookingNumber) = 0;
  virtual bool AllRoomsCheckedIn(const std::string& bookingNumber, const std::string& hotelNumber) = 0;
  // The second argument may be the hotel id or, in the next overload, the hotel number. With the
  // number, the first three arguments are all strings, so their order (booking, hotel, room) is
  // left to the caller to get right. CheckoutRoom follows the same pattern.
  virtual void CheckInRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber,
                           double CheckinTime) = 0;
  virtual void CheckInRoom(const std::string& bookingNumber, const std::string& hotelNumber,
                           const std::string& roomNumber, double CheckinTime) = 0;
  virtual void CheckoutRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber,
                            double CheckoutTime) = 0;
  virtual void CheckoutRoom(const std::string& bookingNumber, const std::string& hotelNumber,
                            const std::string& roomNumber, double CheckoutTime) = 0;
  virtual void MoveOutOfRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber) = 0;
  virtual void CheckoutAllRooms(const std::string& bookingNumber, double CheckoutTime) = 0;
  // Moves between two rooms named by neighbouring strings, the room left first and the new one
  // second. SwitchRooms takes two rooms as well, but has a flag about end dates in place of a
  // date.
  virtual void ChangeRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& fromRoomNumber,
                          const std::string& toRoomNumber, double toDate, bool ShortendFromRoomAllocation) = 0;
  virtual void SwitchRooms(const std::string& bookingNumber, int32_t hotelId, const std::string& roomId1,
                           const std::string& roomId2, bool allowDifferentEndDates) = 0;
  virtual int32_t AllocateHotelRoom(const std::string& hotelBookingId, const std::string& roomTypeId,
                                    const std::string& roomId, int32_t groupBookingRecordId, double fromTime,
                                    double toTime, int32_t hotelId, int32_t priceRecId, int32_t fullTimeAllocated,
                                    int32_t recordId) = 0;
  virtual bool DeAllocateHotelRoom(int32_t recordId, double fromTime, double toTime, int32_t fullTimeAllocated) = 0;
  virtual void ChangeAllocation(int32_t recordId, double fromTime, double toTime, int32_t fullTimeAllocated) = 0;
  virtual int32_t GetMaxGuests(int32_t hotelId, const std::string& roomTypeId, int32_t priceRecId) = 0;
  // This operation, ReserveRooms, GetMaxGuests and NoGuestsLinked have the same signatures in
  // IHotelRoomBookingService. Change them in both places together, or a class that implements both
  // interfaces will need two bodies.
  virtual void CancelHotelroomBooking(THotelRoomBooking& booking, int32_t PriceRecID) = 0;
  virtual void ReserveRooms(THotelRoomBooking& booking) = 0;
  virtual std::unique_ptr<THotelBooking> GetHotelBooking(const std::string& bookingNumber) = 0;
  // The room-type bookings of the booking that were deleted or cancelled, each channel-manager id
  // once: deleted rows from the change log, then cancelled ones of the stored booking.
  virtual std::vector<TDeletedHotelRoomBooking> GetHotelBookingDeletedRoomBookings(const std::string& bookingNumber,
                                                                                   int32_t HotelId) = 0;
  // Builds on a resource booking table the caller already holds, passed by non-const reference, so
  // an implementation may change it. The next overload starts from the booking number, room type
  // and date range instead.
  virtual std::unique_ptr<THotelRoomBooking> GetHotelRoomBooking(_TTableEMResourceBooking& resourceBookings,
                                                                 const std::string& CustomerNumber, double DateFrom) = 0;
  virtual std::unique_ptr<THotelRoomBooking> GetHotelRoomBooking(const std::string& bookingNumber,
                                                                 const std::string& RoomTypeID, double DateFrom,
                                                                 double DateTo) = 0;
  virtual std::unique_ptr<THotelRoomBookings> GetHotelRoomBookings(const std::string& bookingNumber,
                                                                   const std::string& hotelNumber,
                                                                   bool includeRoomTypesWithZeroBookings) = 0;
  // The options have default values, so a caller sets just the switches it needs: with NewBooking
  // = true alone, the other two stay false, and {} leaves all three false. The booking is a
  // non-const reference, so an implementation may update it while storing.
  virtual int32_t StoreHotelBooking(THotelBooking& booking, int32_t reservationStatus,
                                    const THotelBookingStoreOptions& options) = 0;
  // The bool result is separate from the two dates, which come back through references. Check it
  // before using them, and initialise them beforehand.
  virtual bool GetBookingCheckInCheckOutDates(int32_t hotelID, const std::string& bookingNumber,
                                              const std::string& RoomNumber, double& checkInDate, double& checkOutDate) = 0;
  virtual std::unique_ptr<THagstofuReportData> GetHagstofuReportData(const std::string& hotelId, double DateFrom,
                                                                     double DateTo, int32_t ReferenceDateType) = 0;
  virtual std::unique_ptr<THotelCleaningReportItemList> GetRoomCleaningList(const std::string& hotelNumber,
                                                                            double selectedDate,
                                                                            bool showCheckInTomorrow) = 0;
  virtual std::shared_ptr<IHotelMemoReportData> GetMemoReportData(const std::string& hotelNumber, double dateFrom,
                                                                  double dateTo, const std::string& memoTypeName) = 0;
  virtual std::unique_ptr<THotelBookingList> GetHotelBookings(const std::string& hotelId, double fromDate,
                                                              double toDate) = 0;
  // A call with one date comes here and not to the range form above; there is no default end date.
  // The arriving and departing booking queries follow the same scheme and, unlike the guest
  // queries, have no skip flag.
  virtual std::unique_ptr<THotelBookingList> GetHotelBookings(const std::string& hotelId, double date) = 0;
  virtual std::unique_ptr<THotelBookingList> GetArrivingHotelBookings(const std::string& hotelNumber, double date) = 0;
  virtual std::unique_ptr<THotelBookingList> GetArrivingHotelBookings(const std::string& hotelNumber, double DateFrom,
                                                                      double DateTo) = 0;
  virtual std::unique_ptr<THotelBookingList> GetDepartingHotelBookings(const std::string& hotelNumber, double date) = 0;
  virtual std::unique_ptr<THotelBookingList> GetDepartingHotelBookings(const std::string& hotelNumber, double DateFrom,
                                                                       double DateTo) = 0;
  virtual std::shared_ptr<IHotelRoomStatusList> GetRoomStatusList(const std::string& hotelNumber, double selectedDate) = 0;
  virtual std::vector<std::shared_ptr<THotelRoomViewStatus>> GetRoomStatusListForRoom(int32_t hotelId,
                                                                                      const std::string& RoomID,
                                                                                      double selectedDate) = 0;
  virtual std::string GetBookingNumberForBookedHotelRoom(int32_t hotelId, const std::string& RoomID,
                                                         double selectedDate) = 0;
  virtual std::shared_ptr<IRoomBookingInfo> GetHotelBookingInfo(const std::string& hotelNumber, int32_t bookingRecId,
                                                                double selectedDate) = 0;
  // Takes the object that GetHotelBookingInfo returns, but by reference. That function returns a
  // shared_ptr, so test it for null before dereferencing it for this call.
  virtual std::string GetHotelBookingHint(IRoomBookingInfo& bookingInfo, const std::string& roomId) = 0;
  virtual std::unique_ptr<THotelRoom> GetHotelRoomInfo(int32_t hotelId, const std::string& roomId) = 0;
  // The overloads differ in the hotel alone, id or number. In the number form all three arguments
  // are strings, in the order hotel, room, booking. The clean operations below use the same order,
  // with the room left out in the two that cover all rooms.
  virtual void MarkRoomAsDirty(int32_t hotelId, const std::string& roomNumber, const std::string& BookingNumber) = 0;
  virtual void MarkRoomAsDirty(const std::string& hotelNumber, const std::string& roomNumber,
                               const std::string& BookingNumber) = 0;
  virtual void MarkRoomAsClean(int32_t hotelId, const std::string& roomNumber, const std::string& BookingNumber) = 0;
  virtual void MarkRoomAsClean(const std::string& hotelNumber, const std::string& roomNumber,
                               const std::string& BookingNumber) = 0;
  virtual void MarkAllRoomsAsClean(int32_t hotelId, const std::string& BookingNumber) = 0;
  virtual void MarkAllRoomsAsClean(const std::string& hotelNumber, const std::string& BookingNumber) = 0;
  // Passed as shared_ptr, so a service that stores it keeps the listener alive. A listener that
  // itself holds the service by shared_ptr would then form a cycle that neither side releases. No
  // token is returned, so keep the pointer for RemoveHotelServiceChangeListener.
  virtual void AddHotelServiceChangeListener(std::shared_ptr<IHotelServiceChangeListener> changeListener) = 0;
  virtual void RemoveHotelServiceChangeListener(std::shared_ptr<IHotelServiceChangeListener> changeListener) = 0;
  // There is no matching getter, so code that switches notifications off for a while must know for
  // itself which state to restore, also when it leaves through an exception.
  virtual void SetChangeListenerEnabled(bool enabled) = 0;
  // The three flags are positional bools in the order booking, room, guest list: false, true,
  // false marks a room change alone. They have the same type, so a wrong order compiles.
  virtual void InvokeChangeListeners(int32_t bookingRecID, int32_t hotelID, const std::string& roomNumber,
                                     bool bookingChange, bool roomChange, bool guestListChange) = 0;
  // The room and guest-list notifications repeat the listener's signatures, although the service
  // does not derive from the listener. BookingChanged differs: here it takes the record id alone,
  // while the listener's version has the additional byService flag.
  virtual void RoomChanged(int32_t hotelId, const std::string& BookingNumber, const std::string& roomId,
                           int32_t resourceBookingRecID) = 0;
  virtual void RoomsChanged(int32_t hotelId, const std::string& BookingNumber,
                            const std::vector<std::string>& roomIdList) = 0;
  virtual void GuestListChanged(int32_t hotelId, const std::string& bookingNumber, const std::string& roomId) = 0;
  virtual void GuestListChanged(int32_t hotelId, const std::string& bookingNumber,
                                const std::vector<std::string>& roomIdList) = 0;
  virtual void BookingChanged(int32_t bookingRecId) = 0;
  // Two neighbouring strings give the direction, from the first booking to the second. Reversing
  // them compiles and asks for the opposite merge.
  virtual void MergeBookings(const std::string& bookingNumberFrom, const std::string& bookingNumberTo) = 0;
  // Besides the bool there are four non-const references, the booking object among them, so the
  // caller must supply variables for all of them. Judge the outcome by the bool before using what
  // they hold.
  virtual bool QuotationToHotelBooking(int32_t SOQuotationRecordID, double DateFrom, double DateTo,
                                       std::string& ResourceGroupOwnerNumber, THotelBooking& hotelBooking,
                                       std::string& BookingNumber, int32_t& reservedRoomUnits) = 0;
  virtual bool ConfirmHotelBooking(THotelBooking& hotelBooking) = 0;
  virtual int32_t ChangeHotelRoomBooking(int32_t ResourceBookingRecID, int32_t PriceRecID, double NewDateFrom,
                                         double NewDateTo, const std::string& ExtraDesc, int32_t LabelColor) = 0;
  // The new price record comes before the old one, and both are int32_t. The two-argument overload
  // below has no dates, price or label and changes the room type by its id.
  virtual int32_t ChangeHotelRoomTypeBooking(int32_t ResourceBookingRecID, int32_t PriceRecID, int32_t OldPriceRecID,
                                             double NewDateFrom, double NewDateTo, int32_t NewReservation, double Price,
                                             int32_t LabelColor) = 0;
  virtual int32_t ChangeHotelRoomTypeBooking(int32_t ResourceBookingRecID, const std::string& NewRoomTypeId) = 0;
  virtual int32_t RenameHotelRoomNumber(int32_t hotelId, const std::string& roomNumberFrom,
                                        const std::string& roomNumberTo, const std::string& roomTypeTo,
                                        int32_t priceRecIdTo) = 0;
  // Each mapping is a pair of int32_t values, so a pair filled in the wrong way round still
  // compiles. The vector may be empty as far as the type is concerned.
  virtual int32_t RenameHotelRoomType(int32_t hotelId, const std::string& roomTypeFrom, const std::string& roomTypeTo,
                                      const std::vector<std::pair<int32_t, int32_t>>& priceGroupMappings) = 0;
  // The callbacks are returned by value, so the caller gets a copy, and assigning to it leaves the
  // service's callback as it was. Test the copy before calling it, since calling an empty
  // std::function throws std::bad_function_call.
  virtual TOnInteger GetOnSetSplashCount() = 0;
  virtual TOnSplash GetOnSplash() = 0;
  // Passing an empty std::function is allowed by the type and is the way to detach a callback.
  // Whatever a lambda captures by reference must outlive its use by the service.
  virtual void SetOnSetSplashCount(TOnInteger Value) = 0;
  virtual void SetOnSplash(TOnSplash Value) = 0;
};

// Stands apart from IHotelService with no common base, and adds the wait list operations. A class
// that derives from both can serve the four operations they share with one body each, because the
// signatures match.
class IHotelRoomBookingService {
 public:
  virtual ~IHotelRoomBookingService() = default;
  virtual void CancelHotelroomBooking(THotelRoomBooking& booking, int32_t PriceRecID) = 0;
  virtual void UpdateWaitList(double DateFrom, double DateTo, const std::string& RoomTypeId) = 0;
  virtual void ReserveRooms(THotelRoomBooking& booking) = 0;
  // The caller keeps ownership: through a const vector of unique_ptr an implementation can neither
  // move the entries out nor add any. The constness stops at the pointers, so the bookings they
  // point to can still be modified.
  virtual void WaitListToDb(const std::vector<std::unique_ptr<TWaitListBooking>>& WaitList,
                            const std::string& BookingNumber) = 0;
  virtual int32_t GetMaxGuests(int32_t hotelId, const std::string& roomTypeId, int32_t priceRecId) = 0;
  virtual bool NoGuestsLinked(const std::string& bookingNumber, int32_t hotelId, const std::string& roomId) = 0;
};

}  // namespace zv
