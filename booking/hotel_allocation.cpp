// Rooms given to a hotel booking: allocating a room of a booked room type, taking it back and
// re-dating it, the counts of allocated rooms, the free rooms of a room type or a hotel over a
// period, rooms not yet full of guests, and whether a room is booked on a day.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "booking/hotel_allocations.h"
#include "booking/hotel_availability.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_resources.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;

// EM-CANSPLITROOMSTAYINMANYROOMS: rooms free for part of a period are listed with their free
// stretches.
constexpr int32_t kCanSplitRoomStay = 25754;

// Every refusal here goes through this one throw, an EHotelServiceException with the formatted
// text. Since it never returns, code after a failed Findkey or Eof test can rely on standing on a
// valid row.
[[noreturn]] void HotelAllocationRaise(std::string_view text, std::initializer_list<FormatArg> args, int number) {
  throw EHotelServiceException(zvFormatString(text, args, number));
}

double HotelAllocationToday() { return std::trunc(LocalNow()); }

}  // namespace

// The id checks run before Write, so empty input takes no hold and touches no table. Inside it the
// order matters: the confirmation is read, the selection row and room type are checked, the room
// is booked, and only then are the rows counted for over-allocation. The value returned is the
// record id BookResource gave, which DeAllocateHotelRoom and ChangeAllocation later take as their
// recordId.
int32_t THotelServiceImpl::AllocateHotelRoom(const std::string& hotelBookingId, const std::string& roomTypeId,
                                             const std::string& roomId, int32_t groupBookingRecordId,
                                             double fromTime, double toTime, int32_t hotelId, int32_t priceRecId,
                                             int32_t /*fullTimeAllocated*/, int32_t recordId) {
  if (IsEmptyString(hotelBookingId)) HotelAllocationRaise("Bókunarnúmer má ekki vera autt", {}, 3028143);
  if (IsEmptyString(roomTypeId)) HotelAllocationRaise("Herbergistegund má ekki vera auð", {}, 3028144);
  if (IsEmptyString(roomId)) HotelAllocationRaise("Herbergisnúmer má ekki vera autt", {}, 3028145);
  // Declared outside the lambda because BookResource's id is assigned inside it and returned after
  // Write has ended.
  int32_t id = 0;
  // The booking's confirmation as it stands under its hold.
  Write({.Numbers = {hotelBookingId}}, [&] {
    EMBookingExists(fDb, hotelBookingId, true);
    double deadline = 0;
    bool confirmed = false;
    {
      TzvTable& bookings = Table(TCursor::Bookings);
      TzvTableState state(bookings);
      state.Index(kEMBookingByNumber);
      if (bookings.Findkey({Variant(hotelBookingId)})) {
        deadline = D(bookings, "ConfirmationDeadline");
        confirmed = I(bookings, "ConfirmationStatus") == kEMConfirmationConfirmed;
      }
    }
    // A confirmed booking's room has nothing left to expire, so the deadline goes to 0 and the
    // room is booked as confirmed. Otherwise the room is booked as reserved and carries the
    // booking's own deadline.
    if (confirmed) deadline = 0;
    {
      TzvTable& rows = Table(TCursor::HotelroomBookings);
      TzvTableState state(rows);
      // Equal lower and upper bounds on the first two key fields narrow the cursor to the rows of
      // this room-type booking and this price record. AllocateFrom, the third field, is left open
      // and only orders them.
      state.Index(_TTableEMHotelroomBookings::kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom)
          .Range({Variant(groupBookingRecordId), Variant(priceRecId)},
                 {Variant(groupBookingRecordId), Variant(priceRecId)});
      // Only the first row in the range is tested. With a RoomCount of 3, an Allocated of 3 still
      // passes and 4 is refused. This is a quick test on the stored counts;
      // RoomsAllocatedBeyondReserved does the exact one after the room is booked.
      rows.First();
      if (rows.Eof())
        HotelAllocationRaise("Fann ekki hótelherbergistegundarbókunarfærsla  %s %s", {N(groupBookingRecordId), N(priceRecId)},
              3027068);
      // A selection row whose rooms are all allocated still takes this one: the model counts the
      // room in before it asks.
      if (I(rows, "Allocated") > I(rows, "RoomCount"))
        HotelAllocationRaise("Það er búið að úthluta öllum hótelherbergjum í þessum flokki", {}, 3027067);
    }
    // The guest limit starts as the room type's MaxLinkCount and gives way to the MaxGuests of the
    // set-up found under priceRecId. A priceRecId without a set-up is no error: the room type's
    // limit stands.
    int32_t color = 0, maxGuests = 0;
    {
      TzvTable& types = Table(TCursor::ResourceGroups);
      TzvTableState state(types);
      state.Index(_TTableEMResourceGroup::kByGroupIdAndOwner);
      if (!types.Findkey({Variant(roomTypeId), Variant(hotelId)}))
        HotelAllocationRaise("Fann ekki herbergistegundarfærslu %s %s", {N(hotelId), roomTypeId}, 3028146);
      color = I(types, "Color");
      maxGuests = I(types, "MaxLinkCount");
      TzvTable& setups = Table(TCursor::Selection);
      TzvTableState setupState(setups);
      setupState.Index(kKeyByRecordId);
      if (setups.Findkey({Variant(priceRecId)})) maxGuests = I(setups, "MaxGuests");
    }
    TEMBookResourceRequest r;
    r.BookingNumber = hotelBookingId;
    r.ResourceTypeId = roomTypeId;
    r.ResourceId = roomId;
    r.TimeOption = _cbCalendarOptionsAllDayEvent;
    r.FromTime = fromTime;
    r.ToTime = toTime;
    r.ConfirmationDeadline = deadline;
    r.Status = confirmed ? kEMReservationConfirmed : kEMReservationReserved;
    r.LabelColor = color;
    r.MaxResourceLinkCount = maxGuests;
    // Ties the room to its room-type booking. RoomsAllocatedBeyondReserved finds the rooms through
    // this link, and DeAllocateHotelRoom follows it back to the selection row whose count it
    // lowers.
    r.MasterRecId = groupBookingRecordId;
    r.ResourceOwnerRecId = hotelId;
    r.PriceRecId = priceRecId;
    r.RecordId = recordId;
    r.OldRecordId = -1;
    // Has to come before the count below, which reads the booked rows and must see this room among
    // them.
    id = fResourceBookingService->BookResource(r);
    // The desk counted the room in from its picture of the booking; another desk may have
    // allocated rooms since. The rows say, under the room-type booking the allocation has just
    // written (held until this transaction ends).
    if (RoomsAllocatedBeyondReserved(groupBookingRecordId, priceRecId, fromTime, toTime))
      HotelAllocationRaise("Það er búið að úthluta öllum hótelherbergjum í þessum flokki", {}, 3027067);
    // Reached only when the count has passed, so a refused room is not reported as changed.
    RoomChanged(hotelId, hotelBookingId, roomId, id);
  });
  return id;
}

// Compares the rooms reserved for a set-up with the most rooms held at the same moment between
// fromTime and toTime, not with the total number of room rows. Two rooms used one after the other
// thus take up one reserved room. When the room-type booking is not found there is nothing to
// compare and the answer is false.
bool THotelServiceImpl::RoomsAllocatedBeyondReserved(int32_t roomTypeBooking, int32_t priceRecId, double fromTime,
                                                     double toTime) {
  TzvTable& rb = Table(TCursor::ResourceBookings);
  TzvTableState state(rb);
  state.Index(kKeyByRecordId);
  if (!rb.Findkey({Variant(roomTypeBooking)})) return false;
  // Copied out now, because the same cursor is later re-indexed to walk the rooms and leaves this
  // row.
  const double typeFrom = D(rb, "DateFrom"), typeTo = D(rb, "DateTo");
  // Reserved: the rows of the set-up over the whole stay (a row without a period is one); one of a
  // shorter stretch only carries rooms allocated there.
  int32_t reserved = 0;
  {
    // For a room-type booking from 10 to 15, a row without a period and RoomCount 2 plus a row
    // from 10 to 15 with RoomCount 1 give 3 reserved. A row from 12 to 14 adds nothing.
    TzvTable& rows = Table(TCursor::HotelroomBookings);
    TzvTableState rowState(rows);
    rowState.Index(_TTableEMHotelroomBookings::kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom)
        .Range({Variant(roomTypeBooking), Variant(priceRecId)}, {Variant(roomTypeBooking), Variant(priceRecId)});
    for (rows.First(); !rows.Eof(); rows.Next())
      if (const double from = D(rows, "AllocateFrom"), to = D(rows, "AllocateTo");
          (from == 0 && to == 0) || (from <= typeFrom && to >= typeTo))
        reserved += I(rows, "RoomCount");
  }
  std::vector<std::pair<double, double>> rooms;
  state.Index(kEMResourceBookingsByMaster).Range({Variant(roomTypeBooking)}, {Variant(roomTypeBooking)});
  // Periods are half-open: a room left on the day the stretch begins, or taken on the day it ends,
  // does not overlap it. Rooms of the same master under another price record belong to another
  // reservation and are left out.
  for (rb.First(); !rb.Eof(); rb.Next())
    if (I(rb, "PriceRecId") == priceRecId && D(rb, "DateFrom") < toTime && D(rb, "DateTo") > fromTime)
      rooms.emplace_back(D(rb, "DateFrom"), D(rb, "DateTo"));
  // The most rooms held at once within the stretch: counted where a room's stay begins.
  std::vector<double> starts{fromTime};
  // The number held can rise only where a stay begins, so the peak is at fromTime or at one of
  // these starts. Rooms already held at fromTime are covered by that first point.
  for (const auto& [from, to] : rooms)
    if (from > fromTime && from < toTime) starts.push_back(from);
  // With a stretch from 10 to 15 and rooms held 10-12, 11-13 and 12-15, the counts are 1 at 10, 2
  // at 11 and 2 at 12, where the first room has just been left. Two reserved rooms are enough;
  // with one reserved the answer is true at 11.
  for (double at : starts) {
    const auto held = std::count_if(rooms.begin(), rooms.end(), [at](const auto& r) { return r.first <= at && at < r.second; });
    if (held > reserved) return true;
  }
  return false;
}

// Takes back the whole room booking whatever period is passed: fromTime and toTime only decide the
// result. Within one Write it frees the room if this booking is checked in there, lowers the
// selection row's count, detaches the guests, deletes the room's usage rows and cancels the
// resource booking.
bool THotelServiceImpl::DeAllocateHotelRoom(int32_t recordId, double fromTime, double toTime,
                                            int32_t /*fullTimeAllocated*/) {
  bool result = false;
  Write({.ResourceBookings = {recordId}}, [&] {
    TzvTable& rb = Table(TCursor::ResourceBookings);
    TzvTableState state(rb);
    state.Index(kKeyByRecordId);
    if (!rb.Findkey({Variant(recordId)})) HotelAllocationRaise("Það er engin hótelherbergisbókun númer %s", {N(recordId)}, 3027076);
    // The fields are copied because the cursor moves on to the master row a few lines below, and
    // they are needed to the end of the method.
    const std::string bookingNumber = S(rb, "BookingNumber");
    const std::string room = S(rb, "ResourceCode");
    const int32_t master = I(rb, "ResourceLinkMasterRecId");
    const int32_t price = I(rb, "PriceRecId");
    const int32_t hotelId = I(rb, "ResourceOwnerRecId");
    if (!rb.Findkey({Variant(master)})) HotelAllocationRaise("Það er engin hótelherbergisbókun númer %s", {N(recordId)}, 3027076);
    const double typeFrom = D(rb, "DateFrom"), typeTo = D(rb, "DateTo");

    TBookingHead booking;
    if (!ReadBookingHead(bookingNumber, booking)) EMBookingExists(fDb, bookingNumber, true);
    // True when the period passed is that of the room-type booking but not that of the whole
    // booking. With a booking from 10 to 20 and a room-type booking from 12 to 15, passing 12 and
    // 15 gives true, while 10 and 20 gives false.
    result = (fromTime != booking.DateFrom || toTime != booking.DateTo) && fromTime == typeFrom && toTime == typeTo;

    {
      TzvTable& rooms = Table(TCursor::Resources);
      TzvTableState roomState(rooms);
      roomState.Index(_TTableEMResource::kByNumberAndOwner);
      if (!rooms.Findkey({Variant(room), Variant(hotelId)}))
        HotelAllocationRaise("%s hefur ekkert herbergi númer '%s'", {GetHotelNameFromHotelId(hotelId), room}, 3028045);
      // The room holds the record id of the booking checked in there, or -1 for none. It is
      // cleared only if it is this booking, so another booking's check-in to the same room stays.
      if (I(rooms, "BookingRecId") == booking.RecordId) {
        rooms.Edit();
        SetI(rooms, "BookingRecId", -1);
        rooms.Post();
      }
    }
    {
      TzvTable& rows = Table(TCursor::HotelroomBookings);
      TzvTableState rowState(rows);
      rowState.Index(_TTableEMHotelroomBookings::kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom)
          .Range({Variant(master), Variant(price)}, {Variant(master), Variant(price)});
      rows.First();
      if (rows.Eof())
        HotelAllocationRaise("Fann ekki hótelherbergistegundarbókunarfærsla  %s %s", {N(master), N(price)}, 3027077);
      rows.Edit();
      // Held at 0 from below, so taking back a room the row never counted cannot make the count
      // negative: 3 becomes 2, and 0 stays 0.
      SetI(rows, "Allocated", std::max(0, I(rows, "Allocated") - 1));
      rows.Post();
    }
    {
      TzvTable& guests = Table(TCursor::Participants);
      TzvTableState guestState(guests);
      guestState.Index(kEMParticipantsByBooking);
      // The guests are gathered first and unlinked after the walk, so whatever UnlinkGuestFromRoom
      // does to the participants cannot disturb the loop over them.
      std::vector<int32_t> unlinked;
      // No range is set here: the cursor is placed at the booking's first participant and the loop
      // itself stops at the first row of another booking.
      guests.FindNearest({Variant(booking.RecordId)}, true);
      for (; !guests.Eof() && I(guests, "EventBookingRecordId") == booking.RecordId; guests.Next()) {
        if (S(guests, "Resource") != room) continue;
        guests.Edit();
        SetS(guests, "Resource", "");
        guests.FieldByNameZv("IsPresent")->SetAsBoolean(false);
        guests.Post();
        unlinked.push_back(I(guests, "RecordId"));
      }
      for (const int32_t guest : unlinked) UnlinkGuestFromRoom(bookingNumber, guest, hotelId, room);
    }
    {
      TzvTable& stays = Table(TCursor::HotelroomUsage);
      TzvTableState stayState(stays);
      stayState.Index(kEMHotelroomUsageByBooking)
          .Range({Variant(bookingNumber), Variant(hotelId), Variant(room)},
                 {Variant(bookingNumber), Variant(hotelId), Variant(room)});
      // No Next in the loop, as Delete leaves the cursor on the following row. Stepping as well
      // would skip every second stay.
      for (stays.First(); !stays.Eof();) stays.Delete();
    }
    fResourceBookingService->CancelResourceBooking(recordId);
    // Works from the values copied at the start, since the resource booking has been cancelled by
    // now.
    RoomChanged(hotelId, bookingNumber, room, recordId);
  });
  return result;
}

// Books the same room again under its own record id with the new dates; room type, price record,
// hotel and master are read from the row and passed on unchanged. A period that begins and ends on
// the same day is accepted, one that ends before it begins is refused.
void THotelServiceImpl::ChangeAllocation(int32_t recordId, double fromTime, double toTime,
                                         int32_t /*fullTimeAllocated*/) {
  if (toTime < fromTime) HotelAllocationRaise("Til má ekki vera á undan frá", {}, 3029260);
  Write({.ResourceBookings = {recordId}}, [&] {
    TzvTable& rb = Table(TCursor::ResourceBookings);
    TzvTableState state(rb);
    state.Index(kKeyByRecordId);
    if (!rb.Findkey({Variant(recordId)})) HotelAllocationRaise("Það er engin hótelherbergisbókun númeri %s", {N(recordId)}, 3027076);
    const std::string bookingNumber = S(rb, "BookingNumber");
    const std::string roomType = S(rb, "GroupId");
    const std::string room = S(rb, "ResourceCode");
    const int32_t price = I(rb, "PriceRecId");
    const int32_t hotelId = I(rb, "ResourceOwnerRecId");
    const int32_t master = I(rb, "ResourceLinkMasterRecId");
    {
      TzvTable& rooms = Table(TCursor::Resources);
      TzvTableState roomState(rooms);
      roomState.Index(_TTableEMResource::kByNumberAndOwner);
      if (!rooms.Findkey({Variant(room), Variant(hotelId)}))
        HotelAllocationRaise("%s hefur ekkert herbergi númer '%s'", {GetHotelNameFromHotelId(hotelId), room}, 3028045);
      const int32_t checkedInFor = I(rooms, "BookingRecId");
      // A room in use by this booking may not end before today: if today is 105, a new end of 104
      // is refused and 105 passes. The test against -1 has to stay, because GetEMBookingIdOf also
      // answers -1 for a booking it cannot read, and an unoccupied room would then look checked in
      // for it.
      if (checkedInFor != -1 && checkedInFor == GetEMBookingIdOf(bookingNumber) && toTime < HotelAllocationToday())
        HotelAllocationRaise("Það er ekki hægt að breyta úthlutun á herbergi sem er í notkun þ.a. herbergið sé úthlutað til styttri "
              "tíma en dagsins í dag",
              {}, 3029261);
    }
    int32_t color = 0, maxLinks = 0;
    {
      TzvTable& types = Table(TCursor::ResourceGroups);
      TzvTableState typeState(types);
      typeState.Index(_TTableEMResourceGroup::kByGroupIdAndOwner);
      if (!types.Findkey({Variant(roomType), Variant(hotelId)}))
        HotelAllocationRaise("Fann ekki herbergistegundarfærslu %s %s", {N(hotelId), roomType}, 3028146);
      color = I(types, "Color");
      maxLinks = I(types, "MaxLinkCount");
    }
    TEMBookResourceRequest r;
    r.BookingNumber = bookingNumber;
    r.ResourceTypeId = roomType;
    r.ResourceId = room;
    r.TimeOption = _cbCalendarOptionsAllDayEvent;
    r.FromTime = fromTime;
    r.ToTime = toTime;
    r.LabelColor = color;
    r.MaxResourceLinkCount = maxLinks;
    r.MasterRecId = master;
    r.ResourceOwnerRecId = hotelId;
    r.PriceRecId = price;
    // The record's own id goes along, so the request concerns the row just read and not a further
    // room.
    r.RecordId = recordId;
    r.OldRecordId = -1;
    fResourceBookingService->BookResource(r);
    // The booking's count of allocated rooms is kept from the rows by their own writes; adding
    // the caller's count here again made it drift on every change.
  });
}

// Answers -1 when the booking cannot be read, the same value a room carries when nobody is checked
// in. Callers comparing the two must rule out -1 first.
int32_t THotelServiceImpl::GetEMBookingIdOf(const std::string& bookingNumber) {
  TBookingHead head;
  return ReadBookingHead(bookingNumber, head) ? head.RecordId : -1;
}

int32_t THotelServiceImpl::GetAllocatedRoomCount(const std::string& bookingNumber) {
  return fResourceBookingService->GetAllocatedCount(bookingNumber);
}

int32_t THotelServiceImpl::GetAllocatedRoomCount(const std::string& bookingNumber, const std::string& ResourceTypeId,
                                                 int32_t PriceRecID, double DateFrom, double DateTO) {
  return fResourceBookingService->GetAllocated(bookingNumber, ResourceTypeId, PriceRecID, DateFrom, DateTO);
}

// Walks the room's bookings in order of their end and lists the gaps between them. For a period
// from 10 to 20 with bookings 12-14 and 16-18, the entries are 10-12, 14-16 and 18-20 when stays
// may be split, and none at all when they may not. A room without bookings in the period gets one
// entry for all of it either way.
void THotelServiceImpl::AddFreeStretches(IHotelRoomAvailabilityInfoList& list, int32_t hotelId,
                                         const TFreeRoom& room, double fromTime, double toTime) {
  const bool split = fDb.GetGeCtrlNumber(kCanSplitRoomStay) == 1;
  auto entry = [&](double from, double to, TComboBox_ResourceBookingUseStatus status) {
    list.Add(std::make_shared<THotelRoomAvailabilityInfo>(room.RoomId, room.RoomTypeId, room.Description, from, to,
                                                          false, room.Color, room.RoomTypeDescription, status));
  };
  TzvTable& rb = Table(TCursor::ResourceBookings_KEY15);
  TzvTableState state(rb);
  state.Index(kEMResourceBookingsByResourceTo);
  // The cursor has no range, so each step must check that it still stands on this hotel and room
  // and has not run on into the next one's bookings.
  auto ofRoom = [&] {
    return !rb.Eof() && I(rb, "ResourceOwnerRecId") == hotelId && StringMin(S(rb, "ResourceCode"), room.RoomId) == 0;
  };
  // Where the next gap could begin: the start of the period at first, then the end of the booking
  // last passed.
  double cursor = fromTime;
  bool found = false;
  // The index orders a room's bookings by DateTo, so bookings that ended before the period are
  // skipped without being read.
  rb.FindNearest({Variant(hotelId), Variant(room.RoomId), Variant(fromTime)}, true);
  if (ofRoom() && D(rb, "DateTo") == fromTime) {
    // A same-day booking on the first day of a period starting today keeps the room.
    if (D(rb, "DateFrom") == fromTime && HotelAllocationToday() == fromTime) return;
    // A booking that ends on the first day does not occupy the period. It must be stepped over, or
    // the loop's test on DateTo would stop at it and the later bookings would go unseen.
    rb.Next();
  }
  for (; ofRoom() && D(rb, "DateFrom") < toTime && D(rb, "DateTo") > fromTime; rb.Next()) {
    // Strictly greater, so back-to-back bookings, one ending on the day the next begins, leave no
    // empty entry between them.
    if (D(rb, "DateFrom") > cursor && split) entry(cursor, D(rb, "DateFrom"), _cbRbUsUnused);
    // The time of day is cut off so that the next gap begins on a whole day.
    cursor = std::trunc(D(rb, "DateTo"));
    found = true;
  }
  // The room's checked-in state goes only on the entry that reaches the end of the period. Gaps
  // before a later booking are listed as unused.
  const TComboBox_ResourceBookingUseStatus status = room.CheckedIn ? _cbRbUsCheckedIn : _cbRbUsUnused;
  if (found && cursor < toTime && split) entry(cursor, toTime, status);
  if (!found) entry(fromTime, toTime, status);
}

// Reads the active rooms of one room type or, with a null roomTypeId, of all the hotel's room
// types. Color and RoomTypeDescription are not filled here; the GetAvailableRoomInfo for one room
// type sets them itself.
std::vector<THotelServiceImpl::TFreeRoom> THotelServiceImpl::RoomsOf(int32_t hotelId, const std::string* roomTypeId) {
  std::vector<TFreeRoom> rooms;
  const std::vector<std::string> types = roomTypeId != nullptr ? std::vector<std::string>{} : RoomTypesOf(hotelId);
  TzvTable& t = Table(TCursor::Resources);
  TzvTableState state(t);
  if (roomTypeId != nullptr) {
    // This range is on the room type alone, and hotels may use the same type id, so the owner test
    // in the loop is what keeps other hotels' rooms out.
    state.Index(_TTableEMResource::kByGroupNumberAndOwner).Range({Variant(*roomTypeId)}, {Variant(*roomTypeId)});
  } else {
    state.Index(_TTableEMResource::kByOwnerAndGroup).Range({Variant(hotelId)}, {Variant(hotelId)});
  }
  for (t.First(); !t.Eof(); t.Next()) {
    if (I(t, "OwnerRecordId") != hotelId || B(t, "Inactive")) continue;
    // Of a whole hotel only the rooms of its room types, not its other resources.
    if (roomTypeId == nullptr &&
        std::none_of(types.begin(), types.end(), [&](const std::string& type) { return StringMin(type, S(t, "Group")) == 0; }))
      continue;
    TFreeRoom room;
    room.RoomId = S(t, "Number");
    room.RoomTypeId = S(t, "Group");
    room.Description = S(t, "Description");
    // Any booking in the room counts, whichever it is: -1 is the mark for none.
    room.CheckedIn = I(t, "BookingRecId") != -1;
    rooms.push_back(std::move(room));
  }
  return rooms;
}

// Limited to resource groups of the hotel-room type, which is how RoomsOf tells rooms from the
// hotel's other resources.
std::vector<std::string> THotelServiceImpl::RoomTypesOf(int32_t hotelId) {
  std::vector<std::string> types;
  TzvTable& t = Table(TCursor::ResourceGroups);
  TzvTableState state(t);
  state.Index(_TTableEMResourceGroup::kByOwnerTypeAndGroupId)
      .Range({Variant(hotelId), Variant(kEMResourceTypeHotelRoom)}, {Variant(hotelId), Variant(kEMResourceTypeHotelRoom)});
  for (t.First(); !t.Eof(); t.Next()) types.push_back(S(t, "GroupId"));
  return types;
}

// An unknown room type is not an error: colour 0 and an empty description are used. Both are set
// on each room before its free stretches are listed, because AddFreeStretches copies them into the
// entries.
std::shared_ptr<IHotelRoomAvailabilityInfoList> THotelServiceImpl::GetAvailableRoomInfo(int32_t hotelId,
                                                                                      const std::string& roomTypeId,
                                                                                      double fromTime, double toTime) {
  auto list = std::make_shared<IHotelRoomAvailabilityInfoList>(fromTime, toTime);
  int32_t color = 0;
  std::string typeDescription;
  {
    TzvTable& types = Table(TCursor::ResourceGroups);
    TzvTableState state(types);
    state.Index(_TTableEMResourceGroup::kByGroupIdAndOwner);
    if (types.Findkey({Variant(roomTypeId), Variant(hotelId)})) {
      color = I(types, "Color");
      typeDescription = S(types, "Description");
    }
  }
  for (TFreeRoom& room : RoomsOf(hotelId, &roomTypeId)) {
    room.Color = color;
    room.RoomTypeDescription = typeDescription;
    AddFreeStretches(*list, hotelId, room, fromTime, toTime);
  }
  list->Sort();
  return list;
}

std::shared_ptr<IHotelRoomAvailabilityInfoList> THotelServiceImpl::GetAvailableRoomInfo(int32_t HotelId,
                                                                                      double DateFrom, double DateTo,
                                                                                      int32_t /*MinGuests*/) {
  auto list = std::make_shared<IHotelRoomAvailabilityInfoList>(DateFrom, DateTo);
  for (const TFreeRoom& room : RoomsOf(HotelId, nullptr)) AddFreeStretches(*list, HotelId, room, DateFrom, DateTo);
  list->Sort();
  return list;
}

// Offers the rooms this booking already holds under priceRecId at fromTime, apart from roomId
// itself, and not rooms that are free. The checkedIn argument picks between rooms in use and rooms
// not yet in use. Each entry ends where that room's own allocation ends, which may differ from
// toTime.
std::shared_ptr<IHotelRoomAvailabilityInfoList> THotelServiceImpl::PossibleRooms(
    int32_t hotelId, const std::string& roomTypeId, const std::string& roomId, int32_t priceRecId, double fromTime,
    double toTime, THotelRoomBooking& roomBooking, bool checkedIn) {
  auto list = std::make_shared<IHotelRoomAvailabilityInfoList>(fromTime, toTime);
  int32_t color = 0;
  std::string typeDescription;
  {
    TzvTable& types = Table(TCursor::ResourceGroups);
    TzvTableState state(types);
    state.Index(_TTableEMResourceGroup::kByGroupIdAndOwner);
    if (types.Findkey({Variant(roomTypeId), Variant(hotelId)})) {
      color = I(types, "Color");
      typeDescription = S(types, "Description");
    }
  }
  for (const TFreeRoom& room : RoomsOf(hotelId, &roomTypeId)) {
    if (room.RoomId == roomId || IsRoomCheckedIn(hotelId, room.RoomId) != checkedIn) continue;
    THotelRoomAllocationRef allocation;
    // Both answers are tested, since the end date is read through the allocation just below and an
    // empty reference cannot be followed.
    if (!roomBooking.IsAllocated(room.RoomId, priceRecId, fromTime, allocation) || !allocation) continue;
    list->Add(std::make_shared<THotelRoomAvailabilityInfo>(room.RoomId, room.RoomTypeId, room.Description, fromTime,
                                                          allocation->GetEndDate(), true, color, typeDescription,
                                                          _cbRbUsUnused));
  }
  list->SortForPossibleToRoomSelection();
  return list;
}

// A guest can be moved to a room nobody is checked into, hence false; GetPossibleSwitchRooms
// passes true, as a switch needs another room in use.
std::shared_ptr<IHotelRoomAvailabilityInfoList> THotelServiceImpl::GetPossibleToRooms(
    int32_t hotelId, const std::string& roomTypeId, const std::string& fromRoomId, int32_t priceRecId,
    double fromTime, double toTime, THotelRoomBooking& roomBooking) {
  return PossibleRooms(hotelId, roomTypeId, fromRoomId, priceRecId, fromTime, toTime, roomBooking, false);
}

std::shared_ptr<IHotelRoomAvailabilityInfoList> THotelServiceImpl::GetPossibleSwitchRooms(
    int32_t hotelId, const std::string& roomTypeId, const std::string& roomId1, int32_t priceRecId, double fromTime,
    double toTime, THotelRoomBooking& roomBooking) {
  return PossibleRooms(hotelId, roomTypeId, roomId1, priceRecId, fromTime, toTime, roomBooking, true);
}

// Keeps those of roomIds whose row in this booking has a guest count different from its limit: 2
// of 4 is listed, 4 of 4 is not. The result follows the order of the booking rows, not of roomIds,
// and a room with two such rows appears twice.
std::vector<std::string> THotelServiceImpl::GetNonFullRoomIds(const std::string& bookingNumber, int32_t hotelId,
                                                              const std::vector<std::string>& roomIds) {
  std::vector<std::string> result;
  TzvTable& rb = Table(TCursor::ResourceBookings);
  TzvTableState state(rb);
  state.Index(kEMResourceBookingsByBooking)
      .Range({Variant(bookingNumber), Variant(hotelId)}, {Variant(bookingNumber), Variant(hotelId)});
  for (rb.First(); !rb.Eof(); rb.Next()) {
    const int32_t most = I(rb, "MaxResourceLinkCount");
    // A limit of 0 leaves nothing to compare the count with, so such a room is never listed.
    if (most == 0) continue;
    const std::string room = S(rb, "ResourceCode");
    for (const std::string& id : roomIds)
      if (id == room && most != I(rb, "ResourceLinkCount")) result.push_back(id);
  }
  return result;
}

bool THotelServiceImpl::IsRoomBooked(int32_t hotelId, const std::string& roomNumber, double CompareDate) {
  std::string number;
  double in = 0, out = 0;
  return IsRoomBooked(hotelId, roomNumber, CompareDate, number, in, out);
}

// The walk may report two bookings on a change-over day, and the later report overwrites the
// earlier. With stays 10-12 and 12-15, asking for 12 yields the one from 10 to 12. When nothing
// matches, the three output arguments keep what the caller put in them.
bool THotelServiceImpl::IsRoomBooked(int32_t hotelId, const std::string& roomNumber, double CompareDate,
                                     std::string& bookingNumber, double& CheckinDate, double& CheckoutDate) {
  bool booked = false;
  WalkRoomBookingsBackwards(hotelId, roomNumber, CompareDate, [&](TzvTable& rb) {
    booked = true;
    bookingNumber = S(rb, "BookingNumber");
    CheckinDate = D(rb, "DateFrom");
    CheckoutDate = D(rb, "DateTo");
  });
  return booked;
}

// Collects each booking the walk reports instead of the last one: with stays 10-12 and 12-15, day
// 12 adds the later stay first and then the earlier. Numbers are appended, so what the list
// already held remains.
bool THotelServiceImpl::IsRoomBooked(int32_t hotelId, const std::string& roomNumber, double CompareDate,
                                     std::vector<std::string>& roomBookings) {
  bool booked = false;
  WalkRoomBookingsBackwards(hotelId, roomNumber, CompareDate, [&](TzvTable& rb) {
    booked = true;
    roomBookings.push_back(_BOff_(S(rb, "BookingNumber")));
  });
  return booked;
}

// Asks whether the booking holds the room at all, on any date. The two strings are easily swapped:
// the booking number comes first here, while the index takes the room first.
bool THotelServiceImpl::IsRoomBooked(int32_t hotelId, const std::string& bookingNumber,
                                     const std::string& roomNumber) {
  TzvTable& rb = Table(TCursor::ResourceBookings);
  TzvTableState state(rb);
  state.Index(kEMResourceBookingsByOwnerAndResource)
      .Range({Variant(hotelId), Variant(roomNumber), Variant(bookingNumber)},
             {Variant(hotelId), Variant(roomNumber), Variant(bookingNumber)});
  rb.First();
  return !rb.Eof();
}

// Calls match for the booking or bookings covering compareDate, starting from the one that ends
// last. The callback receives the live cursor and should only read from it, as the walk goes on
// from the same row.
void THotelServiceImpl::WalkRoomBookingsBackwards(int32_t hotelId, const std::string& roomNumber, double compareDate,
                                                  const std::function<void(TzvTable&)>& match) {
  TzvTable& rb = Table(TCursor::ResourceBookings_KEY16);
  TzvTableState state(rb);
  state.Index(kEMResourceBookingsByResourceTo)
      .Range({Variant(hotelId), Variant(roomNumber)}, {Variant(hotelId), Variant(roomNumber)});
  for (rb.Last(); !rb.Bof(); rb.Prior()) {
    const double from = D(rb, "DateFrom"), to = D(rb, "DateTo");
    // Both ends count, so a room is still booked on its day of departure. Rows outside the day are
    // passed over without ending the walk.
    if (from > compareDate || compareDate > to) continue;
    match(rb);
    // On a change-over day the booking that ends that day is the one answered: go on from the
    // one beginning.
    if (!(compareDate == from && compareDate != to)) break;
  }
}

}  // namespace zv
