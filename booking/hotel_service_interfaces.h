// The hotel service's interfaces, their operations in their declared order: room allocation, the
// hotel service (which extends it) and room-type booking, and the listener of hotel changes. An
// operation answers "not built yet" naming itself until the service that implements it overrides
// it, so a stand-in service need only override what it is asked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zv {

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
  virtual ~IHotelServiceChangeListener() = default;
  virtual void RoomChanged(int32_t hotelId, const std::string& bookingNumber, const std::string& roomId,
                           int32_t resourceBookingRecID) = 0;
  virtual void RoomsChanged(int32_t hotelId, const std::string& bookingNumber,
                            const std::vector<std::string>& roomIdList) = 0;
  virtual void GuestListChanged(int32_t hotelId, const std::string& bookingNumber, const std::string& roomId) = 0;
  virtual void GuestListChanged(int32_t hotelId, const std::string& bookingNumber,
                                const std::vector<std::string>& roomIdList) = 0;
  // byService: sent by the service's own BookingChanged (false from the other operations).
  virtual void BookingChanged(int32_t bookingRecId, bool byService) = 0;
};

class IHotelRoomAllocationService {
 public:
  virtual ~IHotelRoomAllocationService() = default;
  virtual int32_t AllocateHotelRoom(const std::string& hotelBookingId, const std::string& roomTypeId,
                                    const std::string& roomId, int32_t groupBookingRecordId, double fromTime,
                                    double toTime, int32_t hotelId, int32_t priceRecId, int32_t fullTimeAllocated,
                                    int32_t recordId);
  virtual bool DeAllocateHotelRoom(int32_t recordId, double fromTime, double toTime, int32_t fullTimeAllocated);
  virtual void ChangeAllocation(int32_t recordId, double fromTime, double toTime, int32_t fullTimeAllocated);
  virtual void MoveOutOfRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber);
  virtual void PersistHoteRoomBookingOptionSelectionList(THoteRoomBookingOptionSelectionList& roomBookingSelectionList);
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

class IHotelService : public IHotelRoomAllocationService {
 public:
  virtual TBookingIndexUtils& GetBookingIndexUtils();
  virtual void CreateNewHotelBooking(int32_t& recId, std::string& bookingNumber);
  virtual std::shared_ptr<IHotelRoomAvailabilityInfoList> GetAvailableRoomInfo(int32_t hotelId,
                                                                               const std::string& roomTypeId,
                                                                               double fromTime, double toTime);
  virtual std::shared_ptr<IHotelRoomAvailabilityInfoList> GetAvailableRoomInfo(int32_t HotelId, double DateFrom,
                                                                               double DateTo, int32_t MinGuests);
  virtual std::shared_ptr<IHotelRoomAvailabilityInfoList> GetPossibleToRooms(
      int32_t hotelId, const std::string& roomTypeId, const std::string& fromRoomId, int32_t priceRecId,
      double fromTime, double toTime, THotelRoomBooking& roomBooking);
  virtual std::shared_ptr<IHotelRoomAvailabilityInfoList> GetPossibleSwitchRooms(
      int32_t hotelId, const std::string& roomTypeId, const std::string& roomId1, int32_t priceRecId, double fromTime,
      double toTime, THotelRoomBooking& roomBooking);
  virtual std::unique_ptr<THotelRoomInfoList> GetAllRoomInfo(int32_t hotelId, const std::string& roomTypeId);
  virtual std::unique_ptr<THotelRoomInfoList> GetAllRoomInfoForHotel(const std::string& hotelNumber);
  virtual bool LinkGuestToRoom(const std::string& bookingNumber, int32_t guestRecId, int32_t hotelId,
                               const std::string& roomId);
  virtual void UnlinkGuestFromRoom(const std::string& bookingNumber, int32_t guestRecId, int32_t hotelId,
                                   const std::string& roomId);
  virtual bool NoGuestsLinked(const std::string& bookingNumber, int32_t hotelId, const std::string& roomId);
  virtual int32_t GetNumberOfUnlinkedGuests(const std::string& bookingNumber, int32_t hotelId,
                                            const std::string& roomId);
  virtual std::unique_ptr<THotelGuestList> GetGuests(const std::string& hotelId, double theDate);
  virtual std::unique_ptr<THotelGuestList> GetGuests(const std::string& hotelId, double dateFrom, double dateTo);
  virtual std::unique_ptr<THotelGuestList> GetBookingGuests(const std::string& bookingNumber);
  virtual std::string GetBookingGuestsString(const std::string& bookingNumber, const std::string& roomNumber,
                                             const std::string& seperator);
  virtual std::unique_ptr<THotelGuestList> GetPresentGuests(const std::string& hotelNumber);
  virtual std::unique_ptr<THotelGuestList> GetPresentGuests(const std::string& hotelNumber, double theDate);
  virtual std::unique_ptr<THotelGuestList> GetPresentGuests(const std::string& hotelNumber, double DateFrom,
                                                            double DateTo);
  virtual std::unique_ptr<THotelGuestList> GetPresentGuestsWithIncludedPriceOption(const std::string& hotelNumber,
                                                                                   const std::string& priceOption);
  virtual std::unique_ptr<THotelGuestList> GetArrivingGuests(const std::string& hotelNumber, double theDate,
                                                             bool skipCheckedIn);
  virtual std::unique_ptr<THotelGuestList> GetArrivingGuests(const std::string& hotelNumber, double DateFrom,
                                                             double DateTo, bool skipCheckedIn);
  virtual std::unique_ptr<THotelGuestList> GetDepartingGuests(const std::string& hotelNumber, double theDate,
                                                              bool skipCheckedOut);
  virtual std::unique_ptr<THotelGuestList> GetDepartingGuests(const std::string& hotelNumber, double DateFrom,
                                                              double DateTo, bool skipCheckedOut);
  virtual void addGuest(const std::string& bookingNumber, THotelGuest& guest);
  virtual void persistGuestList(int32_t bookingRecId, THotelGuestList& guests);
  virtual int32_t GetHotelCount();
  virtual std::string GetHotelNameFromHotelId(const std::string& hotelId);
  virtual std::string GetHotelNameFromHotelId(int32_t hotelId);
  virtual std::unique_ptr<THotelInfoList> GetAllHotels();
  virtual std::unique_ptr<THotelInfo> GetHotelInfo(int32_t hotelId);
  virtual int32_t GetHotelId(const std::string& hotelNumber);
  virtual std::string GetHotelNumber(int32_t hotelId);
  virtual std::unique_ptr<THotelRoomIdList> GetAllRooms();
  virtual std::unique_ptr<THotelRoomIdList> GetAllRooms(int32_t hotelId);
  virtual std::unique_ptr<THotelRoomIdList> GetAllRooms(double LastModifiedDate);
  virtual std::unique_ptr<THotelRoomIdList> GetAllRooms(int32_t hotelId, double LastModifiedDate);
  virtual std::unique_ptr<THotelRoomIdList> GetAllRooms(const std::string& hotelNumber);
  virtual int32_t GetAllocatedRoomCount(const std::string& bookingNumber, const std::string& ResourceTypeId,
                                        int32_t PriceRecID, double DateFrom, double DateTO);
  virtual int32_t GetAllocatedRoomCount(const std::string& bookingNumber);
  virtual bool GetCheckInOutRoomCount(const std::string& bookingNumber, int32_t hotelID,
                                      const std::string& ResourceTypeId, int32_t PriceRecID, int32_t& checkedIn,
                                      int32_t& checkedOut);
  virtual bool IsRoomBooked(int32_t hotelId, const std::string& roomNumber, double CompareDate);
  virtual bool IsRoomBooked(int32_t hotelId, const std::string& roomNumber, double CompareDate,
                            std::string& bookingNumber, double& CheckinDate, double& CheckoutDate);
  virtual bool IsRoomBooked(int32_t hotelId, const std::string& roomNumber, double CompareDate,
                            std::vector<std::string>& roomBookings);
  virtual bool IsRoomBooked(int32_t hotelId, const std::string& bookingNumber, const std::string& roomNumber);
  virtual bool IsRoomCheckedIn(int32_t hotelId, const std::string& roomNumber);
  virtual bool IsRoomCheckedIn(const std::string& hotelNumber, const std::string& roomNumber);
  virtual bool IsRoomCheckedIn(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber);
  virtual bool IsRoomCheckedIn(int32_t hotelId, const std::string& roomNumber, double CompareDate,
                               std::string& bookingNumber);
  virtual bool IsRoomCheckedOut(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber);
  virtual bool CancelCheckin(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber);
  virtual bool CancelCheckout(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber);
  virtual int32_t AddInvoiceLines(const std::string& bookingNumber, double fromDate, double toDate,
                                  const std::string& roomId, bool AllRooms, int32_t PriceRecID);
  virtual int32_t AddInvoiceLines(const std::string& bookingNumber, const std::string& roomId, bool AllRooms);
  virtual std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(const std::string& hotelNumber, double queryDate);
  virtual std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(int32_t hotelId, double queryDate);
  virtual std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(int32_t hotelId, double queryDate,
                                                                  const std::string& groupId);
  virtual std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(int32_t hotelId, double queryDate,
                                                                  const std::string& groupId,
                                                                  const std::string& roomNumber);
  virtual std::unique_ptr<TRoomTypeInfoList> GetRoomTypes(int32_t hotelId);
  virtual std::unique_ptr<TRoomTypeInfo> GetFirstRoomTypeInfo(int32_t hotelId);
  virtual std::unique_ptr<THotelroomOptionsList> GetRoomOptions();
  virtual std::shared_ptr<THotelroomOptionSelectionPrice> GetRoomOptionSelection(int32_t recordId,
                                                                                 const std::string& CustomerNumber,
                                                                                 double DiscountDate);
  virtual std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(
      int32_t hotelId, const std::string& roomTypeId, bool ignoreMultiselections, const std::string& customerNumber,
      double DiscountDate);
  virtual std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(int32_t hotelId,
                                                                                         bool ignoreMultiselections);
  virtual std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(const std::string& hotelId,
                                                                                         const std::string& roomTypeId,
                                                                                         bool ignoreMultiselections);
  virtual std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(const std::string& hotelId,
                                                                                         bool ignoreMultiselections);
  virtual void persistRoomOptionsSelection(THotelroomOptionSelectionPrice& hotelroomOptionsSelection);
  virtual void removeRoomOptionsSelection(THotelroomOptionSelectionPrice& hotelroomOptionsSelection);
  virtual void persistRoomOptionsSelection(TMultiHotelroomOptionSelectionPrice& hotelroomOptionsSelection);
  virtual void removeRoomOptionsSelection(TMultiHotelroomOptionSelectionPrice& hotelroomOptionsSelection);
  virtual bool CanDeleteRoom(int32_t hotelId, const std::string& roomId);
  virtual bool CanChangeRoomId(int32_t hotelId, const std::string& roomId);
  virtual bool CanDeleteRoomType(int32_t hotelId, const std::string& roomType);
  virtual void PersistHotel(THotelInfo& hotel);
  virtual void RemoveHotel(THotelInfo& hotel);
  virtual int32_t GetTotalHotelRoomCount();
  virtual void PersistHoteRoomBookingOptionSelectionList(THoteRoomBookingOptionSelectionList& roomBookingSelectionList);
  virtual bool AllGuestsLinkedToRoom(const std::string& bookingNumber, THotelRoomBookings& hotelroomBookings);
  virtual int32_t GetNumberOfGuestsLinkedToRoom(const std::string& bookingNumber, const std::string& roomId);
  virtual int32_t GetNumberOfGuests(int32_t bookingRecId);
  virtual bool NoRoomsCheckedIn(const std::string& bookingNumber);
  virtual bool MaxNumberOfGuestLinked(const std::string& bookingNumber, int32_t hotelId,
                                      const std::vector<std::string>& roomIds);
  virtual std::vector<std::string> GetNonFullRoomIds(const std::string& bookingNumber, int32_t hotelId,
                                                     const std::vector<std::string>& roomIds);
  virtual int32_t GetNumberOfCheckedInRooms(const std::string& bookingNumber);
  virtual bool GetRoomUsageCount(const std::string& bookingNumber, int32_t& checkedInCount, int32_t& checkedOutCount);
  virtual bool GetRoomUsageCount(const std::string& bookingNumber, int32_t hotelId,
                                 const std::vector<std::string>& roomNumbers, int32_t& checkedInCount,
                                 int32_t& checkedOutCount);
  virtual bool BookingContainsCheckedInRooms(const std::string& bookingNumber);
  virtual bool AllRoomsCheckedIn(const std::string& bookingNumber, const std::string& hotelNumber);
  virtual void CheckInRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber,
                           double CheckinTime);
  virtual void CheckInRoom(const std::string& bookingNumber, const std::string& hotelNumber,
                           const std::string& roomNumber, double CheckinTime);
  virtual void CheckoutRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber,
                            double CheckoutTime);
  virtual void CheckoutRoom(const std::string& bookingNumber, const std::string& hotelNumber,
                            const std::string& roomNumber, double CheckoutTime);
  virtual void MoveOutOfRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber);
  virtual void CheckoutAllRooms(const std::string& bookingNumber, double CheckoutTime);
  virtual void ChangeRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& fromRoomNumber,
                          const std::string& toRoomNumber, double toDate, bool ShortendFromRoomAllocation);
  virtual void SwitchRooms(const std::string& bookingNumber, int32_t hotelId, const std::string& roomId1,
                           const std::string& roomId2, bool allowDifferentEndDates);
  virtual int32_t AllocateHotelRoom(const std::string& hotelBookingId, const std::string& roomTypeId,
                                    const std::string& roomId, int32_t groupBookingRecordId, double fromTime,
                                    double toTime, int32_t hotelId, int32_t priceRecId, int32_t fullTimeAllocated,
                                    int32_t recordId);
  virtual bool DeAllocateHotelRoom(int32_t recordId, double fromTime, double toTime, int32_t fullTimeAllocated);
  virtual void ChangeAllocation(int32_t recordId, double fromTime, double toTime, int32_t fullTimeAllocated);
  virtual int32_t GetMaxGuests(int32_t hotelId, const std::string& roomTypeId, int32_t priceRecId);
  virtual void CancelHotelroomBooking(THotelRoomBooking& booking, int32_t PriceRecID);
  virtual void ReserveRooms(THotelRoomBooking& booking);
  virtual std::unique_ptr<THotelBooking> GetHotelBooking(const std::string& bookingNumber);
  // The room-type bookings of the booking that were deleted or cancelled, each channel-manager id
  // once: deleted rows from the change log, then cancelled ones of the stored booking.
  virtual std::vector<TDeletedHotelRoomBooking> GetHotelBookingDeletedRoomBookings(const std::string& bookingNumber,
                                                                                   int32_t HotelId);
  virtual std::unique_ptr<THotelRoomBooking> GetHotelRoomBooking(_TTableEMResourceBooking& resourceBookings,
                                                                 const std::string& CustomerNumber, double DateFrom);
  virtual std::unique_ptr<THotelRoomBooking> GetHotelRoomBooking(const std::string& bookingNumber,
                                                                 const std::string& RoomTypeID, double DateFrom,
                                                                 double DateTo);
  virtual std::unique_ptr<THotelRoomBookings> GetHotelRoomBookings(const std::string& bookingNumber,
                                                                   const std::string& hotelNumber,
                                                                   bool includeRoomTypesWithZeroBookings);
  virtual int32_t StoreHotelBooking(THotelBooking& booking, int32_t reservationStatus,
                                    const THotelBookingStoreOptions& options);
  virtual bool GetBookingCheckInCheckOutDates(int32_t hotelID, const std::string& bookingNumber,
                                              const std::string& RoomNumber, double& checkInDate, double& checkOutDate);
  virtual std::unique_ptr<THagstofuReportData> GetHagstofuReportData(const std::string& hotelId, double DateFrom,
                                                                     double DateTo, int32_t ReferenceDateType);
  virtual std::unique_ptr<THotelCleaningReportItemList> GetRoomCleaningList(const std::string& hotelNumber,
                                                                            double selectedDate,
                                                                            bool showCheckInTomorrow);
  virtual std::shared_ptr<IHotelMemoReportData> GetMemoReportData(const std::string& hotelNumber, double dateFrom,
                                                                  double dateTo, const std::string& memoTypeName);
  virtual std::unique_ptr<THotelBookingList> GetHotelBookings(const std::string& hotelId, double fromDate,
                                                              double toDate);
  virtual std::unique_ptr<THotelBookingList> GetHotelBookings(const std::string& hotelId, double date);
  virtual std::unique_ptr<THotelBookingList> GetArrivingHotelBookings(const std::string& hotelNumber, double date);
  virtual std::unique_ptr<THotelBookingList> GetArrivingHotelBookings(const std::string& hotelNumber, double DateFrom,
                                                                      double DateTo);
  virtual std::unique_ptr<THotelBookingList> GetDepartingHotelBookings(const std::string& hotelNumber, double date);
  virtual std::unique_ptr<THotelBookingList> GetDepartingHotelBookings(const std::string& hotelNumber, double DateFrom,
                                                                       double DateTo);
  virtual std::shared_ptr<IHotelRoomStatusList> GetRoomStatusList(const std::string& hotelNumber, double selectedDate);
  virtual std::vector<std::shared_ptr<THotelRoomViewStatus>> GetRoomStatusListForRoom(int32_t hotelId,
                                                                                      const std::string& RoomID,
                                                                                      double selectedDate);
  virtual std::string GetBookingNumberForBookedHotelRoom(int32_t hotelId, const std::string& RoomID,
                                                         double selectedDate);
  virtual std::shared_ptr<IRoomBookingInfo> GetHotelBookingInfo(const std::string& hotelNumber, int32_t bookingRecId,
                                                                double selectedDate);
  virtual std::string GetHotelBookingHint(IRoomBookingInfo& bookingInfo, const std::string& roomId);
  virtual std::unique_ptr<THotelRoom> GetHotelRoomInfo(int32_t hotelId, const std::string& roomId);
  virtual void MarkRoomAsDirty(int32_t hotelId, const std::string& roomNumber, const std::string& BookingNumber);
  virtual void MarkRoomAsDirty(const std::string& hotelNumber, const std::string& roomNumber,
                               const std::string& BookingNumber);
  virtual void MarkRoomAsClean(int32_t hotelId, const std::string& roomNumber, const std::string& BookingNumber);
  virtual void MarkRoomAsClean(const std::string& hotelNumber, const std::string& roomNumber,
                               const std::string& BookingNumber);
  virtual void MarkAllRoomsAsClean(int32_t hotelId, const std::string& BookingNumber);
  virtual void MarkAllRoomsAsClean(const std::string& hotelNumber, const std::string& BookingNumber);
  virtual void AddHotelServiceChangeListener(std::shared_ptr<IHotelServiceChangeListener> changeListener);
  virtual void RemoveHotelServiceChangeListener(std::shared_ptr<IHotelServiceChangeListener> changeListener);
  virtual void SetChangeListenerEnabled(bool enabled);
  virtual void InvokeChangeListeners(int32_t bookingRecID, int32_t hotelID, const std::string& roomNumber,
                                     bool bookingChange, bool roomChange, bool guestListChange);
  virtual void RoomChanged(int32_t hotelId, const std::string& BookingNumber, const std::string& roomId,
                           int32_t resourceBookingRecID);
  virtual void RoomsChanged(int32_t hotelId, const std::string& BookingNumber,
                            const std::vector<std::string>& roomIdList);
  virtual void GuestListChanged(int32_t hotelId, const std::string& bookingNumber, const std::string& roomId);
  virtual void GuestListChanged(int32_t hotelId, const std::string& bookingNumber,
                                const std::vector<std::string>& roomIdList);
  virtual void BookingChanged(int32_t bookingRecId);
  virtual void MergeBookings(const std::string& bookingNumberFrom, const std::string& bookingNumberTo);
  virtual bool QuotationToHotelBooking(int32_t SOQuotationRecordID, double DateFrom, double DateTo,
                                       std::string& ResourceGroupOwnerNumber, THotelBooking& hotelBooking,
                                       std::string& BookingNumber, int32_t& reservedRoomUnits);
  virtual bool ConfirmHotelBooking(THotelBooking& hotelBooking);
  virtual int32_t ChangeHotelRoomBooking(int32_t ResourceBookingRecID, int32_t PriceRecID, double NewDateFrom,
                                         double NewDateTo, const std::string& ExtraDesc, int32_t LabelColor);
  virtual int32_t ChangeHotelRoomTypeBooking(int32_t ResourceBookingRecID, int32_t PriceRecID, int32_t OldPriceRecID,
                                             double NewDateFrom, double NewDateTo, int32_t NewReservation, double Price,
                                             int32_t LabelColor);
  virtual int32_t ChangeHotelRoomTypeBooking(int32_t ResourceBookingRecID, const std::string& NewRoomTypeId);
  virtual int32_t RenameHotelRoomNumber(int32_t hotelId, const std::string& roomNumberFrom,
                                        const std::string& roomNumberTo, const std::string& roomTypeTo,
                                        int32_t priceRecIdTo);
  virtual int32_t RenameHotelRoomType(int32_t hotelId, const std::string& roomTypeFrom, const std::string& roomTypeTo,
                                      const std::vector<std::pair<int32_t, int32_t>>& priceGroupMappings);
  virtual TOnInteger GetOnSetSplashCount();
  virtual TOnSplash GetOnSplash();
  virtual void SetOnSetSplashCount(TOnInteger Value);
  virtual void SetOnSplash(TOnSplash Value);
};

class IHotelRoomBookingService {
 public:
  virtual ~IHotelRoomBookingService() = default;
  virtual void CancelHotelroomBooking(THotelRoomBooking& booking, int32_t PriceRecID);
  virtual void UpdateWaitList(double DateFrom, double DateTo, const std::string& RoomTypeId);
  virtual void ReserveRooms(THotelRoomBooking& booking);
  virtual void WaitListToDb(const std::vector<std::unique_ptr<TWaitListBooking>>& WaitList,
                            const std::string& BookingNumber);
  virtual int32_t GetMaxGuests(int32_t hotelId, const std::string& roomTypeId, int32_t priceRecId);
  virtual bool NoGuestsLinked(const std::string& bookingNumber, int32_t hotelId, const std::string& roomId);
};

}  // namespace zv
