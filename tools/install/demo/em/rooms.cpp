/*
 * Gives the demo hotel its room types and rooms, adds the owner FUND with a meeting-room group,
 * and allocates rooms to the first hotel booking. Groups are written before the rooms that name
 * them, and the new owner's id is read back for its group. The stay gets one row for the room type
 * and one for room 101, linked through the first row's id. Without HOT1 nothing is written;
 * without a hotel booking only the stay's rows are left out.
 */
#include "tools/install/demo/em/rooms.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_resources.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kOwnerTypeCourse = 2;

// Answers the RecordId, read after the post, because groups refer to their owner by id and not by
// number.
int32_t Owner(TzvDefaultDatabase& db, const char* number, const char* name, int32_t type) {
  _TTableEMResourceGroupOwner t(&db);
  t.Open();
  t.Insert();
  t.FieldByNameZv("Number")->SetAsString(number);
  t.FieldByNameZv("Name")->SetAsString(name);
  t.FieldByNameZv("OwnerType")->SetAsInteger(type);
  t.FieldByNameZv("OpenAllYear")->SetAsBoolean(true);
  t.Post();
  return t.FieldByNameZv("RecordId")->AsInteger();
}

void Group(TzvDefaultDatabase& db, int32_t owner, const char* id, const char* description, int32_t type,
           int32_t count, int32_t color) {
  _TTableEMResourceGroup t(&db);
  // The type is set on the table object before it is opened, and there is no separate assignment
  // of it to the row.
  t.ResourceGroupType = type;
  t.Open();
  t.Insert();
  t.FieldByNameZv("GroupId")->SetAsString(id);
  t.FieldByNameZv("Description")->SetAsString(description);
  t.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
  t.FieldByNameZv("Count")->SetAsInteger(count);
  t.FieldByNameZv("Color")->SetAsInteger(color);
  t.Post();
}

// Numbers run from first up to first + count - 1: 101 and 10 give 101 to 110. The number is also
// the end of the description, as in "Tveggja manna 101".
void Rooms(TzvDefaultDatabase& db, int32_t owner, const char* group, int first, int count, const char* kind) {
  _TTableEMResource t(&db);
  t.BookingType = kEMKindHotel;
  t.Open();
  for (int n = first; n < first + count; ++n) {
    t.Insert();
    t.FieldByNameZv("Number")->SetAsString(std::to_string(n));
    t.FieldByNameZv("Description")->SetAsString(std::string(kind) + " " + std::to_string(n));
    t.FieldByNameZv("Group")->SetAsString(group);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
    t.Post();
  }
}

}  // namespace

void FillRoomsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const int32_t hotel = EMResourceGroupOwnerRecId(db, "HOT1", false);
  if (hotel == 0) return;
  // The counts 10 and 5 are stated here and again in the calls to Rooms below; change them
  // together, or the group's count no longer matches its rooms.
  Group(db, hotel, "DBL", "Tveggja manna herbergi", kEMResourceTypeHotelRoom, 10, 0xC0E0FF);
  Group(db, hotel, "SGL", "Eins manns herbergi", kEMResourceTypeHotelRoom, 5, 0xC0FFC0);
  Rooms(db, hotel, "DBL", 101, 10, "Tveggja manna");
  Rooms(db, hotel, "SGL", 201, 5, "Eins manns");
  const int32_t halls = Owner(db, "FUND", "Fundaaðstaða Esju", kOwnerTypeCourse);
  Group(db, halls, "FUNDSAL", "Fundarsalur", 0, 4, 0xFFE0C0);

  // The demo's hotel stay: three double rooms for its nights, room 101 given out under them.
  _TTableEMBooking bookings(&db);
  bookings.Open();
  std::string stay;
  double from = 0, to = 0;
  // The first hotel booking in the table's order is taken, and its dates are copied for use on
  // both rows.
  for (bookings.First(); !bookings.Eof(); bookings.Next())
    if (bookings.Obj().BookingType->AsInteger() == kEMKindHotel) {
      stay = bookings.Obj().BookingNumber->AsString();
      from = bookings.Obj().DateFrom->AsFloat();
      to = bookings.Obj().DateTo->AsFloat();
      break;
    }
  if (stay.empty()) return;
  _TTableEMResourceBooking rows(&db);
  rows.BookingType = kEMKindHotel;
  rows.BookingNumber = stay;
  rows.IncBookingNumberPostfix = true;
  rows.Open();
  // Posts one row of the stay and answers its id, so that a later row can name it as master. The
  // one figure for reserved also fills confirmed, so the two agree.
  auto row = [&](const char* code, int32_t reserved, int32_t linked, int32_t master) {
    rows.Insert();
    rows.FieldByNameZv("BookingNumber")->SetAsString(stay);
    rows.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel);
    rows.FieldByNameZv("GroupId")->SetAsString("DBL");
    rows.FieldByNameZv("ResourceCode")->SetAsString(code);
    rows.FieldByNameZv("DateFrom")->SetAsFloat(from);
    rows.FieldByNameZv("DateTo")->SetAsFloat(to);
    rows.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(reserved);
    rows.FieldByNameZv("NumberOfResourcesConfirmed")->SetAsInteger(reserved);
    rows.FieldByNameZv("Status")->SetAsInteger(kEMReservationConfirmed);
    rows.FieldByNameZv("ResourceLinkCount")->SetAsInteger(linked);
    rows.FieldByNameZv("ResourceLinkMasterRecId")->SetAsInteger(master);
    rows.Post();
    return rows.FieldByNameZv("RecordId")->AsInteger();
  };
  // Three rooms reserved, one linked under the row, and -1 because it has no master itself. The
  // link count is given by hand and must equal the number of room rows that follow.
  const int32_t block = row("", 3, 1, -1);
  // Room 101 reserves 0: it is one of the three rooms already counted on the row above, and a 1
  // here would make the stay add up to four.
  row("101", 0, 0, block);
}

}  // namespace zv
