// What the front desk sees of a hotel's rooms on a day: each room free or booked by which booking,
// the room plan (each room with a view of every booking it has that day) and whether a booking's
// rooms are all checked in. A day runs from its midnight to its last millisecond, whatever time of
// day it is asked with. Nothing here writes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "booking/hotel_allocations.h"
#include "booking/hotel_records.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "foundation/misc_cons.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tables/system/event_log_services.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;

// The last millisecond as a fraction of a day: 86399999 / 86400000, about 0.99999999. Added to a
// midnight it gives an end that an inclusive range can use without touching the next midnight.
constexpr double kLastMillisecond = (86400000.0 - 1) / 86400000.0;

}  // namespace

// What the room plan takes of a room booking row, read before anything moves the cursor.
struct THotelServiceImpl::TRoomBookingRow {
  // HotelId is read from the row's ResourceOwnerRecId. UseStatus stays a plain number here and
  // becomes the enum in AddRoomBookingInfo.
  int32_t HotelId = 0, PriceRecId = 0, UseStatus = 0;
  std::string Room, BookingNumber;
  double DateFrom = 0, DateTo = 0;

  // rb must stand on the wanted row. The strings and numbers are copied, so the row object stays
  // good when the cursor moves on or is used by another method.
  explicit TRoomBookingRow(TzvTable& rb)
      : HotelId(I(rb, "ResourceOwnerRecId")), PriceRecId(I(rb, "PriceRecId")), UseStatus(I(rb, "UseStatus")),
        Room(S(rb, "ResourceCode")), BookingNumber(S(rb, "BookingNumber")), DateFrom(D(rb, "DateFrom")),
        DateTo(D(rb, "DateTo")) {}
};

// ---- room status

std::unique_ptr<THotelRoomStatusInfoList> THotelServiceImpl::GetRoomStatus(const std::string& hotelNumber,
                                                                          double queryDate) {
  // The empty group and room mean no filter on either, so the hotel's rooms of all its hotel room
  // groups are listed.
  return GetRoomStatus(GetHotelId(hotelNumber), queryDate, "", "");
}
std::unique_ptr<THotelRoomStatusInfoList> THotelServiceImpl::GetRoomStatus(int32_t hotelId, double queryDate) {
  return GetRoomStatus(hotelId, queryDate, "", "");
}
std::unique_ptr<THotelRoomStatusInfoList> THotelServiceImpl::GetRoomStatus(int32_t hotelId, double queryDate,
                                                                          const std::string& groupId) {
  return GetRoomStatus(hotelId, queryDate, groupId, "");
}

// The other overloads end here. It works in three steps: the hotel's room groups, the rooms of
// those groups, then the booking of each room. A group or room number the hotel does not have
// matches no rows and leads to an empty list, not an error.
std::unique_ptr<THotelRoomStatusInfoList> THotelServiceImpl::GetRoomStatus(int32_t hotelId, double queryDate,
                                                                          const std::string& groupId,
                                                                          const std::string& roomNumber) {
  // The whole day: ending it at the given time of day plus a day would show rooms booked from
  // tomorrow as booked today.
  const double dayStart = std::trunc(queryDate);
  // Asked with 45000.75, dayStart is 45000 and dayEnd about 45000.99999999, so a booking that
  // starts at 45001 falls outside.
  const double dayEnd = dayStart + kLastMillisecond;
  std::vector<std::string> types;
  {
    TzvTable& groups = Table(TCursor::ResourceGroups);
    TzvTableState state(groups);
    std::vector<Variant> from{Variant(hotelId), Variant(_cbEMResourceTypeHotelRoom)}, to = from;
    // The comma keeps both appends under the one if. With a group the three-part key names that
    // group alone; without it the two-part key spans all hotel room groups of the hotel. Both ends
    // must get the same parts.
    if (!groupId.empty()) from.emplace_back(groupId), to.emplace_back(groupId);
    state.Index(_TTableEMResourceGroup::kByOwnerTypeAndGroupId).Range(from, to);
    for (groups.First(); !groups.Eof(); groups.Next()) types.push_back(S(groups, "GroupId"));
  }
  struct TRoom {
    std::string Number, Type, Description;
  };
  // The rooms are read out whole before bookings are looked up, so the loop further down does not
  // depend on where a cursor stands.
  std::vector<TRoom> rooms;
  {
    TzvTable& t = Table(TCursor::Resources);
    TzvTableState state(t);
    for (const std::string& type : types) {
      // The index and range are set anew for each type, because the type is part of the key. When
      // a room number is given, types without that room simply add nothing.
      if (roomNumber.empty()) {
        state.Index(_TTableEMResource::kByGroupAndOwner).Range({Variant(type), Variant(hotelId)}, {Variant(type), Variant(hotelId)});
      } else {
        const std::vector<Variant> key{Variant(type), Variant(roomNumber), Variant(hotelId)};
        state.Index(_TTableEMResource::kByGroupNumberAndOwner).Range(key, key);
      }
      for (t.First(); !t.Eof(); t.Next()) rooms.push_back({S(t, "Number"), S(t, "Group"), S(t, "Description")});
    }
  }
  auto list = std::make_unique<THotelRoomStatusInfoList>();
  for (const TRoom& room : rooms) {
    // Declared inside the loop so that no room starts with the booking number or dates of the room
    // before it.
    std::string bookingNumber;
    double from = 0, to = 0;
    // A true result comes with the booking number and dates filled in. One booking is shown for a
    // room here, while the room plan lists each one of the day.
    if (GetRoomBookingNumber(hotelId, room.Number, dayStart, dayEnd, bookingNumber, from, to)) {
      TzvTable& b = GotoBookingNumber(bookingNumber);
      // Name and description come from the booking, but the dates are those GetRoomBookingNumber
      // gave for this room, not the booking's own.
      list->Add(THotelRoomStatusInfo::CreateBooked(room.Number, room.Type, room.Description, bookingNumber,
                                                   S(b, "Name"), S(b, "Description"), from, to));
    } else {
      list->Add(std::make_unique<THotelRoomStatusInfo>(room.Number, room.Type, room.Description));
    }
  }
  // Rooms were gathered type by type, so unsorted they would stand in groups by type.
  list->SortByRoomNumbers();
  return list;
}

// ---- the room plan

std::shared_ptr<THotelRoomViewStatus> THotelServiceImpl::AddRoomBookingInfo(const TRoomBookingRow& row, double day) {
  // The fields of b are read before the check-in and check-out questions at the end, so it does
  // not matter whether those move the booking cursor.
  TzvTable& b = GotoBookingNumber(row.BookingNumber);
  const int32_t bookingRecId = I(b, "RecordId");
  auto view = std::make_shared<THotelRoomViewStatus>();
  view->IsConfirmed = I(b, "ConfirmationStatus") != _cbEMBookingConfirmationStatusUnconfirmed;
  // Two pairs of dates are handed over: first the booking's own, then those of this room booking,
  // which may differ.
  view->RoomBookingInfo = std::make_shared<IRoomBookingInfo>(
      bookingRecId, row.PriceRecId, row.BookingNumber, S(b, "Name"), S(b, "Description"), S(b, "Reference"),
      S(b, "TravelAgentBookingId"), D(b, "DateFrom"), D(b, "DateTo"), row.DateFrom, row.DateTo,
      static_cast<TResourceBookingUseStatus>(row.UseStatus), S(b, "CurrencyCode"), D(b, "Exchange"), nullptr);
  view->BookingRecId = bookingRecId;
  // The dates are compared exactly, and both callers pass a truncated day. A stay from 45000 to
  // 45002 is a check-in on 45000, neither on 45001 and a check-out on 45002; a stay within one day
  // is both.
  view->IsCheckinDate = day == row.DateFrom;
  view->IsCheckoutDate = row.DateTo == day;
  // The day is not passed on, so these two flags tell how the booking stands with the room, not
  // how it stood on the day asked for.
  view->IsCheckedIn = IsRoomCheckedIn(row.BookingNumber, row.HotelId, row.Room);
  view->HasCheckedOut = IsRoomCheckedOut(row.BookingNumber, row.HotelId, row.Room);
  return view;
}

// Reads the matching index rows first, keeping just their ids, then fetches each room booking by
// id. The key's parts must fit the index named by indexNumber, and the rows come back in the order
// of that index.
std::vector<THotelServiceImpl::TRoomBookingRow> THotelServiceImpl::IndexedRoomBookings(
    const std::vector<Variant>& indexKey, int indexNumber) {
  std::vector<int32_t> ids;
  {
    TzvTable& index = Table(TCursor::BookingIndex);
    TzvTableState state(index);
    state.Index(indexNumber).Range(indexKey, indexKey);
    // Index rows that name no room are passed over, as a plan by room has no place for them.
    for (index.First(); !index.Eof(); index.Next())
      if (!S(index, "ResourceCode").empty()) ids.push_back(I(index, "ResourceBookingRecId"));
  }
  std::vector<TRoomBookingRow> rows;
  TzvTable& rb = Table(TCursor::ResourceBookings);
  TzvTableState state(rb);
  state.Index(kEMResourceBookingsById);
  for (int32_t id : ids) {
    if (!rb.Findkey({Variant(id)})) {
      // An index row outliving its room booking is no reason to withhold the plan.
      Log(fDb, zvFormatString("Finn ekki forðabókun með auðkennið %s", {std::to_string(id)}, 3036282), 0, 0);
      continue;
    }
    rows.emplace_back(rb);
  }
  return rows;
}

std::shared_ptr<IHotelRoomStatusList> THotelServiceImpl::GetRoomStatusList(const std::string& hotelNumber,
                                                                          double selectedDate) {
  const int32_t hotelId = GetHotelId(hotelNumber);
  const double day = std::trunc(selectedDate);
  std::vector<TRoomBookingRow> rows;
  // The setting chooses where the day's rows come from; what is built from them afterwards is the
  // same either way.
  if (fDb.GetGeCtrlNumber(setting::kEmUseBookingIndex) != 0) {
    rows = IndexedRoomBookings({Variant(hotelId), Variant(kEMIbtResourceBooking), Variant(day)}, _TTableEMBookingIndex::kByOwnerKindDay);
  } else {
    TzvTable& rb = Table(TCursor::ResourceBookings);
    TzvTableState state(rb);
    // Ordered by end date, the search can start at the first stay ending on the day or later. It
    // must then run to the end of the table, since a late end says nothing about the start or the
    // hotel. For day 45001 a stay 45000 to 45002 is kept and one 45002 to 45004 is dropped.
    state.Index(kEMResourceBookingsByDateTo);
    rb.FindNearest({Variant(day)}, true);
    for (; !rb.Eof(); rb.Next())
      if (I(rb, "ResourceOwnerRecId") == hotelId && !S(rb, "ResourceCode").empty() && D(rb, "DateFrom") <= day &&
          day <= D(rb, "DateTo"))
        rows.emplace_back(rb);
  }
  auto result = std::make_shared<IHotelRoomStatusList>();
  for (const TRoomBookingRow& row : rows) {
    // The room's list is made at its first row and later rows add to it, so a guest leaving and
    // another arriving on the same day both show.
    if (!result->GetRoomStatusList(row.Room)) result->AddStatusList(row.Room, {});
    auto view = AddRoomBookingInfo(row, day);
    result->GetRoomStatusList(row.Room)->push_back(std::move(view));
  }
  // Free rooms too, each with an empty list.
  const std::unique_ptr<THotelRoomInfoList> rooms = GetAllRoomInfoForHotel(hotelNumber);
  // The test leaves rooms that already have bookings as they are. A booked room missing from the
  // hotel's room list still stays in the plan.
  for (int i = 0; i < rooms->Count(); ++i)
    if (!result->GetRoomStatusList(rooms->GetRoom(i).RoomId)) result->AddStatusList(rooms->GetRoom(i).RoomId, {});
  return result;
}

std::vector<std::shared_ptr<THotelRoomViewStatus>> THotelServiceImpl::GetRoomStatusListForRoom(
    int32_t hotelId, const std::string& RoomID, double selectedDate) {
  // The day as the plan of all rooms takes it, through the index or not.
  const double day = std::trunc(selectedDate);
  std::vector<TRoomBookingRow> rows;
  if (fDb.GetGeCtrlNumber(setting::kEmUseBookingIndex) != 0) {
    EMResourceExists(fDb, RoomID, hotelId, true);
    std::string roomType;
    {
      TzvTable& rooms = Table(TCursor::Resources);
      TzvTableState state(rooms);
      state.Index(_TTableEMResource::kByNumberAndOwner);
      // The index key holds the room's group, which the caller does not pass, so it is looked up
      // by room number and hotel first.
      if (rooms.Findkey({Variant(RoomID), Variant(hotelId)})) roomType = S(rooms, "Group");
    }
    rows = IndexedRoomBookings(
        {Variant(hotelId), Variant(roomType), Variant(RoomID), Variant(kEMIbtResourceBooking), Variant(day)},
        _TTableEMBookingIndex::kByOwnerGroupResourceKindDay);
  } else {
    TzvTable& rb = Table(TCursor::ResourceBookings);
    TzvTableState state(rb);
    // Hotel and room are fixed while the end date runs from the day to MAX_DATE, which leaves out
    // stays already over. Stays not yet begun are still in the range and are dropped by the
    // DateFrom test in the loop.
    state.Index(kEMResourceBookingsByResourceTo)
        .Range({Variant(hotelId), Variant(RoomID), Variant(day)}, {Variant(hotelId), Variant(RoomID), Variant(MAX_DATE)});
    for (rb.First(); !rb.Eof(); rb.Next())
      if (D(rb, "DateFrom") <= day && day <= D(rb, "DateTo")) rows.emplace_back(rb);
  }
  std::vector<std::shared_ptr<THotelRoomViewStatus>> list;
  for (const TRoomBookingRow& row : rows) list.push_back(AddRoomBookingInfo(row, day));
  return list;
}

// ---- all rooms checked in

bool THotelServiceImpl::AllRoomsCheckedIn(const std::string& bookingNumber, const std::string& hotelNumber) {
  int32_t hotelId = 0;
  {
    TzvTable& owners = Table(TCursor::ResourceGroupOwners);
    TzvTableState state(owners);
    state.Index(_TTableEMResourceGroupOwner::kByNumber);
    if (!owners.Findkey({Variant(hotelNumber)}))
      throw EHotelServiceException(
          zvFormatString("Það er ekkert hótel skráð með númerið %s", {hotelNumber}, 3025063));
    hotelId = I(owners, "RecordId");
  }
  int32_t reserved = 0;
  {
    TzvTable& rb = Table(TCursor::ResourceBookings);
    TzvTableState state(rb);
    const std::vector<Variant> key{Variant(bookingNumber), Variant(hotelId), Variant(std::string())};
    state.Index(kEMResourceBookingsByBookingAndResource).Range(key, key);
    // One row can stand for several rooms, so the reserved numbers are added up instead of the
    // rows: rows of 2 and 1 give 3.
    for (rb.First(); !rb.Eof(); rb.Next()) reserved += I(rb, "NumberOfResourcesReserved");
  }
  // A party counts once: a room change or switch opens a stay that came from another room, which
  // is no further room checked in; nor is a check-in to a room the booking's parties were in
  // before (checked in, out and in again).
  struct TStay {
    double In;
    std::string Room;
    // True when the stay points back to an earlier room, that is when PrevRoomRecId is 1 or more.
    bool Follows;
  };
  std::vector<TStay> found;
  {
    TzvTable& stays = Table(TCursor::HotelroomUsage);
    TzvTableState state(stays);
    state.Index(kEMHotelroomUsageByBooking).Range({Variant(bookingNumber), Variant(hotelId)},
                                                                {Variant(bookingNumber), Variant(hotelId)});
    for (stays.First(); !stays.Eof(); stays.Next())
      found.push_back({D(stays, "CheckinTime"), S(stays, "RoomNumber"), I(stays, "PrevRoomRecId") >= 1});
  }
  // Whether a room is already known depends on the stays before it, so they must be taken in order
  // of check-in. Stays with equal times keep the order they were read in.
  std::stable_sort(found.begin(), found.end(), [](const TStay& a, const TStay& b) { return a.In < b.In; });
  std::vector<std::string> rooms;
  int32_t parties = 0;
  for (const TStay& stay : found) {
    const bool known = std::any_of(rooms.begin(), rooms.end(),
                                   [&](const std::string& room) { return StringMin(room, stay.Room) == 0; });
    // One party enters 101 and moves to 102, another enters 103: the count goes 1, 1, 2. The move
    // is not counted, but 102 is still remembered below, so a later check-in there adds nothing
    // either.
    if (!stay.Follows && !known) ++parties;
    if (!known) rooms.push_back(stay.Room);
  }
  // The numbers must be equal: more parties than rooms reserved also gives false, and nothing
  // reserved with no stays gives true.
  return reserved == parties;
}

}  // namespace zv
