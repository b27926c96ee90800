// The front desk on the real hotel service: a party checked into a room and out again with the
// room, stays and guests in step; undoing each; failures leaving every row as it was and telling
// no listener; another party still in the room; a late arrival paying at check-in; the nights of
// stays and chains of stays; the desk's questions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "booking/hotel_guests.h"
#include "booking/hotel_service.h"
#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "foundation/date_time.h"
#include "foundation/misc_cons.h"
#include "tests/booking/booking_services_fixture.h"
#include "tests/support/random_sequence.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

struct HotelFrontDeskTestHeard : IHotelServiceChangeListener {
  void RoomChanged(int32_t, const std::string& number, const std::string& room, int32_t id) override {
    Lines.push_back("room " + number + " " + room + " " + std::to_string(id));
  }
  void RoomsChanged(int32_t, const std::string&, const std::vector<std::string>&) override {}
  void GuestListChanged(int32_t, const std::string& number, const std::string& room) override {
    Lines.push_back("guests " + number + " " + room);
  }
  void GuestListChanged(int32_t, const std::string&, const std::vector<std::string>&) override {}
  void BookingChanged(int32_t, bool) override {}
  std::vector<std::string> Lines;
};

class FrontDesk : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    service_ = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
    ASSERT_NE(service_, nullptr);
    Stock();
    heard_ = std::make_shared<HotelFrontDeskTestHeard>();
    service_->AddHotelServiceChangeListener(heard_);
  }
  void TearDown() override {
    service_.reset();
    BookingServicesTest::TearDown();
  }
  // A booking with the room allocated over the period and a guest in it; answers the room row.
  int32_t Party(const std::string& number, const char* room, double from, double to, int32_t paymentType = 0) {
    const int32_t id = Book(kEMKindHotel, number, from, to, "HOT1");
    {
      _TTableEMBooking t(db_.get());
      t.Open();
      EXPECT_TRUE(t.Findkey({Variant(id)}));
      t.Edit();
      t.Obj().PaymentType->SetAsInteger(paymentType);
      t.Post();
    }
    bookings_[number] = id;
    const int32_t row = BookRow(number, "DBL", room, from, to);
    THotelGuestList guests(true);
    guests.AddGuest(new THotelGuest(THotelGuestValues{.FullName = "Gestur " + number, .CountryCode = "IS",
        .RoomId = room, .BookingNumber = number, .HotelId = hotel_, .BookingRecId = id, .Db = db_.get()}));
    service_->persistGuestList(id, guests);
    return row;
  }
  int32_t RoomValue(const char* room, const char* field) {
    TzvTable& t = db_->SharedTable(IDTABLEEMRESOURCE);
    t.SetIndexNumber(1);
    EXPECT_TRUE(t.Findkey({Variant(room), Variant(hotel_)}));
    return t.FieldByNameZv(field)->AsInteger();
  }
  // (check-in, check-out) of the booking's stays in record order.
  std::vector<std::pair<double, double>> Stays(const std::string& number) {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMUSAGE);
    t.CancelRange();
    t.SetIndexNumber(0);
    std::vector<std::pair<double, double>> stays;
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByNameZv("BookingNumber")->AsString() == number)
        stays.emplace_back(t.FieldByNameZv("CheckinTime")->AsFloat(), t.FieldByNameZv("CheckoutTime")->AsFloat());
    return stays;
  }
  // Whether the booking's guest is present (its row's mark).
  bool Present(const std::string& number) {
    TzvTable& t = db_->SharedTable(IDTABLEEMPARTICIPANTS);
    t.CancelRange();
    bool present = false;
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByNameZv("EventBookingRecordId")->AsInteger() == bookings_[number])
        present = t.FieldByNameZv("IsPresent")->AsBoolean();
    return present;
  }
  // Rooms and their rows that take two guests, so a party of one may move between them.
  void AllowTwoGuests(const std::vector<int32_t>& rows, const std::vector<std::string>& rooms) {
    for (const int32_t row : rows) SetMaxLinks(row, 2);
    for (const std::string& room : rooms) {
      TzvTable& t = db_->SharedTable(IDTABLEEMRESOURCE);
      t.SetIndexNumber(1);
      ASSERT_TRUE(t.Findkey({Variant(room), Variant(hotel_)}));
      t.Edit();
      t.FieldByNameZv("MaxLinkCount")->SetAsInteger(2);
      t.Post();
    }
  }
  static constexpr double kLastMomentToday = 0.999;
  std::shared_ptr<THotelServiceImpl> service_;
  std::shared_ptr<HotelFrontDeskTestHeard> heard_;
  std::map<std::string, int32_t> bookings_;
};

TEST_F(FrontDesk, InOutAndBackAgain) {
  const int32_t row = Party("B1", "101", Mar(2), Mar(5));
  service_->CheckInRoom("B1", "HOT1", "101", Mar(2, 14));
  EXPECT_EQ(Field(row, "UseStatus"), 1);
  EXPECT_EQ(RoomValue("101", "BookingRecId"), bookings_["B1"]);
  EXPECT_EQ(Stays("B1"), (std::vector<std::pair<double, double>>{{Mar(2, 14), MAX_DATE}})) << "another day: as given";
  EXPECT_TRUE(Present("B1"));
  EXPECT_EQ(heard_->Lines, (std::vector<std::string>{"room B1 101 " + std::to_string(row), "guests B1 101"}));
  EXPECT_TRUE(service_->IsRoomCheckedIn("B1", hotel_, "101"));
  EXPECT_FALSE(service_->IsRoomCheckedOut("B1", hotel_, "101"));

  // Refusals change nothing and tell no one.
  heard_->Lines.clear();
  EXPECT_EQ(RaisedMessage([&] { service_->CheckInRoom("B1", hotel_, "101", Mar(3)); }), "Herbergi hefur áður verið innskráð");
  EXPECT_EQ(RaisedMessage([&] { service_->CheckInRoom("B1", hotel_, " ", Mar(3)); }),
            "Herbergi verður að vera valið til við innskráningu");
  EXPECT_NE(RaisedMessage([&] { service_->CheckInRoom("B1", hotel_, "102", Mar(3)); })
                .find("Fann enga herbergjabókun fyrir hótelherbergi 102"),
            std::string::npos);
  EXPECT_NE(RaisedMessage([&] { service_->CheckoutRoom("B1", hotel_, "101", Mar(1)); }).find("Útskráningardagur ("),
            std::string::npos);
  EXPECT_EQ(Field(row, "UseStatus"), 1) << "the failed check-out is rolled back";
  EXPECT_EQ(RoomValue("101", "IsDirty"), 0);
  EXPECT_TRUE(heard_->Lines.empty());

  service_->CheckoutRoom("B1", hotel_, "101", Mar(5, 11));
  EXPECT_EQ(Field(row, "UseStatus"), 2);
  EXPECT_EQ(RoomValue("101", "BookingRecId"), -1);
  EXPECT_EQ(RoomValue("101", "IsDirty"), 1);
  EXPECT_EQ(Stays("B1"), (std::vector<std::pair<double, double>>{{Mar(2, 14), Mar(5, 11)}}));
  EXPECT_FALSE(Present("B1"));

  // Check-out undone: the stay reopens, the room is checked in and clean again.
  EXPECT_TRUE(service_->CancelCheckout("B1", hotel_, "101"));
  EXPECT_EQ(Field(row, "UseStatus"), 1);
  EXPECT_EQ(RoomValue("101", "IsDirty"), 0);
  EXPECT_EQ(Stays("B1")[0].second, MAX_DATE);
  EXPECT_TRUE(Present("B1"));
  EXPECT_EQ(RoomValue("101", "BookingRecId"), bookings_["B1"]) << "the room holds the party again";
  EXPECT_TRUE(service_->BookingContainsCheckedInRooms("B1"));
  EXPECT_FALSE(service_->CancelCheckout("B1", hotel_, "101")) << "no closed stay";

  // Check-in undone: the stay goes, the room booking is unused, the guest away.
  EXPECT_TRUE(service_->CancelCheckin("B1", hotel_, "101"));
  EXPECT_EQ(Field(row, "UseStatus"), 0);
  EXPECT_TRUE(Stays("B1").empty());
  EXPECT_FALSE(Present("B1"));
  EXPECT_EQ(RoomValue("101", "BookingRecId"), -1) << "the room is free of the booking";
  EXPECT_FALSE(service_->BookingContainsCheckedInRooms("B1"));
  heard_->Lines.clear();
  EXPECT_FALSE(service_->CancelCheckin("B1", hotel_, "101"));
  EXPECT_EQ(heard_->Lines, (std::vector<std::string>{"room B1 101 0", "guests B1 101"}));
}

// A party still in the room is checked out at the new check-in, unless the company must check
// rooms out before use: then the new check-in is refused.
TEST_F(FrontDesk, AnotherPartyStillInTheRoom) {
  const int32_t first = Party("B1", "101", Mar(2), Mar(4));
  Party("B2", "101", Mar(4), Mar(6));
  service_->CheckInRoom("B1", hotel_, "101", Mar(2, 14));
  db_->SetGeCtrlNumber(25742, 1);
  EXPECT_EQ(RaisedMessage([&] { service_->CheckInRoom("B2", hotel_, "101", Mar(4, 15)); }),
            "Það eru gestir skráðir á herbergi 101 í bókun númer B1");
  EXPECT_TRUE(Stays("B2").empty());
  db_->SetGeCtrlNumber(25742, 0);
  service_->CheckInRoom("B2", hotel_, "101", Mar(4, 15));
  ASSERT_EQ(Stays("B1").size(), 1u);
  EXPECT_LT(Stays("B1")[0].second, MAX_DATE) << "closed at the new check-in";
  EXPECT_EQ(Stays("B1")[0].second, Mar(4, 15)) << "at its time, not the clock's: never two parties at once";
  EXPECT_EQ(Field(first, "UseStatus"), 2) << "and its room booking with it";
  EXPECT_FALSE(Present("B1"));
  EXPECT_TRUE(Present("B2"));
  EXPECT_EQ(RoomValue("101", "BookingRecId"), bookings_["B2"]);
}

// While rooms must be checked out before use, a party in the room refuses every other check-in,
// whatever time it asks for and whatever the clock says: at or before the party's stored check-in,
// and two check-ins of today at one hour (the first stores the clock's time).
TEST_F(FrontDesk, APartyInTheRoomRefusesACheckInAtAnyTime) {
  const double today = std::trunc(LocalNow());
  struct Case {
    const char* What;
    double FirstFrom, FirstIn, SecondFrom, SecondIn;
  } cases[] = {
      // The first party's stay ends on the day the second's begins.
      {"at the party's own check-in", Mar(2), Mar(4, 14), Mar(4), Mar(4, 14)},
      {"before the party's check-in", Mar(2), Mar(4, 14), Mar(4), Mar(4, 9)},
      {"both today at two o'clock", today - 2, today + 14.0 / 24, today, today + 14.0 / 24},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string first = "F" + std::to_string(n), second = "S" + std::to_string(n);
    const std::string room = "R" + std::to_string(n++);
    Resource(room.c_str(), "DBL", room.c_str());
    const int32_t firstRow = Party(first, room.c_str(), c.FirstFrom, c.FirstFrom + 2);
    Party(second, room.c_str(), c.SecondFrom, c.SecondFrom + 2);
    db_->SetGeCtrlNumber(25742, 0);
    service_->CheckInRoom(first, hotel_, room, c.FirstIn);
    db_->SetGeCtrlNumber(25742, 1);
    EXPECT_EQ(RaisedMessage([&] { service_->CheckInRoom(second, hotel_, room, c.SecondIn); }),
              "Það eru gestir skráðir á herbergi " + room + " í bókun númer " + first);
    EXPECT_TRUE(Stays(second).empty());
    ASSERT_EQ(Stays(first).size(), 1u);
    EXPECT_EQ(Stays(first)[0].second, MAX_DATE) << "the party's stay stays open";
    EXPECT_EQ(Field(firstRow, "UseStatus"), 1);
    EXPECT_TRUE(Present(first));
  }
}

// A check-in never puts its party in the room while another party's stay there lasts: one
// back-dated before a stay of another party that has ended since, or before the check-in of one
// still in the room (which it would close before it began), is refused and writes nothing.
TEST_F(FrontDesk, ACheckInBeforeAnotherPartysStayIsRefused) {
  struct Case {
    const char* What;
    bool OtherLeft;
    const char* Refusal;
  } cases[] = {
      {"a stay ended since", true, "Herbergi R0 var í notkun í bókun númer L0 til "},
      {"a stay still open", false, "Það eru gestir skráðir á herbergi R1 í bókun númer L1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string early = "E" + std::to_string(n), late = "L" + std::to_string(n);
    const std::string room = "R" + std::to_string(n++);
    Resource(room.c_str(), "DBL", room.c_str());
    const int32_t earlyRow = Party(early, room.c_str(), Mar(2), Mar(4));
    Party(late, room.c_str(), Mar(4), Mar(6));
    service_->CheckInRoom(late, hotel_, room, Mar(4, 15));
    if (c.OtherLeft) service_->CheckoutRoom(late, hotel_, room, Mar(6, 10));
    const auto lateStays = Stays(late);
    const std::string error = RaisedMessage([&] { service_->CheckInRoom(early, hotel_, room, Mar(2, 14)); });
    EXPECT_EQ(error.substr(0, std::string(c.Refusal).size()), c.Refusal) << error;
    EXPECT_TRUE(Stays(early).empty());
    EXPECT_EQ(Stays(late), lateStays);
    EXPECT_EQ(Field(earlyRow, "UseStatus"), 0);
  }
}

// A party paying at check-in that arrives a day late is billed for the room booking it arrived
// in, not refused for want of one starting that day. (Its lines are counted in the invoice lines'
// tests; this booking has no set-up to bill.)
TEST_F(FrontDesk, ALateArrivalPayingAtCheckIn) {
  const int32_t row = Party("B1", "101", Mar(2), Mar(5), 1);
  const std::string error = RaisedMessage([&] { service_->CheckInRoom("B1", hotel_, "101", Mar(3, 18)); });
  EXPECT_EQ(error, "");
  EXPECT_EQ(Field(row, "UseStatus"), 1);
  EXPECT_EQ(Stays("B1").size(), 1u);
  // A prepaid booking is not billed here.
  Party("B2", "102", Mar(2), Mar(5), 0);
  service_->CheckInRoom("B2", hotel_, "102", Mar(3, 18));
  service_->CheckoutRoom("B2", hotel_, "102", Mar(5, 10));
}

TEST_F(FrontDesk, CheckingOutAllRoomsTellsNoOne) {
  const int32_t a = Party("B1", "101", Mar(2), Mar(5));
  const int32_t b = BookRow("B1", "DBL", "102", Mar(2), Mar(5));
  service_->CheckInRoom("B1", hotel_, "101", Mar(2, 14));
  service_->CheckInRoom("B1", hotel_, "102", Mar(2, 14));
  service_->CheckoutRoom("B1", hotel_, "102", Mar(3, 10));
  heard_->Lines.clear();
  service_->CheckoutAllRooms("B1", Mar(5, 11));
  EXPECT_TRUE(heard_->Lines.empty());
  EXPECT_EQ(Field(a, "UseStatus"), 2);
  EXPECT_EQ(Field(b, "UseStatus"), 2);
  std::vector<std::pair<double, double>> stays = Stays("B1");
  std::sort(stays.begin(), stays.end());
  EXPECT_EQ(stays, (std::vector<std::pair<double, double>>{{Mar(2, 14), Mar(3, 10)}, {Mar(2, 14), Mar(5, 11)}}))
      << "the closed stay kept its time";
  int32_t in = 0, out = 0;
  EXPECT_TRUE(service_->GetRoomUsageCount("B1", in, out));
  EXPECT_EQ(in, 2);
  EXPECT_EQ(out, 2);
  EXPECT_TRUE(service_->GetCheckInOutRoomCount("B1", hotel_, "DBL", 0, in, out));
  EXPECT_EQ(in, 0);
  EXPECT_EQ(out, 2);
  EXPECT_TRUE(service_->NoRoomsCheckedIn("B1"));
  EXPECT_FALSE(service_->BookingContainsCheckedInRooms("B1"));
  EXPECT_NE(RaisedMessage([&] { service_->BookingContainsCheckedInRooms("ENGIN"); }).find("ENGIN"), std::string::npos);
}

TEST_F(FrontDesk, MovingOutLeavesTheStayOpen) {
  const int32_t row = Party("B1", "101", Mar(2), Mar(5));
  service_->CheckInRoom("B1", hotel_, "101", Mar(2, 14));
  heard_->Lines.clear();
  service_->MoveOutOfRoom("B1", hotel_, "101");
  EXPECT_EQ(Field(row, "UseStatus"), 2);
  EXPECT_EQ(RoomValue("101", "BookingRecId"), -1);
  EXPECT_EQ(RoomValue("101", "IsDirty"), 1);
  EXPECT_EQ(Stays("B1")[0].second, MAX_DATE);
  EXPECT_TRUE(heard_->Lines.empty());
}

// Nights up to a check-out day: a same-day stay is one night; a stay reached by a room change
// counts from the first stay of its chain, 0 on the day of the change; a looping chain raises.
TEST_F(FrontDesk, NightsOfStaysAndChains) {
  TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMUSAGE);
  auto stay = [&](double in, int32_t previous) {
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString("B1");
    t.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
    t.FieldByNameZv("RoomNumber")->SetAsString("101");
    t.FieldByNameZv("CheckinTime")->SetAsFloat(in);
    t.FieldByNameZv("CheckoutTime")->SetAsFloat(MAX_DATE);
    t.FieldByNameZv("PrevRoomRecId")->SetAsInteger(previous);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  };
  const int32_t first = stay(Mar(2, 14), 0);
  const int32_t second = stay(Mar(4, 10), first);
  const int32_t third = stay(Mar(6, 9), second);
  struct Case {
    int32_t Stay;
    double Out;
    int32_t Nights;
  } cases[] = {{first, Mar(2, 20), 1}, {first, Mar(5, 11), 3}, {second, Mar(2, 20), 0}, {third, Mar(7), 5}};
  for (const Case& c : cases) {
    t.SetIndexNumber(0);
    ASSERT_TRUE(t.Findkey({Variant(c.Stay)}));
    EXPECT_EQ(service_->GetNumberOfNights(t, c.Out), c.Nights) << c.Stay;
  }
  // The first stay made to follow the last: the chain never ends.
  ASSERT_TRUE(t.Findkey({Variant(first)}));
  t.Edit();
  t.FieldByNameZv("PrevRoomRecId")->SetAsInteger(third);
  t.Post();
  ASSERT_TRUE(t.Findkey({Variant(third)}));
  EXPECT_THROW(service_->GetNumberOfNights(t, Mar(7)), EHotelServiceException);
}

TEST_F(FrontDesk, IsARoomCheckedInOnADay) {
  Party("B1", "101", Mar(2), Mar(5));
  service_->CheckInRoom("B1", hotel_, "101", Mar(2, 14));
  std::string number;
  EXPECT_TRUE(service_->IsRoomCheckedIn(hotel_, "101", Mar(3), number));
  EXPECT_EQ(number, "B1");
  EXPECT_FALSE(service_->IsRoomCheckedIn(hotel_, "101", Mar(1), number));
  EXPECT_EQ(number, "");
  EXPECT_TRUE(service_->IsRoomCheckedIn(hotel_, "101"));
  EXPECT_TRUE(service_->IsRoomCheckedIn("HOT1", "101"));
  EXPECT_FALSE(service_->IsRoomCheckedIn(hotel_, "102"));
  service_->CheckoutRoom("B1", hotel_, "101", Mar(4, 10));
  EXPECT_FALSE(service_->IsRoomCheckedIn(hotel_, "101", Mar(3), number)) << "its check-out has passed";
  EXPECT_EQ(number, "B1");
}

// A party moved today from 101 to 102, both its rooms on one set-up: room bookings, rooms, stays
// and guests follow; a room another booking has today is refused with nothing changed.
TEST_F(FrontDesk, MovingAPartyToAnotherRoom) {
  const double today = std::trunc(LocalNow());
  const int32_t from = Party("B1", "101", today - 1, today + 2);
  const int32_t to = BookRow("B1", "DBL", "102", today - 1, today + 2);
  for (const int32_t row : {from, to}) SetMaxLinks(row, 2);
  for (const char* room : {"101", "102", "103"}) {
    TzvTable& t = db_->SharedTable(IDTABLEEMRESOURCE);
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(room), Variant(hotel_)}));
    t.Edit();
    t.FieldByNameZv("MaxLinkCount")->SetAsInteger(2);
    t.Post();
  }
  service_->CheckInRoom("B1", hotel_, "101", today - 1);
  Party("B2", "103", today - 1, today + 2);
  heard_->Lines.clear();
  EXPECT_EQ(RaisedMessage([&] { service_->ChangeRoom("B1", hotel_, "101", "103", today + 2, false); }),
            "Herbergi 103 er úthlutað á bókun B2");
  EXPECT_EQ(Field(from, "UseStatus"), 1);
  EXPECT_TRUE(heard_->Lines.empty());

  service_->ChangeRoom("B1", hotel_, "101", "102", today + 2, true);
  EXPECT_EQ(Field(from, "UseStatus"), 2);
  EXPECT_EQ(Field(to, "UseStatus"), 1);
  EXPECT_EQ(RoomValue("101", "BookingRecId"), -1);
  EXPECT_EQ(RoomValue("102", "BookingRecId"), bookings_["B1"]);
  _TTableEMResourceBooking rows(db_.get());
  rows.Open();
  ASSERT_TRUE(rows.GotoRecord(from));
  EXPECT_EQ(rows.FieldByNameZv("DateTo")->AsFloat(), today) << "the from-room's allocation ends today";
  const auto stays = Stays("B1");
  ASSERT_EQ(stays.size(), 2u);
  EXPECT_LT(stays[0].second, MAX_DATE);
  EXPECT_EQ(stays[1].second, MAX_DATE);
  EXPECT_EQ(service_->GetBookingGuests("B1")->GetGuest(0).RoomId(), "102");
  EXPECT_TRUE(service_->IsRoomCheckedIn("B1", hotel_, "102"));
  EXPECT_EQ(heard_->Lines, (std::vector<std::string>{"room B1 101 0", "guests B1 101", "room B1 102 0",
                                                     "guests B1 102"}));
  EXPECT_EQ(RaisedMessage([&] { service_->ChangeRoom("B1", hotel_, "102", "102", today + 2, false); }),
            "Herbergið sem á að flytja gestina í má ekki vera sama og herbergið sem er verið að flytja gestina úr");
}

// Two checked-in rooms of a booking swap their parties: guests and stays cross over.
TEST_F(FrontDesk, SwitchingTheRoomsOfTwoParties) {
  const double today = std::trunc(LocalNow());
  const int32_t one = Party("B1", "101", today - 1, today + 2);
  const int32_t two = BookRow("B1", "DBL", "102", today - 1, today + 2);
  for (const int32_t row : {one, two}) SetMaxLinks(row, 2);
  service_->CheckInRoom("B1", hotel_, "101", today - 1);
  EXPECT_EQ(RaisedMessage([&] { service_->SwitchRooms("B1", hotel_, "101", "102", false); }),
            "Herbergi 102 er ekki innskráð á bókun B1.");
  service_->CheckInRoom("B1", hotel_, "102", today - 1);
  service_->SwitchRooms("B1", hotel_, "101", "102", false);
  EXPECT_EQ(service_->GetBookingGuests("B1")->GetGuest(0).RoomId(), "102");
  const auto stays = Stays("B1");
  ASSERT_EQ(stays.size(), 4u) << "each room's stay closed and one opened in the other";
  EXPECT_LT(stays[0].second, MAX_DATE);
  EXPECT_LT(stays[1].second, MAX_DATE);
  EXPECT_EQ(stays[2].second, MAX_DATE);
  EXPECT_EQ(stays[3].second, MAX_DATE);
  EXPECT_TRUE(service_->IsRoomCheckedIn("B1", hotel_, "101"));
  EXPECT_TRUE(service_->IsRoomCheckedIn("B1", hotel_, "102"));
  EXPECT_EQ(Field(one, "UseStatus"), 1);
}

// A desk whose screen is a moment old: the party it shows in 101 was moved on to 102 by another
// desk. Its move out of 101 is refused in words, and 103 is left as it was.
TEST_F(FrontDesk, AMoveFromARoomThePartyHasLeftIsRefused) {
  const double today = std::trunc(LocalNow());
  const int32_t from = Party("B1", "101", today - 1, today + 2);
  const int32_t to = BookRow("B1", "DBL", "102", today - 1, today + 2);
  const int32_t other = BookRow("B1", "DBL", "103", today - 1, today + 2);
  AllowTwoGuests({from, to, other}, {"101", "102", "103"});
  service_->CheckInRoom("B1", hotel_, "101", today - 1);
  service_->ChangeRoom("B1", hotel_, "101", "102", today + 2, false);
  const int32_t held = RoomValue("103", "BookingRecId");
  heard_->Lines.clear();
  EXPECT_EQ(RaisedMessage([&] { service_->ChangeRoom("B1", hotel_, "101", "103", today + 2, false); }),
            "Herbergi 101 er ekki innskráð á bókun B1.");
  EXPECT_EQ(Field(other, "UseStatus"), 0);
  EXPECT_EQ(Field(to, "UseStatus"), 1);
  EXPECT_EQ(RoomValue("103", "BookingRecId"), held);
  EXPECT_EQ(service_->GetBookingGuests("B1")->GetGuest(0).RoomId(), "102");
  EXPECT_TRUE(heard_->Lines.empty());
}

// Undoing a check-out while the room has a party in it again would put two parties in one room:
// refused in words, the stay left closed.
TEST_F(FrontDesk, UndoingACheckOutOfARoomHeldAgainIsRefused) {
  Party("B1", "101", Mar(2), Mar(4));
  Party("B2", "101", Mar(4), Mar(6));
  service_->CheckInRoom("B1", hotel_, "101", Mar(2, 14));
  service_->CheckoutRoom("B1", hotel_, "101", Mar(4, 10));
  service_->CheckInRoom("B2", hotel_, "101", Mar(4, 15));
  EXPECT_EQ(RaisedMessage([&] { service_->CancelCheckout("B1", hotel_, "101"); }),
            "Það eru gestir skráðir á herbergi 101 í bókun númer B2");
  EXPECT_EQ(Stays("B1"), (std::vector<std::pair<double, double>>{{Mar(2, 14), Mar(4, 10)}}));
  EXPECT_FALSE(Present("B1"));
  EXPECT_EQ(RoomValue("101", "BookingRecId"), bookings_["B2"]);

  // The party itself back in the room since: its older stay is not opened beside the new one.
  service_->CheckoutRoom("B2", hotel_, "101", Mar(5, 10));
  service_->CheckInRoom("B2", hotel_, "101", Mar(5, 12));
  EXPECT_FALSE(service_->CancelCheckout("B2", hotel_, "101"));
  ASSERT_EQ(Stays("B2").size(), 2u);
  EXPECT_LT(Stays("B2")[0].second, MAX_DATE);
}

// Two desks at one room at the same moment, each a process of its own: what one desk alone is
// refused is refused to the second of two, in words, and the rooms, stays and room bookings end as
// the first left them. A round of each case runs on rooms and bookings of its own; ZV_RANDOM_STEPS
// gives more rounds.
TEST_F(FrontDesk, TwoDesksAtOneRoomAtOnce) {
  const double today = std::trunc(LocalNow());
  // Checked in late today: a party checked in before, today, blocks it while the setting holds.
  const double late = today + kLastMomentToday;
  struct TRound {
    std::string A, B, Room1, Room2, Room3;
    int32_t Rows[3] = {0, 0, 0};
  };
  struct Case {
    const char* What;
    int32_t MustCheckOut;  // setting 25742
    std::function<void(TRound&)> Make;
    std::function<void(THotelServiceImpl&, const TRound&, int desk)> Desk;
    int32_t Accepted;       // desks whose work is taken
    const char* Refusal;    // what the other desk reads
    std::function<void(const TRound&)> Check;
  };
  const Case cases[] = {
      {"two parties checked into one room", 1,
       [&](TRound& r) {
         r.Rows[0] = Party(r.A, r.Room1.c_str(), today - 1, today);
         r.Rows[1] = Party(r.B, r.Room1.c_str(), today, today + 2);
       },
       [&](THotelServiceImpl& desk, const TRound& r, int d) {
         desk.CheckInRoom(d == 0 ? r.A : r.B, hotel_, r.Room1, late);
       },
       1, "Það eru gestir skráðir á herbergi",
       [&](const TRound& r) {
         const size_t a = Stays(r.A).size(), b = Stays(r.B).size();
         EXPECT_EQ(a + b, 1u) << "one party in, the other never";
         EXPECT_EQ(Field(r.Rows[0], "UseStatus") + Field(r.Rows[1], "UseStatus"), 1);
         EXPECT_EQ(RoomValue(r.Room1.c_str(), "BookingRecId"), bookings_[a == 1 ? r.A : r.B]);
       }},
      {"two parties checked into one room, the first checked out by the second", 0,
       [&](TRound& r) {
         r.Rows[0] = Party(r.A, r.Room1.c_str(), today - 1, today);
         r.Rows[1] = Party(r.B, r.Room1.c_str(), today, today + 2);
       },
       [&](THotelServiceImpl& desk, const TRound& r, int d) {
         desk.CheckInRoom(d == 0 ? r.A : r.B, hotel_, r.Room1, late);
       },
       2, "",
       [&](const TRound& r) {
         const auto a = Stays(r.A), b = Stays(r.B);
         ASSERT_EQ(a.size() + b.size(), 2u);
         const bool aIn = a[0].second == MAX_DATE;
         EXPECT_NE(aIn, b[0].second == MAX_DATE) << "the later party in, the earlier out";
         EXPECT_EQ(Field(r.Rows[aIn ? 0 : 1], "UseStatus"), 1);
         EXPECT_EQ(Field(r.Rows[aIn ? 1 : 0], "UseStatus"), 2);
         EXPECT_EQ(RoomValue(r.Room1.c_str(), "BookingRecId"), bookings_[aIn ? r.A : r.B]);
       }},
      {"one party moved from one room to two others", 0,
       [&](TRound& r) {
         r.Rows[0] = Party(r.A, r.Room1.c_str(), today - 1, today + 2);
         r.Rows[1] = BookRow(r.A, "DBL", r.Room2, today - 1, today + 2);
         r.Rows[2] = BookRow(r.A, "DBL", r.Room3, today - 1, today + 2);
         AllowTwoGuests({r.Rows[0], r.Rows[1], r.Rows[2]}, {r.Room1, r.Room2, r.Room3});
         service_->CheckInRoom(r.A, hotel_, r.Room1, today - 1);
       },
       [&](THotelServiceImpl& desk, const TRound& r, int d) {
         desk.ChangeRoom(r.A, hotel_, r.Room1, d == 0 ? r.Room2 : r.Room3, today + 2, false);
       },
       1, "er ekki innskráð á bókun",
       [&](const TRound& r) {
         EXPECT_EQ(Field(r.Rows[0], "UseStatus"), 2);
         EXPECT_EQ(Field(r.Rows[1], "UseStatus") + Field(r.Rows[2], "UseStatus"), 1) << "one room checked in";
         int open = 0;
         for (const auto& stay : Stays(r.A)) open += stay.second == MAX_DATE ? 1 : 0;
         EXPECT_EQ(open, 1);
         const std::string in = service_->GetBookingGuests(r.A)->GetGuest(0).RoomId();
         EXPECT_TRUE(in == r.Room2 || in == r.Room3) << in;
         EXPECT_TRUE(service_->IsRoomCheckedIn(r.A, hotel_, in));
       }},
  };
  const int rounds = RandomSteps(2);
  int round = 0;
  for (const Case& c : cases)
    for (int i = 0; i < rounds; ++i, ++round) {
      SCOPED_TRACE(std::string(c.What) + ", round " + std::to_string(i));
      TRound r{"A" + std::to_string(round), "B" + std::to_string(round), "R" + std::to_string(round) + "1",
               "R" + std::to_string(round) + "2", "R" + std::to_string(round) + "3"};
      for (const std::string& room : {r.Room1, r.Room2, r.Room3}) Resource(room.c_str(), "DBL", room.c_str());
      db_->SetGeCtrlNumber(25742, c.MustCheckOut);
      c.Make(r);
      for (const char* file : {"stations.go", "station0.ready", "station1.ready", "desk0.txt", "desk1.txt"})
        std::filesystem::remove(dir_ / file);
      const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int d, const auto& together) {
        auto db = Connect(d == 0 ? "anna" : "bjorn");
        auto desk = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db));
        together();
        try {
          c.Desk(*desk, r, d);
        } catch (const std::exception& e) {
          std::ofstream(dir_ / ("desk" + std::to_string(d) + ".txt")) << e.what();
          return 1;
        }
        return 0;
      });
      EXPECT_EQ((first == 0) + (second == 0), c.Accepted);
      for (int d : {0, 1}) {
        if ((d == 0 ? first : second) != 1) continue;
        std::ifstream in(dir_ / ("desk" + std::to_string(d) + ".txt"));
        const std::string refusal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(*c.Refusal == 0 ? std::string::npos : refusal.find(c.Refusal), std::string::npos)
            << "desk " << d << ": " << refusal;
      }
      c.Check(r);
    }
}

}  // namespace
}  // namespace zv::testing
