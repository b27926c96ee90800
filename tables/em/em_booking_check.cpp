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

namespace zv {

namespace {

constexpr int32_t kSettingUseBookingIndex = 25773;
constexpr int kBookingsByNumberAndOwner = 2;   // resource bookings: BookingNumber, ResourceOwnerRecId, ...
constexpr int kRoomsUnderMaster = 20;          // resource bookings: ResourceLinkMasterRecId
constexpr int kRoomTypeRowsByBooking = 1;      // hotel room bookings: ResourceBookingRecId, ...
constexpr int kIndexByBookingNumber = 6;       // booking index: BookingNumber, ResourceBookingRecId
constexpr int kIndexByResourceBooking = 9;     // booking index: ResourceBookingRecId
constexpr int32_t kResourceTypeHotelRoom = 1;

std::string DateText(double day) { return DateTimeToString(day, "dd.mm.yyyy"); }
std::string Shown(TzvField* f) { return f->DisplayText(); }

}  // namespace

bool ValidateEMBooking(TzvDefaultDatabase& db, const std::string& bookingNumber, std::string& errorMessage) {
  errorMessage.clear();
  if (!EMBookingExists(db, bookingNumber, false)) return false;
  TzvTable& b = db.SharedTable(IDTABLEEMBOOKING);
  const std::string created = DateTimeToString(b.FieldByNameZv("RecordCreated")->AsFloat(), "");
  const std::string creator = b.FieldByNameZv("RecordCreator")->AsString();
  const double dateFrom = b.FieldByNameZv("DateFrom")->AsFloat(), dateTo = b.FieldByNameZv("DateTo")->AsFloat();
  const int32_t kind = b.FieldByNameZv("BookingType")->AsInteger();
  const std::string ownerNumber = b.FieldByNameZv("MasterResourceGroupOwnerNumber")->AsString();
  const int32_t reservedStored = b.FieldByNameZv("ReservedResources")->AsInteger();
  const int32_t confirmedStored = b.FieldByNameZv("ConfirmedResources")->AsInteger();
  const int32_t allocatedStored = b.FieldByNameZv("AllocatedResources")->AsInteger();
  bool ok = true;
  auto add = [&](const std::string& text, bool suffix) {
    if (!errorMessage.empty()) errorMessage += '\n';
    errorMessage += text;
    if (suffix) errorMessage += zvFormatString("  Stofnað %s af %s", {created, creator}, 3039455);
    ok = false;
  };
  if (_BOff_(ownerNumber, ' ').empty()) {
    add(zvFormatString("Bókun %s er ekki með skráð hótel.  Stofnað %s af %s", {bookingNumber, created, creator}, 3039444),
        false);
    return ok;
  }
  const int32_t owner = EMGetResourceGroupOwnerRecId(db, ownerNumber);
  const bool useIndex = kind == kEMKindHotel && db.GetGeCtrlNumber(kSettingUseBookingIndex) == 1;
  _TTableEMBookingIndex index(&db);
  index.Open();
  // The day walk over index rows: one a day from the first, as many as the span has days.
  auto walk = [&](double first, double last, auto mismatch, auto shortCount) {
    double expected = std::floor(first);
    const int64_t want = static_cast<int64_t>(std::floor(last) - std::floor(first)) + 1;
    int64_t count = 0;
    for (index.First(); !index.Eof(); index.Next()) {
      const double day = std::floor(index.FieldByNameZv("DateIndex")->AsFloat());
      if (day != expected) {
        mismatch(expected, day);
        return;
      }
      expected += 1;
      ++count;
    }
    if (count != want) shortCount(expected);
  };
  int32_t reserved = 0, confirmed = 0, allocated = 0;
  _TTableEMResourceBooking rb(&db);
  rb.Open();
  rb.SetIndexNumber(kBookingsByNumberAndOwner);
  rb.SetRange({Variant(bookingNumber), Variant(owner)}, {Variant(bookingNumber), Variant(owner)});
  _TTableEMResourceBooking rooms(&db);
  rooms.Open();
  rooms.SetIndexNumber(kRoomsUnderMaster);
  _TTableEMHotelroomBookings roomTypes(&db);
  roomTypes.Open();
  roomTypes.SetIndexNumber(kRoomTypeRowsByBooking);
  for (rb.First(); !rb.Eof(); rb.Next()) {
    const int32_t id = rb.FieldByNameZv("RecordId")->AsInteger();
    const std::string group = rb.FieldByNameZv("GroupId")->AsString();
    const double from = rb.FieldByNameZv("DateFrom")->AsFloat(), to = rb.FieldByNameZv("DateTo")->AsFloat();
    if (_BOff_(rb.FieldByNameZv("ResourceCode")->AsString(), ' ').empty()) {
      const int32_t ordered = rb.FieldByNameZv("NumberOfResourcesReserved")->AsInteger();
      reserved += ordered;
      confirmed += rb.FieldByNameZv("NumberOfResourcesConfirmed")->AsInteger();
      int32_t roomCount = 0;
      if (!EMResourceGroupExists(db, group, owner, false)) {
        add(zvFormatString("Bókun %s, ", {bookingNumber}, 3039503) +
                zvFormatString("Forðaflokkur %s er ekki til", {group}, 3033800),
            false);
      } else if (db.SharedTable(IDTABLEEMRESOURCEGROUP).FieldByNameZv("ResourceType")->AsInteger() ==
                 kResourceTypeHotelRoom) {
        const std::string description = EMResourceGroupDescription(db, group, owner);
        roomTypes.SetRange({Variant(id)}, {Variant(id)});
        for (roomTypes.First(); !roomTypes.Eof(); roomTypes.Next()) {
          roomCount += roomTypes.FieldByNameZv("RoomCount")->AsInteger();
          const int32_t price = roomTypes.FieldByNameZv("HotelRoomPriceRecId")->AsInteger();
          TzvTable& setups = db.SharedTable(IDTABLEEMHOTEROOMOPTIONSSELECTION);
          setups.SetIndexNumber(0);
          if (setups.Findkey({Variant(price)})) {
            const std::string roomType = setups.FieldByNameZv("RoomTypeId")->AsString();
            if (StringMin(roomType, group) != 0)
              add(zvFormatString("Bókun %s, forðaflokks bókun %s - %s, er með verðflokk %s sem tengist forðanum %s",
                                 {bookingNumber, group, description, std::to_string(price), roomType}, 3039505),
                  true);
          } else {
            add(zvFormatString("Bókun %s, forðaflokks bókun %s - %s, er með verðflokk %s sem finnst ekki",
                               {bookingNumber, group, description, std::to_string(price)}, 3039504),
                true);
          }
          if (roomTypes.FieldByNameZv("AllocateFrom")->AsFloat() != from)
            add(zvFormatString("Bókun %s, Dagsetning frá stemmir ekki á ResourceBooking (%s) og HotelRoomBooking (%s)",
                               {bookingNumber, Shown(rb.FieldByNameZv("DateFrom")),
                                Shown(roomTypes.FieldByNameZv("AllocateFrom"))}, 3039506),
                true);
          if (roomTypes.FieldByNameZv("AllocateTo")->AsFloat() != to)
            add(zvFormatString("Bókun %s, Dagsetning til stemmir ekki á ResourceBooking (%s) og HotelRoomBooking (%s)",
                               {bookingNumber, Shown(rb.FieldByNameZv("DateTo")),
                                Shown(roomTypes.FieldByNameZv("AllocateTo"))}, 3039507),
                true);
        }
        roomTypes.CancelRange();
        if (ordered != roomCount)
          add(zvFormatString("Bókun %s, forðaflokks bókun %s - %s, með %s pantað, en herbergjabókanir með samtals %s herbergi",
                             {bookingNumber, group, description, std::to_string(ordered), std::to_string(roomCount)},
                             3039508),
              true);
      }
      int32_t under = 0;
      rooms.SetRange({Variant(id)}, {Variant(id)});
      for (rooms.First(); !rooms.Eof(); rooms.Next()) {
        ++allocated;
        ++under;
        if (rooms.FieldByNameZv("DateFrom")->AsFloat() != from)
          add(zvFormatString("Bókun %s, dagsetning frá stemmir ekki á ResourceBooking (%s) og Úthlutað herbergi (%s)",
                             {bookingNumber, Shown(rb.FieldByNameZv("DateFrom")), Shown(rooms.FieldByNameZv("DateFrom"))},
                             3039509),
              true);
        if (rooms.FieldByNameZv("DateTo")->AsFloat() != to)
          add(zvFormatString("Bókun %s, Dagsetning til stemmir ekki á ResourceBooking (%s) og Úthlutað herbergi (%s)",
                             {bookingNumber, Shown(rb.FieldByNameZv("DateTo")), Shown(rooms.FieldByNameZv("DateTo"))},
                             3039510),
              true);
      }
      rooms.CancelRange();
      const int32_t links = rb.FieldByNameZv("ResourceLinkCount")->AsInteger();
      if (links != under)
        add(zvFormatString("Bókun %s, forðaflokkur %s, ResourceLinkCount (%s) stemmir ekki við fjölda úthlutaðra herbergja (%s)",
                           {bookingNumber, group, std::to_string(links), std::to_string(under)}, 3039511),
            true);
    }
    if (useIndex) {
      index.SetIndexNumber(kIndexByResourceBooking);
      index.SetRange({Variant(id)}, {Variant(id)});
      walk(
          from, to,
          [&](double expected, double day) {
            add(zvFormatString("Bókunarindex ekki réttur. CurrentDate = %s, Index = %s, ResourceBookingRecId = %s ",
                               {DateText(expected), DateText(day), std::to_string(id)}, 3039437),
                false);
          },
          [&](double expected) {
            add(zvFormatString("Bókunarindex ekki réttur. CurrentDate = %s,  ResourceBookingRecId = %s ",
                               {DateText(expected), std::to_string(id)}, 3039438),
                false);
          });
      index.CancelRange();
    }
  }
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
      add(zvFormatString(t.Text, {bookingNumber, std::to_string(t.Stored), std::to_string(t.Sum)}, t.Number), true);
  if (useIndex) {
    index.SetIndexNumber(kIndexByBookingNumber);
    index.SetRange({Variant(bookingNumber), Variant(0)}, {Variant(bookingNumber), Variant(0)});
    walk(
        dateFrom, dateTo,
        [&](double expected, double day) {
          add(zvFormatString("Bókunarindex ekki réttur. CurrentDate = %s, Index = %s, BookingNumber = %s ",
                             {DateText(expected), DateText(day), bookingNumber}, 3039439),
              false);
        },
        [&](double expected) {
          add(zvFormatString("Bókunarindex ekki réttur. CurrentDate = %s, BookingNumber = %s ",
                             {DateText(expected), bookingNumber}, 3039440),
              false);
        });
  }
  return ok;
}

}  // namespace zv
