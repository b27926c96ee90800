// The room bookings of one hotel booking in memory: a room booking is the demand for one room
// type over one period (rooms requested, reserved, confirmed), carried by its option selections
// per price set-up, with the concrete rooms allocated to it. The collection adds wait-list
// entries for rooms that were not free. Storing goes through the hotel service, which the model
// calls back (room-type booking and room allocation); the model holds no database of its own and
// reads reference data on its allocation service's database.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booking/hotel_allocations.h"
#include "booking/hotel_option_selections.h"
#include "booking/hotel_service_interfaces.h"
#include "foundation/exception.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

class TzvDefaultDatabase;
class THotelRoomOverAllocationListInfo;

// Refused allocations and option selections.
class EHotelRoomBookingException : public Exception {
public:
  using Exception::Exception;
};
// Refused values and rules of a hotel booking's head.
class EHotelBookingInvalidData : public EHotelRoomBookingException {
public:
  using EHotelRoomBookingException::EHotelRoomBookingException;
};

class THotelRoomBooking;
using TOnHotelRoomBookingChange = std::function<void(THotelRoomBooking&)>;

class THotelRoomBooking {
public:
  explicit THotelRoomBooking(IHotelRoomBookingService* hotelRoomBookingService);
  THotelRoomBooking(const THotelRoomBooking&) = delete;
  THotelRoomBooking& operator=(const THotelRoomBooking&) = delete;

  // Plain properties.
  std::string RoomTypeId;
  int32_t ChannelManagerRoomId = 0;
  int32_t PriorReserved = 0;
  std::string RoomTypeDescription;
  int32_t LabelColor = 0;
  int32_t HotelId = 0;
  int32_t Available = -2147483647 - 1;  // for callers; never changed here
  std::string BookingNumber;
  int32_t ResourceLinkMasterRecId = 0;
  int32_t OldRecordId = 0;
  int32_t PriorRecordId = 0;
  int32_t PriorRequested = 0;
  bool Dirty = false;
  double ConfirmationDeadline = 0;
  TComboBox_EMReservationStatus ReservationStatus = _cbEMRsReserved;
  int32_t Confirmed = 0;
  bool DisableChangeListeners = false;
  std::string ChannelManagerBookId;

  int32_t Reserved() const { return fReserved; }
  int32_t Requested() const { return fRequested; }
  int32_t RecordId() const { return fRecordId; }
  double FromDate() const { return fFromDate; }
  double ToDate() const { return fToDate; }
  int32_t Allocated() const { return fRoomAllocations.Count(); }
  void SetFromDate(double value) { fFromDate = value; }
  void SetToDate(double value) { fToDate = value; }
  void SetRecordId(int32_t value) { fRecordId = value; }
  void SetRequested(int32_t value) { fRequested = value; }
  // Also makes this room type's selections inside the stay reserve what they request.
  void SetReserved(int32_t n);
  void SetGuestList(THotelGuestList* guestList) { fGuestList = guestList; }
  THotelGuestList* GetGuestList() const { return fGuestList; }
  void SetHotelService(IHotelRoomAllocationService* hotelService) { fHotelService = hotelService; }
  IHotelRoomAllocationService* GetHotelService() const { return fHotelService; }
  IHotelRoomBookingService* GetHotelRoomBookingService() const { return fHotelRoomBookingService; }

  void ReserveRooms();
  // Takes off every allocation (guests unlinked), cancels the stored reservation, and leaves the
  // booking unstored with nothing reserved, its selections included.
  void CancelBooking();
  // The selections move to the new stay. A stored booking is booked again over it in one
  // transaction: its old reservation cancelled (kept as OldRecordId, Dirty; its rooms taken off,
  // guests unlinked) and the requested rooms reserved anew. Refused (no room free), it raises and
  // the booking stays as it was, in the tables and in memory.
  void ChangeDates(double newFromDate, double newToDate);

  double GetRequestedTotalWithTax(const std::string& CurrencyCode, double Exchange, double discountPercentage,
                                  TComboBox_PriceGroup CustomerPriceGroup) const;
  double GetRequestedTotalWithoutTax(const std::string& CurrencyCode, double Exchange,
                                     double discountPercentage) const;
  int32_t GetMaxGuestCount() const;
  bool AllRoomsAllocated() const { return Allocated() == fReserved; }
  int32_t GetNumberOfUnallocatedRooms() const { return fReserved - Allocated(); }
  int32_t RoomAllocationCount() const { return fRoomAllocations.Count(); }

  // Option selections.
  THoteRoomBookingOptionSelectionList& GetHoteRoomBookingOptionSelectionList() { return fSelections; }
  const THoteRoomBookingOptionSelectionList& GetHoteRoomBookingOptionSelectionList() const { return fSelections; }
  void AddRoomOptionSelection(std::unique_ptr<THoteRoomBookingOptionSelection> selection);
  THoteRoomBookingOptionSelection* GetRoomOptionSelection(int32_t PriceRecID) const;
  void RemoveAllRoomOptionsSelections() { fSelections.Delete(this); }
  void UpdateHotelRoomBookingPrice(const THotelroomOptionsSelectionList& optionsPrices) {
    fSelections.UpdateHotelRoomBookingPrice(optionsPrices);
  }
  THoteRoomBookingOptionSelection* GetSelectionByRecordId(int32_t recordId, double fromTime, double toTime) {
    return fSelections.GetSelectionByRecordId(recordId, fromTime, toTime, false);
  }
  int32_t GetNumberOfRoomsRequested(int32_t priceRecId) const;
  int32_t GetNumberOfRoomsRequested(const THotelroomOptionSelectionPrice& price) const {
    return GetNumberOfRoomsRequested(price.GetRecordId());
  }
  void SetNumberOfRoomsRequested(const THotelroomOptionSelectionPriceRef& selectionPrice,
                                 int32_t numberOfRoomsRequested);
  bool ContainsAvailableRoom(int32_t priceRecId, int32_t numberOfGuests, double fromDate, double toDate);
  bool GuestsRegisteredToAllRooms() const { return false; }

  // Change listeners, told in the order they were added. Adding answers the handle that removes
  // that one registration (a listener added twice has two).
  using TListenerHandle = uint64_t;
  TListenerHandle AddOnHotelRoomBookingChangeListener(TOnHotelRoomBookingChange listener);
  void RemoveOnHotelRoomBookingChangeListener(TListenerHandle handle);
  void DoOnHotelRoomBookingChange();

  // ---- Allocations
  // Allocates and stores one room in one transaction; on a failure the booking is as before.
  void Allocate(const std::string& bookingNumber, const std::string& roomId, int32_t priceRecId, double fromTime,
                double endTime, const std::string& ExtraDesc);
  // Builds an allocation from the reference data of the room and adds it; nothing is stored.
  THotelRoomAllocationRef AddAllocation(const std::string& roomTypeId, const std::string& roomId, int32_t recordId,
                                        int32_t priceRecId, double fromTime, double endTime,
                                        const std::string& ExtraDesc);
  void AddAllocation(const THotelRoomAllocationRef& allocation);
  bool DeAllocate(int32_t allocationRecId, double fromTime, double toTime);
  // Moves the end of one allocation; repeated, it does nothing.
  void ChangeAllocationTime(const std::string& roomId, double fromTime, double orginalToTime, double newToTime);
  // In memory only.
  void RemoveAllocation(const THotelRoomAllocation& allocation);
  void RemoveAllAllocations(THotelGuestList* guestList);
  bool CanAllocate(int32_t priceRecId, double fromTime, double endTime) const {
    return fSelections.CanAllocate(priceRecId, fromTime, endTime);
  }
  void PreAllocateCheck(const std::string& roomId, int32_t priceRecId, double fromTime, double endTime) const;
  bool ContainsUnallocatedRoom(int32_t priceRecId, double fromDate, double toDate) const {
    return fSelections.IsUnAllocated(priceRecId, fromDate, toDate);
  }
  int32_t GetFulllTimeAllocated(int32_t priceRecId);
  bool IsAllocated(const std::string& roomId, int32_t priceRecId, double fromDate,
                   THotelRoomAllocationRef& allocation) const;
  bool HasAllocation(int32_t allocationRecId) const;
  // Raises "No allocation with recordId %d found".
  THotelRoomAllocationRef GetAllocationByRecId(int32_t allocationRecId) const;
  THotelRoomAllocationRef GetAllocation(const std::string& roomId) const { return fRoomAllocations.GetAllocation(roomId); }
  const THotelRoomAllocationRef& GetAllocation(int index) const { return fRoomAllocations.GetAllocationByIndex(index); }
  bool ContainsRoom(const std::string& roomId) const;
  int32_t GetRoomPriceId(const std::string& roomId) const;
  THotelRoomAllocationInfoListRef GetAllocatedRooms() const;
  THotelRoomAllocationInfoListRef GetAllocatedRooms(int32_t priceRecId) const;
  THotelRoomAllocationInfoListRef GetAllocatedRooms(int32_t priceRecId, double fromDate, double toDate) const;
  THotelRoomAllocationInfoListRef GetAllocatedRooms(double fromDate, double toDate) const {
    return GetAllocatedRooms(-1, fromDate, toDate);
  }
  std::vector<std::string> GetAlllocationRoomIds() const;
  std::vector<std::string> GetAlllocationRoomIds(int32_t priceRecId) const;
  std::vector<std::string> GetAllocatedHotelroomIds() const { return GetAlllocationRoomIds(); }
  const THotelRoomAllocations& RoomAllocations() const { return fRoomAllocations; }
  // A failed operation of the service puts back the allocations it took out (in memory only).
  void SetRoomAllocations(const THotelRoomAllocations& allocations) { fRoomAllocations = allocations; }
  std::string RoomAllocationNumbers() const;

  // The allocation service's database (reference data, transactions); the default one without.
  TzvDefaultDatabase& Database() const;

private:
  bool IsWholeStay(double fromTime, double toTime) const { return fromTime == fFromDate && toTime == fToDate; }
  // Takes the allocation out of the counts and the collection (the room unlinked first).
  void TakeOut(const THotelRoomAllocation& allocation, THotelGuestList* guestList);
  // Nothing reserved, the selections included: the reservation is gone.
  void DropReservation();
  IHotelRoomAllocationService& AllocationService() const;
  IHotelRoomBookingService& BookingService() const;

  int32_t fReserved = 0;
  int32_t fRequested = 0;
  int32_t fRecordId = -1;
  double fToDate = 0, fFromDate = 0;
  THotelRoomAllocations fRoomAllocations;
  IHotelRoomAllocationService* fHotelService = nullptr;
  THoteRoomBookingOptionSelectionList fSelections;
  std::vector<std::pair<TListenerHandle, TOnHotelRoomBookingChange>> fOnChangeListeners;
  TListenerHandle fNextHandle = 1;
  THotelGuestList* fGuestList = nullptr;
  IHotelRoomBookingService* fHotelRoomBookingService;
};

using THotelRoomBookingRef = std::unique_ptr<THotelRoomBooking>;

class TWaitListBooking {
public:
  TWaitListBooking() = default;
  TWaitListBooking(const THotelRoomBooking& HotelRoomBooking, int32_t ResourceGroupCount, std::string Customer);

  int32_t RecordId = 0;
  int32_t ResourceOwnerRecId = 0;
  std::string BookingNumber;
  std::string Customer;
  std::string ResourceGroupId;
  std::string ResourceCode;
  double RegisterDate = 0;
  double ArrivalDate = 0, DepartureDate = 0;
  double BookingDate = 0;
  int32_t ResourceGroupCount = 0;
  int32_t ParticipantCount = 0;
  int32_t NumberOfDays = 0;
  TComboBox_EMWaitingListStatus WaitingListStatus = _cbzvWlEMWaiting;
  std::string GroupReference;
};

// A room booking the hotel service found deleted.
class TDeletedHotelRoomBooking {
public:
  std::string BookingNumber, RoomTypeId, ChannelManagerBookId;
  int32_t Requested = 0;
  double DateFrom = 0, DateTo = 0;
};

class THotelRoomBookings {
public:
  explicit THotelRoomBookings(IHotelRoomBookingService* hotelRoomBookingService)
      : fHotelRoomBookingService(hotelRoomBookingService) {}
  ~THotelRoomBookings();
  THotelRoomBookings(const THotelRoomBookings&) = delete;
  THotelRoomBookings& operator=(const THotelRoomBookings&) = delete;

  double Deadline = 0;
  bool OneInvoiceForAllRooms = false, SeperateExtrasInvoice = false;
  double FromDate = 0, ToDate = 0;
  bool DisableChangeListeners = false;
  std::function<void(THotelRoomBookings&)> OnHotelRoomBookingsChange;

  // Takes the booking; it hears the collection's guest list and tells the collection its changes.
  THotelRoomBooking& Add(std::unique_ptr<THotelRoomBooking> booking);
  // Forgets the bookings: they are handed back to the caller.
  std::vector<std::unique_ptr<THotelRoomBooking>> Clear();
  int Count() const { return static_cast<int>(fBookings.size()); }
  THotelRoomBooking& GetBooking(int i) const;
  void SetBooking(int i, std::unique_ptr<THotelRoomBooking> booking);
  void SetGuestList(THotelGuestList* guestList);
  THotelGuestList* GetGuestList() const { return fGuestList; }

  void AddWaitListBooking(std::unique_ptr<TWaitListBooking> entry) { fWaitListBookings.push_back(std::move(entry)); }
  const std::vector<std::unique_ptr<TWaitListBooking>>& WaitListBookings() const { return fWaitListBookings; }
  void ResetWaitList() { fWaitListBookings.clear(); }
  void ProcessWaitList() {}

  THotelRoomBooking* GetBookingByRoomTypeId(const std::string& roomTypeId) const;
  THotelRoomBooking* GetBookingByRoomTypeId(const std::string& roomTypeId, double DateFrom, double DateTo) const;
  THotelRoomBooking* GetBookingByRoomId(const std::string& roomId) const;
  THotelRoomBooking* GetBookingByPrice(int32_t priceRecId) const;

  bool AllroomsAllocated() const;
  bool ContainsNonZeroBooking() const;
  bool ContainsNonZeroRequest() const;
  bool ContainsRoom(const std::string& roomId) const;
  bool ContainsRoomType(const std::string& roomTypeId) const;
  bool ContainsUnallocatedRooms() const;

  int32_t GetNumberOfReservedRooms() const;
  int32_t GetNumberOfRequestedRooms() const;
  int32_t GetNumberOfAllocatedRooms() const;
  int32_t GetNumberOfUnallocatedRooms() const;
  int32_t GetMaxGuestCount() const;
  int32_t GetAllocatedHotelroomCount() const;
  int32_t GetNumberOfRoomsRequested(const std::string& roomTypeId, int32_t priceRecId) const;
  int32_t GetNumberOfRoomsRequested(const THotelroomOptionSelectionPrice& price) const {
    return GetNumberOfRoomsRequested(price.GetRoomTypeId(), price.GetRecordId());
  }
  double GetTotalRoomPriceWithTax(const std::string& TheCurrencyCode, double Exchange, double discountPercentage,
                                  TComboBox_PriceGroup CustomerPriceGroup) const;
  void UpdateHotelRoomBookingPrice(const std::string& roomTypeId, const THotelroomOptionsSelectionList& optionsPrices);
  void ChangeAllRoomBookingsDates(double fromDate, double toDate);
  // Every selection with rooms reserved, booking by booking.
  std::vector<THoteRoomBookingOptionSelection*> GetAllBookingPrices() const;
  std::vector<std::string> GetAllocatedHotelroomIds() const;
  std::vector<std::string> GetUnallocatedRoomtypeIds() const;
  std::string GetFirstAllocatedRoomId() const;
  THotelRoomAllocationInfoListRef GetAllocatedRooms() const;
  // The first booking holding the allocation takes it off (with the collection's listener switch).
  bool DeAllocate(int32_t allocationRecId, double fromTime, double toTime);

  // Per booking, set-up and run of days, the rooms allocated beyond those reserved.
  std::shared_ptr<THotelRoomOverAllocationListInfo> GetOverAllocationListInfo() const;
  // Deallocates every allocation picked in the records.
  void RemoveOverAllocated(const THotelRoomOverAllocationListInfo& overAllocated);

private:
  void OnRoomBookingChange(THotelRoomBooking&);
  // The first booking holding the allocation; raises "No allocation with recordId %d found".
  THotelRoomBooking& HolderOf(int32_t allocationRecId) const;

  void Listen(THotelRoomBooking& booking, size_t index);
  void StopListening(size_t index);

  std::vector<std::unique_ptr<THotelRoomBooking>> fBookings;
  std::vector<THotelRoomBooking::TListenerHandle> fListeners;  // ours on each member
  std::vector<std::unique_ptr<TWaitListBooking>> fWaitListBookings;
  THotelGuestList* fGuestList = nullptr;
  IHotelRoomBookingService* fHotelRoomBookingService;
};

}  // namespace zv
