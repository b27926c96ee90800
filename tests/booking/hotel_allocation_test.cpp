// Room allocation on the real hotel service: a room given to a booked room type (refused only past
// the selection row's count, confirmed in a confirmed booking), taken back with its guests, stays
// and check-in, re-dated without the booking's count drifting, the free rooms of a type with and
// without free stretches, rooms not yet full, and the booking a room has on a day; two desks
// giving one room to two bookings at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "booking/hotel_allocations.h"
#include "booking/hotel_availability.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_service.h"
#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "foundation/date_time.h"
#include "foundation/misc_cons.h"
#include "tests/booking/booking_services_fixture.h"
#include "tests/support/two_station_rounds.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

// Keeps single-room notices as text, such as "room B1 101", so that a test can compare what was
// told and in what order. The hotel id and the last number are dropped, and the other callbacks do
// nothing.
struct HotelAllocationTestHeard : IHotelServiceChangeListener {
  void RoomChanged(int32_t, const std::string& number, const std::string& room, int32_t) override {
    Lines.push_back("room " + number + " " + room);
  }
  void RoomsChanged(int32_t, const std::string&, const std::vector<std::string>&) override {}
  void GuestListChanged(int32_t, const std::string&, const std::string&) override {}
  void GuestListChanged(int32_t, const std::string&, const std::vector<std::string>&) override {}
  void BookingChanged(int32_t, bool) override {}
  std::vector<std::string> Lines;
};

class HotelAllocation : public BookingServicesTest {
protected:
  void SetUp() override {
    // The base class goes first because the service below is looked up for db_. The cast to the
    // implementation class gives the tests its wider set of methods; a failed cast stops the test
    // here instead of at a null pointer.
    BookingServicesTest::SetUp();
    service_ = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
    ASSERT_NE(service_, nullptr);
    Stock();
  }
  void TearDown() override {
    // The service was obtained for db_, so this reference is dropped before the base class takes
    // down what it set up.
    service_.reset();
    BookingServicesTest::TearDown();
  }
  // A booking with a room-type booking of DBL and its selection row; answers the room-type row.
  int32_t Booked(const std::string& number, double from, double to, int32_t rooms = 2, int32_t allocated = 0) {
    // Overwritten on each call, like selectionRow_ below: after two bookings both fields speak of
    // the second only. A test that needs the first booking's ids must use them before booking
    // again.
    bookingId_ = Book(kEMKindHotel, number, from, to, "HOT1");
    const int32_t master = BookRow(number, "DBL", "", from, to, rooms);
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMBOOKINGS);
    t.Insert();
    // Ties the selection row to the room-type row just booked. Together with the price row id this
    // is what Allocate must match; a call with another price id is refused because no selection
    // row is found.
    t.FieldByNameZv("ResourceBookingRecId")->SetAsInteger(master);
    t.FieldByNameZv("HotelRoomPriceRecId")->SetAsInteger(kPrice);
    t.FieldByNameZv("RoomCount")->SetAsInteger(rooms);
    // Written straight to the row, so a test can begin with rooms already counted without
    // allocating them.
    t.FieldByNameZv("Allocated")->SetAsInteger(allocated);
    t.Post();
    selectionRow_ = t.FieldByNameZv("RecordId")->AsInteger();
    return master;
  }
  // Room type, hotel, price row and the last two arguments are fixed, so tests vary only the
  // booking, the room, the room-type row and the period. Answers the record id of the room's
  // booking row.
  int32_t Allocate(const std::string& number, const std::string& room, int32_t master, double from, double to) {
    return service_->AllocateHotelRoom(number, "DBL", room, master, from, to, hotel_, kPrice, 1, -1);
  }
  int32_t SelectionAllocated() {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMBOOKINGS);
    // Findkey compares its values with the fields of the chosen index, so the index is set before
    // each lookup on a shared table: 0 here for the record id, 1 in RoomField for room code and
    // hotel.
    t.SetIndexNumber(0);
    // An ASSERT needs a function returning void, so a failed lookup is reported here and the read
    // still goes on; the value compared afterwards then means nothing.
    EXPECT_TRUE(t.Findkey({Variant(selectionRow_)}));
    return t.FieldByNameZv("Allocated")->AsInteger();
  }
  int32_t RoomField(const char* room, const char* field) {
    TzvTable& t = db_->SharedTable(IDTABLEEMRESOURCE);
    t.SetIndexNumber(1);
    EXPECT_TRUE(t.Findkey({Variant(room), Variant(hotel_)}));
    return t.FieldByNameZv(field)->AsInteger();
  }
  // Puts a room in use by writing the booking's id on the room itself, and frees it again with -1.
  // It goes around the service: no stay is written and no guest is moved, so a test needing those
  // adds them itself.
  void CheckIn(const char* room, int32_t bookingId) {
    TzvTable& t = db_->SharedTable(IDTABLEEMRESOURCE);
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(room), Variant(hotel_)}));
    t.Edit();
    t.FieldByNameZv("BookingRecId")->SetAsInteger(bookingId);
    t.Post();
  }
  int32_t Stays(const std::string& number) {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMUSAGE);
    int32_t n = 0;
    // Adds 1 for each row of the booking, as the comparison yields a bool. The walk leaves the
    // shared table at its end, so later code must position it again.
    for (t.First(); !t.Eof(); t.Next()) n += t.FieldByNameZv("BookingNumber")->AsString() == number;
    return n;
  }
  int32_t AllocatedResources(const std::string& number) {
    _TTableEMBooking t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMBookingByNumber);
    EXPECT_TRUE(t.Findkey({Variant(number)}));
    return t.Obj().AllocatedResources->AsInteger();
  }
  static constexpr int32_t kPrice = 77;
  std::shared_ptr<THotelServiceImpl> service_;
  int32_t bookingId_ = 0, selectionRow_ = 0;
};

// The selection row refuses a room only when more are allocated than booked.
TEST_F(HotelAllocation, AllocatedUpToTheSelectionRowsCount) {
  // With 1 room booked, both 0 and 1 already allocated let another room through; only 1 allocated
  // against 0 booked is refused. The limit is thus passed when the count exceeds the booked
  // number, not when it reaches it.
  struct Case {
    int32_t Rooms, Allocated;
    bool Refused;
    const char* Room;
  } cases[] = {{1, 0, false, "101"}, {1, 1, false, "102"}, {0, 1, true, "103"}};
  int n = 0;
  for (const Case& c : cases) {
    // Each case has its own booking and its own room, so a room given in an earlier case over the
    // same days cannot be the cause of a refusal.
    const std::string number = "A" + std::to_string(++n);
    const int32_t master = Booked(number, Mar(2), Mar(5), c.Rooms, c.Allocated);
    const std::string error = RaisedMessage([&] { Allocate(number, c.Room, master, Mar(2), Mar(5)); });
    EXPECT_EQ(error, c.Refused ? "Það er búið að úthluta öllum hótelherbergjum í þessum flokki" : "") << number;
  }
}

TEST_F(HotelAllocation, AnAllocationIsARowOfTheRoomUnderItsRoomType) {
  const int32_t master = Booked("B1", Mar(2), Mar(5));
  auto heard = std::make_shared<HotelAllocationTestHeard>();
  // Added after the booking is made, so the lines heard come from the allocation alone.
  service_->AddHotelServiceChangeListener(heard);
  const int32_t id = Allocate("B1", "101", master, Mar(2), Mar(5));
  EXPECT_EQ(Field(id, "ResourceLinkMasterRecId"), master);
  EXPECT_EQ(Field(id, "PriceRecId"), kPrice);
  EXPECT_EQ(Field(id, "Status"), kEMReservationReserved);
  EXPECT_EQ(heard->Lines, (std::vector<std::string>{"room B1 101"}));
  EXPECT_EQ(service_->GetAllocatedRoomCount("B1"), 1);
  EXPECT_EQ(service_->GetAllocatedRoomCount("B1", "DBL", kPrice, Mar(2), Mar(5)), 1);

  // Empty arguments, a missing selection row and a missing room type are refused; nothing is
  // written and no listener is told.
  heard->Lines.clear();
  // Each call differs from a valid one in a single argument, so the text raised belongs to that
  // argument. Room 102 stays unallocated throughout and is given to B2 further down over the same
  // days.
  const struct {
    std::function<void()> Call;
    const char* Text;
  } refusals[] = {
      {[&] { service_->AllocateHotelRoom(" ", "DBL", "102", master, Mar(2), Mar(5), hotel_, kPrice, 1, -1); },
       "Bókunarnúmer má ekki vera autt"},
      {[&] { service_->AllocateHotelRoom("B1", "", "102", master, Mar(2), Mar(5), hotel_, kPrice, 1, -1); },
       "Herbergistegund má ekki vera auð"},
      {[&] { service_->AllocateHotelRoom("B1", "DBL", "", master, Mar(2), Mar(5), hotel_, kPrice, 1, -1); },
       "Herbergisnúmer má ekki vera autt"},
      {[&] { service_->AllocateHotelRoom("B1", "DBL", "102", master, Mar(2), Mar(5), hotel_, kPrice + 1, 1, -1); },
       "Fann ekki hótelherbergistegundarbókunarfærsla  "},
      {[&] { service_->AllocateHotelRoom("B1", "XXL", "102", master, Mar(2), Mar(5), hotel_, kPrice, 1, -1); },
       "Fann ekki herbergistegundarfærslu "},
  };
  // The text is looked for inside the message, which may carry further details after it.
  for (const auto& r : refusals) EXPECT_NE(RaisedMessage(r.Call).find(r.Text), std::string::npos) << r.Text;
  EXPECT_TRUE(heard->Lines.empty());
  EXPECT_EQ(service_->GetAllocatedRoomCount("B1"), 1);

  // A confirmed booking's room is confirmed, without a deadline.
  const int32_t second = Booked("B2", Mar(2), Mar(5));
  {
    // The scope ends the table object's life before the room is allocated. bookingId_ is B2's by
    // now, since Booked was called again just above.
    _TTableEMBooking t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(bookingId_)}));
    t.Edit();
    t.Obj().ConfirmationStatus->SetAsInteger(kEMConfirmationConfirmed);
    // A deadline other than 0 is put on the booking so that the 0 read from the room's row at the
    // end shows it was not carried over.
    t.Obj().ConfirmationDeadline->SetAsFloat(Mar(1));
    t.Post();
  }
  const int32_t confirmed = Allocate("B2", "102", second, Mar(2), Mar(5));
  EXPECT_EQ(Field(confirmed, "Status"), kEMReservationConfirmed);
  _TTableEMResourceBooking rows(db_.get());
  rows.Open();
  ASSERT_TRUE(rows.GotoRecord(confirmed));
  EXPECT_EQ(rows.FieldByNameZv("ConfirmationDeadline")->AsFloat(), 0);
}

// Taking a checked-in room back: its guests leave it, its stays go, the room is free of the
// booking, the selection row counts one less and the row is cancelled.
TEST_F(HotelAllocation, DeAllocatingACheckedInRoom) {
  // The selection row starts at 1 allocated and is expected to read 0 once one room is taken back,
  // so the two Allocate calls below must leave that count alone.
  const int32_t master = Booked("B1", Mar(2), Mar(6), 2, 1);
  const int32_t id = Allocate("B1", "101", master, Mar(2), Mar(6));
  // The room that must survive: same booking and room type, but a shorter period, 3 to 5 March
  // inside 2 to 6.
  const int32_t kept = Allocate("B1", "102", master, Mar(3), Mar(5));
  SetMaxLinks(id, 2);  // a room for two: a full room refuses the guest
  THotelGuestList guests(true);
  guests.AddGuest(new THotelGuest(THotelGuestValues{.FullName = "Anna", .CountryCode = "IS", .RoomId = "101",
      .BookingNumber = "B1", .HotelId = hotel_, .BookingRecId = bookingId_, .Db = db_.get()}));
  service_->persistGuestList(bookingId_, guests);
  CheckIn("101", bookingId_);
  // CheckIn marks only the room, so the stay that taking the room back must remove is written by
  // hand.
  TzvTable& stays = db_->SharedTable(IDTABLEEMHOTELROOMUSAGE);
  stays.Insert();
  stays.FieldByNameZv("BookingNumber")->SetAsString("B1");
  stays.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
  stays.FieldByNameZv("RoomNumber")->SetAsString("101");
  stays.FieldByNameZv("CheckinTime")->SetAsFloat(Mar(2));
  stays.Post();

  // The room-type booking's period, which is the booking's: false.
  EXPECT_FALSE(service_->DeAllocateHotelRoom(id, Mar(2), Mar(6), 0));
  // The cancelled row reads as -1 through Field, while the kept room's row, checked below, still
  // answers its own id.
  EXPECT_EQ(Field(id, "RecordId"), -1);
  EXPECT_EQ(RoomField("101", "BookingRecId"), -1);
  EXPECT_EQ(Stays("B1"), 0);
  EXPECT_EQ(SelectionAllocated(), 0);
  auto read = service_->GetBookingGuests("B1");
  // The guest remains in the booking's list; only the room is taken off.
  ASSERT_EQ(read->Count(), 1);
  EXPECT_EQ(read->GetGuest(0).RoomId(), "");
  EXPECT_EQ(Field(kept, "RecordId"), kept);
  EXPECT_EQ(RaisedMessage([&] { service_->DeAllocateHotelRoom(id, Mar(2), Mar(6), 0); }),
            "Það er engin hótelherbergisbókun númer " + std::to_string(id));
}

// Re-dating twice keeps the booking's count of allocated rooms as its rows have it.
TEST_F(HotelAllocation, ChangingAnAllocationKeepsTheBookingsCount) {
  const int32_t master = Booked("B1", Mar(2), Mar(6));
  const int32_t id = Allocate("B1", "101", master, Mar(2), Mar(6));
  // Taken after the allocation, so the test compares the count before and after instead of relying
  // on a fixed number. Two changes follow, 2-6 to 3-6 and then to 3-5, and an error made at each
  // would add up.
  const int32_t before = AllocatedResources("B1");
  service_->ChangeAllocation(id, Mar(3), Mar(6), 1);
  service_->ChangeAllocation(id, Mar(3), Mar(5), 1);
  EXPECT_EQ(AllocatedResources("B1"), before);
  EXPECT_EQ(Field(id, "ResourceLinkMasterRecId"), master);
  _TTableEMResourceBooking rows(db_.get());
  rows.Open();
  ASSERT_TRUE(rows.GotoRecord(id));
  EXPECT_EQ(rows.FieldByNameZv("DateTo")->AsFloat(), Mar(5));

  EXPECT_EQ(RaisedMessage([&] { service_->ChangeAllocation(id, Mar(5), Mar(3), 1); }), "Til má ekki vera á undan frá");
  // The dates here lie before today: a checked-in room may not end so, another may.
  CheckIn("101", bookingId_);
  EXPECT_NE(RaisedMessage([&] { service_->ChangeAllocation(id, Mar(3), Mar(4), 1); })
                .find("Það er ekki hægt að breyta úthlutun á herbergi sem er í notkun"),
            std::string::npos);
  CheckIn("101", -1);
  // The same call that was refused while the room was in use now goes through; an exception here
  // would fail the test.
  service_->ChangeAllocation(id, Mar(3), Mar(4), 1);
}

// Free rooms of DBL over 2 to 6 March, with 101 booked 3 to 4 and 102 booked 1 to 2 (ending on
// the first day: no block).
TEST_F(HotelAllocation, FreeRoomsWithAndWithoutStretches) {
  const int32_t master = Booked("B1", Mar(1), Mar(6), 2);
  Allocate("B1", "101", master, Mar(3), Mar(4));
  Allocate("B1", "102", master, Mar(1), Mar(2));
  // Room 101 is taken 3 to 4 March, which leaves 2-3 and 4-6 of the asked 2-6. With Split 0 the
  // room is left out altogether; with 1 both stretches are listed, after the rooms free for the
  // whole period, and the order is compared too.
  struct Case {
    int32_t Split;
    std::vector<std::string> Entries;
  } cases[] = {
      {0, {"102 2-6", "103 2-6"}},
      {1, {"102 2-6", "103 2-6", "101 2-3", "101 4-6"}},
  };
  for (const Case& c : cases) {
    // The service's answer depends on this setting, so it is set before each query and put back to
    // 0 before the last one, where 101 must again be missing.
    db_->SetGeCtrlNumber(25754, c.Split);
    auto list = service_->GetAvailableRoomInfo(hotel_, "DBL", Mar(2), Mar(6));
    std::vector<std::string> entries;
    for (int i = 0; i < list->Count(); ++i) {
      const auto& e = *list->GetInfo(i);
      DateTimeParts from = DecodeDateTime(e.GetStartDate()), to = DecodeDateTime(e.GetEndDate());
      entries.push_back(e.GetRoomId() + " " + std::to_string(from.Day) + "-" + std::to_string(to.Day));
      EXPECT_EQ(e.GetRoomTypeDescription(), "Tegund DBL");
    }
    EXPECT_EQ(entries, c.Entries) << c.Split;
  }
  db_->SetGeCtrlNumber(25754, 0);
  EXPECT_EQ(service_->GetAvailableRoomInfo(hotel_, Mar(2), Mar(6), 1)->Count(), 3) << "102, 103 and 201";
}

TEST_F(HotelAllocation, TheBookingOfARoomOnADay) {
  // B1 leaves 101 on 5 March and B2 arrives the same day: both allocations go through, as a
  // period's last day does not block the next.
  const int32_t first = Booked("B1", Mar(2), Mar(5));
  Allocate("B1", "101", first, Mar(2), Mar(5));
  const int32_t second = Booked("B2", Mar(5), Mar(7));
  Allocate("B2", "101", second, Mar(5), Mar(7));
  struct Case {
    double Day;
    bool Booked;
    std::string Number;
  } cases[] = {{Mar(3), true, "B1"}, {Mar(5), true, "B1"}, {Mar(6), true, "B2"}, {Mar(8), false, ""}};
  for (const Case& c : cases) {
    std::string number;
    double in = 0, out = 0;
    // On the shared day, 5 March, this form answers the booking that is leaving, B1. The form
    // filling a list, below, gives both, with the arriving B2 first.
    EXPECT_EQ(service_->IsRoomBooked(hotel_, "101", c.Day, number, in, out), c.Booked);
    EXPECT_EQ(number, c.Number);
  }
  std::vector<std::string> both;
  EXPECT_TRUE(service_->IsRoomBooked(hotel_, "101", Mar(5), both));
  EXPECT_EQ(both, (std::vector<std::string>{"B2", "B1"}));
  // This form takes the booking number before the room, while the others take the room straight
  // after the hotel. Both are strings, so swapped arguments would still compile.
  EXPECT_TRUE(service_->IsRoomBooked(hotel_, "B2", "101"));
  EXPECT_FALSE(service_->IsRoomBooked(hotel_, "B2", "102"));
  EXPECT_FALSE(service_->IsRoomBooked(hotel_, "102", Mar(3)));
}

TEST_F(HotelAllocation, RoomsNotYetFull) {
  const int32_t master = Booked("B1", Mar(2), Mar(5));
  const int32_t a = Allocate("B1", "101", master, Mar(2), Mar(5));
  const int32_t b = Allocate("B1", "102", master, Mar(2), Mar(5));
  // Room 101 has 2 of 2 places taken and is full; 102 has 1 of 2 and is answered; 103 has no
  // allocation in the booking and is left out.
  SetMaxLinks(a, 2);
  SetField(a, "ResourceLinkCount", 2);
  SetMaxLinks(b, 2);
  SetField(b, "ResourceLinkCount", 1);
  EXPECT_EQ(service_->GetNonFullRoomIds("B1", hotel_, {"101", "102", "103"}), (std::vector<std::string>{"102"}));
  // A maximum of 0 means no room for anyone, not an unlimited number: 102 with 1 linked now counts
  // as full.
  SetMaxLinks(b, 0);
  EXPECT_TRUE(service_->GetNonFullRoomIds("B1", hotel_, {"101", "102"}).empty());
}

// Rooms a party in 101 may move to: the room booking's other rooms on the set-up at the day, not
// checked in; those it may switch with: the checked-in ones.
TEST_F(HotelAllocation, RoomsToMoveToOrSwitchWith) {
  // Built in memory only: the allocations below are added to this object and not written as rows.
  // The service is asked about them by being handed the booking.
  THotelRoomBooking booking(service_.get());
  auto allocation = [&](const char* room, int32_t price, double to) {
    booking.AddAllocation(std::make_shared<THotelRoomAllocation>(1, room, "DBL", price, Mar(2), to, "", "", 0,
                                                                 _cbRbUsUnused, "", 0));
  };
  allocation("101", kPrice, Mar(5));
  allocation("102", kPrice, Mar(5));
  allocation("103", kPrice, Mar(4));
  // Allocated as DBL like the rest, yet absent from both answers below. The free-room test above
  // shows 201 only when no room type is asked for, not among the DBL rooms.
  allocation("201", kPrice, Mar(4));
  TzvTable& stays = db_->SharedTable(IDTABLEEMHOTELROOMUSAGE);
  stays.Insert();
  stays.FieldByNameZv("BookingNumber")->SetAsString("B1");
  stays.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
  stays.FieldByNameZv("RoomNumber")->SetAsString("102");
  stays.FieldByNameZv("CheckinTime")->SetAsFloat(Mar(2));
  // An end at MAX_DATE leaves the stay open, which makes 102 checked in: it moves from the rooms
  // one may move to over to those one may switch with.
  stays.FieldByNameZv("CheckoutTime")->SetAsFloat(MAX_DATE);
  stays.Post();
  Booked("B1", Mar(2), Mar(5));
  BookRow("B1", "DBL", "102", Mar(2), Mar(5), 0);
  auto rooms = [](const IHotelRoomAvailabilityInfoList& list) {
    std::vector<std::string> ids;
    for (int i = 0; i < list.Count(); ++i)
      ids.push_back(list.GetInfo(i)->GetRoomId() + (list.GetInfo(i)->IsAllocated() ? "" : "?"));
    return ids;
  };
  auto to = service_->GetPossibleToRooms(hotel_, "DBL", "101", kPrice, Mar(3), Mar(5), booking);
  EXPECT_EQ(rooms(*to), (std::vector<std::string>{"103"}));
  // The room is offered to the end of its own allocation, 4 March, not to the 5 March asked for.
  EXPECT_EQ(to->GetInfo(0)->GetEndDate(), Mar(4));
  EXPECT_EQ(rooms(*service_->GetPossibleSwitchRooms(hotel_, "DBL", "101", kPrice, Mar(3), Mar(5), booking)),
            (std::vector<std::string>{"102"}));
  EXPECT_TRUE(service_->GetPossibleToRooms(hotel_, "DBL", "101", kPrice + 1, Mar(3), Mar(5), booking)->Count() == 0);
}

// Two desks giving one room to two bookings whose stays overlap, at the same moment: one room
// booking of the room is written, and the other desk reads that the room is booked.
TEST_F(HotelAllocation, TwoDesksGivingOneRoomToTwoBookingsAtOnceGiveItOnce) {
  const int rounds = TwoUserRounds();
  int held = 0;
  for (int round = 0; round < rounds; ++round) {
    const std::string room = "R" + std::to_string(round), a = "A" + std::to_string(round), b = "B" + std::to_string(round);
    Resource(room.c_str(), "DBL", room.c_str());
    // Both stays last three days and start a day apart, so they overlap: 2-5 and 3-6 March in
    // round 0, 12-15 and 13-16 in round 1. Room and bookings are new in each round too, so no
    // earlier round can cause a refusal.
    const double from[2] = {Mar(2) + 10 * round, Mar(3) + 10 * round};
    const int32_t masters[2] = {Booked(a, from[0], from[0] + 3), Booked(b, from[1], from[1] + 3)};
    // Files of the round before would be taken for this round's; an old desk text, for one, would
    // be read into refusal below.
    for (const char* file : {"stations.go", "station0.ready", "station1.ready", "desk0.txt", "desk1.txt"})
      std::filesystem::remove(dir_ / file);
    const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int d, const auto& together) {
      // Each desk has its own connection and its own service, sharing nothing of the fixture's db_
      // or service_.
      auto db = Connect(d == 0 ? "anna" : "bjorn");
      auto desk = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db));
      // Called once connection and service are ready, so that only the allocation itself lies
      // after the common start and the two calls really meet.
      together();
      try {
        desk->AllocateHotelRoom(d == 0 ? a : b, "DBL", room, masters[d], from[d], from[d] + 3, hotel_, kPrice, 1, -1);
      } catch (const std::exception& e) {
        // The desk's result is only a number, so the message goes through a file. A desk that
        // succeeds writes none, and its missing file is read below as empty text.
        std::ofstream(dir_ / ("desk" + std::to_string(d) + ".txt")) << e.what();
        return 1;
      }
      return 0;
    });
    _TTableEMResourceBooking rows(db_.get());
    rows.Open();
    int ofRoom = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) ofRoom += rows.FieldByNameZv("ResourceCode")->AsString() == room;
    std::string refusal;
    for (int d : {0, 1}) {
      std::ifstream in(dir_ / ("desk" + std::to_string(d) + ".txt"));
      refusal += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // All three must hold: exactly one desk succeeded, the room has one row, and the other desk
    // was refused because the room is booked, not through some other error such as a lock.
    const bool one = (first == 0) != (second == 0) && ofRoom == 1 && refusal.find("er bókað á tímabilinu") != std::string::npos;
    if (!one) std::fprintf(stderr, "round %d: desks %d and %d, %d rows of the room: %s\n", round, first, second, ofRoom, refusal.c_str());
    // A failed round is printed and the rest still run, so the output shows how often it happens;
    // the comparison after the loop then fails the test.
    held += one ? 1 : 0;
  }
  EXPECT_EQ(held, rounds);
}

}  // namespace
}  // namespace zv::testing
