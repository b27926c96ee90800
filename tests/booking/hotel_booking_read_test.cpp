// Stored hotel bookings read back through the hotel service: the head, the room-type bookings with
// their selections, dated prices and allocated rooms (a room for part of the stay included),
// guests and extra costs; the bookings of a day and of a period; arriving and departing bookings
// and guests; the rooms of a hotel.
#include <gtest/gtest.h>

#include "booking/hotel_booking.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_records.h"
#include "booking/hotel_service.h"
#include "tables/em/em_booking_prices.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_table.h"
#include "tests/booking/hotel_booking_fixture.h"
#include "tests/booking/hotel_rows.h"

namespace zv::testing {
namespace {

// Books rooms of one hotel into a test database and checks what the hotel service answers about
// them. HotelBooking stores a booking head, a room-type row and a priced selection, and returns
// the id of the room-type row. That id goes on to Room and PartSelection, which hang rooms and
// further selections under it, so HotelBooking has to come first. Guest needs the id of the
// booking head instead, which is left in lastBooking_ until the next HotelBooking call replaces
// it. SetUp gives each test a fresh service and one DBL set-up, setup_, which the selections and
// room rows share.
class HotelBookingRead : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    service_ = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
    ASSERT_NE(service_, nullptr);
    Stock();
    setup_ = SetUpRow("Tveggja manna herbergi", "DBL");
  }
  // The service was obtained for *db_, so it is let go before the base class tears down. Left to
  // the destructor of the fixture, the pointer would outlive that teardown.
  void TearDown() override {
    service_.reset();
    BookingServicesTest::TearDown();
  }
  // Writes one set-up straight to its table and returns its RecordId, read from the same row once
  // Post has stored it.
  int32_t SetUpRow(const char* description, const char* roomType) {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(IDTABLEEMHOTEROOMOPTIONSSELECTION));
    t->Open();
    t->Insert();
    t->FieldByNameZv("HotelId")->SetAsInteger(hotel_);
    t->FieldByNameZv("RoomTypeId")->SetAsString(roomType);
    t->FieldByNameZv("Description")->SetAsString(description);
    t->FieldByNameZv("MaxGuests")->SetAsInteger(2);
    t->Post();
    return t->FieldByNameZv("RecordId")->AsInteger();
  }
  // A hotel booking of HOT1 with a room-type booking of DBL for `rooms` rooms under the set-up
  // (one dated price a night), stored through the service; answers the room-type row.
  int32_t HotelBooking(const std::string& number, double from, double to, int32_t rooms) {
    // The function returns the room-type row, so the id of the booking head is kept here for tests
    // that add guests.
    lastBooking_ = Book(kEMKindHotel, number, from, to, "HOT1");
    // The empty room makes this the booking of a room type. Room() later books a named room and
    // passes this row's id as its parent.
    const int32_t typeRow = BookRow(number, "DBL", "", from, to, rooms);
    // A bare owner, not read from the database: the record id and booking number are what tie the
    // selection and its prices to the stored row.
    THotelRoomBooking owner(service_.get());
    owner.SetRecordId(typeRow);
    owner.BookingNumber = number;
    auto prices = std::make_unique<TResourceBookingPriceList>();
    // One price for each night, the departure day left out: 2 to 6 March gives four prices, the
    // last from 5 to 6 March.
    for (double d = from; d < to; d += 1)
      prices->Add(TResourceBookingPrice(number, typeRow, -1, 18000, 20000, d, d + 1, "DBL-NOTT", "ISK", 1, 18000,
                                        20000));
    auto price = service_->GetRoomOptionSelection(setup_, "", 0);
    owner.AddRoomOptionSelection(THoteRoomBookingOptionSelection::CreateNew(price, rooms, 0, &owner, from, to,
                                                                            std::move(prices), 0, 0));
    service_->PersistHoteRoomBookingOptionSelectionList(owner.GetHoteRoomBookingOptionSelectionList());
    return typeRow;
  }
  // Stores a second selection of the same set-up, for one room, a period of its own and no dated
  // prices. The list saved holds just this one, yet AStoredBookingIsReadWhole expects two
  // afterwards, so saving must leave the earlier selection in place.
  void PartSelection(const std::string& number, int32_t typeRow, double from, double to) {
    THotelRoomBooking owner(service_.get());
    owner.SetRecordId(typeRow);
    owner.BookingNumber = number;
    owner.AddRoomOptionSelection(THoteRoomBookingOptionSelection::CreateNew(
        service_->GetRoomOptionSelection(setup_, "", 0), 1, 1, &owner, from, to));
    service_->PersistHoteRoomBookingOptionSelectionList(owner.GetHoteRoomBookingOptionSelectionList());
  }
  // Books a named room under a room-type row. BookRow is given no set-up, so the row is reopened
  // to write PriceRecId; with the dates, that decides which selection the room counts towards.
  int32_t Room(const std::string& number, const char* room, double from, double to, int32_t typeRow) {
    const int32_t id = BookRow(number, "DBL", room, from, to, 1, -1, typeRow);
    _TTableEMResourceBooking t(db_.get());
    t.Open();
    // EXPECT and not ASSERT, since a fatal assertion needs a function returning void and this one
    // returns the id.
    EXPECT_TRUE(t.GotoRecord(id));
    t.Edit();
    t.FieldByNameZv("PriceRecId")->SetAsInteger(setup_);
    t.Post();
    return id;
  }
  // Saves a list of one guest. Calls add up: two for the same booking leave both guests on it. An
  // empty room stores a guest not yet linked to a room.
  void Guest(int32_t bookingId, const char* name, const char* room) {
    THotelGuestList list(true);
    list.AddGuest(new THotelGuest(THotelGuestValues{.FullName = name, .CountryCode = "IS", .RoomId = room,
        .HotelId = hotel_, .BookingRecId = bookingId, .Db = db_.get()}));
    service_->persistGuestList(bookingId, list);
  }
  // Joins the booking numbers with commas in list order, so a comparison checks content, order and
  // duplicates at once; an empty list gives an empty string.
  static std::string Numbers(const THotelBookingList& list) {
    std::string s;
    for (int i = 0; i < list.Count(); ++i) s += (i ? "," : "") + list.GetItem(i).BookingNumber;
    return s;
  }
  static std::string Names(const THotelGuestList& list) {
    std::string s;
    for (int i = 0; i < list.Count(); ++i) s += (i ? "," : "") + list.GetGuest(i).FullName();
    return s;
  }

  std::shared_ptr<THotelServiceImpl> service_;
  int32_t setup_ = 0;
  int32_t lastBooking_ = 0;  // the record id of the last booking made
};

TEST_F(HotelBookingRead, AStoredBookingIsReadWhole) {
  const int32_t typeRow = HotelBooking("B1", Mar(2), Mar(6), 2);
  const int32_t bookingId = lastBooking_;
  Room("B1", "101", Mar(2), Mar(6), typeRow);
  // A room for the first two nights only, under its own part of the set-up.
  PartSelection("B1", typeRow, Mar(2), Mar(4));
  Room("B1", "102", Mar(2), Mar(4), typeRow);
  Guest(bookingId, "Anna", "101");
  Guest(bookingId, "Björn", "");

  auto booking = service_->GetHotelBooking("B1");
  EXPECT_EQ(booking->BookingNumber(), "B1");
  EXPECT_EQ(booking->BookingName, "Bókun B1");
  EXPECT_EQ(booking->HotelNumber(), "HOT1");
  EXPECT_EQ(booking->NumberOfNights, 4);
  EXPECT_EQ(Names(booking->GuestList()), "Anna,Björn");
  ASSERT_NE(booking->RoomBookings(), nullptr);
  // One item, although three rows carry the number B1: the rows of rooms 101 and 102 belong to the
  // room-type booking and are not listed beside it.
  ASSERT_EQ(booking->RoomBookings()->Count(), 1);
  THotelRoomBooking& dbl = booking->RoomBookings()->GetBooking(0);
  EXPECT_EQ(dbl.RoomTypeId, "DBL");
  EXPECT_EQ(dbl.RoomTypeDescription, "Tegund DBL");
  EXPECT_EQ(dbl.RecordId(), typeRow);
  EXPECT_EQ(dbl.Reserved(), 2);
  EXPECT_EQ(dbl.Requested(), 2);
  // The same object, not an equal one: the room-type booking points at the guest list of its
  // booking.
  EXPECT_EQ(dbl.GetGuestList(), &booking->GuestList());
  // Both rooms, the one for part of the stay too: the model counts what is allocated.
  EXPECT_EQ(dbl.Allocated(), 2);
  EXPECT_EQ(dbl.RoomAllocationNumbers().find("102") != std::string::npos, true);
  THoteRoomBookingOptionSelectionList& selections = dbl.GetHoteRoomBookingOptionSelectionList();
  ASSERT_EQ(selections.Count(), 2);
  // Both selections have the set-up setup_, so the dates tell them apart.
  const THoteRoomBookingOptionSelection* whole = selections.GetSelectionByRecordId(setup_, Mar(2), Mar(6), false);
  const THoteRoomBookingOptionSelection* part = selections.GetSelectionByRecordId(setup_, Mar(2), Mar(4), false);
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(whole->Reserved(), 2);
  ASSERT_EQ(whole->BookingPriceListCount(), 4);
  // Index 3 is the fourth and last night, 5 to 6 March.
  EXPECT_DOUBLE_EQ(whole->BookingPriceList().Get(3).PriceWithTax, 20000);
  // Room 102 has the same set-up but leaves on 4 March, so it counts for the part and not here.
  // One and one make up the two that Allocated() gives.
  EXPECT_EQ(whole->GetAllocated(), 1) << "room 101 over the whole stay";
  EXPECT_EQ(part->GetAllocated(), 1) << "room 102 over its part";
  EXPECT_EQ(whole->GetPrice()->GetDescription(), "Tveggja manna herbergi");

  // The room-type booking by its period; none of another period.
  EXPECT_NE(service_->GetHotelRoomBooking("B1", "DBL", Mar(2), Mar(6)), nullptr);
  // The period must match exactly; 2 to 5 March lies inside the stay and still finds nothing.
  EXPECT_EQ(service_->GetHotelRoomBooking("B1", "DBL", Mar(2), Mar(5)), nullptr);
  // Every room type of the hotel when asked, the unbooked ones empty.
  auto all = service_->GetHotelRoomBookings("B1", "HOT1", true);
  ASSERT_EQ(all->Count(), 2);
  EXPECT_EQ(all->GetBooking(1).RoomTypeId, "SGL");
  // A room type without a stored row is recognised by the record id -1.
  EXPECT_EQ(all->GetBooking(1).RecordId(), -1);
}

// An unknown booking or hotel raises an error naming it, except in GetBookingExtraCostList, which
// answers null.
TEST_F(HotelBookingRead, UnknownBookingsAndHotels) {
  EXPECT_NE(RaisedMessage([&] { service_->GetHotelBooking("X9"); }).find("X9"), std::string::npos);
  EXPECT_EQ(service_->GetBookingExtraCostList("X9"), nullptr);
  // B1 exists from here on, so the next call can fail on the hotel alone.
  Book(kEMKindHotel, "B1", Mar(2), Mar(6), "HOT1");
  EXPECT_NE(RaisedMessage([&] { service_->GetHotelRoomBookings("B1", "HOTX", false); }).find("HOTX"), std::string::npos);
  EXPECT_NE(RaisedMessage([&] { service_->GetArrivingGuests("HOTX", Mar(2), false); }).find("HOTX"), std::string::npos);
}

struct ListCase {
  const char* name;
  double from, to;  // the period asked (the day list when equal)
  const char* expected;
};

TEST_F(HotelBookingRead, TheBookingsOfADayAndOfAPeriod) {
  HotelBooking("B1", Mar(2), Mar(6), 1);
  HotelBooking("B2", Mar(5), Mar(9), 1);
  HotelBooking("B3", Mar(10), Mar(12), 1);
  // Another hotel's booking, covering every day asked about below; it must not turn up in any list
  // of HOT1.
  Book(kEMKindHotel, "B4", Mar(1), Mar(20), "ANNAD");
  // A departure day still counts as a day of the booking: 5 March gives B1 leaving and B2
  // arriving, and a period from 9 March still meets B2. Starting at 10 March less half a day, noon
  // on the 9th, falls after B2's end and leaves B3.
  const ListCase cases[] = {
      {"a day of one booking", Mar(3), Mar(3), "B1"},
      {"a change-over day", Mar(5), Mar(5), "B1,B2"},
      {"a day of none", Mar(14), Mar(14), ""},
      {"a period meeting two, once each", Mar(3), Mar(8), "B1,B2"},
      {"a period from a departure day", Mar(9), Mar(13), "B2,B3"},
      {"a period holding one whole", Mar(10) - 0.5, Mar(13), "B3"},
  };
  for (const ListCase& c : cases) {
    // Comparing doubles exactly is sound here, as a day case builds both ends from the same Mar()
    // call.
    auto list = c.from == c.to ? service_->GetHotelBookings("HOT1", c.from)
                               : service_->GetHotelBookings("HOT1", c.from, c.to);
    EXPECT_EQ(Numbers(*list), c.expected) << c.name;
  }
  // The day list without the booking index reads the bookings themselves.
  db_->SetGeCtrlNumber(25773, 0);
  EXPECT_EQ(Numbers(*service_->GetHotelBookings("HOT1", Mar(5))), "B1,B2");
}

TEST_F(HotelBookingRead, ArrivingAndDepartingBookingsAndGuests) {
  const int32_t t1 = HotelBooking("B1", Mar(2), Mar(6), 2);
  // Copied now, because booking B2 below overwrites lastBooking_.
  const int32_t b1 = lastBooking_;
  Room("B1", "101", Mar(2), Mar(6), t1);
  Room("B1", "102", Mar(2), Mar(6), t1);
  const int32_t t2 = HotelBooking("B2", Mar(10), Mar(12), 1);
  Room("B2", "103", Mar(10), Mar(12), t2);
  Guest(b1, "Anna", "101");
  Guest(lastBooking_, "Dóra", "103");

  EXPECT_EQ(Numbers(*service_->GetArrivingHotelBookings("HOT1", Mar(2))), "B1") << "two rooms, one item";
  EXPECT_EQ(service_->GetArrivingHotelBookings("HOT1", Mar(2))->GetItem(0).RoomNumbers.size(), 2u);
  EXPECT_EQ(Numbers(*service_->GetDepartingHotelBookings("HOT1", Mar(6))), "B1");
  // 3 March is inside the stay, but arrival means its first day. GetGuests below does answer Anna
  // for that day.
  EXPECT_EQ(Numbers(*service_->GetArrivingHotelBookings("HOT1", Mar(3))), "");
  EXPECT_EQ(Names(*service_->GetArrivingGuests("HOT1", Mar(2), false)), "Anna");
  EXPECT_EQ(Names(*service_->GetDepartingGuests("HOT1", Mar(12), false)), "Dóra");
  // A month: the booking lying inside it arrives in it too.
  EXPECT_EQ(Names(*service_->GetArrivingGuests("HOT1", Mar(1), Mar(31), false)), "Anna,Dóra");
  EXPECT_EQ(Names(*service_->GetGuests("HOT1", Mar(3))), "Anna");

  auto bookings = service_->GetHotelRoomBookings("B1", "HOT1", false);
  // True although room 102 has no guest: the check is that each guest has a room, not that each
  // room has a guest.
  EXPECT_TRUE(service_->AllGuestsLinkedToRoom("B1", *bookings));
  Guest(b1, "Björn", "");
  // The bookings were read before Björn was stored and are passed again unchanged, so the answer
  // has to take in guests saved since.
  EXPECT_FALSE(service_->AllGuestsLinkedToRoom("B1", *bookings)) << "a guest without a room";
}

TEST_F(HotelBookingRead, TheBookingOfARoom) {
  const int32_t t1 = HotelBooking("B1", Mar(2), Mar(6), 1);
  Room("B1", "101", Mar(2), Mar(6), t1);
  const int32_t t2 = HotelBooking("B2", Mar(6), Mar(8), 1);
  Room("B2", "101", Mar(6), Mar(8), t2);
  struct Case {
    double day;
    // On the change-over day, 6 March, this search answers the departing B1, where
    // GetRoomBookingNumber answers the arriving booking.
    const char* expected;
  } cases[] = {{Mar(1), ""}, {Mar(2), "B1"}, {Mar(4), "B1"}, {Mar(6), "B1"}, {Mar(7), "B2"}, {Mar(9), ""}};
  for (const Case& c : cases)
    EXPECT_EQ(service_->GetBookingNumberForBookedHotelRoom(hotel_, "101", c.day), c.expected) << c.day - Mar(1) + 1;
  // Room-type rows have an empty room too, and B1's covers 4 March; an empty room number must not
  // match it.
  EXPECT_EQ(service_->GetBookingNumberForBookedHotelRoom(hotel_, "", Mar(4)), "");
  double in = 0, out = 0;
  ASSERT_TRUE(service_->GetBookingCheckInCheckOutDates(hotel_, "B2", "101", in, out));
  EXPECT_EQ(in, Mar(6));
  EXPECT_EQ(out, Mar(8));
  // B2 exists but does not hold room 102, so booking and room have to match together.
  EXPECT_FALSE(service_->GetBookingCheckInCheckOutDates(hotel_, "B2", "102", in, out));
  const auto room = service_->GetHotelRoomInfo(hotel_, "201");
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->GetDescription(), "Herbergi 201");
  EXPECT_EQ(service_->GetHotelRoomInfo(hotel_, "999"), nullptr);
}

// Room 103 is taken out of use, which leaves 101 and 102 of type DBL; with 201 the hotel has
// three.
TEST_F(HotelBookingRead, TheActiveRoomsOfAHotel) {
  RoomOutOfUse(*db_, "103", hotel_);
  auto dbl = service_->GetAllRoomInfo(hotel_, "DBL");
  ASSERT_EQ(dbl->Count(), 2);
  EXPECT_EQ(dbl->GetRoom(0).RoomId, "101");
  EXPECT_EQ(dbl->GetRoom(0).LabelColor, 0x00FF00);
  EXPECT_EQ(dbl->GetRoom(0).Description, "Herbergi 101");
  auto all = service_->GetAllRoomInfoForHotel("HOT1");
  ASSERT_EQ(all->Count(), 3);
  EXPECT_NE(all->GetRoomInfo("201"), nullptr);
}

}  // namespace
}  // namespace zv::testing
