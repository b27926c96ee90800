#include "tools/install/demo/em/hotel_statistics.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "booking/hotel_guests.h"
#include "booking/services_registry.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/misc_cons.h"
#include "lookups/event_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_resources.h"
#include "tables/system/public_lists.h"
#include "tools/install/demo/em/hotel_bookings.h"
#include "tools/install/demo/em/resource_bookings.h"
#include "tools/install/demo_steps.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr int32_t kStatisticsAllDay = 1;  // calendar option of a whole-day booking

struct TGuest {
  const char* Name;
  const char* Country;  // empty: not known
  TEMParticipantVisitReason Reason;
};

double Jun(int day, int hour = 0) { return EncodeDateTime(2026, 6, day, hour, 0, 0, 0); }
double Jul(int day, int hour = 0) { return EncodeDateTime(2026, 7, day, hour, 0, 0, 0); }

// A confirmed room-type row of the type over the period, with one room under it for each of the
// (room, from, to) given; their set-ups come with a later step.
void StatisticsRooms(IResourceBookingService& service, const std::string& booking, int32_t hotel, const char* type,
                     double from, double to, const std::vector<std::tuple<const char*, double, double>>& rooms) {
  TEMBookResourceRequest r;
  r.BookingNumber = booking;
  r.ResourceTypeId = type;
  r.TimeOption = kStatisticsAllDay;
  r.FromTime = from;
  r.ToTime = to;
  r.NumberOfResourcesReserved = r.NumberOfResourcesConfirmed = 1;
  r.Status = kEMReservationConfirmed;
  r.MaxResourceLinkCount = -1;
  r.MasterRecId = -1;
  r.ResourceOwnerRecId = hotel;
  r.RecordId = -1;  // new rows
  const int32_t typeRow = service.BookResource(r);
  // Its rooms are counted by the room type's row, as the hotel service allocates them.
  r.MasterRecId = typeRow;
  r.NumberOfResourcesReserved = r.NumberOfResourcesConfirmed = 0;
  for (const auto& [room, roomFrom, roomTo] : rooms) {
    r.ResourceId = room;
    r.FromTime = roomFrom;
    r.ToTime = roomTo;
    service.BookResource(r);
  }
}

// The booking's guests, linked to the room when one is given.
void Guests(TzvDefaultDatabase& db, IHotelService& service, int32_t hotel, const std::string& number, double from,
            double to, const char* room, const std::vector<TGuest>& guests) {
  const int32_t bookingId = GetEMBookingID(db, number);
  THotelGuestList list(true);
  for (const TGuest& g : guests)
    list.AddGuest(new THotelGuest(THotelGuestValues{.FullName = g.Name, .CountryCode = g.Country, .RoomId = room,
        .BookingNumber = number, .VisitReason = g.Reason, .ArrivalDate = from, .CheckoutDate = to, .HotelId = hotel,
        .BookingRecId = bookingId, .Db = &db}));
  service.persistGuestList(bookingId, list);
}

std::string StatisticsBooking(TzvDefaultDatabase& db, const char* name, double from, double to) {
  int32_t id = 0;
  return NewDemoHotelBooking(db, name, from, to, id);
}

// The party moves rooms at the moment, as the front desk moves it: its stay in the first room
// closes and one in the second opens following it, the room bookings' use and the rooms' current
// booking change over. (The desk's own move happens at the present moment, not on a day of the
// demo's.)
void MoveRooms(TzvDefaultDatabase& db, const std::string& booking, int32_t hotel, const char* from, const char* to,
               double moment) {
  const int32_t bookingId = GetEMBookingID(db, booking);
  TzvTable& stays = db.SharedTable(IDTABLEEMHOTELROOMUSAGE);
  stays.CancelRange();
  stays.SetIndexNumber(1);  // BookingNumber, HotelId, RoomNumber, CheckoutTime
  if (!stays.Findkey({Variant(booking), Variant(hotel), Variant(from), Variant(MAX_DATE)}))
    throw Exception("Dvöl bókunar " + booking + " í herbergi " + from + " er ekki opin í sýnigögnunum.");
  const int32_t previous = stays.FieldByNameZv("RecordId")->AsInteger();
  stays.Edit();
  stays.FieldByNameZv("CheckoutTime")->SetAsFloat(moment);
  stays.Post();
  stays.Insert();
  stays.FieldByNameZv("BookingNumber")->SetAsString(booking);
  stays.FieldByNameZv("RoomNumber")->SetAsString(to);
  stays.FieldByNameZv("HotelId")->SetAsInteger(hotel);
  stays.FieldByNameZv("CheckinTime")->SetAsFloat(moment);
  stays.FieldByNameZv("CheckoutTime")->SetAsFloat(MAX_DATE);
  stays.FieldByNameZv("PrevRoomRecId")->SetAsInteger(previous);
  stays.Post();

  TzvTable& roomBookings = db.SharedTable(IDTABLEEMRESOURCEBOOKING);
  roomBookings.CancelRange();
  roomBookings.SetIndexNumber(13);  // BookingNumber, ResourceOwnerRecId, ResourceCode
  for (const auto& [room, use] : {std::pair{from, _cbRbUsCheckedOut}, {to, _cbRbUsCheckedIn}}) {
    if (!roomBookings.Findkey({Variant(booking), Variant(hotel), Variant(room)}))
      throw Exception("Bókun " + booking + " í sýnigögnunum hefur ekkert herbergi " + room + ".");
    roomBookings.Edit();
    roomBookings.FieldByNameZv("UseStatus")->SetAsInteger(use);
    roomBookings.Post();
  }
  TzvTable& rooms = db.SharedTable(IDTABLEEMRESOURCE);
  rooms.CancelRange();
  rooms.SetIndexNumber(1);  // Number, OwnerRecordId
  for (const auto& [room, holder] : {std::pair{from, -1}, {to, bookingId}}) {
    if (!rooms.Findkey({Variant(room), Variant(hotel)}))
      throw Exception(std::string("Herbergi ") + room + " er ekki til í sýnigögnunum.");
    rooms.Edit();
    rooms.FieldByNameZv("BookingRecId")->SetAsInteger(holder);
    if (holder == -1) rooms.FieldByNameZv("IsDirty")->SetAsBoolean(true);
    rooms.Post();
  }
}

}  // namespace

void FillHotelStatisticsInstallation(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  _TTableCountry countries(&db);
  countries.Open();
  const struct {
    const char *Code, *Code3, *Name, *English, *Currency;
  } rows[] = {{"DE", "DEU", "Þýskaland", "Germany", "EUR"}, {"FR", "FRA", "Frakkland", "France", "EUR"}};
  for (const auto& c : rows) {
    if (CountryExists(db, c.Code, false)) continue;
    countries.Insert();
    countries.FieldByNameZv("ISO2")->SetAsString(c.Code);
    countries.FieldByNameZv("ISO3")->SetAsString(c.Code3);
    countries.FieldByNameZv("LocalName")->SetAsString(c.Name);
    countries.FieldByNameZv("EnglishName")->SetAsString(c.English);
    countries.FieldByNameZv("CurrencyCode")->SetAsString(c.Currency);
    countries.FieldByNameZv("EUMember")->SetAsBoolean(true);
    countries.Post();
  }
}

void FillHotelStatisticsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const int32_t hotel = EMResourceGroupOwnerRecId(db, "HOT1", false);
  if (hotel == 0) return;
  const std::shared_ptr<IHotelService> hotelService = GetDefaultServicesRegistry().GetHotelService(db);
  const std::shared_ptr<IResourceBookingService> roomService =
      GetDefaultServicesRegistry().GetResourceBookingService(db);
  IHotelService& desk = *hotelService;
  IResourceBookingService& rooms = *roomService;

  // The beds of the room types, which the statistics count.
  {
    TzvTable& types = db.SharedTable(IDTABLEEMRESOURCEGROUP);
    types.CancelRange();
    types.SetIndexNumber(1);  // GroupId, OwnerRecordId
    for (const auto& [type, beds] : {std::pair{"DBL", 2}, {"SGL", 1}}) {
      if (!types.Findkey({Variant(type), Variant(hotel)})) continue;
      types.Edit();
      types.FieldByNameZv("MaxLinkCount")->SetAsInteger(beds);
      types.Post();
    }
  }
  // The July group of the earlier step comes from Britain, for a conference.
  {
    TzvTable& guests = db.SharedTable(IDTABLEEMPARTICIPANTS);
    guests.CancelRange();
    guests.SetIndexNumber(0);
    for (guests.First(); !guests.Eof(); guests.Next()) {
      const std::string name = guests.FieldByNameZv("ParticipantName")->AsString();
      if (name != "Anna Smith" && name != "John Smith") continue;
      guests.Edit();
      guests.FieldByNameZv("ParticipantCountryCode")->SetAsString("GB");
      guests.FieldByNameZv("VisitReason")->SetAsInteger(kVisitConference);
      guests.Post();
    }
  }

  RunInTransaction(&db, [&] {
    // A family from Germany over the month's end, moving from 107 to 108 on its first morning.
    const std::string family = StatisticsBooking(db, kDemoRoomChangeStayName, Jun(29), Jul(2));
    StatisticsRooms(rooms, family, hotel, "DBL", Jun(29), Jun(30), {{kDemoRoomChangeFrom, Jun(29), Jun(30)}});
    StatisticsRooms(rooms, family, hotel, "DBL", Jun(30), Jul(2), {{kDemoRoomChangeTo, Jun(30), Jul(2)}});
    Guests(db, desk, hotel, family, Jun(29), Jul(2), "",
           {{"Hans Müller", "DE", kVisitPersonal}, {"Greta Müller", "DE", kVisitPersonal},
            {"Lena Müller", "DE", kVisitPersonal}});
    desk.CheckInRoom(family, hotel, kDemoRoomChangeFrom, Jun(29, 14));
    MoveRooms(db, family, hotel, kDemoRoomChangeFrom, kDemoRoomChangeTo, Jun(30, 10));
    desk.CheckoutRoom(family, hotel, kDemoRoomChangeTo, Jul(2, 11));

    // A couple from France, one on business (a double room: the reservation's single rooms stay
    // the last single rooms booked).
    const std::string couple = StatisticsBooking(db, "Jean Dupont", Jun(10), Jun(13));
    StatisticsRooms(rooms, couple, hotel, "DBL", Jun(10), Jun(13), {{"110", Jun(10), Jun(13)}});
    Guests(db, desk, hotel, couple, Jun(10), Jun(13), "110",
           {{"Jean Dupont", "FR", kVisitBusiness}, {"Marie Dupont", "FR", kVisitPersonal}});
    desk.CheckInRoom(couple, hotel, "110", Jun(10, 15));
    desk.CheckoutRoom(couple, hotel, "110", Jun(13, 11));

    // A day room: in and out on one day, one guest of no known country.
    const std::string day = StatisticsBooking(db, "Kári Jónsson", Jun(30), Jul(1));
    StatisticsRooms(rooms, day, hotel, "DBL", Jun(30), Jul(1), {{"109", Jun(30), Jul(1)}});
    Guests(db, desk, hotel, day, Jun(30), Jul(1), "109",
           {{"Kári Jónsson", "IS", kVisitBusiness}, {"Ferðalangur", "", kVisitPersonal}});
    desk.CheckInRoom(day, hotel, "109", Jun(30, 9));
    desk.CheckoutRoom(day, hotel, "109", Jun(30, 17));
  });
}

}  // namespace zv
