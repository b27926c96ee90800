/*
 * Fills the demo hotel and the meeting-room owner with bookings made through the booking services,
 * not by writing the resource rows directly. A hotel booking is posted first, because its number
 * is what the resource requests are filed under; a room-type row is then booked, and its returned
 * id becomes the master of the single room. The reservation follows the same rule: it is stored
 * first, and a later request draws on it by its number. Everything is written in one transaction,
 * and the varying dates come from the context's draws.
 */
#include "tools/install/demo/em/resource_bookings.h"

#include <string>

#include "booking/booking_services.h"
#include "booking/reservations.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_numbering.h"
#include "tables/em/em_resources.h"
#include "tables/ge/number_series.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kAllDay = 1;              // calendar option of a whole-day booking
constexpr int32_t kReservationSeries = 67;  // the reservations' number series

// Takes the next number of the hotel series and posts a booking that is already active and
// confirmed. The record id is handed back only to a caller that passes a pointer for it.
std::string HotelBooking(TzvDefaultDatabase& db, const std::string& name, double from, double to,
                         int32_t* recordId = nullptr) {
  _TTableEMBooking t(&db);
  t.BookingType = kEMKindHotel;
  t.Open();
  t.Insert();
  EMBookingObject& o = t.Obj();
  const std::string number = GetNextEMBookingNumber(db, kEMKindHotel, true);
  o.BookingNumber->SetAsString(number);
  o.BookingType->SetAsInteger(kEMKindHotel);
  o.Name->SetAsString(name);
  o.MasterResourceGroupOwnerNumber->SetAsString("HOT1");
  o.DateFrom->SetAsFloat(from);
  o.DateTo->SetAsFloat(to);
  o.Status->SetAsInteger(kEMBStatusActive);
  o.ConfirmationStatus->SetAsInteger(kEMConfirmationConfirmed);
  t.Post();
  // The id is read after the post, when the row has been stored.
  if (recordId != nullptr) *recordId = o.RecordId->AsInteger();
  return number;
}

// An empty room with master -1 asks for a row of the whole room type; a room number with the id of
// such a row asks for one room under it. The count is used as both reserved and confirmed, so
// nothing is left waiting for confirmation.
TEMBookResourceRequest Request(const std::string& booking, int32_t owner, const char* group, const std::string& room,
                               double from, double to, int32_t count, int32_t master = -1) {
  TEMBookResourceRequest r;
  r.BookingNumber = booking;
  r.ResourceTypeId = group;
  r.ResourceId = room;
  r.TimeOption = kAllDay;
  r.FromTime = from;
  r.ToTime = to;
  r.NumberOfResourcesReserved = count;
  r.NumberOfResourcesConfirmed = count;
  r.Status = kEMReservationConfirmed;
  r.MaxResourceLinkCount = -1;
  r.MasterRecId = master;
  r.ResourceOwnerRecId = owner;
  r.RecordId = -1;  // a new row
  return r;
}

// The group allows over-booking, which the August booking of four rooms needs, and is flagged for
// dated availability, so the periods below state its capacity.
void MeetingRooms(TzvDefaultDatabase& db, int32_t owner) {
  _TTableEMResourceGroup g(&db);
  g.Open();
  g.Insert();
  g.FieldByNameZv("GroupId")->SetAsString("SALUR");
  g.FieldByNameZv("Description")->SetAsString("Fundarsalur");
  g.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
  g.FieldByNameZv("Count")->SetAsInteger(3);
  g.FieldByNameZv("Color")->SetAsInteger(0xE0C0FF);
  g.FieldByNameZv("AllowOverBooking")->SetAsBoolean(true);
  g.FieldByNameZv("DatePeriodAvailability")->SetAsBoolean(true);
  g.Post();
  // Two rooms in the first half of the year, three once the third is ready.
  _TTableEMResourceAvailability a(&db);
  a.Open();
  const struct {
    double From, To;
    int32_t Count;
  } periods[] = {{EncodeDate(2026, 1, 1), EncodeDate(2026, 7, 1), 2}, {EncodeDate(2026, 7, 1), EncodeDate(2027, 1, 1), 3}};
  for (const auto& p : periods) {
    a.Insert();
    a.FieldByNameZv("GroupId")->SetAsString("SALUR");
    a.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
    a.FieldByNameZv("DateFrom")->SetAsFloat(p.From);
    a.FieldByNameZv("DateTo")->SetAsFloat(p.To);
    a.FieldByNameZv("Availability")->SetAsInteger(p.Count);
    a.Post();
  }
}

}  // namespace

// Gives other demo steps the helper of this unit, which is otherwise local to it; here the record
// id is required, not optional.
std::string NewDemoHotelBooking(TzvDefaultDatabase& db, const std::string& name, double from, double to,
                                int32_t& recordId) {
  return HotelBooking(db, name, from, to, &recordId);
}

void FillResourceBookingsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const int32_t hotel = EMResourceGroupOwnerRecId(db, "HOT1", false);
  const int32_t halls = EMResourceGroupOwnerRecId(db, "FUND", false);
  if (hotel == 0 || halls == 0) return;
  // The two references below point into this object, so it has to live until the transaction is
  // done.
  const TBookingServices services = BuildBookingServices(db);
  IResourceBookingService& service = *services.ResourceBooking;
  IEMReservationService& reservations = *services.Reservation;
  RunInTransaction(&db, [&] {
    MeetingRooms(db, halls);
    // Three stays in August: double rooms with one given out, the last also a single room. The
    // room is counted by its room type's row, as the hotel service allocates it.
    std::string first;
    for (int i = 0; i < 3; ++i) {
      // The step of eight days keeps the arrivals apart: with i = 1 and a draw of 2 the stay
      // begins on August 11 (1 + 8 + 2). The departure is at least two days later, so a draw of 1
      // gives three nights.
      const double from = EncodeDate(2026, 8, 1 + 8 * i + static_cast<int>(context.Draw(4)));
      const double to = from + 2 + context.Draw(3);
      const std::string booking = HotelBooking(db, kDemoResourceBookingStayNames[i], from, to);
      if (i == 0) first = booking;
      // One, two and one double rooms for the three stays. The returned row id is needed by the
      // next call.
      const int32_t rooms = service.BookResource(Request(booking, hotel, "DBL", "", from, to, 1 + i % 2));
      // The rooms are 102, 103 and 104, since 101 belongs to the first demo stay. The count is 0
      // so that the room does not add to the rooms its master row has already counted.
      service.BookResource(Request(booking, hotel, "DBL", std::to_string(102 + i), from, to, 0, rooms));
      if (i == 2) service.BookResource(Request(booking, hotel, "SGL", "", from, to, 1));
    }
    // The first guest's party meets in August: more rooms than there are, which the group allows.
    const double meeting = EncodeDate(2026, 8, 14);
    // Four rooms for one day, against a capacity of three from July 1.
    service.BookResource(Request(first, halls, "SALUR", "", meeting, meeting + 1, 4));
    // A travel agent holds rooms for September; a group of its travellers takes two of them.
    TEMReservation block;
    block.ReservationType = kEMReservationByTravelAgent;
    block.ResourceGroupOwnerId = hotel;
    block.OrginalFromDate = EncodeDate(2026, 9, 1);
    block.ToDate = EncodeDate(2026, 9, 15);
    block.ValidTo = EncodeDate(2026, 8, 15);
    // The first entry spells out the pair type and the second is converted to it.
    for (const auto& [group, count] : {std::pair<const char*, int32_t>{"DBL", 4}, {"SGL", 2}}) {
      TEMResourceReservation& line = block.AddResourceReservation();
      line.ResourceGroupId = group;
      line.NumberOfResources = count;
    }
    // The company's reservations are numbered from 1.
    SetGeNumbers(db, kReservationSeries, 0);
    reservations.StoreNewReservation(block);
    // The three nights must lie within the block's dates, September 1 to 15: a draw of 2 gives the
    // 7th to the 10th.
    const double arrival = EncodeDate(2026, 9, 5 + static_cast<int>(context.Draw(3)));
    const std::string travellers = HotelBooking(db, kDemoResourceBookingStayNames[3], arrival, arrival + 3);
    TEMBookResourceRequest drawn = Request(travellers, hotel, "DBL", "", arrival, arrival + 3, 2);
    // The number is not set by this step but read from the block after it was stored. It makes
    // these two double rooms a part of the four held there.
    drawn.ReservationNumber = block.ReservationNumber;
    service.BookResource(drawn);
  });
}

}  // namespace zv
