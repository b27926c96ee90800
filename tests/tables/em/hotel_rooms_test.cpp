// Hotel room prices, room-type bookings and rooms: a room price's rules and its prices with the
// stay fee, a room-type booking's delete with or without its price rows, a room's use in a booking
// and the small room look-ups.
#include "tables/em/em_hotel_rooms.h"

#include <gtest/gtest.h>

#include "foundation/misc_cons.h"
#include "tables/em/em_least_tables.h"
#include "tests/tables/em/em_price_fixture.h"

namespace zv::testing {
namespace {

// Puts rows through the hotel room tables and reads back what their rules, calculated fields and
// delete leave behind. Prices are first validated without being stored, then posted and read
// through a second table object that asks for the stay-fee fields. The delete test counts price
// rows in the database's shared table, and the last test writes room usage there before asking for
// a room's status. The items and groups a row names are stored before the row itself.
class HotelRooms : public PriceTest {};

TEST_F(HotelRooms, RulesAndPricesOfARoomPrice) {
  // The two fee items cost the same and differ in class, 7 against 0, so a difference in the shown
  // prices can come from the class alone.
  Item("FEE", 300, 0, 7);
  Item("OTHERFEE", 300, 0, 0);
  Item("NIGHT", 24800, 0, 6, "FEE");
  Item("PLAIN", 12400, 0, 6, "OTHERFEE");
  _TTableEMHotelroomPrices t(db_.get());
  t.Open();
  struct TCase {
    const char* What;
    double From, To;
    const char* Item;
    const char* Message;
  };
  // One rule is broken per row and the last row breaks none, which shows that the other values
  // used are acceptable. Equal dates are refused: a price must cover at least one day.
  const TCase cases[] = {
      {"no length", Day(2026, 6, 1), Day(2026, 6, 1), "NIGHT", "Tímabil til verður að vera seinna en tímabil frá"},
      {"no item", Day(2026, 6, 1), Day(2026, 6, 2), "", "Nauðsynlegt að skrá vörunúmer."},
      {"an item of none", Day(2026, 6, 1), Day(2026, 6, 2), "NONE", "Engin vara til með vörunúmerið NONE."},
      {"no start", 0, Day(2026, 6, 2), "NIGHT", "Nauðsynlegt að skrá tímabil frá."},
      {"a day", Day(2026, 6, 1), Day(2026, 6, 2), "NIGHT", ""},
  };
  for (const TCase& c : cases) {
    t.Insert();
    t.FieldByNameZv("HotelroomOptionsSelectionRecId")->SetAsInteger(1);
    t.FieldByNameZv("FromDate")->SetAsFloat(c.From);
    t.FieldByNameZv("ToDate")->SetAsFloat(c.To);
    t.FieldByNameZv("ItemCode")->SetAsString(c.Item);
    const std::string message = ValidationMessage(t);
    // An empty expected message means the row must pass, so the whole text is compared. A plain
    // search would not do, as an empty text is found in any message.
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.What;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
    t.Cancel();
  }
  // Only the level-2 stay-fee field asked for: it shows price 2 plus the fee of a class-7 fee item;
  // a fee item of another class adds nothing.
  for (const char* item : {"NIGHT", "PLAIN"}) {
    t.Insert();
    // The two prices get set-up ids of their own, 2 and 3, so that the ranges below can show one
    // at a time.
    t.FieldByNameZv("HotelroomOptionsSelectionRecId")->SetAsInteger(std::string(item) == "NIGHT" ? 2 : 3);
    t.FieldByNameZv("FromDate")->SetAsFloat(Day(2026, 6, 1));
    t.FieldByNameZv("ToDate")->SetAsFloat(Day(2026, 6, 30));
    t.FieldByNameZv("ItemCode")->SetAsString(item);
    t.Post();
  }
  _TTableEMHotelroomPrices shown(db_.get());
  shown.Open();
  // The fee fields have to be asked for before the record is read; the object used for posting did
  // not ask for them.
  shown.FieldByNameZv("UnitPrice1WithTaxHotelStayFee")->SetActive(true);
  shown.FieldByNameZv("HotelStayFeeWithTax")->SetActive(true);
  // The range values belong to the chosen index, so the index comes first. Here the set-up id is
  // its leading field.
  shown.SetIndexNumber(1);
  shown.SetRange({Variant(2)}, {Variant(2)});
  shown.First();
  // NIGHT costs 24800 and its fee item 300, so the field shows 25100.
  EXPECT_DOUBLE_EQ(shown.FieldByNameZv("UnitPrice1WithTaxHotelStayFee")->AsFloat(), 24800 + 300);
  EXPECT_DOUBLE_EQ(shown.FieldByNameZv("HotelStayFeeWithTax")->AsFloat(), 300);
  shown.SetRange({Variant(3)}, {Variant(3)});
  shown.First();
  // OTHERFEE also costs 300, but its class is not 7: the price stays 12400, where 12700 would mean
  // the class was not looked at.
  EXPECT_DOUBLE_EQ(shown.FieldByNameZv("UnitPrice1WithTaxHotelStayFee")->AsFloat(), 12400);
}

// Both room-type bookings belong to resource booking 7, and each has one price row that names it
// by its own id.
TEST_F(HotelRooms, ARoomTypeBookingGoesWithOrWithoutItsPriceRows) {
  TzvTable& prices = db_->SharedTable(IDTABLEEMRESOURCEBOOKINGPRICES);
  _TTableEMHotelroomBookings t(db_.get());
  t.Open();
  for (int i = 0; i < 2; ++i) {
    t.Insert();
    t.FieldByNameZv("ResourceBookingRecId")->SetAsInteger(7);
    t.FieldByNameZv("RoomCount")->SetAsInteger(3);
    t.Post();
    prices.Insert();
    prices.FieldByNameZv("ResourceBookingRecID")->SetAsInteger(7);
    prices.FieldByNameZv("SubResourceBookingRecID")->SetAsInteger(t.FieldByNameZv("RecordId")->AsInteger());
    prices.Post();
  }
  auto count = [&] {
    // The table is shared, and a range left on it by earlier work would hide rows from the count.
    prices.CancelRange();
    int n = 0;
    for (prices.First(); !prices.Eof(); prices.Next()) ++n;
    return n;
  };
  t.First();
  // The flag is read by Delete, so it is set first. Switched off, the booking goes and both price
  // rows stay.
  t.DeleteResourceBookingPrices = false;
  t.Delete();
  EXPECT_EQ(count(), 2);
  t.DeleteResourceBookingPrices = true;
  t.First();
  t.Delete();
  // One row is left, that of the booking deleted first. Had the delete gone by resource booking 7,
  // which both rows share, the count would be 0.
  EXPECT_EQ(count(), 1);
}

TEST_F(HotelRooms, RoomsOfABooking) {
  const int32_t hotel = Hotel("HOT1");
  ResourceGroup("DBL", hotel, 1);
  {
    _TTableEMResource rooms(db_.get());
    rooms.Open();
    rooms.Insert();
    rooms.FieldByNameZv("Number")->SetAsString("101");
    rooms.FieldByNameZv("Group")->SetAsString("DBL");
    rooms.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel);
    rooms.Post();
  }
  TzvTable& usage = db_->SharedTable(IDTABLEEMHOTELROOMUSAGE);
  auto use = [&](const char* room, double checkout) {
    usage.Insert();
    usage.FieldByNameZv("BookingNumber")->SetAsString("H1");
    usage.FieldByNameZv("HotelId")->SetAsInteger(hotel);
    usage.FieldByNameZv("RoomNumber")->SetAsString(room);
    usage.FieldByNameZv("CheckinTime")->SetAsFloat(Day(2026, 6, 1, 15));
    usage.FieldByNameZv("CheckoutTime")->SetAsFloat(checkout);
    usage.Post();
  };
  // A checkout at MAX_DATE marks a stay that has not ended.
  use("101", MAX_DATE);
  use("102", Day(2026, 6, 3, 11));
  // An earlier stay in 101, checked out: the guest back in the room is still checked in.
  use("101", Day(2026, 5, 20, 11));
  // Room 101 has an open and an ended stay, and the open one decides. Room 102 has only an ended
  // one, and 103 has no usage row at all.
  EXPECT_EQ(GetEMHotelBookingRoomUseStatus(*db_, "H1", "101", hotel), kEMRoomCheckedIn);
  EXPECT_EQ(GetEMHotelBookingRoomUseStatus(*db_, "H1", "102", hotel), kEMRoomCheckedOut);
  EXPECT_EQ(GetEMHotelBookingRoomUseStatus(*db_, "H1", "103", hotel), kEMRoomUnused);
  // The group is searched under its owner, so the same "DBL" asked for with the next hotel id
  // gives an empty text.
  EXPECT_EQ(GetEMRoomDescFromRoomTypeId(*db_, "DBL", hotel), "DBL");
  EXPECT_EQ(GetEMRoomDescFromRoomTypeId(*db_, "DBL", hotel + 1), "");
  // This one takes the owner's number and not its record id; an unknown number gives an empty
  // text.
  EXPECT_EQ(GetEMRoomGroupId(*db_, "HOT1", "101"), "DBL");
  EXPECT_EQ(GetEMRoomGroupId(*db_, "HOT2", "101"), "");
}

}  // namespace
}  // namespace zv::testing
