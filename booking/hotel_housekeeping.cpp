// Housekeeping: rooms marked dirty and clean (a clean room stamps the booking's stays with the
// time), and the cleaning list of a day with the cleaning each room needs.
#include <cmath>
#include <map>

#include "booking/hotel_prices.h"
#include "booking/hotel_records.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;

// Never returns, so a caller can use it as its whole failure branch; what reaches the caller is an
// EHotelServiceException carrying the formatted text.
[[noreturn]] void HotelHousekeepingRaise(std::string_view text, std::initializer_list<FormatArg> args, int number) {
  throw EHotelServiceException(zvFormatString(text, args, number));
}

}  // namespace

// Finds the room by number and hotel, sets its flag and, when cleaning, stamps the stays of the
// given booking in that room. It all runs inside one Write, so the flag and the stamps belong to
// the same transaction. An unknown room raises before anything is changed.
void THotelServiceImpl::SetRoomDirty(int32_t hotelId, const std::string& roomNumber, bool dirty,
                                     const std::string& BookingNumber) {
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  state.Index(_TTableEMResource::kByNumberAndOwner);
  Write({.Numbers = {BookingNumber}}, [&] {
    if (!rooms.Findkey({Variant(roomNumber), Variant(hotelId)}))
      HotelHousekeepingRaise("%s hefur ekkert herbergi númer '%s'", {GetHotelNameFromHotelId(hotelId), roomNumber},
                             3028045);
    rooms.Edit();
    rooms.FieldByNameZv("IsDirty")->SetAsBoolean(dirty);
    rooms.Post();
    // Marking a room dirty leaves the CleanTime of its stays as it was; only cleaning stamps them.
    if (!dirty) {
      // Read once before the loop, so that every stay stamped by this call gets the same time.
      const double now = LocalNow();
      TzvTable& stays = Table(TCursor::HotelroomUsage);
      TzvTableState stayState(stays);
      // Both ends of the range are the same key, which limits the loop to this booking's stays in
      // this one room; stays of other bookings there keep their time.
      stayState.Index(kEMHotelroomUsageByBooking)
          .Range({Variant(BookingNumber), Variant(hotelId), Variant(roomNumber)},
                 {Variant(BookingNumber), Variant(hotelId), Variant(roomNumber)});
      for (stays.First(); !stays.Eof(); stays.Next()) {
        stays.Edit();
        SetD(stays, "CleanTime", now);
        stays.Post();
      }
    }
    RoomChanged(hotelId, BookingNumber, roomNumber, 0);
  });
}

void THotelServiceImpl::MarkRoomAsDirty(int32_t hotelId, const std::string& roomNumber,
                                        const std::string& BookingNumber) {
  SetRoomDirty(hotelId, roomNumber, true, BookingNumber);
}
void THotelServiceImpl::MarkRoomAsDirty(const std::string& hotelNumber, const std::string& roomNumber,
                                        const std::string& BookingNumber) {
  MarkRoomAsDirty(GetHotelId(hotelNumber), roomNumber, BookingNumber);
}
void THotelServiceImpl::MarkRoomAsClean(int32_t hotelId, const std::string& roomNumber,
                                        const std::string& BookingNumber) {
  SetRoomDirty(hotelId, roomNumber, false, BookingNumber);
}
void THotelServiceImpl::MarkRoomAsClean(const std::string& hotelNumber, const std::string& roomNumber,
                                        const std::string& BookingNumber) {
  MarkRoomAsClean(GetHotelId(hotelNumber), roomNumber, BookingNumber);
}

// Reads the numbers and flags of the hotel's rooms first, then cleans the dirty ones one by one
// through MarkRoomAsClean. The booking number is the same for every room, so only that booking's
// stays are stamped.
void THotelServiceImpl::MarkAllRoomsAsClean(int32_t hotelId, const std::string& BookingNumber) {
  std::vector<std::pair<std::string, bool>> rooms;  // (number, dirty)
  {
    // The rooms are copied out before any is marked, because SetRoomDirty works on this same table
    // under another index and would move the cursor this loop steps through.
    TzvTable& t = Table(TCursor::Resources);
    TzvTableState state(t);
    state.Index(_TTableEMResource::kByOwner).Range({Variant(hotelId)}, {Variant(hotelId)});
    for (t.First(); !t.Eof(); t.Next()) rooms.emplace_back(S(t, "Number"), B(t, "IsDirty"));
  }
  // Raised only for a hotel without rooms; one whose rooms are all clean already passes and
  // nothing is written.
  if (rooms.empty()) HotelHousekeepingRaise("%s hefur engin herbergi ", {GetHotelNameFromHotelId(hotelId)}, 3033495);
  // Each room in a transaction of its own: a failure keeps the rooms cleaned before it clean.
  for (const auto& [room, dirty] : rooms)
    if (dirty) MarkRoomAsClean(hotelId, room, BookingNumber);
}
void THotelServiceImpl::MarkAllRoomsAsClean(const std::string& hotelNumber, const std::string& BookingNumber) {
  MarkAllRoomsAsClean(GetHotelId(hotelNumber), BookingNumber);
}

// An unknown room counts as not dirty here, whereas SetRoomDirty raises for it.
bool THotelServiceImpl::IsRoomDirty(int32_t hotelId, const std::string& roomNumber) {
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  state.Index(_TTableEMResource::kByNumberAndOwner);
  return rooms.Findkey({Variant(roomNumber), Variant(hotelId)}) && B(rooms, "IsDirty");
}

// For each room, looks up the party of the day by end date and the next arrival by start date,
// then derives the price text, the cleaning needed and the guest count. Rooms with nothing to do
// or expect are left out.
std::unique_ptr<THotelCleaningReportItemList> THotelServiceImpl::GetRoomCleaningList(const std::string& hotelNumber,
                                                                                    double selectedDate,
                                                                                    bool showCheckInTomorrow) {
  const int32_t hotelId = GetHotelId(hotelNumber);
  auto list = std::make_unique<THotelCleaningReportItemList>();
  list->Date = selectedDate;
  list->HotelName = GetHotelNameFromHotelId(hotelId);
  // The whole day: a selected date with a time of day would count rooms booked from tomorrow as
  // booked and none as dirty.
  const double day = std::trunc(selectedDate);
  // Days past the selected one that still count: with 1, a booking starting tomorrow keeps its
  // room on the list.
  const double slack = showCheckInTomorrow ? 1 : 0;
  // The dirty flag tells only how a room is now, so it is used for today's list and ignored for
  // other days.
  const bool isToday = day == std::trunc(LocalNow());
  // Price texts by price record id, kept across rooms so that a set-up shared by several rooms is
  // fetched once.
  std::map<int32_t, std::string> priceTexts;
  struct TRoomRow {
    std::string Number, Type;
    bool Dirty = false;
  };
  std::vector<TRoomRow> rooms;
  for (const TFreeRoom& room : RoomsOf(hotelId, nullptr))
    rooms.push_back({room.RoomId, room.RoomTypeId, IsRoomDirty(hotelId, room.RoomId)});
  TzvTable& rb = Table(TCursor::ResourceBookings_KEY18);
  for (const TRoomRow& room : rooms) {
    auto item = std::make_shared<THotelCleaningReportItem>();
    item->RoomId = room.Number;
    bool checkedIn = false, booked = false;
    int32_t stayRow = 0;  // the room booking of the day's party
    std::string bookingNumber;
    {
      TzvTableState state(rb);
      state.Index(kEMResourceBookingsByResourceTo);
      // Lands on the room's first booking ending on the day or later, or past the room's rows,
      // hence the checks below. With stays 1 to 5 and 5 to 8, day 5 finds the leaving party, not
      // the arriving one.
      rb.FindNearest({Variant(hotelId), Variant(room.Number), Variant(day)}, true);
      if (!rb.Eof() && I(rb, "ResourceOwnerRecId") == hotelId && StringMin(S(rb, "ResourceCode"), room.Number) == 0 &&
          D(rb, "DateTo") >= day && D(rb, "DateFrom") <= day + slack) {
        checkedIn = I(rb, "UseStatus") == _cbRbUsCheckedIn;
        // Both ends count, so the departure day is still booked; a booking let in only by the
        // slack is not.
        booked = D(rb, "DateFrom") <= day && day <= D(rb, "DateTo");
        item->IsCheckoutDate = D(rb, "DateTo") == day;
        item->CheckinDate = D(rb, "DateFrom");
        item->CheckoutDate = D(rb, "DateTo");
        bookingNumber = S(rb, "BookingNumber");
        stayRow = I(rb, "RecordId");
      }
    }
    // Stays -1 unless a booking starting after the day is found; the room type's description is
    // then used as the price text.
    int32_t nextPrice = -1;
    {
      TzvTableState state(rb);
      state.Index(kEMResourceBookingsByResourceSpan);
      rb.FindNearest({Variant(hotelId), Variant(room.Number), Variant(day)}, true);
      auto ofRoom = [&] {
        return !rb.Eof() && I(rb, "ResourceOwnerRecId") == hotelId && StringMin(S(rb, "ResourceCode"), room.Number) == 0;
      };
      if (ofRoom()) {
        if (D(rb, "DateFrom") > day) {
          item->NextCheckinDate = D(rb, "DateFrom");
          nextPrice = I(rb, "PriceRecId");
        } else if (!checkedIn || I(rb, "RecordId") != stayRow) {
          // Arriving today: into a free room, or into one the checked-in party leaves today.
          item->NextCheckinDate = day;
        } else {
          // The row found is the checked-in party's own, which arrived today, so the next arrival
          // is the row after it.
          rb.Next();
          if (ofRoom() && D(rb, "DateFrom") > day) {
            item->NextCheckinDate = D(rb, "DateFrom");
            nextPrice = I(rb, "PriceRecId");
          }
        }
      }
    }
    if (nextPrice == -1) {
      item->PriceDescription = EMResourceGroupDescription(fDb, room.Type, hotelId);
    } else if (auto known = priceTexts.find(nextPrice); known != priceTexts.end()) {
      item->PriceDescription = known->second;
    } else {
      std::string text;
      // A set-up that is missing or cannot be read costs only its text: the room type's
      // description takes its place and the list goes on.
      try {
        auto setup = GetRoomOptionSelection(nextPrice, "", 0);
        text = setup ? setup->GetDescription() : EMResourceGroupDescription(fDb, room.Type, hotelId);
      } catch (const std::exception&) {
        text = EMResourceGroupDescription(fDb, room.Type, hotelId);
      }
      priceTexts[nextPrice] = text;
      item->PriceDescription = text;
    }
    item->RoomIsDirty = isToday && room.Dirty;
    // 0 means no next arrival and must not be compared as a date. An arrival on day 11 seen from
    // day 10 is within a slack of 1 but not of 0.
    const bool nextWithinSlack = item->NextCheckinDate != 0 && std::fabs(day - item->NextCheckinDate) <= slack;
    if (!(item->RoomIsDirty || checkedIn || booked || nextWithinSlack)) continue;
    // For a clean room with a stay from 10 to 13: no text on the 10th, 50% on the 11th and 12th,
    // 100% on the 13th. A dirty room gets 100% whatever its dates.
    if (item->RoomIsDirty || (item->CheckoutDate != 0 && item->CheckoutDate == day))
      item->Text = "100%";
    else if (booked && day != item->CheckinDate)
      item->Text = "50%";
    // A room without a party of the day has no booking number; it gets -1 and so a guest count of
    // 0 without a lookup.
    const int32_t bookingId = bookingNumber.empty() ? -1 : GetEMBookingID(fDb, bookingNumber);
    item->GuestCount = bookingId > 0 ? EMParticipantCount(fDb, bookingId, room.Number) : 0;
    list->Add(item);
  }
  return list;
}

}  // namespace zv
