/*
 * Keeps the rooms allocated to a hotel room booking in step with the option selections that count
 * them per price and period. The plain collections at the top hold allocations and rooms and do
 * lookup, bounds checks and removal. The booking methods on top of them change the selections and
 * the allocation collection together: Allocate, DeAllocate and ChangeAllocationTime also call the
 * allocation service and restore the in-memory state on failure, while AddAllocation and the
 * Remove methods work without that service. TAllocationSelectionList is derived from the
 * selections: it splits a stay where the counts of a price change, and GetFulllTimeAllocated reads
 * the whole-stay count back from it.
 */
#include "booking/hotel_allocations.h"

#include <algorithm>

#include "booking/hotel_guests.h"
#include "booking/hotel_room_bookings.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_hotel_rooms.h"

namespace zv {

namespace {
bool SameTextIgnoringCase(const std::string& a, const std::string& b) { return StringMin(a, b) == 0; }

// Marked noreturn so that GetAllocationByRecId can end with this call instead of a return
// statement.
[[noreturn]] void RaiseNoAllocation(int32_t recordId) {
  throw Exception(Format("No allocation with recordId %d found", {recordId}));
}
}  // namespace

// ---- THotelRoomAllocation and its lists

THotelRoomAllocation::THotelRoomAllocation(int32_t recordId, std::string roomId, std::string roomTypeId,
                                           int32_t priceRecId, double fromTime, double endTime,
                                           std::string roomDescription, std::string roomTypeDescription, int32_t color,
                                           TComboBox_ResourceBookingUseStatus useStatus, std::string extraDesc,
                                           int32_t guestCount)
    : fRecordId(recordId),
      fRoomId(std::move(roomId)),
      fRoomTypeId(std::move(roomTypeId)),
      fPriceRecId(priceRecId),
      fFromTime(fromTime),
      fEndTime(endTime),
      fRoomDescription(std::move(roomDescription)),
      fRoomTypeDescription(std::move(roomTypeDescription)),
      fColor(color),
      fUseStatus(useStatus),
      fExtraDesc(std::move(extraDesc)),
      fGuestCount(guestCount) {}

// Nothing rejects a room id that is already present: one room may have several allocations for
// different periods, and GetAllocation then returns the one added first.
void THotelRoomAllocations::Add(THotelRoomAllocationRef allocation) {
  // The key is taken before the reference is moved into the entry, and it does not follow later
  // changes of the allocation.
  std::string key = allocation->GetRoomId();
  fList.emplace_back(std::move(key), std::move(allocation));
}

// Appends under the caller's key, which need not be the allocation's own room id. An entry already
// stored under that key stays in front of the new one.
void THotelRoomAllocations::SetAllocation(const std::string& roomId, THotelRoomAllocationRef allocation) {
  fList.emplace_back(roomId, std::move(allocation));
}

void THotelRoomAllocations::Delete(int index) {
  // Called only for its range check, which raises before an invalid iterator can be formed.
  GetAllocationByIndex(index);
  fList.erase(fList.begin() + index);
}

// The returned reference points into the list itself, so adding or removing entries can invalidate
// it. Callers that change the list copy the shared reference first, as RemoveAllAllocations does.
const THotelRoomAllocationRef& THotelRoomAllocations::GetAllocationByIndex(int i) const {
  if (i < 0 || i >= Count()) RaiseBookingAssertion("an allocation beyond the collection is asked for");
  return fList[static_cast<size_t>(i)].second;
}

THotelRoomAllocationRef THotelRoomAllocations::GetAllocation(const std::string& roomId) const {
  for (const auto& entry : fList)
    if (SameTextIgnoringCase(entry.first, roomId)) return entry.second;
  return nullptr;
}

// Matches on the record id, not on the object, so a different object with the same id is removed
// too. One entry goes per call, the first match, and an unknown id is silently ignored.
void THotelRoomAllocations::Remove(const THotelRoomAllocation& allocation) {
  const auto it = std::find_if(fList.begin(), fList.end(),
                               [&](const auto& e) { return e.second->GetRecordId() == allocation.GetRecordId(); });
  if (it != fList.end()) fList.erase(it);
}

const THotelRoomAllocationRef& THotelRoomAllocationInfoList::GetInfo(int index) const {
  if (index < 0 || index >= Count()) RaiseBookingAssertion("an allocation beyond the info list is asked for");
  return fList[static_cast<size_t>(index)];
}

// Compares object addresses, unlike the removal from THotelRoomAllocations, which compares record
// ids. An equal copy of an allocation is therefore not found.
void THotelRoomAllocationInfoList::Remove(const THotelRoomAllocation* info) {
  const auto it = std::find_if(fList.begin(), fList.end(), [&](const auto& a) { return a.get() == info; });
  if (it != fList.end()) fList.erase(it);
}

bool THotelRoomAllocationInfoList::Contains(const THotelRoomAllocation* info) const {
  return std::any_of(fList.begin(), fList.end(), [&](const auto& a) { return a.get() == info; });
}

// The list takes ownership of the room. The key has to be read first, because the pointer is empty
// once it has been moved.
void THotelRoomInfoList::Add(std::unique_ptr<THotelRoomInfo> roomInfo) {
  std::string key = roomInfo->RoomId;
  fList.emplace_back(std::move(key), std::move(roomInfo));
}

// Moves the rooms over instead of copying them, so the source ends up empty and no longer owns
// anything.
void THotelRoomInfoList::Add(THotelRoomInfoList& source) {
  // Adding a list to itself would grow the vector while the loop iterates over it and then clear
  // it, losing the rooms.
  if (&source == this) return;
  for (auto& entry : source.fList) fList.push_back(std::move(entry));
  source.fList.clear();
}

THotelRoomInfo& THotelRoomInfoList::GetRoom(int i) const {
  if (i < 0 || i >= Count()) RaiseBookingAssertion("a room beyond the room list is asked for");
  return *fList[static_cast<size_t>(i)].second;
}

// The pointer stays owned by the list and is null when the room id is unknown, so callers must
// test it and must not keep it beyond the room's removal.
THotelRoomInfo* THotelRoomInfoList::GetRoomInfo(const std::string& roomId) const {
  for (const auto& entry : fList)
    if (SameTextIgnoringCase(entry.first, roomId)) return entry.second.get();
  return nullptr;
}

// A room that is missing raises here, whereas the allocation collections ignore it. Erasing
// destroys the room object that the entry owns, so a reference obtained from GetRoom must not be
// used afterwards.
void THotelRoomInfoList::Remove(const THotelRoomInfo& roomInfo) {
  const auto it = std::find_if(fList.begin(), fList.end(),
                               [&](const auto& e) { return SameTextIgnoringCase(e.first, roomInfo.RoomId); });
  if (it == fList.end()) RaiseBookingAssertion("a room that is not in the room list is removed");
  fList.erase(it);
}

// ---- Allocations of a room booking

void THotelRoomBooking::AddAllocation(const THotelRoomAllocationRef& allocation) {
  // The count is raised before the allocation is stored, so if this throws the collection is still
  // unchanged. TakeOut and DeAllocate lower the count with the same price, period and whole-stay
  // flag.
  fSelections.IncAllocated(allocation->GetPriceRecId(), allocation->GetStartDate(), allocation->GetEndDate(),
                           IsWholeStay(allocation->GetStartDate(), allocation->GetEndDate()));
  fRoomAllocations.Add(allocation);
}

// Builds the allocation from the tables and passes it to the overload above, which does the
// counting. A room type or room that is not found is no error: the colour stays 0 and the
// description empty.
THotelRoomAllocationRef THotelRoomBooking::AddAllocation(const std::string& roomTypeId, const std::string& roomId,
                                                         int32_t recordId, int32_t priceRecId, double fromTime,
                                                         double endTime, const std::string& ExtraDesc) {
  TzvDefaultDatabase& db = Database();
  int32_t color = 0;
  std::string roomTypeDescription, roomDescription;
  // The fields are read from the shared table straight after the existence test, which is relied
  // on to leave the table on the matching row. No other lookup in that table may come between.
  if (EMResourceGroupExists(db, roomTypeId, HotelId, false)) {
    TzvTable& groups = db.SharedTable(IDTABLEEMRESOURCEGROUP);
    color = groups.FieldByNameZv("Color")->AsInteger();
    roomTypeDescription = groups.FieldByNameZv("Description")->AsString();
  }
  if (EMResourceExists(db, roomId, HotelId, false))
    roomDescription = db.SharedTable(IDTABLEEMRESOURCE).FieldByNameZv("Description")->AsString();
  const int32_t guests = EMParticipantCount(db, BookingNumber, roomId);
  const auto useStatus =
      static_cast<TComboBox_ResourceBookingUseStatus>(GetEMHotelBookingRoomUseStatus(db, BookingNumber, roomId, HotelId));
  auto allocation = std::make_shared<THotelRoomAllocation>(recordId, roomId, roomTypeId, priceRecId, fromTime, endTime,
                                                           roomDescription, roomTypeDescription, color, useStatus,
                                                           ExtraDesc, guests);
  AddAllocation(allocation);
  return allocation;
}

// The order matters: check first, then remember the state, then change memory and database inside
// one transaction. An exception before KeepChanges leaves the booking as it was.
void THotelRoomBooking::Allocate(const std::string& bookingNumber, const std::string& roomId, int32_t priceRecId,
                                 double fromTime, double endTime, const std::string& ExtraDesc) {
  // Runs before anything is changed, so a refusal needs no undoing.
  fSelections.PreAllocateCheck(priceRecId, fromTime, endTime);
  // What a failure returns to: the selections with their counts, record ids and deleted ids.
  TzvTableState undo;
  undo.Keep(fSelections).Keep(fRoomAllocations);
  IHotelRoomAllocationService& service = AllocationService();
  // The returned selection is not used; the call is made for its effect on the selections, which
  // are persisted next.
  fSelections.GetSelectionByRecordId(priceRecId, fromTime, endTime, true);
  RunInTransaction(&Database(), [&] {
    // Persisted twice in the transaction: here before the room is allocated, and again at the end,
    // when AddAllocation has changed the counts.
    service.PersistHoteRoomBookingOptionSelectionList(fSelections);
    // The smallest 32-bit integer serves as a temporary record id until the service returns the
    // real one. It is written as a subtraction because 2147483648 does not fit an int, so negating
    // it would not give an int constant.
    const THotelRoomAllocationRef allocation =
        AddAllocation(RoomTypeId, roomId, -2147483647 - 1, priceRecId, fromTime, endTime, ExtraDesc);
    allocation->SetRecordId(service.AllocateHotelRoom(bookingNumber, RoomTypeId, roomId, fRecordId, fromTime,
                                                      endTime, HotelId, priceRecId, 1, -1));
    service.PersistHoteRoomBookingOptionSelectionList(fSelections);
  });
  // From here on the new state stands. Sorting and notifying come after it, so listeners are told
  // only about an allocation whose transaction has gone through.
  undo.KeepChanges();
  fSelections.Sort();
  DoOnHotelRoomBookingChange();
}

bool THotelRoomBooking::DeAllocate(int32_t allocationRecId, double fromTime, double toTime) {
  // Raises for an unknown id before anything is touched. The local shared reference also keeps the
  // allocation alive while it is being taken out of the collection.
  const THotelRoomAllocationRef allocation = GetAllocationByRecId(allocationRecId);
  TzvTableState undo;
  undo.Keep(fSelections).Keep(fRoomAllocations);
  IHotelRoomAllocationService& service = AllocationService();
  bool result = false;
  fSelections.DecAllocated(allocation->GetPriceRecId(), allocation->GetStartDate(), allocation->GetEndDate(),
                           IsWholeStay(allocation->GetStartDate(), allocation->GetEndDate()));
  RunInTransaction(&Database(), [&] {
    result = service.DeAllocateHotelRoom(allocationRecId, fromTime, toTime, -1);
    if (fGuestList) fGuestList->UnlinkRoom(allocation->GetRoomId());
    fRoomAllocations.Remove(*allocation);
    // The service's answer decides who stores the lowered counts: on false they are persisted
    // here, within the same transaction, and on true this step is skipped.
    if (!result) service.PersistHoteRoomBookingOptionSelectionList(fSelections);
  });
  undo.KeepChanges();
  DoOnHotelRoomBookingChange();
  return result;
}

// Moves the end of one allocation, identified by room, start and old end, all compared exactly.
// The period between old and new end is booked in or out of the selections, and the service is
// told last.
void THotelRoomBooking::ChangeAllocationTime(const std::string& roomId, double fromTime, double orginalToTime,
                                             double newToTime) {
  THotelRoomAllocationRef allocation;
  bool moved = false;
  for (int i = 0; i < fRoomAllocations.Count() && !allocation; ++i) {
    const THotelRoomAllocationRef& a = fRoomAllocations.GetAllocationByIndex(i);
    if (a->GetRoomId() != roomId || a->GetStartDate() != fromTime) continue;
    // An allocation that already has the new end is only noted, since a later one may still match
    // the old end. If none does, the change counts as done and the method returns quietly, so
    // repeating a call does not raise.
    if (a->GetEndDate() == orginalToTime) allocation = a;
    else if (a->GetEndDate() == newToTime) moved = true;
  }
  if (!allocation) {
    if (moved) return;
    throw EHotelRoomBookingException(zvFormatString("Fann ekki úthlutun sem á að breyta", {}, 3029292));
  }
  const int32_t price = allocation->GetPriceRecId();
  // Only the added part needs checking. For a stay from day 10 to 12 extended to 15, that is 12 to
  // 15; shortening needs no check.
  if (newToTime > orginalToTime) fSelections.PreAllocateCheck(price, orginalToTime, newToTime);
  // A failure gives back the selections and the allocation's end.
  TzvTableState undo;
  undo.Keep(fSelections).OnExit([&] { allocation->SetNewEndTime(orginalToTime); });
  // A new selection takes the set-up and reserved rooms of the allocation's old period.
  auto addSelection = [&](double from, double to, int32_t allocated) {
    const THoteRoomBookingOptionSelection* old = fSelections.GetSelection(price, fromTime, orginalToTime);
    if (!old) RaiseBookingAssertion("no option selection of the price set-up covers the allocation");
    fSelections.AddSelection(std::make_unique<THoteRoomBookingOptionSelection>(
        -1, old->GetPrice(), fSelections.GetReserved(price, fromTime, orginalToTime), allocated, this, from, to,
        nullptr, 0, 0));
  };
  // Shortening 10 to 15 down to 10 to 12: the selection for 10 to 12 gains one, the freed 12 to 15
  // is decremented, and the old 10 to 15 loses one. The selection for the new period must be made
  // first, because addSelection reads the old one.
  if (newToTime < orginalToTime) {
    // The allocation now lies in [start, new end]: that selection counts it, made when missing.
    if (fSelections.ContainsSelection(price, fromTime, newToTime))
      fSelections.GetSelectionByRecordId(price, fromTime, newToTime, false)->ChangeAllocated(1, fromTime, newToTime);
    else
      addSelection(fromTime, newToTime, 1);
    fSelections.DecAllocated(price, newToTime, orginalToTime, false);
    fSelections.ChangeAllocationCount(price, -1, fromTime, orginalToTime, IsWholeStay(fromTime, orginalToTime));
  } else {
    // Extending 10 to 12 up to 15: a selection for 12 to 15 is made with no allocations if
    // missing, and the increment then counts the room in it.
    if (!fSelections.ContainsSelection(price, orginalToTime, newToTime)) addSelection(orginalToTime, newToTime, 0);
    fSelections.IncAllocated(price, orginalToTime, newToTime, false);
  }
  allocation->SetNewEndTime(newToTime);
  // GetFulllTimeAllocated recomputes from the current selections, so this call must come after the
  // count changes above.
  AllocationService().ChangeAllocation(allocation->GetRecordId(), fromTime, newToTime, GetFulllTimeAllocated(price));
  undo.KeepChanges();
}

// Undoes AddAllocation in memory, without calling the service. The collection entry goes last
// because it may hold the last reference to the allocation that the parameter refers to. A null
// guest list leaves the guests' room links alone.
void THotelRoomBooking::TakeOut(const THotelRoomAllocation& allocation, THotelGuestList* guestList) {
  if (guestList) guestList->UnlinkRoom(allocation.GetRoomId());
  fSelections.DecAllocated(allocation.GetPriceRecId(), allocation.GetStartDate(), allocation.GetEndDate(),
                           IsWholeStay(allocation.GetStartDate(), allocation.GetEndDate()));
  fRoomAllocations.Remove(allocation);
}

void THotelRoomBooking::RemoveAllocation(const THotelRoomAllocation& allocation) { TakeOut(allocation, nullptr); }

void THotelRoomBooking::RemoveAllAllocations(THotelGuestList* guestList) {
  while (fRoomAllocations.Count() > 0) {
    // Copied rather than bound as a reference, because TakeOut erases the entry and the allocation
    // is still compared afterwards.
    const THotelRoomAllocationRef first = fRoomAllocations.GetAllocationByIndex(0);
    TakeOut(*first, guestList);
    // Two allocations of one record id: the removal must still shrink the collection.
    if (fRoomAllocations.Count() > 0 && fRoomAllocations.GetAllocationByIndex(0) == first) fRoomAllocations.Delete(0);
  }
}

// The room id is accepted but not looked at; the check depends on price and period alone.
void THotelRoomBooking::PreAllocateCheck(const std::string&, int32_t priceRecId, double fromTime,
                                         double endTime) const {
  fSelections.PreAllocateCheck(priceRecId, fromTime, endTime);
}

// Builds a fresh selection list on each call and picks the line that spans exactly the whole stay.
// AddBooking adds that line even when the counts vary within the stay; without any reserved or
// allocated room there is none, and the result is 0.
int32_t THotelRoomBooking::GetFulllTimeAllocated(int32_t priceRecId) {
  return TAllocationSelectionList(*this).GetAllocated(priceRecId, fFromDate, fToDate);
}

bool THotelRoomBooking::IsAllocated(const std::string& roomId, int32_t priceRecId, double fromDate,
                                    THotelRoomAllocationRef& allocation) const {
  for (int i = 0; i < fRoomAllocations.Count(); ++i) {
    const THotelRoomAllocationRef& a = fRoomAllocations.GetAllocationByIndex(i);
    // The start day is included and the end day is not: an allocation from 10 to 12 covers 10 and
    // 11, but not 12. An allocation of zero length never matches, and on false the output
    // reference is left unchanged.
    if (a->GetRoomId() == roomId && a->GetPriceRecId() == priceRecId && a->GetStartDate() <= fromDate &&
        a->GetEndDate() > fromDate) {
      allocation = a;
      return true;
    }
  }
  return false;
}

bool THotelRoomBooking::HasAllocation(int32_t allocationRecId) const {
  for (int i = 0; i < fRoomAllocations.Count(); ++i)
    if (fRoomAllocations.GetAllocationByIndex(i)->GetRecordId() == allocationRecId) return true;
  return false;
}

// Never returns null: an unknown id raises. HasAllocation is the test that does not raise.
THotelRoomAllocationRef THotelRoomBooking::GetAllocationByRecId(int32_t allocationRecId) const {
  for (int i = 0; i < fRoomAllocations.Count(); ++i)
    if (fRoomAllocations.GetAllocationByIndex(i)->GetRecordId() == allocationRecId)
      return fRoomAllocations.GetAllocationByIndex(i);
  RaiseNoAllocation(allocationRecId);
}

// Compares the room id exactly, case included, whereas THotelRoomAllocations::GetAllocation goes
// through SameTextIgnoringCase.
bool THotelRoomBooking::ContainsRoom(const std::string& roomId) const {
  for (int i = 0; i < fRoomAllocations.Count(); ++i)
    if (fRoomAllocations.GetAllocationByIndex(i)->GetRoomId() == roomId) return true;
  return false;
}

// With several allocations of one room the price of the first is returned. The -1 for an unknown
// room must be tested before it is passed on, since GetAllocatedRooms with a period takes -1 to
// mean any price.
int32_t THotelRoomBooking::GetRoomPriceId(const std::string& roomId) const {
  for (int i = 0; i < fRoomAllocations.Count(); ++i)
    if (fRoomAllocations.GetAllocationByIndex(i)->GetRoomId() == roomId)
      return fRoomAllocations.GetAllocationByIndex(i)->GetPriceRecId();
  return -1;
}

// The list is new but shares the allocation objects: removing from it does not affect the booking,
// while a changed end time shows in both.
THotelRoomAllocationInfoListRef THotelRoomBooking::GetAllocatedRooms() const {
  auto list = std::make_shared<THotelRoomAllocationInfoList>();
  for (int i = 0; i < fRoomAllocations.Count(); ++i) list->Add(fRoomAllocations.GetAllocationByIndex(i));
  return list;
}

THotelRoomAllocationInfoListRef THotelRoomBooking::GetAllocatedRooms(int32_t priceRecId) const {
  auto list = std::make_shared<THotelRoomAllocationInfoList>();
  for (int i = 0; i < fRoomAllocations.Count(); ++i) {
    const THotelRoomAllocationRef& a = fRoomAllocations.GetAllocationByIndex(i);
    // Allocations whose start equals their end cover no time and are left out; the overload
    // without a price keeps them.
    if (a->GetPriceRecId() == priceRecId && a->GetStartDate() != a->GetEndDate()) list->Add(a);
  }
  return list;
}

THotelRoomAllocationInfoListRef THotelRoomBooking::GetAllocatedRooms(int32_t priceRecId, double fromDate,
                                                                     double toDate) const {
  auto list = std::make_shared<THotelRoomAllocationInfoList>();
  for (int i = 0; i < fRoomAllocations.Count(); ++i) {
    const THotelRoomAllocationRef& a = fRoomAllocations.GetAllocationByIndex(i);
    // Tests for overlap with touching ends excluded: an allocation from 10 to 12 is not returned
    // for 12 to 15, since 12 is not greater than 12. The last condition is needed because an empty
    // period such as 11 to 11 would otherwise pass for 10 to 12.
    if ((priceRecId == -1 || a->GetPriceRecId() == priceRecId) && a->GetStartDate() < toDate &&
        a->GetEndDate() > fromDate && a->GetStartDate() < a->GetEndDate())
      list->Add(a);
  }
  return list;
}

// Gives one id per allocation, so a room allocated for two periods appears twice.
std::vector<std::string> THotelRoomBooking::GetAlllocationRoomIds() const {
  std::vector<std::string> ids;
  for (int i = 0; i < fRoomAllocations.Count(); ++i) ids.push_back(fRoomAllocations.GetAllocationByIndex(i)->GetRoomId());
  return ids;
}

std::vector<std::string> THotelRoomBooking::GetAlllocationRoomIds(int32_t priceRecId) const {
  std::vector<std::string> ids;
  for (int i = 0; i < fRoomAllocations.Count(); ++i) {
    const THotelRoomAllocationRef& a = fRoomAllocations.GetAllocationByIndex(i);
    if (a->GetPriceRecId() == priceRecId) ids.push_back(a->GetRoomId());
  }
  return ids;
}

std::string THotelRoomBooking::RoomAllocationNumbers() const {
  std::string text;
  for (int i = 0; i < fRoomAllocations.Count(); ++i) {
    if (i > 0) text += ", ";
    text += fRoomAllocations.GetAllocationByIndex(i)->GetRoomId();
  }
  return text;
}

// ---- The allocation selection list

TAllocationSelectionListItem::TAllocationSelectionListItem(THotelRoomBooking* hotelRoomBooking,
                                                           THotelroomOptionSelectionPriceRef price, double fromDate,
                                                           double toDate, int32_t reserved, int32_t totalAllocated,
                                                           double roomPrice)
    : fHotelRoomBooking(hotelRoomBooking),
      fPrice(std::move(price)),
      fFromDate(fromDate),
      fToDate(toDate),
      fReserved(reserved),
      fTotalAllocated(totalAllocated),
      fColor(hotelRoomBooking ? hotelRoomBooking->LabelColor : 0),
      fRoomPrice(roomPrice) {}

// Lines without a price equal nothing, not even themselves. Booking, colour and room price are
// left out of the comparison.
bool TAllocationSelectionListItem::IsEqual(const TAllocationSelectionListItem& compareItem) const {
  return fPrice && compareItem.fPrice && fPrice->GetRecordId() == compareItem.fPrice->GetRecordId() &&
         fFromDate == compareItem.fFromDate && fToDate == compareItem.fToDate &&
         fReserved == compareItem.fReserved && fTotalAllocated == compareItem.fTotalAllocated;
}

// Sorting is done once, after the lines have been added, since AddBooking appends them price by
// price.
TAllocationSelectionList::TAllocationSelectionList(THotelRoomBooking& booking) {
  AddBooking(booking);
  SortList();
}

TAllocationSelectionList::TAllocationSelectionList(const THotelRoomBookings& bookings) {
  for (int i = 0; i < bookings.Count(); ++i) AddBooking(bookings.GetBooking(i));
  SortList();
}

const TAllocationSelectionListItem& TAllocationSelectionList::GetItem(int index) const {
  if (index < 0 || index >= Count()) RaiseBookingAssertion("a line beyond the allocation selection list is asked for");
  return *fList[static_cast<size_t>(index)];
}

// Compares the price by object, not by record id, so it must be given the same price object that
// the lines were built with. Both dates must match exactly.
bool TAllocationSelectionList::ContainsSelection(const THotelroomOptionSelectionPrice* price, double fromDate,
                                                 double toDate) const {
  return std::any_of(fList.begin(), fList.end(), [&](const auto& item) {
    return item->GetPrice().get() == price && item->GetFromDate() == fromDate && item->GetToDate() == toDate;
  });
}

// Only a line with exactly this period counts; nothing is summed over partial periods. A result of
// 0 can also mean that there is no such line.
int32_t TAllocationSelectionList::GetAllocated(int32_t priceRecId, double fromDate, double toDate) const {
  for (const auto& item : fList)
    if (item->GetPrice() && item->GetPrice()->GetRecordId() == priceRecId && item->GetFromDate() == fromDate &&
        item->GetToDate() == toDate)
      return item->GetTotalAllocated();
  return 0;
}

// Returns the dates that cut the stay into periods with constant counts for one price. With 2
// reserved for 10 to 12, 2 for 12 to 13, 3 for 13 to 15 and nothing allocated, the candidates 10,
// 12, 13 and 15 become 10, 13 and 15.
std::vector<double> TAllocationSelectionList::GetChangeDates(const THotelRoomBooking& booking, int32_t priceRecId) {
  const THoteRoomBookingOptionSelectionList& selections = booking.GetHoteRoomBookingOptionSelectionList();
  TSortedDateList days;
  days.AddDate(booking.FromDate());
  // The bounds of selections of other prices are collected as well; they drop out below unless the
  // counts of this price change there.
  for (int i = 0; i < selections.Count(); ++i) {
    days.AddDate(selections.GetSelection(i).GetFromDate());
    days.AddDate(selections.GetSelection(i).GetToDate());
  }
  days.AddDate(booking.ToDate());
  if (days.Count() < 2) RaiseBookingAssertion("fewer than two change dates");
  std::vector<double> dates{days.GetDate(0)};
  int32_t lastAllocated = 0, lastReserved = 0;
  for (int i = 0; i + 1 < days.Count(); ++i) {
    const int32_t allocated = selections.GetTotalAllocated(priceRecId, days.GetDate(i), days.GetDate(i + 1));
    const int32_t reserved = selections.GetReserved(priceRecId, days.GetDate(i), days.GetDate(i + 1));
    // The first date is already in the result and there are no earlier counts to compare with.
    // Without the index test a nonzero first period would add that date twice and produce an empty
    // period.
    if (i > 0 && (allocated != lastAllocated || reserved != lastReserved)) dates.push_back(days.GetDate(i));
    lastAllocated = allocated, lastReserved = reserved;
  }
  dates.push_back(days.GetLastDate());
  return dates;
}

// Turns neighbouring dates into lines, so three dates give at most two. Periods with nothing
// reserved or allocated get no line, and neither does one equal to a line already in the list.
void TAllocationSelectionList::AddItems(THotelRoomBooking& booking, const THotelroomOptionSelectionPriceRef& price,
                                        const std::vector<double>& dates) {
  const THoteRoomBookingOptionSelectionList& selections = booking.GetHoteRoomBookingOptionSelectionList();
  const int32_t id = price->GetRecordId();
  for (size_t i = 0; i + 1 < dates.size(); ++i) {
    const double from = dates[i], to = dates[i + 1];
    const int32_t allocated = selections.GetTotalAllocated(id, from, to);
    const int32_t reserved = selections.GetReserved(id, from, to);
    if (reserved <= 0 && allocated <= 0) continue;
    auto item = std::make_unique<TAllocationSelectionListItem>(&booking, price, from, to, reserved, allocated,
                                                               selections.GetRoomPrice(id, from, to));
    const bool known = std::any_of(fList.begin(), fList.end(), [&](const auto& x) { return x->IsEqual(*item); });
    if (!known) fList.push_back(std::move(item));
  }
}

void TAllocationSelectionList::AddBooking(THotelRoomBooking& booking) {
  const auto prices = booking.GetHoteRoomBookingOptionSelectionList().GetPrices();
  for (int i = 0; i < prices->Count(); ++i) {
    const THotelroomOptionSelectionPriceRef& price = prices->GetOptionSelection(i);
    AddItems(booking, price, GetChangeDates(booking, price->GetRecordId()));
    // A price whose counts change on day 13 of a stay from 10 to 15 has lines for 10 to 13 and 13
    // to 15. This adds the one for 10 to 15, which GetFulllTimeAllocated looks up.
    if (!ContainsSelection(price.get(), booking.FromDate(), booking.ToDate()))
      AddItems(booking, price, {booking.FromDate(), booking.ToDate()});
  }
}

void TAllocationSelectionList::SortList() {
  // Stable: the day-truncated comparisons need not be a strict order.
  std::stable_sort(fList.begin(), fList.end(), [](const auto& a, const auto& b) {
    if (const int c = NameOrder(a->GetRoomTypeId(), b->GetRoomTypeId()); c != 0) return c < 0;
    if (const int c = NameOrder(a->GetPriceDescription(), b->GetPriceDescription()); c != 0) return c < 0;
    if (a->GetFromDate() != b->GetFromDate()) return a->GetFromDate() < b->GetFromDate();
    return WholeDaysBetween(b->GetToDate(), a->GetToDate()) < 0;  // the later end first
  });
}

}  // namespace zv
