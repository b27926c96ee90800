/*
 * Compares what a booking's head row stores with the rows beneath it and gathers the mismatches as
 * lines of text. ValidateEMBooking copies the head's values, then walks the booking's resource
 * bookings and hands each group booking to the room-type and allocated-room checks, which read the
 * resource booking's current row. The detail tables are opened and given their index once and lent
 * to these helpers, so a helper must leave its table ready for the next row. Messages and the
 * result gather in one TEMBookingCheck; a failure does not stop the later checks, except that a
 * booking without an owner number ends at once.
 */
#include "tables/em/em_booking_check.h"

#include <cmath>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_resources.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

std::string DateText(double day) { return DateTimeToString(day, "dd.mm.yyyy"); }
std::string Shown(TzvField* f) { return f->DisplayText(); }

// One check of a booking: its messages so far and the creation stamp some of them end with.
struct TEMBookingCheck {
  // Both references point at the arguments of ValidateEMBooking, so a check must not outlive that
  // call; messages land directly in the caller's string.
  const std::string& BookingNumber;
  std::string& Messages;
  std::string Created, Creator;
  // Goes from true to false at the first Add and is not set back; it is what ValidateEMBooking
  // answers.
  bool Ok = true;

  // The line feed goes in front of every message but the first, which leaves none at the end. This
  // counts on Messages being empty when the check starts. Pass stamped as false for texts that
  // should not end with the creation stamp.
  void Add(const std::string& text, bool stamped) {
    if (!Messages.empty()) Messages += '\n';
    Messages += text;
    if (stamped) Messages += zvFormatString("  Stofnað %s af %s", {Created, Creator}, 3039455);
    Ok = false;
  }
};

// The day walk over the ranged index rows: one a day from the first, as many as the span has days.
template <class Mismatch, class ShortCount>
void EMBookingCheckWalkIndexDays(TzvTable& index, double first, double last, Mismatch mismatch, ShortCount shortCount) {
  // Whole days are compared, so the time of day in the booking or in an index row does not matter
  // here.
  double expected = std::floor(first);
  // Both end days count: a span from 10.75 to 12.25 gives 12 - 10 + 1 = 3 days.
  const int64_t want = static_cast<int64_t>(std::floor(last) - std::floor(first)) + 1;
  int64_t count = 0;
  // The caller has set index and range; the rows must come in rising DateIndex order, or a
  // complete set would be reported.
  for (index.First(); !index.Eof(); index.Next()) {
    const double day = std::floor(index.FieldByNameZv("DateIndex")->AsFloat());
    // A gap, a repeated day or a wrong first day ends the walk, so one range gives at most one
    // message. Rows for days 10 and 12 report 11 expected against 12 found; rows 10 and 10 report
    // 11 against 10.
    if (day != expected) {
      mismatch(expected, day);
      return;
    }
    expected += 1;
    ++count;
  }
  // Reached only when the days found ran without a break from the first. With days 10 to 12 wanted
  // and rows for 10 and 11, expected is 12, the first day lacking. Rows running past the last day
  // end here too, with expected one day after the last row.
  if (count != want) shortCount(expected);
}

// The room-type rows of a hotel group booking: their price's room type, their dates against the
// group booking's, and their room count against the rooms ordered.
void EMBookingCheckRoomTypeRows(TzvDefaultDatabase& db, TEMBookingCheck& check, TzvTable& rb, TzvTable& roomTypes,
                       const std::string& group, int32_t owner, int32_t ordered) {
  const std::string& bookingNumber = check.BookingNumber;
  const int32_t id = rb.FieldByNameZv("RecordId")->AsInteger();
  const double from = rb.FieldByNameZv("DateFrom")->AsFloat(), to = rb.FieldByNameZv("DateTo")->AsFloat();
  int32_t roomCount = 0;
  const std::string description = EMResourceGroupDescription(db, group, owner);
  // The index set by ValidateEMBooking starts with the resource booking's id, so one key value
  // takes in its rows for every price and date.
  roomTypes.SetRange({Variant(id)}, {Variant(id)});
  for (roomTypes.First(); !roomTypes.Eof(); roomTypes.Next()) {
    // Counted before the price is looked up, so a row whose price is missing still counts towards
    // the rooms ordered.
    roomCount += roomTypes.FieldByNameZv("RoomCount")->AsInteger();
    const int32_t price = roomTypes.FieldByNameZv("HotelRoomPriceRecId")->AsInteger();
    TzvTable& setups = db.SharedTable(IDTABLEEMHOTEROOMOPTIONSSELECTION);
    // Set again on each turn, since the shared table may have been left on another index by other
    // code.
    setups.SetIndexNumber(_TTableEMHotelroomOptionsSelection::kByRecordId);
    if (setups.Findkey({Variant(price)})) {
      const std::string roomType = setups.FieldByNameZv("RoomTypeId")->AsString();
      if (StringMin(roomType, group) != 0)
        check.Add(zvFormatString("Bókun %s, forðaflokks bókun %s - %s, er með verðflokk %s sem tengist forðanum %s",
                                 {bookingNumber, group, description, std::to_string(price), roomType}, 3039505),
                  true);
    } else {
      check.Add(zvFormatString("Bókun %s, forðaflokks bókun %s - %s, er með verðflokk %s sem finnst ekki",
                               {bookingNumber, group, description, std::to_string(price)}, 3039504),
                true);
    }
    // Unlike the day walk, this compares the full date-time: 10.0 against 10.5 is a mismatch,
    // though both fall on the same day.
    if (roomTypes.FieldByNameZv("AllocateFrom")->AsFloat() != from)
      check.Add(zvFormatString("Bókun %s, Dagsetning frá stemmir ekki á ResourceBooking (%s) og HotelRoomBooking (%s)",
                               {bookingNumber, Shown(rb.FieldByNameZv("DateFrom")),
                                Shown(roomTypes.FieldByNameZv("AllocateFrom"))}, 3039506),
                true);
    if (roomTypes.FieldByNameZv("AllocateTo")->AsFloat() != to)
      check.Add(zvFormatString("Bókun %s, Dagsetning til stemmir ekki á ResourceBooking (%s) og HotelRoomBooking (%s)",
                               {bookingNumber, Shown(rb.FieldByNameZv("DateTo")),
                                Shown(roomTypes.FieldByNameZv("AllocateTo"))}, 3039507),
                true);
  }
  // The same table object serves the next group booking, so the range is taken off here.
  roomTypes.CancelRange();
  // With 5 rooms ordered and two rows of 2 rooms each, 5 is compared with 4 and reported. A group
  // booking without room-type rows is reported too, unless it orders 0.
  if (ordered != roomCount)
    check.Add(zvFormatString("Bókun %s, forðaflokks bókun %s - %s, með %s pantað, en herbergjabókanir með samtals %s herbergi",
                             {bookingNumber, group, description, std::to_string(ordered), std::to_string(roomCount)},
                             3039508),
              true);
}

// The rooms allocated under a group booking: their dates against its own, and their count against
// its link count. Answers their count.
int32_t EMBookingCheckAllocatedRooms(TEMBookingCheck& check, TzvTable& rb, TzvTable& rooms, const std::string& group) {
  const std::string& bookingNumber = check.BookingNumber;
  const int32_t id = rb.FieldByNameZv("RecordId")->AsInteger();
  const double from = rb.FieldByNameZv("DateFrom")->AsFloat(), to = rb.FieldByNameZv("DateTo")->AsFloat();
  int32_t under = 0;
  // The range is on the index by master, set by the caller: the rows found are resource bookings
  // that name this one as their master.
  rooms.SetRange({Variant(id)}, {Variant(id)});
  for (rooms.First(); !rooms.Eof(); rooms.Next()) {
    ++under;
    if (rooms.FieldByNameZv("DateFrom")->AsFloat() != from)
      check.Add(zvFormatString("Bókun %s, dagsetning frá stemmir ekki á ResourceBooking (%s) og Úthlutað herbergi (%s)",
                               {bookingNumber, Shown(rb.FieldByNameZv("DateFrom")), Shown(rooms.FieldByNameZv("DateFrom"))},
                               3039509),
                true);
    if (rooms.FieldByNameZv("DateTo")->AsFloat() != to)
      check.Add(zvFormatString("Bókun %s, Dagsetning til stemmir ekki á ResourceBooking (%s) og Úthlutað herbergi (%s)",
                               {bookingNumber, Shown(rb.FieldByNameZv("DateTo")), Shown(rooms.FieldByNameZv("DateTo"))},
                               3039510),
                true);
  }
  rooms.CancelRange();
  // The stored link count is only compared. The answer is the number of rows counted, so a wrong
  // link count does not carry over into the booking's allocated total.
  const int32_t links = rb.FieldByNameZv("ResourceLinkCount")->AsInteger();
  if (links != under)
    check.Add(zvFormatString("Bókun %s, forðaflokkur %s, ResourceLinkCount (%s) stemmir ekki við fjölda úthlutaðra herbergja (%s)",
                             {bookingNumber, group, std::to_string(links), std::to_string(under)}, 3039511),
              true);
  return under;
}

// The booking's index rows of one resource booking: one a day over its dates.
void EMBookingCheckResourceBookingIndex(TEMBookingCheck& check, TzvTable& index, int32_t id, double from, double to) {
  // Set on each call, because the booking's own check at the end uses the same table object under
  // another index.
  index.SetIndexNumber(_TTableEMBookingIndex::kByResourceBooking);
  index.SetRange({Variant(id)}, {Variant(id)});
  EMBookingCheckWalkIndexDays(
      index, from, to,
      [&](double expected, double day) {
        check.Add(zvFormatString("Bókunarindex ekki réttur. CurrentDate = %s, Index = %s, ResourceBookingRecId = %s ",
                                 {DateText(expected), DateText(day), std::to_string(id)}, 3039437),
                  false);
      },
      [&](double expected) {
        check.Add(zvFormatString("Bókunarindex ekki réttur. CurrentDate = %s,  ResourceBookingRecId = %s ",
                                 {DateText(expected), std::to_string(id)}, 3039438),
                  false);
      });
  index.CancelRange();
}

// The booking's own index rows: one a day over the booking's dates.
void EMBookingCheckBookingIndex(TEMBookingCheck& check, TzvTable& index, double dateFrom, double dateTo) {
  const std::string& bookingNumber = check.BookingNumber;
  index.SetIndexNumber(kEMBookingIndexByNumber);
  // The second key value is held at 0, which keeps out rows filed under the same booking number
  // with another value there.
  index.SetRange({Variant(bookingNumber), Variant(0)}, {Variant(bookingNumber), Variant(0)});
  EMBookingCheckWalkIndexDays(
      index, dateFrom, dateTo,
      [&](double expected, double day) {
        check.Add(zvFormatString("Bókunarindex ekki réttur. CurrentDate = %s, Index = %s, BookingNumber = %s ",
                                 {DateText(expected), DateText(day), bookingNumber}, 3039439),
                  false);
      },
      [&](double expected) {
        check.Add(zvFormatString("Bókunarindex ekki réttur. CurrentDate = %s, BookingNumber = %s ",
                                 {DateText(expected), bookingNumber}, 3039440),
                  false);
      });
}

}  // namespace

bool ValidateEMBooking(TzvDefaultDatabase& db, const std::string& bookingNumber, std::string& errorMessage) {
  // Cleared before anything can return, so a missing booking gives false with an empty text and no
  // old message gets in front of the new ones.
  errorMessage.clear();
  if (!EMBookingExists(db, bookingNumber, false)) return false;
  TzvTable& b = db.SharedTable(IDTABLEEMBOOKING);
  TEMBookingCheck check{bookingNumber, errorMessage, DateTimeToString(b.FieldByNameZv("RecordCreated")->AsFloat(), ""),
                        b.FieldByNameZv("RecordCreator")->AsString()};
  // The head's values are copied before the detail checks begin, so lookups made through db later
  // cannot change what is compared.
  const double dateFrom = b.FieldByNameZv("DateFrom")->AsFloat(), dateTo = b.FieldByNameZv("DateTo")->AsFloat();
  const int32_t kind = b.FieldByNameZv("BookingType")->AsInteger();
  const std::string ownerNumber = b.FieldByNameZv("MasterResourceGroupOwnerNumber")->AsString();
  const int32_t reservedStored = b.FieldByNameZv("ReservedResources")->AsInteger();
  const int32_t confirmedStored = b.FieldByNameZv("ConfirmedResources")->AsInteger();
  const int32_t allocatedStored = b.FieldByNameZv("AllocatedResources")->AsInteger();
  // Without an owner number there is no owner to range the resource bookings by, so this is the
  // only message. It is added unstamped because its text already holds the creation time and
  // creator.
  if (_BOff_(ownerNumber, ' ').empty()) {
    check.Add(zvFormatString("Bókun %s er ekki með skráð hótel.  Stofnað %s af %s",
                             {bookingNumber, check.Created, check.Creator}, 3039444),
              false);
    return check.Ok;
  }
  const int32_t owner = EMGetResourceGroupOwnerRecId(db, ownerNumber);
  // Index rows are compared only for the hotel kind and only while the setting is 1; otherwise
  // both index checks are left out.
  const bool useIndex = kind == kEMKindHotel && db.GetGeCtrlNumber(setting::kEmUseBookingIndex) == 1;
  _TTableEMBookingIndex index(&db);
  index.Open();
  int32_t reserved = 0, confirmed = 0, allocated = 0;
  _TTableEMResourceBooking rb(&db);
  rb.Open();
  rb.SetIndexNumber(kEMResourceBookingsByBooking);
  // Resource bookings of this number under another owner stay outside the range and so add nothing
  // to the sums below.
  rb.SetRange({Variant(bookingNumber), Variant(owner)}, {Variant(bookingNumber), Variant(owner)});
  // A second object on the same table as rb: the rooms are walked inside the loop over rb, which
  // would lose its range and position if it were used for both.
  _TTableEMResourceBooking rooms(&db);
  rooms.Open();
  rooms.SetIndexNumber(kEMResourceBookingsByMaster);
  _TTableEMHotelroomBookings roomTypes(&db);
  roomTypes.Open();
  roomTypes.SetIndexNumber(_TTableEMHotelroomBookings::kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom);
  for (rb.First(); !rb.Eof(); rb.Next()) {
    const std::string group = rb.FieldByNameZv("GroupId")->AsString();
    // A group booking (no resource of its own) orders rooms of its group and holds those allocated.
    if (_BOff_(rb.FieldByNameZv("ResourceCode")->AsString(), ' ').empty()) {
      const int32_t ordered = rb.FieldByNameZv("NumberOfResourcesReserved")->AsInteger();
      reserved += ordered;
      confirmed += rb.FieldByNameZv("NumberOfResourcesConfirmed")->AsInteger();
      // EMResourceGroupExists comes first because the branch after it reads the resource type from
      // the shared group table, on the row just found. A missing group therefore gets its message
      // and no room-type check.
      if (!EMResourceGroupExists(db, group, owner, false))
        check.Add(zvFormatString("Bókun %s, ", {bookingNumber}, 3039503) +
                      zvFormatString("Forðaflokkur %s er ekki til", {group}, 3033800),
                  false);
      else if (db.SharedTable(IDTABLEEMRESOURCEGROUP).FieldByNameZv("ResourceType")->AsInteger() ==
               _cbEMResourceTypeHotelRoom)
        EMBookingCheckRoomTypeRows(db, check, rb, roomTypes, group, owner, ordered);
      // Done for every group booking, also when its group is missing or is not of the hotel room
      // type.
      allocated += EMBookingCheckAllocatedRooms(check, rb, rooms, group);
    }
    // Outside the test for a blank resource code, so rows with a resource of their own have their
    // index days checked as well.
    if (useIndex)
      EMBookingCheckResourceBookingIndex(check, index, rb.FieldByNameZv("RecordId")->AsInteger(),
                                rb.FieldByNameZv("DateFrom")->AsFloat(), rb.FieldByNameZv("DateTo")->AsFloat());
  }
  // The stored totals against the sums over group bookings: two of them ordering 3 and 2 rooms
  // need a stored 5. Text and Number belong together, and each text takes the booking number, the
  // stored value and the sum in that order.
  const struct {
    int32_t Stored, Sum;
    const char* Text;
    int32_t Number;
  } totals[] = {
      {reservedStored, reserved, "Bókun %s, Frátekið í EMBooking (%s) stemmir ekki við EMResourceBooking færslurnar (%s) ", 3039512},
      {confirmedStored, confirmed, "Bókun %s, Staðfest í EMBooking (%s) stemmir ekki við EMResourceBooking færslurnar (%s) ", 3039513},
      {allocatedStored, allocated, "Bókun %s, Úthlutað í EMBooking (%s) stemmir ekki við EMResourceBooking færslurnar (%s) ", 3039514},
  };
  for (const auto& t : totals)
    if (t.Stored != t.Sum)
      check.Add(zvFormatString(t.Text, {bookingNumber, std::to_string(t.Stored), std::to_string(t.Sum)}, t.Number), true);
  // Last use of the index table, which is local to this call, so the range set there can stay on.
  if (useIndex) EMBookingCheckBookingIndex(check, index, dateFrom, dateTo);
  return check.Ok;
}

}  // namespace zv
