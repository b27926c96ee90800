// Result records the hotel service hands out: which rooms are free or allocated over a window of
// dates, in the order screens show them; and the rooms allocated beyond those reserved, per room
// booking, set-up and run of days, with the allocations a user picks to give up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booking/hotel_allocations.h"

namespace zv {

class THotelRoomAvailabilityInfo {
public:
  THotelRoomAvailabilityInfo(std::string roomId, std::string roomTypeId, std::string description, double startDate,
                             double endDate, bool isAllocated, int32_t Color, std::string roomTypeDescription,
                             TComboBox_ResourceBookingUseStatus UseStatus);
  const std::string& GetRoomId() const { return fRoomId; }
  const std::string& GetRoomTypeId() const { return fRoomTypeId; }
  const std::string& GetRoomDescription() const { return fRoomDescription; }
  const std::string& GetRoomTypeDescription() const { return fRoomTypeDescription; }
  double GetStartDate() const { return fStartDate; }
  double GetEndDate() const { return fEndDate; }
  bool IsAllocated() const { return fIsAllocated; }
  int32_t GetColor() const { return fColor; }
  TComboBox_ResourceBookingUseStatus GetRoomUseStatus() const { return fUseStatus; }

private:
  std::string fRoomId, fRoomTypeId, fRoomDescription;
  double fStartDate, fEndDate;
  bool fIsAllocated;
  std::string fRoomTypeDescription;
  int32_t fColor;
  TComboBox_ResourceBookingUseStatus fUseStatus;
};

using IHotelRoomAvailabilityInfo = THotelRoomAvailabilityInfo;
using THotelRoomAvailabilityInfoRef = std::shared_ptr<THotelRoomAvailabilityInfo>;

// The rooms of a window [minDate, maxDate].
class IHotelRoomAvailabilityInfoList {
public:
  IHotelRoomAvailabilityInfoList(double minDate, double maxDate) : fMinDate(minDate), fMaxDate(maxDate) {}
  int Count() const { return static_cast<int>(fList.size()); }
  const THotelRoomAvailabilityInfoRef& GetInfo(int index) const;
  // The first entry of the room (exact) holding fromDate (its end not counted).
  bool IsAllocated(const std::string& roomId, double fromDate, THotelRoomAvailabilityInfoRef& info) const;
  void Add(THotelRoomAvailabilityInfoRef info) { fList.push_back(std::move(info)); }
  void Exchange(int i, int j);
  // Rooms free or allocated over the whole window first, by room id; then by earlier start, later
  // end and room id.
  void Sort();
  // The same order.
  void SortForPossibleToRoomSelection() { Sort(); }

private:
  std::vector<THotelRoomAvailabilityInfoRef> fList;
  double fMinDate, fMaxDate;
};

using THotelRoomAvailabilityInfoList = IHotelRoomAvailabilityInfoList;

using TOnOverAllocationChange = std::function<void()>;

class THotelRoomOverAllocationInfo {
public:
  THotelRoomOverAllocationInfo(THotelroomOptionSelectionPriceRef price, double startDate, double endDate,
                               int32_t overAllocated, THotelRoomAllocationInfoListRef allocationList);
  const THotelroomOptionSelectionPriceRef& GetPrice() const { return fPrice; }
  double GetStartDate() const { return fStartDate; }
  double GetEndDate() const { return fEndDate; }
  int32_t GetOverAllocatedCount() const { return fOverAllocated; }
  const THotelRoomAllocationInfoListRef& GetRoomAllocationList() const { return fOriginalAllocationList; }
  const THotelRoomAllocationInfoList& GetRemovedAllocationList() const { return fRemovedAllocationList; }
  // Picks the allocation to give up (one fewer over-allocated) / takes the pick back. An allocation
  // picked already, or not picked, changes nothing: one pick counts once.
  void RemoveAllocation(const THotelRoomAllocationRef& allocation);
  void AddAllocation(const THotelRoomAllocationRef& allocation);
  // Whether the allocation is kept (not picked).
  bool ContainsAllocation(const THotelRoomAllocation* allocation) const {
    return !fRemovedAllocationList.Contains(allocation);
  }
  void SetOnOverAllocationChangeHandler(TOnOverAllocationChange handler) { fHandler = std::move(handler); }

private:
  double fStartDate, fEndDate;
  int32_t fOverAllocated;
  THotelRoomAllocationInfoListRef fOriginalAllocationList;
  THotelRoomAllocationInfoList fRemovedAllocationList;
  THotelroomOptionSelectionPriceRef fPrice;
  TOnOverAllocationChange fHandler;
};

using IHotelRoomOverAllocationInfo = THotelRoomOverAllocationInfo;
using THotelRoomOverAllocationInfoRef = std::shared_ptr<THotelRoomOverAllocationInfo>;

class THotelRoomOverAllocationListInfo {
public:
  THotelRoomOverAllocationListInfo() = default;
  THotelRoomOverAllocationListInfo(const THotelRoomOverAllocationListInfo&) = delete;
  THotelRoomOverAllocationListInfo& operator=(const THotelRoomOverAllocationListInfo&) = delete;
  int Count() const { return static_cast<int>(fList.size()); }
  const THotelRoomOverAllocationInfoRef& GetItem(int index) const;
  // Some record keeps the allocation.
  bool ContainsAllocation(const THotelRoomAllocation* allocation) const;
  // Some record is still over-allocated.
  bool ContainsOverAllocation() const;
  void SetOnOverAllocationChangeHandler(TOnOverAllocationChange handler) { *fOnOverAllocationChange = std::move(handler); }
  // The record's changes are told to the list's handler while the list lives; a record kept after
  // the list is released tells no one.
  void Add(THotelRoomOverAllocationInfoRef info);

private:
  std::vector<THotelRoomOverAllocationInfoRef> fList;
  // The records hold it weakly: a screen may keep a record longer than the list it came in.
  std::shared_ptr<TOnOverAllocationChange> fOnOverAllocationChange = std::make_shared<TOnOverAllocationChange>();
};

using IHotelRoomOverAllocationListInfo = THotelRoomOverAllocationListInfo;

// A run of days [FromDate, end) with its allocated and reserved rooms; an item whose ToDate equals
// its FromDate is that one day.
class TOverAllocationDateListItem {
public:
  int32_t Allocated = 0;
  double FromDate = 0;
  int32_t Requested = 0;
  void SetToDate(double value) { fToDate = value; }
  double GetToDate() const { return IsSingleDateItem() ? FromDate + 1 : fToDate; }
  bool IsSingleDateItem() const { return fToDate == FromDate; }
  int32_t GetOverAllocated() const { return Allocated - Requested; }

private:
  double fToDate = 0;
};

class TOverAllocationDatesList {
public:
  // Lengthens the run ending on the day with the same excess, else starts a one-day run.
  void Add(double date, int32_t allocated, int32_t requested);
  int Count() const { return static_cast<int>(fList.size()); }
  const TOverAllocationDateListItem& GetItem(int index) const;

private:
  std::vector<std::unique_ptr<TOverAllocationDateListItem>> fList;
};

}  // namespace zv
