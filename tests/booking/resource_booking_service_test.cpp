// The resource booking service on a hotel of two room types and two other groups: the overlap
// search as a table of windows, the rules of a booking, the link count of a master, cancelling
// (also when it fails), the reservation status, moves and group changes with their free counts; a
// room or room type deleted while another desk books it.
#include "booking/resource_booking_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booking/booking_services.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_least_tables.h"
#include "tests/booking/booking_services_fixture.h"
#include "tests/support/two_station_rounds.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

using ResourceBookingService = BookingServicesTest;

TEST_F(ResourceBookingService, OverlapSearchFindsEachRowOnce) {
  Stock();
  Book(kEMKindHotel, "H100", Mar(1), Mar(20), "HOT1");
  const int32_t room = BookRow("H100", "DBL", "101", Mar(5), Mar(10));
  const int32_t group = BookRow("H100", "SGL", "", Mar(5), Mar(10), 2);
  struct Window {
    const char* What;
    double From, To;
    bool Overlaps;
  } windows[] = {
      {"touching before", Mar(1), Mar(5), false}, {"touching after", Mar(10), Mar(12), false},
      {"inside", Mar(6), Mar(8), true},           {"enclosing", Mar(1), Mar(12), true},
      {"equal", Mar(5), Mar(10), true},           {"over the start", Mar(3), Mar(6), true},
      {"over the end", Mar(9), Mar(11), true},    {"same start, shorter", Mar(5), Mar(7), true},
      {"same end, later start", Mar(7), Mar(10), true},
  };
  for (const Window& w : windows) {
    EXPECT_EQ(svc_->IsResourceIsBooked(hotel_, "101", w.From, w.To, -1), w.Overlaps) << w.What;
    EXPECT_FALSE(svc_->IsResourceIsBooked(hotel_, "101", w.From, w.To, room)) << w.What << ": the row itself";
    auto bookings = svc_->GetResourceBookings("SGL", w.From, w.To, hotel_);
    ASSERT_EQ(bookings->GetCount(), w.Overlaps ? 1 : 0) << w.What;
    if (w.Overlaps) EXPECT_EQ(bookings->GetItem(0).RecordId, group);
    EXPECT_EQ(svc_->GetAvailable("SGL", w.From, w.To, false, hotel_, -1, -1), w.Overlaps ? 3 : 5) << w.What;
  }
}

TEST_F(ResourceBookingService, RulesOfABooking) {
  Stock();
  Book(kEMKindHotel, "H100", Mar(1), Mar(20), "HOT1");
  const int32_t three = BookRow("H100", "DBL", "", Mar(2), Mar(5), 3);
  EXPECT_EQ(svc_->GetAvailable("DBL", Mar(2), Mar(5), false, hotel_, -1, -1), 7);
  try {
    BookRow("H100", "DBL", "", Mar(3), Mar(4), 8);
    ADD_FAILURE() << "booked more than free";
  } catch (const ENotEnoughResourceTypeResourcesAvailableException& e) {
    EXPECT_STREQ(e.what(), "Einungis hægt að bóka 7 herbergi af tegundinni DBL á umbeðnu tímabili. Beðið um 8");
  }
  // The row being changed gives its own units back.
  EXPECT_EQ(BookRow("H100", "DBL", "", Mar(2), Mar(5), 10, three), three);
  EXPECT_EQ(svc_->GetAvailable("DBL", Mar(2), Mar(5), false, hotel_, -1, -1), 0);
  EXPECT_EQ(svc_->GetAvailable("DBL", Mar(2), Mar(5), false, hotel_, three, -1), 10) << "skipping the row";
  EXPECT_EQ(svc_->GetAvailable("DBL", Mar(1), Mar(3), false, hotel_, three, -1), 10);
  EXPECT_EQ(svc_->GetAvailable("NONE", Mar(1), Mar(3), false, hotel_, -1, -1), 0);
  BookRow("H100", "MEET", "", Mar(2), Mar(3), 50);  // over-booking allowed
  BookRow("H100", "FUND", "", Mar(2), Mar(3), 5);
  struct Case {
    const char* What;
    TEMBookResourceRequest Request;
    const char* Message;
  };
  auto request = [&](const char* number, const char* group, const char* room, double from, double to, int reserved) {
    return Request(number, group, room, from, to, reserved);
  };
  TEMBookResourceRequest confirmed = request("H100", "DBL", "", 0, 0, 1);
  confirmed.NumberOfResourcesConfirmed = 2;
  TEMBookResourceRequest belowNone = request("H100", "FUND", "", Mar(6), Mar(7), -5);
  belowNone.NumberOfResourcesConfirmed = -5;
  const Case cases[] = {
      {"no number", request("", "DBL", "", Mar(2), Mar(3), 1), "Það verður að fylla út bókunarnúmer"},
      {"neither group nor resource", request("H100", "", "", Mar(2), Mar(3), 1), "flokk eða forðanúmer"},
      {"confirmed above reserved, before the dates", confirmed, "Staðfest má ekki vera hærra en frátekið"},
      {"no start", request("H100", "DBL", "", -700000, Mar(3), 1), "Það verður að fylla út frá"},
      {"end before start", request("H100", "DBL", "", Mar(3), Mar(2), 1), "Til verður að vera eftir frá"},
      {"many of one resource", request("H100", "DBL", "102", Mar(2), Mar(3), 2), "mörg eintök af sama forða"},
      {"unknown booking", request("H999", "DBL", "", Mar(2), Mar(3), 1), "Bókunarnúmer H999 er ekki til"},
      {"unknown group", request("H100", "XXL", "", Mar(2), Mar(3), 1), "Flokkur XXL er ekki til"},
      {"unknown resource", request("H100", "DBL", "999", Mar(2), Mar(3), 1), "Forði 999 er ekki til"},
      {"another group's shortage", request("H100", "FUND", "", Mar(2), Mar(3), 1),
       "Einungis hægt að bóka 0 á umbeðnu tímabili. Beðið um 1"},
      {"a count below none", belowNone, "Fjöldi má ekki vera minni en 0"},
  };
  for (const Case& c : cases) EXPECT_NE(RaisedMessage([&] { svc_->BookResource(c.Request); }).find(c.Message), std::string::npos) << c.What;
  EXPECT_EQ(svc_->GetAvailable("FUND", Mar(6), Mar(7), false, hotel_, -1, -1), 5) << "nothing given to others";
  // A named room taken over overlapping nights; the row changed itself does not count.
  const int32_t room = BookRow("H100", "DBL", "101", Mar(6), Mar(9));
  EXPECT_EQ(RaisedMessage([&] { BookRow("H100", "DBL", "101", Mar(8), Mar(10)); }),
            "Herbergið \"Tegund DBL - Herbergi 101\" er bókað á tímabilinu");
  EXPECT_EQ(BookRow("H100", "DBL", "101", Mar(7), Mar(10), 1, room), room);
  BookRow("H100", "FUND", "F1", Mar(6), Mar(7), 1);
  EXPECT_EQ(RaisedMessage([&] { BookRow("H100", "FUND", "F1", Mar(6), Mar(8), 1); }),
            "Forðinn \"Tegund FUND - Forði F1\" er bókaður á tímabilinu");
  // The booking's dates follow its group rows.
  EXPECT_EQ(BookingSpan("H100"), (std::pair<double, double>{Mar(2), Mar(5)}));
}

TEST_F(ResourceBookingService, LinkedRowsCancelAndStatus) {
  Stock();
  Book(kEMKindHotel, "H100", Mar(1), Mar(20), "HOT1");
  const int32_t group = BookRow("H100", "DBL", "", Mar(2), Mar(5), 2);
  SetMaxLinks(group, 2);
  const int32_t first = BookRow("H100", "DBL", "101", Mar(2), Mar(5), 1, -1, group);
  const int32_t second = BookRow("H100", "DBL", "102", Mar(2), Mar(5), 1, -1, group);
  EXPECT_EQ(Field(group, "ResourceLinkCount"), 2);
  EXPECT_EQ(BookRow("H100", "DBL", "101", Mar(2), Mar(5), 1, first, group), first) << "the same master counts once";
  EXPECT_EQ(RaisedMessage([&] { BookRow("H100", "DBL", "103", Mar(2), Mar(5), 1, -1, group); }),
            "Það er ekki hægt að úthluta fleiri en 2 fyrir flokkinn DBL og fyrir forðann 103");
  svc_->CancelResourceBooking(second);
  EXPECT_EQ(Field(group, "ResourceLinkCount"), 1);
  svc_->UpdateResourceBookingReservationStatus(group, kEMReservationConfirmed, Mar(1));
  EXPECT_EQ(Field(group, "NumberOfResourcesConfirmed"), 2);
  svc_->UpdateResourceBookingReservationStatus(group, kEMReservationReserved, Mar(1));
  EXPECT_EQ(Field(group, "NumberOfResourcesConfirmed"), 0);
  EXPECT_THROW(svc_->UpdateResourceBookingReservationStatus(99999, 1, 0), EResourceBookingServiceException);
  const int32_t later = BookRow("H100", "SGL", "", Mar(8), Mar(12), 1);
  EXPECT_EQ(BookingSpan("H100"), (std::pair<double, double>{Mar(2), Mar(12)}));
  svc_->CancelResourceBooking(group);
  EXPECT_EQ(Field(first, "RecordId"), -1) << "the group's rooms go with it";
  EXPECT_EQ(BookingSpan("H100"), (std::pair<double, double>{Mar(8), Mar(12)}));
  EXPECT_EQ(Field(later, "RecordId"), later);
  EXPECT_NE(RaisedMessage([&] { svc_->CancelResourceBooking(group); }).find("Það er engin forðabókun með þessu númeri"),
            std::string::npos);
}

// A cancel that fails is undone and said, never passed over as done.
TEST_F(ResourceBookingService, FailedCancelIsRaised) {
  Stock();
  Book(kEMKindHotel, "H100", Mar(1), Mar(20), "HOT1");
  const int32_t group = BookRow("H100", "DBL", "", Mar(2), Mar(5), 1);
  const int32_t room = BookRow("H100", "DBL", "101", Mar(2), Mar(5), 1, -1, group);
  DeleteRow(group);
  EXPECT_EQ(RaisedMessage([&] { svc_->CancelResourceBooking(room); }), "Hópforðabókun " + std::to_string(group) + " finnst ekki");
  EXPECT_EQ(Field(room, "RecordId"), room);
}

// Two desks cancelling two rooms of one master at the same moment, each a process of its own: both
// cancels stand, and the master's link count has lost both.
TEST_F(ResourceBookingService, TwoDesksCancellingRoomsOfOneMaster) {
  Stock();
  Book(kEMKindHotel, "H100", Mar(1), Mar(20), "HOT1");
  const int32_t group = BookRow("H100", "DBL", "", Mar(2), Mar(5), 3);
  const int32_t rooms[] = {BookRow("H100", "DBL", "101", Mar(2), Mar(5), 1, -1, group),
                           BookRow("H100", "DBL", "102", Mar(2), Mar(5), 1, -1, group)};
  BookRow("H100", "DBL", "103", Mar(2), Mar(5), 1, -1, group);
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    TEMResourceBookingServiceTableImp service(*db);
    together();
    service.CancelResourceBooking(rooms[desk]);
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(Field(rooms[0], "RecordId"), -1);
  EXPECT_EQ(Field(rooms[1], "RecordId"), -1);
  EXPECT_EQ(Field(group, "ResourceLinkCount"), 1);
}

// Two desks moving the two rooms of one group row to the same new nights at once, each a process of
// its own: both moves stand, under one new group row of those nights holding both rooms, and the
// old group row, emptied, is gone.
TEST_F(ResourceBookingService, TwoDesksMovingTheRoomsOfOneGroupRowToTheSameNights) {
  Stock();
  struct TRound {
    std::string Number;
    int32_t Group = 0, Rooms[2] = {0, 0};
  };
  std::vector<TRound> rounds(TwoUserRounds());
  auto nights = [](int round, int day) { return Mar(day) + round * 10; };  // each round its own nights
  const TTwoUserRounds result = RunTwoUserRounds(
      dir_, static_cast<int>(rounds.size()),
      {[&](int round) {
         TRound& r = rounds[round];
         r.Number = "H" + std::to_string(100 + round);
         Book(kEMKindHotel, r.Number, nights(round, 1), nights(round, 9), "HOT1");
         r.Group = BookRow(r.Number, "DBL", "", nights(round, 2), nights(round, 5), 2);
         r.Rooms[0] = BookRow(r.Number, "DBL", "101", nights(round, 2), nights(round, 5), 1, -1, r.Group);
         r.Rooms[1] = BookRow(r.Number, "DBL", "102", nights(round, 2), nights(round, 5), 1, -1, r.Group);
       },
       [&](int round, int desk, const std::function<void()>& together) {
         auto db = Connect(desk == 0 ? "anna" : "bjorn");
         TEMResourceBookingServiceTableImp service(*db);
         together();
         service.ChangeResourceBooking(rounds[round].Rooms[desk], nights(round, 3), nights(round, 6), 0, "", 0, true,
                                       true);
         return 0;
       },
       [&](int round, int first, int second) -> std::string {
         const TRound& r = rounds[round];
         _TTableEMResourceBooking t(db_.get());
         t.Open();
         t.SetIndexNumber(kEMResourceBookingsByBooking);
         t.SetRange({Variant(r.Number)}, {Variant(r.Number)});
         int groupRows = 0, reserved = 0, links = 0;
         for (t.First(); !t.Eof(); t.Next()) {
           if (!t.FieldByNameZv("ResourceCode")->AsString().empty()) continue;
           ++groupRows;
           reserved += t.FieldByNameZv("NumberOfResourcesReserved")->AsInteger();
           links += t.FieldByNameZv("ResourceLinkCount")->AsInteger();
         }
         const int32_t m0 = Field(r.Rooms[0], "ResourceLinkMasterRecId"), m1 = Field(r.Rooms[1], "ResourceLinkMasterRecId");
         if (first == 0 && second == 0 && groupRows == 1 && reserved == 2 && links == 2 && m0 == m1 &&
             Field(r.Group, "RecordId") == -1)
           return "";
         return "answers " + std::to_string(first) + "/" + std::to_string(second) + ", " + std::to_string(groupRows) +
                " group rows of " + std::to_string(reserved) + " rooms and " + std::to_string(links) +
                " links, masters " + std::to_string(m0) + "/" + std::to_string(m1);
       }});
  for (const std::string& failure : result.Failures) ADD_FAILURE() << failure;
}

// A room, a room type without rooms, or a price set-up, deleted by one desk while another desk's
// booking of it is written but not yet committed, each desk a process of its own: the delete waits
// for the booking and is refused in words, so no booking is left on what is gone.
TEST_F(ResourceBookingService, ARoomDeletedWhileBookedStaysWithItsBooking) {
  Stock();
  Group("TWN", 4, kEMResourceTypeHotelRoom);
  Book(kEMKindHotel, "H200", Mar(1), Mar(30), "HOT1");
  const int32_t setUp = [&] {
    _TTableEMHotelroomOptionsSelection t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
    t.FieldByNameZv("RoomTypeId")->SetAsString("SGL");
    t.FieldByNameZv("Description")->SetAsString("Herbergi");
    t.FieldByNameZv("MaxGuests")->SetAsInteger(1);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }();
  // Each deleted row is found on the table's index and key given.
  struct Case {
    const char* What;
    const char* Group;
    const char* Room;
    int32_t PriceRecId;
    const TzvTableClassInfo* Deleted;
    int Index;
    std::vector<Variant> Key;
    const char* Refusal;
  };
  const Case cases[] = {
      {"a room", "DBL", "103", 0, &k_TTableEMResourceClass, 1, {Variant(std::string("103")), Variant(hotel_)},
       "Ekki er hægt að fella herbergi 103 þar sem það eru komnar bókanir á það."},
      {"a room type", "TWN", "", 0, &k_TTableEMResourceGroupClass, 1, {Variant(std::string("TWN")), Variant(hotel_)},
       "Ekki er hægt að fella þessa herbergjategund þar sem það eru komnar bókanir á hana."},
      {"a price set-up", "SGL", "", setUp, &k_TTableEMHotelroomOptionsSelectionClass, 0, {Variant(setUp)},
       "Ekki er hægt að fella verðuppsetningu þar sem það eru komnar bókanir á hana."},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const testing_company::fs::path dir = dir_ / ("round" + std::to_string(++round));
    testing_company::fs::create_directories(dir);
    const testing_company::fs::path booked = dir / "booked", deleted = dir / "deleted";
    const auto [booker, deleter] = testing_company::RunTwoStations(dir, [&](int desk, const auto& together) {
      auto db = Connect(desk == 0 ? "anna" : "bjorn");
      together();
      if (desk == 0) {
        TEMResourceBookingServiceTableImp service(*db);
        TEMBookResourceRequest r = Request("H200", c.Group, c.Room, Mar(10), Mar(12), 1);
        r.PriceRecId = c.PriceRecId;
        // The booking's transaction stays open until the delete is done, or a while when the
        // delete waits for it.
        RunInTransaction(db.get(), [&] {
          service.BookResource(r);
          testing_company::Touch(booked);
          testing_company::WaitForFile(deleted, std::chrono::seconds(2));
        });
        return 0;
      }
      if (!testing_company::WaitForFile(booked, std::chrono::seconds(60))) return 3;
      std::unique_ptr<TzvTable> t = db->Factory(c.Deleted);
      t->SetIndexNumber(c.Index);
      if (!t->Findkey(c.Key)) return 3;
      int answer = 0;
      try {
        t->Delete();
      } catch (const std::exception& e) {
        answer = std::string(e.what()).find(c.Refusal) != std::string::npos ? 1 : 3;
        if (answer == 3) std::fprintf(stderr, "deleter: %s\n", e.what());
      }
      testing_company::Touch(deleted);
      return answer;
    });
    EXPECT_EQ(booker, 0);
    EXPECT_EQ(deleter, 1) << "the delete is refused";
    std::unique_ptr<TzvTable> t = db_->Factory(c.Deleted);
    t->SetIndexNumber(c.Index);
    EXPECT_TRUE(t->Findkey(c.Key)) << "what is booked stays";
  }
}

TEST_F(ResourceBookingService, MovesAndGroupChanges) {
  Stock();
  Book(kEMKindHotel, "H100", Mar(1), Mar(30), "HOT1");
  const int32_t group = BookRow("H100", "DBL", "", Mar(2), Mar(5), 2);
  const int32_t room = BookRow("H100", "DBL", "101", Mar(2), Mar(5), 1, -1, group);
  Book(kEMKindHotel, "H200", Mar(1), Mar(30), "HOT1");
  BookRow("H200", "DBL", "102", Mar(6), Mar(8), 1);
  std::string error;
  EXPECT_TRUE(svc_->CanChangeResourceBooking(hotel_, "101", Mar(2), Mar(7), Mar(2), Mar(5), error)) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(svc_->CanChangeResourceBooking(hotel_, "102", Mar(2), Mar(5), Mar(6), Mar(8), error));
  EXPECT_FALSE(svc_->CanChangeResourceBooking(hotel_, "102", Mar(5), Mar(7), Mar(8), Mar(9), error));
  EXPECT_EQ(error, "Herbergi 102 er bókað á tímabilinu 05.03.2026 - 07.03.2026") << "the whole new span";
  BookRow("H200", "SGL", "", Mar(24), Mar(26), 5);
  EXPECT_FALSE(svc_->CanChangeResourceBooking(hotel_, "201", Mar(23), Mar(25), Mar(20), Mar(24), error));
  EXPECT_EQ(error, "Ekkert SGL herbergi laust á tímabilinu 24.03.2026 - 25.03.2026") << "only the time added";
  // Moving the room to new dates makes a group row of those dates; the old one, empty, goes.
  const int32_t master = svc_->ChangeResourceBooking(room, Mar(3), Mar(6), 0, "", 0, true, true);
  EXPECT_NE(master, group);
  EXPECT_EQ(Field(master, "NumberOfResourcesReserved"), 1);
  EXPECT_EQ(Field(group, "NumberOfResourcesReserved"), 1);
  EXPECT_EQ(Field(room, "ResourceLinkMasterRecId"), master);
  // Moving it back joins the old group row.
  EXPECT_EQ(svc_->ChangeResourceBooking(room, Mar(2), Mar(5), 0, "", 0, true, true), group);
  EXPECT_EQ(Field(group, "NumberOfResourcesReserved"), 2);
  EXPECT_EQ(Field(master, "RecordId"), -1);
  // Taking 2 of a row of 5 to new dates leaves 3 on the old row and makes a row of 2.
  const int32_t five = BookRow("H100", "SGL", "", Mar(10), Mar(15), 5);
  const int32_t two = svc_->ChangeResourceGroupBooking(five, Mar(20), Mar(22), 0, 0, 2, 2, 0);
  EXPECT_NE(two, five);
  EXPECT_EQ(Field(five, "NumberOfResourcesReserved"), 3);
  EXPECT_EQ(Field(two, "NumberOfResourcesReserved"), 2);
  EXPECT_EQ(RaisedMessage([&] { svc_->ChangeResourceGroupBooking(two, Mar(20), Mar(22), 0, 0, 6, 2, 0); }),
            "Ekki nægur forði laus á tímabilinu 20.03.2026 - 22.03.2026\nBeðið um 6 en einungis 5 laus.");
  EXPECT_EQ(RaisedMessage([&] { svc_->ChangeResourceGroupBooking(two, Mar(20), Mar(22), 0, 0, -3, 2, 0); }),
            "Fjöldi má ekki vera minni en 0");
  EXPECT_EQ(Field(two, "NumberOfResourcesReserved"), 2);
}

// A move to a span that ends before it begins is refused in the table's words and writes nothing:
// the rows' own rules had made it a span of no nights, and the move looked done.
TEST_F(ResourceBookingService, AMoveToASpanEndingBeforeItBeginsIsRefused) {
  Stock();
  Book(kEMKindHotel, "H100", Mar(1), Mar(30), "HOT1");
  const int32_t group = BookRow("H100", "DBL", "", Mar(2), Mar(5), 2);
  const int32_t room = BookRow("H100", "DBL", "101", Mar(2), Mar(5), 1, -1, group);
  const int32_t single = BookRow("H100", "SGL", "", Mar(10), Mar(12), 2);
  auto rows = [&] {
    _TTableEMResourceBooking t(db_.get());
    t.Open();
    std::vector<std::string> all;
    for (t.First(); !t.Eof(); t.Next())
      all.push_back(t.FieldByNameZv("RecordId")->AsString() + " " + t.FieldByNameZv("DateFrom")->AsString() + " " +
                    t.FieldByNameZv("DateTo")->AsString() + " " +
                    t.FieldByNameZv("NumberOfResourcesReserved")->AsString() + " " +
                    t.FieldByNameZv("ResourceLinkMasterRecId")->AsString());
    return all;
  };
  const std::vector<std::string> before = rows();
  const struct {
    const char* What;
    std::function<void()> Move;
  } moves[] = {
      {"a room", [&] { svc_->ChangeResourceBooking(room, Mar(6), Mar(3), 0, "", 0, true, true); }},
      {"a room, unchecked", [&] { svc_->ChangeResourceBooking(room, Mar(6), Mar(3), 0, "", 0, true, false); }},
      {"a group row", [&] { svc_->ChangeResourceGroupBooking(single, Mar(6), Mar(3), 0, 0, 2, 2, 0); }},
  };
  for (const auto& m : moves) {
    EXPECT_EQ(RaisedMessage(m.Move), "Tímabil til má ekki vera á undan tímabili frá.") << m.What;
    EXPECT_EQ(rows(), before) << m.What;
  }
}

// Only what a change takes off a row is free again where the row stays: 2 of a row of 5 moved two
// days on with 4 asked for would leave 7 booked on days 3-5 of a group of 5.
TEST_F(ResourceBookingService, PartOfARowGivesBackOnlyItsPart) {
  Stock();
  Book(kEMKindHotel, "H100", Mar(1), Mar(30), "HOT1");
  const int32_t row = BookRow("H100", "SGL", "", Mar(1), Mar(5), 5);
  EXPECT_EQ(RaisedMessage([&] { svc_->ChangeResourceGroupBooking(row, Mar(3), Mar(7), 0, 0, 4, 2, 0); }),
            "Ekki nægur forði laus á tímabilinu 03.03.2026 - 07.03.2026\nBeðið um 4 en einungis 2 laus.");
  EXPECT_EQ(Field(row, "NumberOfResourcesReserved"), 5);
}

// A row booked again gives back its own rooms only on the nights it holds them and only to its own
// type: moved onto full nights, or to a full type, it is refused (it was given its whole count back
// wherever it went); moved within its own nights it keeps them.
TEST_F(ResourceBookingService, ARowBookedAgainFindsItsRoomsFreeWhereItGoes) {
  Stock();
  Book(kEMKindHotel, "H100", Mar(1), Mar(30), "HOT1");
  Book(kEMKindHotel, "H200", Mar(1), Mar(30), "HOT1");
  BookRow("H200", "SGL", "", Mar(5), Mar(7), 5);
  const int32_t row = BookRow("H100", "SGL", "", Mar(10), Mar(12), 1);
  struct Case {
    const char* What;
    const char* Group;
    int From, To;
    bool Refused;
  } cases[] = {{"onto full nights", "SGL", 5, 7, true},
               {"partly onto full nights", "SGL", 6, 11, true},
               {"within its own nights", "SGL", 10, 11, false}};
  for (const Case& c : cases) {
    const std::string error = RaisedMessage([&] { BookRow("H100", c.Group, "", Mar(c.From), Mar(c.To), 1, row); });
    EXPECT_EQ(!error.empty(), c.Refused) << c.What << ": " << error;
  }
  EXPECT_EQ(Field(row, "NumberOfResourcesReserved"), 1);
  BookRow("H200", "DBL", "", Mar(10), Mar(11), 10);
  EXPECT_NE(RaisedMessage([&] { BookRow("H100", "DBL", "", Mar(10), Mar(11), 1, row); }), "") << "to a full type";
}

TEST_F(ResourceBookingService, QueriesAndGroupInfo) {
  Stock();
  Book(kEMKindHotel, "H100", Mar(1), Mar(30), "HOT1");
  const int32_t group = BookRow("H100", "DBL", "", Mar(2), Mar(5), 2);
  BookRow("H100", "DBL", "101", Mar(2), Mar(5), 1, -1, group);
  EXPECT_EQ(svc_->GetAllocatedCount("H100"), 1);
  EXPECT_EQ(svc_->GetAllocated("H100", "DBL", 0, Mar(2), Mar(5)), 1);
  EXPECT_TRUE(svc_->IsResourceIsBooked(hotel_, "H100", group, "DBL", "101", Mar(2), Mar(5)));
  EXPECT_FALSE(svc_->IsResourceIsBooked(hotel_, "H100", group, "dbl", "101"));
  auto one = svc_->GetResourceBooking("H100", "dbl", "", Mar(2), Mar(5), hotel_);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->RecordId, group);
  EXPECT_FALSE(svc_->GetResourceBooking("H100", "DBL", "", Mar(2), Mar(6), hotel_));
  EXPECT_TRUE(svc_->GetResourceBooking("H100", "DBL", "101", hotel_, group));
  EXPECT_EQ(svc_->GetResourceBookingColor("H100", "DBL"), 0x00FF00);
  EXPECT_EQ(svc_->GetResourceBookingColor("H999", "DBL"), 0);
  auto groups = svc_->GetOwnedResouresGroupInfo("HOT1", kEMOwnerTypeHotel, kEMResourceTypeHotelRoom);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->GetGroupId(), "DBL");
  EXPECT_EQ(groups[0]->GetResourceCount(), 10);
  EXPECT_EQ(svc_->GetOwnedResouresGroupInfo(hotel_, -1).size(), 4u);
  auto free = svc_->GetOwnedResourcesAvailability(hotel_, Mar(2), Mar(5), false, kEMResourceTypeHotelRoom);
  ASSERT_EQ(free.size(), 2u);
  EXPECT_EQ(free[0]->GetAvailable(Mar(2), Mar(5)), 8);
  EXPECT_EQ(RaisedMessage([&] { svc_->GetOwnedResouresGroupInfo("HOT9", kEMOwnerTypeHotel, -1); }),
            "Það er engin eigandi 'HOT9' til í kerfinu");
  EXPECT_EQ(svc_->ChangeResourceGroupBooking(group, "SGL", 0, 0), 0);
}

}  // namespace
}  // namespace zv::testing
