// The hotel service's guests: a booking's guests, the guests of a hotel present or of a period,
// storing a booking's guest list, linking guests to rooms, the counts of guests in the rooms of a
// booking, and the present guests whose room's set-up includes an option.
#include <cmath>
#include <vector>

#include "booking/hotel_guests.h"
#include "booking/hotel_prices.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_participants.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;
constexpr int kById = 0;

}  // namespace

bool THotelServiceImpl::ReadBookingHead(int32_t bookingRecId, TBookingHead& head) {
  TzvTable& t = Table(TCursor::Bookings);
  TzvTableState state(t);
  state.Index(kById);
  if (!t.Findkey({Variant(bookingRecId)})) return false;
  head.RecordId = bookingRecId;
  head.Number = S(t, "BookingNumber");
  head.DateFrom = D(t, "DateFrom");
  head.DateTo = D(t, "DateTo");
  head.BookingType = I(t, "BookingType");
  head.Description = S(t, "Description");
  head.TravelAgentBookingId = S(t, "TravelAgentBookingId");
  head.HotelNumber = S(t, "MasterResourceGroupOwnerNumber");
  return true;
}

std::unique_ptr<THotelGuestList> THotelServiceImpl::GetPresentGuestsWithIncludedPriceOption(
    const std::string& hotelNumber, const std::string& priceOption) {
  auto result = std::make_unique<THotelGuestList>(true);
  const double today = std::floor(LocalNow());
  const int32_t hotelId = GetHotelId(hotelNumber);
  std::vector<std::shared_ptr<THotelroomOptionsSelectionList>> cache;
  struct TRow {
    int32_t RecordId, BookingRecId, NumberType, VisitReason;
    std::string Name, Country, Number, Room;
  };
  std::vector<TRow> rows;
  {
    TzvTable& guests = Table(TCursor::Participants);
    TzvTableState state(guests);
    state.Index(kEMParticipantsByPresence).Range({Variant(true)}, {Variant(true)});
    for (guests.First(); !guests.Eof(); guests.Next())
      rows.push_back({I(guests, "RecordId"), I(guests, "EventBookingRecordId"), I(guests, "ParticipantsType"),
                      I(guests, "VisitReason"), S(guests, "ParticipantName"), S(guests, "ParticipantCountryCode"),
                      S(guests, "Participants"), S(guests, "Resource")});
  }
  for (const TRow& row : rows) {
    TBookingHead booking;
    if (!ReadBookingHead(row.BookingRecId, booking) || booking.BookingType != kEMKindHotel ||
        booking.HotelNumber != hotelNumber)
      continue;
    std::string roomTypeId;
    int32_t priceRecId = 0;
    try {
      priceRecId = GetPriceRecIdAndRoomType(hotelId, booking.Number, row.Room, today, roomTypeId);
    } catch (const EHotelServiceException&) {
      continue;  // no room booking of the guest's room today
    }
    THotelroomOptionSelectionPriceRef setup;
    for (const auto& list : cache)
      if ((setup = list->GetOptionsSelectionByRecordId(priceRecId))) break;
    if (!setup) {
      cache.push_back(GetRoomTypeOptionSelectionList(hotelId, roomTypeId, false, "", 0));
      setup = cache.back()->GetOptionsSelectionByRecordId(priceRecId);
    }
    // A room booked with a set-up that is gone includes nothing.
    if (!setup || !setup->ContainsOption(priceOption)) continue;
    result->AddGuest(new THotelGuest(row.Name, row.Country, row.Number, row.Room, booking.Number, booking.Description,
                                     booking.TravelAgentBookingId, row.NumberType,
                                     static_cast<TEMParticipantVisitReason>(row.VisitReason), row.RecordId, true, true,
                                     false, booking.DateFrom, booking.DateTo, hotelId, row.BookingRecId, &fDb));
  }
  return result;
}

}  // namespace zv
