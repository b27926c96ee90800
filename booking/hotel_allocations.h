// Room allocations: one concrete room put into a room booking for a period under one price set-up.
// Allocations are shared (std::shared_ptr) between the room booking's collection and every info
// list handed out. Besides: the rooms of a hotel as the hotel service reads them, and the
// allocation selection list, which shows per set-up and period how many rooms are reserved and
// how many allocated.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "booking/hotel_prices.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

class THotelRoomBooking;
class THotelRoomBookings;

class THotelRoomAllocation {
public:
  THotelRoomAllocation(int32_t recordId, std::string roomId, std::string roomTypeId, int32_t priceRecId,
                       double fromTime, double endTime, std::string roomDescription, std::string roomTypeDescription,
                       int32_t color, TComboBox_ResourceBookingUseStatus useStatus, std::string extraDesc,
                       int32_t guestCount);

  const std::string& GetRoomId() const { return fRoomId; }
  const std::string& GetRoomTypeId() const { return fRoomTypeId; }
  const std::string& GetRoomDescription() const { return fRoomDescription; }
  const std::string& GetRoomTypeDescription() const { return fRoomTypeDescription; }
  int32_t GetPriceRecId() const { return fPriceRecId; }
  int32_t GetRecordId() const { return fRecordId; }
  double GetStartDate() const { return fFromTime; }
  double GetEndDate() const { return fEndTime; }
  int32_t GetColor() const { return fColor; }
  TComboBox_ResourceBookingUseStatus GetRoomUseStatus() const { return fUseStatus; }
  const std::string& GetRoomExtraDesc() const { return fExtraDesc; }
  int32_t GetGuestCount() const { return fGuestCount; }
  // The Part's property names.
  const std::string& RoomId() const { return fRoomId; }
  int32_t RecordId() const { return fRecordId; }
  int32_t PriceRecId() const { return fPriceRecId; }
  double FromTime() const { return fFromTime; }
  double EndTime() const { return fEndTime; }

  void SetRecordId(int32_t value) { fRecordId = value; }
  void SetNewEndTime(double value) { fEndTime = value; }

private:
  int32_t fRecordId;
  std::string fRoomId, fRoomTypeId;
  int32_t fPriceRecId;
  double fFromTime, fEndTime;
  std::string fRoomDescription, fRoomTypeDescription;
  int32_t fColor;
  TComboBox_ResourceBookingUseStatus fUseStatus;
  std::string fExtraDesc;
  int32_t fGuestCount;
};

using IHotelRoomAllocationInfo = THotelRoomAllocation;
using THotelRoomAllocationRef = std::shared_ptr<THotelRoomAllocation>;

// The allocations of one room booking, under their room ids, in insertion order.
class THotelRoomAllocations {
public:
  void Add(THotelRoomAllocationRef allocation);
  // Appends under the given key (never replaces).
  void SetAllocation(const std::string& roomId, THotelRoomAllocationRef allocation);
  int Count() const { return static_cast<int>(fList.size()); }
  void Delete(int index);
  const THotelRoomAllocationRef& GetAllocationByIndex(int i) const;
  // The first of the room, ignoring letter case; null when none.
  THotelRoomAllocationRef GetAllocation(const std::string& roomId) const;
  // Takes out the first entry of the same record id.
  void Remove(const THotelRoomAllocation& allocation);

private:
  std::vector<std::pair<std::string, THotelRoomAllocationRef>> fList;
};

class THotelRoomAllocationInfoList {
public:
  int Count() const { return static_cast<int>(fList.size()); }
  const THotelRoomAllocationRef& GetInfo(int index) const;
  void Add(THotelRoomAllocationRef info) { fList.push_back(std::move(info)); }
  // Takes out that very allocation (by reference); nothing when it is not held.
  void Remove(const THotelRoomAllocation* info);
  bool Contains(const THotelRoomAllocation* info) const;

private:
  std::vector<THotelRoomAllocationRef> fList;
};

using IHotelRoomAllocationInfoList = THotelRoomAllocationInfoList;
using THotelRoomAllocationInfoListRef = std::shared_ptr<THotelRoomAllocationInfoList>;

// A room of a hotel as the hotel service reads it.
struct THotelRoomInfo {
  int32_t RecordId = 0;
  int32_t MaxGuests = 0;
  std::string Description;
  std::string RoomId;
  int32_t LabelColor = 0;
  std::string RoomTypeId;
  bool IsDirty = false;
  int32_t BookingRecId = 0;
};

// Rooms under their ids in insertion order; the list owns them.
class THotelRoomInfoList {
public:
  void Add(std::unique_ptr<THotelRoomInfo> roomInfo);
  // Moves every room of the source to the end of this list; the source is left empty.
  void Add(THotelRoomInfoList& source);
  int Count() const { return static_cast<int>(fList.size()); }
  THotelRoomInfo& GetRoom(int i) const;
  // The first of the room id, ignoring letter case; null when none.
  THotelRoomInfo* GetRoomInfo(const std::string& roomId) const;
  // Takes out and frees the entry of the info's room id; raises when there is none.
  void Remove(const THotelRoomInfo& roomInfo);

private:
  std::vector<std::pair<std::string, std::unique_ptr<THotelRoomInfo>>> fList;
};

// One line of the allocation selection list: a set-up over a period.
class TAllocationSelectionListItem {
public:
  TAllocationSelectionListItem(THotelRoomBooking* hotelRoomBooking, THotelroomOptionSelectionPriceRef price,
                               double fromDate, double toDate, int32_t reserved, int32_t totalAllocated,
                               double roomPrice);
  THotelRoomBooking* GetHotelRoomBooking() const { return fHotelRoomBooking; }
  const THotelroomOptionSelectionPriceRef& GetPrice() const { return fPrice; }
  double GetFromDate() const { return fFromDate; }
  double GetToDate() const { return fToDate; }
  int32_t GetReserved() const { return fReserved; }
  int32_t GetTotalAllocated() const { return fTotalAllocated; }
  int32_t GetColor() const { return fColor; }
  double GetRoomPrice() const { return fRoomPrice; }
  std::string GetRoomTypeId() const { return fPrice ? fPrice->GetRoomTypeId() : std::string(); }
  std::string GetPriceDescription() const { return fPrice ? fPrice->GetDescription() : std::string(); }
  int32_t GetUnAllocated() const { return fReserved - fTotalAllocated; }
  double GetTotalPrice() const { return fReserved * fRoomPrice; }
  bool IsEqual(const TAllocationSelectionListItem& compareItem) const;

private:
  THotelRoomBooking* fHotelRoomBooking;
  THotelroomOptionSelectionPriceRef fPrice;
  double fFromDate, fToDate;
  int32_t fReserved, fTotalAllocated;
  int32_t fColor = 0;
  double fRoomPrice;
};

// Per room booking, set-up and stretch of days where the counts change: rooms reserved and
// allocated, with the whole stay of each set-up always among the lines.
class TAllocationSelectionList {
public:
  explicit TAllocationSelectionList(THotelRoomBooking& booking);
  explicit TAllocationSelectionList(const THotelRoomBookings& bookings);

  int Count() const { return static_cast<int>(fList.size()); }
  const TAllocationSelectionListItem& GetItem(int index) const;
  // The price compared by identity, the dates exactly.
  bool ContainsSelection(const THotelroomOptionSelectionPrice* price, double fromDate, double toDate) const;
  // Allocated rooms of the first line of the set-up with exactly the dates; 0 when none.
  int32_t GetAllocated(int32_t priceRecId, double fromDate, double toDate) const;

  // The days at which the set-up's allocated or reserved rooms change, with the first and last
  // day of the booking.
  static std::vector<double> GetChangeDates(const THotelRoomBooking& booking, int32_t priceRecId);

private:
  void AddBooking(THotelRoomBooking& booking);
  void AddItems(THotelRoomBooking& booking, const THotelroomOptionSelectionPriceRef& price,
                const std::vector<double>& dates);
  void SortList();

  std::vector<std::unique_ptr<TAllocationSelectionListItem>> fList;
};

using IAllocationSelectionList = TAllocationSelectionList;

}  // namespace zv
