/*
 * Orders the room entries of a date window for display, and works out day by day where a set-up
 * has more rooms allocated than reserved. GetOverAllocationListInfo folds such days into runs, and
 * each run becomes a record carrying the allocations that stand in it. Picks made on a record
 * change its own count and reach the handler of the list it was added to. The bookings themselves
 * change when RemoveOverAllocated is called with that list and carries the picks out.
 */
#include "booking/hotel_availability.h"

#include <algorithm>
#include <set>

#include "booking/hotel_room_bookings.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"

namespace zv {

// ---- Availability

THotelRoomAvailabilityInfo::THotelRoomAvailabilityInfo(std::string roomId, std::string roomTypeId,
                                                       std::string description, double startDate, double endDate,
                                                       bool isAllocated, int32_t Color,
                                                       std::string roomTypeDescription,
                                                       TComboBox_ResourceBookingUseStatus UseStatus)
    : fRoomId(std::move(roomId)),
      fRoomTypeId(std::move(roomTypeId)),
      fRoomDescription(std::move(description)),
      fStartDate(startDate),
      fEndDate(endDate),
      fIsAllocated(isAllocated),
      fRoomTypeDescription(std::move(roomTypeDescription)),
      fColor(Color),
      fUseStatus(UseStatus) {}

// The reference points into the vector, so a later Add may leave it dangling; copy the shared
// pointer to keep the entry.
const THotelRoomAvailabilityInfoRef& IHotelRoomAvailabilityInfoList::GetInfo(int index) const {
  if (index < 0 || index >= Count()) RaiseBookingAssertion("a room beyond the availability list is asked for");
  return fList[static_cast<size_t>(index)];
}

// Answers whether an entry covers the date; the entry's own allocated flag is not consulted, so
// read it from info. An entry from 10 to 12 covers 10 and 11.5 but not 12. When nothing matches,
// info keeps its old value.
bool IHotelRoomAvailabilityInfoList::IsAllocated(const std::string& roomId, double fromDate,
                                                 THotelRoomAvailabilityInfoRef& info) const {
  for (const auto& entry : fList) {
    if (entry->GetRoomId() == roomId && entry->GetStartDate() <= fromDate && entry->GetEndDate() > fromDate) {
      info = entry;
      return true;
    }
  }
  return false;
}

void IHotelRoomAvailabilityInfoList::Exchange(int i, int j) {
  // Called for the bounds check alone; the results are dropped, and the swap below relies on both
  // indexes being in range.
  GetInfo(i);
  GetInfo(j);
  std::swap(fList[static_cast<size_t>(i)], fList[static_cast<size_t>(j)]);
}

void IHotelRoomAvailabilityInfoList::Sort() {
  // Compares exactly, time of day included, unlike the whole-day comparisons further down.
  auto full = [this](const THotelRoomAvailabilityInfo& e) {
    return e.GetStartDate() == fMinDate && e.GetEndDate() == fMaxDate;
  };
  // Stable: the day-truncated comparisons need not be a strict order.
  std::stable_sort(fList.begin(), fList.end(), [&](const auto& a, const auto& b) {
    const bool fullA = full(*a), fullB = full(*b);
    if (fullA != fullB) return fullA;
    // Two full-window entries have the same dates, so they go straight to the room id. For a
    // window 100 to 107 the order is 100-107, then 100-105, 100-103 and 102-107.
    if (!fullA) {
      const int32_t starts = WholeDaysBetween(a->GetStartDate(), b->GetStartDate());
      if (starts != 0) return starts < 0;
      // The arguments are swapped compared with the starts, which puts the later end first.
      const int32_t ends = WholeDaysBetween(b->GetEndDate(), a->GetEndDate());
      if (ends != 0) return ends < 0;
    }
    return NameOrder(a->GetRoomId(), b->GetRoomId()) < 0;
  });
}

// ---- Over-allocation

THotelRoomOverAllocationInfo::THotelRoomOverAllocationInfo(THotelroomOptionSelectionPriceRef price, double startDate,
                                                           double endDate, int32_t overAllocated,
                                                           THotelRoomAllocationInfoListRef allocationList)
    : fStartDate(startDate),
      fEndDate(endDate),
      fOverAllocated(overAllocated),
      fOriginalAllocationList(std::move(allocationList)),
      fPrice(std::move(price)) {}

// The original list stays as it was, so a picked allocation can still be shown and taken back. The
// count is not stopped at zero: an excess of 1 with two picks reads -1, which
// ContainsOverAllocation treats as settled.
void THotelRoomOverAllocationInfo::RemoveAllocation(const THotelRoomAllocationRef& allocation) {
  if (fRemovedAllocationList.Contains(allocation.get())) return;
  fRemovedAllocationList.Add(allocation);
  --fOverAllocated;
  // Told last, so that a handler reading the record finds the list and the count in agreement.
  if (fHandler) fHandler();
}

// Only an earlier pick can be taken back, so the count never rises above the one the record was
// made with.
void THotelRoomOverAllocationInfo::AddAllocation(const THotelRoomAllocationRef& allocation) {
  if (!fRemovedAllocationList.Contains(allocation.get())) return;
  fRemovedAllocationList.Remove(allocation.get());
  ++fOverAllocated;
  if (fHandler) fHandler();
}

const THotelRoomOverAllocationInfoRef& THotelRoomOverAllocationListInfo::GetItem(int index) const {
  if (index < 0 || index >= Count()) RaiseBookingAssertion("a record beyond the over-allocation list is asked for");
  return fList[static_cast<size_t>(index)];
}

// Each record answers from its picks alone, so this turns false once every record has picked the
// allocation; it is also false for an empty list.
bool THotelRoomOverAllocationListInfo::ContainsAllocation(const THotelRoomAllocation* allocation) const {
  return std::any_of(fList.begin(), fList.end(), [&](const auto& r) { return r->ContainsAllocation(allocation); });
}

bool THotelRoomOverAllocationListInfo::ContainsOverAllocation() const {
  return std::any_of(fList.begin(), fList.end(), [](const auto& r) { return r->GetOverAllocatedCount() > 0; });
}

void THotelRoomOverAllocationListInfo::Add(THotelRoomOverAllocationInfoRef info) {
  // Captures the list's handler slot, not the function in it, so a handler set on the list after
  // this call is reached too. It replaces any handler the record had.
  info->SetOnOverAllocationChangeHandler([told = std::weak_ptr<TOnOverAllocationChange>(fOnOverAllocationChange)] {
    if (const auto handler = told.lock(); handler && *handler) (*handler)();
  });
  fList.push_back(std::move(info));
}

// Days must come in ascending order for runs to grow. Days 100 and 101 with 5 allocated and 3
// reserved, then 102 with 4 and 3, give the runs [100, 102) with excess 2 and [102, 103) with
// excess 1.
void TOverAllocationDatesList::Add(double date, int32_t allocated, int32_t requested) {
  for (const auto& item : fList) {
    // Only the excess has to match: a day with 6 and 4 joins a run begun with 5 and 3, and the run
    // keeps the counts of its first day.
    if (item->GetToDate() == date && item->GetOverAllocated() == allocated - requested) {
      item->SetToDate(date + 1);
      return;
    }
  }
  auto item = std::make_unique<TOverAllocationDateListItem>();
  item->FromDate = date;
  // An end equal to the start marks a single day, which GetToDate reports as date + 1; that is
  // what lets the next day match above.
  item->SetToDate(date);
  item->Allocated = allocated;
  item->Requested = requested;
  fList.push_back(std::move(item));
}

const TOverAllocationDateListItem& TOverAllocationDatesList::GetItem(int index) const {
  if (index < 0 || index >= Count()) RaiseBookingAssertion("a run beyond the over-allocation dates is asked for");
  return *fList[static_cast<size_t>(index)];
}

std::shared_ptr<THotelRoomOverAllocationListInfo> THotelRoomBookings::GetOverAllocationListInfo() const {
  auto result = std::make_shared<THotelRoomOverAllocationListInfo>();
  for (const auto& b : fBookings) {
    const THoteRoomBookingOptionSelectionList& selections = b->GetHoteRoomBookingOptionSelectionList();
    const auto prices = selections.GetPrices();
    for (int p = 0; p < prices->Count(); ++p) {
      const THotelroomOptionSelectionPriceRef& price = prices->GetOptionSelection(p);
      const int32_t id = price->GetRecordId();
      // Fresh for each booking and set-up, so runs never join across them.
      TOverAllocationDatesList days;
      const double last = WholeDay(b->ToDate());
      // A stay whose nights no 32-bit count holds (or whose date is no number) is refused here,
      // not walked day by day.
      WholeDaysBetween(last, WholeDay(b->FromDate()));
      // The end test stands after the body, so a stay from 100 to 103 looks at 100, 101 and 102,
      // and one that starts and ends on day 100 is still looked at once.
      for (double day = WholeDay(b->FromDate());; day += 1) {
        const int32_t reserved = selections.GetReserved(id, day, day + 1);
        const int32_t allocated = selections.GetTotalAllocated(id, day, day + 1);
        if (reserved < allocated) days.Add(day, allocated, reserved);
        if (!(day + 1 < last)) break;
      }
      for (int i = 0; i < days.Count(); ++i) {
        const TOverAllocationDateListItem& run = days.GetItem(i);
        result->Add(std::make_shared<THotelRoomOverAllocationInfo>(
            price, run.FromDate, run.GetToDate(), run.GetOverAllocated(),
            b->GetAllocatedRooms(id, run.FromDate, run.GetToDate())));
      }
    }
  }
  return result;
}

// Acts on the picks only; excess nobody picked stays. Each picked allocation is given up over its
// own whole period, not just the run: picked in a run 102 to 103, an allocation from 100 to 105
// goes entirely.
void THotelRoomBookings::RemoveOverAllocated(const THotelRoomOverAllocationListInfo& overAllocated) {
  // A room over runs of days of different excess stands in each run's record and may be picked in
  // more than one: it is given up once.
  std::set<int32_t> givenUp;
  for (int i = 0; i < overAllocated.Count(); ++i) {
    const THotelRoomAllocationInfoList& picked = overAllocated.GetItem(i)->GetRemovedAllocationList();
    // A copy: deallocating may touch the lists the records were given.
    std::vector<THotelRoomAllocationRef> allocations;
    // The copied pointers also keep each allocation alive should its booking let go of it.
    for (int j = 0; j < picked.Count(); ++j) allocations.push_back(picked.GetInfo(j));
    // Two room bookings may share a set-up: the room is given up by the one that holds it.
    for (const THotelRoomAllocationRef& a : allocations)
      if (givenUp.insert(a->GetRecordId()).second)
        HolderOf(a->GetRecordId()).DeAllocate(a->GetRecordId(), a->GetStartDate(), a->GetEndDate());
  }
}

}  // namespace zv
