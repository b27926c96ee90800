// The deletes of a hotel's records refuse what their CanDelete refuses, whoever calls them: the
// engine's delete does not ask, and the rows that name the record would be left naming nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/zv_field.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_sale_lines.h"
#include "tests/booking/booking_services_fixture.h"

namespace zv::testing {
namespace {

using BookingDeleteGuards = BookingServicesTest;

TEST_F(BookingDeleteGuards, ARecordOthersNameStaysWhoeverDeletesIt) {
  Stock();
  const int32_t bookingId = Book(kEMKindHotel, "H100", Mar(1), Mar(20), "HOT1");
  const int32_t row = BookRow("H100", "DBL", "101", Mar(2), Mar(4));
  const int32_t setup = PlainRow(kEMHotelroomOptionsSelectionLayout,
                                 {{"HotelId", Variant(hotel_)}, {"RoomTypeId", Variant(std::string("DBL"))},
                                  {"MaxGuests", Variant(2)}});
  const int32_t unused = PlainRow(kEMHotelroomOptionsSelectionLayout,
                                  {{"HotelId", Variant(hotel_)}, {"RoomTypeId", Variant(std::string("DBL"))},
                                   {"MaxGuests", Variant(2)}});
  SetField(row, "PriceRecId", setup);
  const int32_t invoiced = PlainRow(kEMBookingSaleLinesLayout,
                                    {{"BookingRecordId", Variant(bookingId)}, {"InvoiceStatus", Variant(1)}});
  const int32_t open = PlainRow(kEMBookingSaleLinesLayout, {{"BookingRecordId", Variant(bookingId)}});

  // Deletes the record the finder positions on through a table object of its class; "" when it
  // went, else the refusal.
  auto deleteOf = [this](const TzvTableClassInfo& cls, const std::function<bool(TzvTable&)>& find) {
    std::unique_ptr<TzvTable> t = db_->Factory(&cls);
    t->Open();
    if (!find(*t)) return std::string("not found");
    return RaisedMessage([&] { t->Delete(); });
  };
  auto byId = [](int32_t id) {
    return [id](TzvTable& t) {
      t.SetIndexNumber(0);
      return t.Findkey({Variant(id)});
    };
  };
  auto byField = [](const char* field, std::string value) {
    return [field, value](TzvTable& t) {
      for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByNameZv(field)->AsString() == value) return true;
      return false;
    };
  };
  struct Case {
    const char* What;
    const TzvTableClassInfo& Class;
    std::function<bool(TzvTable&)> Find;
    const char* Refusal;  // nullptr: the delete goes through
  } cases[] = {
      {"a booked room", k_TTableEMResourceClass, byField("Number", "101"),
       "Ekki er hægt að fella herbergi 101 þar sem það eru komnar bókanir á það."},
      {"a room not booked", k_TTableEMResourceClass, byField("Number", "103"), nullptr},
      {"a booked room type", k_TTableEMResourceGroupClass, byField("GroupId", "DBL"),
       "Ekki er hægt að fella þessa herbergjategund þar sem það eru komnar bókanir á hana."},
      {"a group neither booked nor holding resources", k_TTableEMResourceGroupClass, byField("GroupId", "MEET"),
       nullptr},
      {"a hotel with room types", k_TTableEMResourceGroupOwnerClass, byId(hotel_),
       "Ekki er hægt að eyða hóteli sem er tengt herbergjategundum"},
      {"a set-up a booking is priced by", k_TTableEMHotelroomOptionsSelectionClass, byId(setup),
       "Ekki er hægt að fella verðuppsetningu þar sem það eru komnar bókanir á hana."},
      {"a set-up nobody uses", k_TTableEMHotelroomOptionsSelectionClass, byId(unused), nullptr},
      {"an invoiced sale line", k_TTableEMBookingSaleLinesClass, byId(invoiced),
       "Ekki er leyfilegt að fella færslu sem komin er á reikning."},
      {"a sale line not invoiced", k_TTableEMBookingSaleLinesClass, byId(open), nullptr},
      // The booking's own delete takes its lines through their deletes: the invoiced one stays,
      // and with it the booking and its rows.
      {"a booking with an invoiced line", k_TTableEMBookingClass, byId(bookingId),
       "Ekki er leyfilegt að fella færslu sem komin er á reikning."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(deleteOf(c.Class, c.Find), c.Refusal != nullptr ? c.Refusal : "") << c.What;
  EXPECT_EQ(Field(row, "RecordId"), row) << "the booking's row stays with it";
}

}  // namespace
}  // namespace zv::testing
