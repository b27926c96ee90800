// Two desks acting on one stored hotel booking at once, each on a connection of its own, released
// together: moving one allocated room, changing one room-type booking's count. Whatever order they
// take, the booking ends as the two changes one after the other leave it (hotel_booking_invariants.h).
// Then two desks at random across the hotel service's operations on three bookings, ending with the
// same invariants.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "booking/booking_holds.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/services_registry.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "tables/em/em_booking_types.h"
#include "tests/booking/booking_services_fixture.h"
#include "tests/booking/invariants/hotel_booking_invariants.h"
#include "tests/support/random_stations.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

// Races two connections over the same stored rows and judges only what is left, since either order
// is a right outcome. SetUp stores one room set-up; Prepare then builds a consistent booking for a
// round, and Station runs one desk's change on its own connection and turns the outcome into a
// number. The two fixed races read the database back through the fixture's connection once both
// numbers are in. HotelServicesRandom reuses the set-up but works on three shared bookings, each
// desk picking its next step from the rows as it finds them.
class HotelBookingTwoDesks : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    Stock();
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTEROOMOPTIONSSELECTION);
    t.Insert();
    t.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
    t.FieldByNameZv("RoomTypeId")->SetAsString("DBL");
    t.FieldByNameZv("Description")->SetAsString("Tveggja manna");
    t.FieldByNameZv("MaxGuests")->SetAsInteger(2);
    t.Post();
    // Read after Post, from the row just stored. Prepare and the desks' operations pass this id
    // on, and the invariants look it up among the stored set-ups.
    setup_ = t.FieldByNameZv("RecordId")->AsInteger();
  }
  // The rounds' stays lie apart: round n from day 10n of 2028.
  static double Day(int round, int day) { return EncodeDate(2028, 1, 1) + 10.0 * round + day; }
  // One booking per round, so what an earlier round left cannot change a later one. Round 3 works
  // on M3 from day 31 to day 39, and round 4 starts at day 41.
  static std::string Number(int round) { return "M" + std::to_string(round); }
  // Writes the selection row straight into the table, not through the hotel service. The caller
  // must pass the count the room-type booking reserves, because the invariants compare that count
  // with the sum of its selection rows.
  void AddSelection(int32_t master, double from, double to, int32_t rooms) {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMBOOKINGS);
    t.Insert();
    t.FieldByNameZv("ResourceBookingRecId")->SetAsInteger(master);
    t.FieldByNameZv("HotelRoomPriceRecId")->SetAsInteger(setup_);
    t.FieldByNameZv("AllocateFrom")->SetAsFloat(from);
    t.FieldByNameZv("AllocateTo")->SetAsFloat(to);
    t.FieldByNameZv("RoomCount")->SetAsInteger(rooms);
    t.FieldByNameZv("Allocated")->SetAsBoolean(true);
    t.Post();
  }
  // A booking of the round with a room-type booking of two double rooms over days 2 to 5,
  // `rooms` of them allocated (101, 102); answers the room-type booking and the first room.
  std::pair<int32_t, int32_t> Prepare(int round, int rooms) {
    // The booking spans days 1 to 9, wider than the room-type booking's days 2 to 5, so a desk can
    // move a room as far as day 7 and stay inside it.
    Book(kEMKindHotel, Number(round), Day(round, 1), Day(round, 9), "HOT1");
    // The empty room code makes this the room-type booking: two rooms reserved, none named. The
    // selection row below carries the same 2, so the round starts with the invariants holding.
    const int32_t master = BookRow(Number(round), "DBL", "", Day(round, 2), Day(round, 5), 2);
    AddSelection(master, Day(round, 2), Day(round, 5), 2);
    int32_t first = 0;
    for (int i = 0; i < rooms; ++i) {
      // Each allocated room is a row of its own for one room, tied to the room-type booking by the
      // master id. At most two may be asked for: a third would get room 102 again for the same
      // days.
      TEMBookResourceRequest r =
          Request(Number(round), "DBL", i == 0 ? "101" : "102", Day(round, 2), Day(round, 5), 1, -1, master);
      r.PriceRecId = setup_;
      const int32_t id = svc_->BookResource(r);
      if (i == 0) first = id;
    }
    // The second value stays 0 when no rooms were asked for.
    return {master, first};
  }
  // One station's change through the hotel service of its own connection: 0 taken, 1 refused in
  // words, 3 anything else.
  template <class F>
  int Station(int round, int station, const std::function<void()>& together, F&& change) {
    // The connection and the service are made before the desks are released together, so the time
    // spent opening them does not pull the two changes apart.
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    auto service = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db));
    together();
    try {
      // Only the library's own Exception counts as a refusal; anything else thrown here leaves the
      // method without a result from it.
      change(*service);
    } catch (const Exception& e) {
      // Printed, so that a refusal in other words than the rule's shows in the log.
      (void)StationRefusal(*db, e, "", station, round);
      return 1;
    }
    return 0;
  }
  // Must be a stored id before any desk runs. The invariants skip the set-up lookup for ids of 0
  // or less, so a 0 left here would pass unnoticed.
  int32_t setup_ = 0;
};

TEST_F(HotelBookingTwoDesks, TwoDesksMovingOneAllocatedRoomLeaveTheSelectionsAsTheRoomsStand) {
  std::map<int, int32_t> room;
  // Both desks move room 101 from days 2 to 5: station 0 to days 3 to 6, station 1 to days 4 to 7.
  // Room 102 stays on days 2 to 5, so after either move the two rooms still overlap, and the
  // booking holds 2 at once against 2 reserved.
  const TTwoUserRounds rounds = RunTwoUserRounds(dir_, TwoUserRounds(), {
      [&](int round) { room[round] = Prepare(round, 2).second; },
      [&](int round, int station, const std::function<void()>& together) {
        return Station(round, station, together, [&](THotelServiceImpl& s) {
          s.ChangeHotelRoomBooking(room[round], setup_, Day(round, 3 + station), Day(round, 6 + station), "", 0);
        });
      },
      [&](int, int first, int second) {
        // A refusal (1) is a fair outcome for a desk that came second; a higher number fails the
        // round before the tables are looked at.
        if (first > 1 || second > 1) return std::string("a desk failed");
        return HotelBookingInvariants(*db_);
      }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

TEST_F(HotelBookingTwoDesks, TwoDesksChangingOneRoomTypeBookingsCountLeaveOneCount) {
  std::map<int, int32_t> master;
  // No rooms are allocated here, so only the count and its selection rows are at stake. Station 0
  // asks for 3 and station 1 for 4, starting from 2.
  const TTwoUserRounds rounds = RunTwoUserRounds(dir_, TwoUserRounds(), {
      [&](int round) { master[round] = Prepare(round, 0).first; },
      [&](int round, int station, const std::function<void()>& together) {
        return Station(round, station, together, [&](THotelServiceImpl& s) {
          s.ChangeHotelRoomTypeBooking(master[round], setup_, setup_, Day(round, 2), Day(round, 5), 3 + station, 0, 0);
        });
      },
      [&](int round, int first, int second) {
        if (first > 1 || second > 1) return std::string("a desk failed");
        // Catches a mixed result, such as a count of 4 from one desk beside selection rows adding
        // up to 3 from the other.
        const std::string broken = HotelBookingInvariants(*db_);
        if (!broken.empty()) return broken;
        const int32_t count = Field(master[round], "NumberOfResourcesReserved");
        // The starting count of 2 fails too: at least one of the two changes must have taken hold.
        if (count != 3 && count != 4) return "the room-type booking reserves " + std::to_string(count);
        return std::string();
      }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// The operations of one desk on its own connection: room-type bookings made, rooms allocated,
// moved, given back, counts changed, parties checked in and out, waiting-list entries, over the
// first three weeks of March on the bookings H1 to H3.
class HotelServicesRandom : public HotelBookingTwoDesks {
protected:
  // Members are destroyed in reverse order, so Rows and this hold on Service are let go before the
  // connection they were made on. Keep Db first.
  struct TDesk {
    std::unique_ptr<TzvDefaultDatabase> Db;
    std::shared_ptr<THotelServiceImpl> Service;
    std::unique_ptr<TEMResourceBookingServiceTableImp> Rows;
  };
  // (record id, booking, room, master, from, to, reserved) of the rows of the hotel's double rooms.
  struct TRow {
    // RowsOf fills the struct by position: Id, Master, Reserved, Use, then the texts and dates.
    // Swapping two of these integers would still compile and mix up the values.
    int32_t Id, Master, Reserved, Use;
    std::string Number, Room;
    double From, To;
  };
  // Answers copies, so by the time a desk acts on a row the other desk may have changed or removed
  // it. That gap is part of what the random run exercises.
  static std::vector<TRow> RowsOf(TzvDefaultDatabase& db) {
    std::vector<TRow> rows;
    TzvTable& t = db.SharedTable(IDTABLEEMRESOURCEBOOKING);
    // A range left on the shared table would hide rows from the walk. The table is not put back
    // afterwards: it stays without a range and on index 0.
    t.CancelRange();
    t.SetIndexNumber(0);
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByNameZv("GroupId")->AsString() == "DBL")
        rows.push_back({t.FieldByNameZv("RecordId")->AsInteger(), t.FieldByNameZv("ResourceLinkMasterRecId")->AsInteger(),
                        t.FieldByNameZv("NumberOfResourcesReserved")->AsInteger(),
                        t.FieldByNameZv("UseStatus")->AsInteger(), t.FieldByNameZv("BookingNumber")->AsString(),
                        t.FieldByNameZv("ResourceCode")->AsString(), t.FieldByNameZv("DateFrom")->AsFloat(),
                        t.FieldByNameZv("DateTo")->AsFloat()});
    return rows;
  }
  template <class P>
  static const TRow* Pick(std::mt19937& random, const std::vector<TRow>& rows, P&& wanted) {
    // The pointers lead into the caller's vector, so it must be kept in a variable for as long as
    // the picked row is used.
    std::vector<const TRow*> fit;
    for (const TRow& r : rows)
      if (wanted(r)) fit.push_back(&r);
    // With nothing fitting, no random number is drawn, which also avoids a remainder by zero. The
    // sequence of draws therefore depends on what the tables hold.
    return fit.empty() ? nullptr : fit[random() % fit.size()];
  }
  static std::pair<double, double> Stay(std::mt19937& random) {
    // Arrival falls on 1 to 18 March and the stay lasts one to three nights, so the latest
    // departure is 21 March, inside the bookings' 1 to 28 March.
    const int from = 1 + static_cast<int>(random() % 18);
    return {Mar(from), Mar(from + 1 + static_cast<int>(random() % 3))};
  }
  // The operations hold the desk by shared pointer, so its connection lives as long as they do.
  // They also use the fixture's hotel and set-up ids through this, so the fixture must outlive
  // them.
  std::vector<TRandomOperation> Operations(const std::shared_ptr<TDesk>& d) {
    auto number = [](std::mt19937& random) { return "H" + std::to_string(1 + random() % 3); };
    return {
        {"book rooms of a type",
         [this, d, number](std::mt19937& random) {
           const std::string n = number(random);
           const auto [from, to] = Stay(random);
           const int32_t rooms = 1 + static_cast<int32_t>(random() % 2);
           // The row and its selection row in one write, as the hotel service's store makes them.
           WriteHoldingBookings(*d->Db, {.Numbers = {n}}, [&] {
             const int32_t master = d->Rows->BookResource(Request(n, "DBL", "", from, to, rooms));
             TzvTable& t = d->Db->SharedTable(IDTABLEEMHOTELROOMBOOKINGS);
             t.Insert();
             t.FieldByNameZv("ResourceBookingRecId")->SetAsInteger(master);
             t.FieldByNameZv("HotelRoomPriceRecId")->SetAsInteger(setup_);
             t.FieldByNameZv("AllocateFrom")->SetAsFloat(from);
             t.FieldByNameZv("AllocateTo")->SetAsFloat(to);
             // The same number the row above was booked with, as the invariants need the two to
             // agree.
             t.FieldByNameZv("RoomCount")->SetAsInteger(rooms);
             t.Post();
           });
         },
         2},
        {"allocate a room",
         [this, d](std::mt19937& random) {
           const auto rows = RowsOf(*d->Db);
           // No room code and a count above zero marks a room-type booking; rows with a room code
           // are the allocated rooms.
           const TRow* m = Pick(random, rows, [](const TRow& r) { return r.Room.empty() && r.Reserved > 0; });
           if (m == nullptr) return;
           // Room 101 comes up half the time, 102 and 103 a quarter each, so the two desks often
           // want the same room.
           const char* room = random() % 2 == 0 ? "101" : random() % 2 == 0 ? "102" : "103";
           d->Service->AllocateHotelRoom(m->Number, "DBL", room, m->Id, m->From, m->To, hotel_, setup_, 0, -1);
         },
         2},
        {"move a room",
         [this, d](std::mt19937& random) {
           const auto rows = RowsOf(*d->Db);
           const TRow* r = Pick(random, rows, [](const TRow& x) { return !x.Room.empty() && x.Use == 0; });
           if (r == nullptr) return;
           // The new stay is drawn without regard to the room-type booking's own period, so a room
           // on 2 to 5 March may be asked to move to 10 to 12 March.
           const auto [from, to] = Stay(random);
           d->Service->ChangeHotelRoomBooking(r->Id, setup_, from, to, "", 0);
         }},
        {"give a room back",
         [d](std::mt19937& random) {
           const auto rows = RowsOf(*d->Db);
           const TRow* r = Pick(random, rows, [](const TRow& x) { return !x.Room.empty() && x.Use == 0; });
           if (r != nullptr) d->Service->DeAllocateHotelRoom(r->Id, r->From, r->To, 0);
         }},
        {"change a count",
         [this, d](std::mt19937& random) {
           const auto rows = RowsOf(*d->Db);
           const TRow* m = Pick(random, rows, [](const TRow& r) { return r.Room.empty() && r.Reserved > 0; });
           if (m == nullptr) return;
           // Asks for 1 to 3 rooms over an unchanged period. The new count may be below the rooms
           // already given, say 1 where 2 are held, and the invariants then must not find more
           // held than reserved.
           d->Service->ChangeHotelRoomTypeBooking(m->Id, setup_, setup_, m->From, m->To,
                                                  1 + static_cast<int32_t>(random() % 3), 0, 0);
         },
         2},
        {"check in",
         [this, d](std::mt19937& random) {
           const auto rows = RowsOf(*d->Db);
           const TRow* r = Pick(random, rows, [](const TRow& x) { return !x.Room.empty() && x.Use != 1; });
           // Dates count in days, so 14.0 / 24 is 14:00 on the first day. Check-out below passes
           // 10:00 on the last day, which leaves a gap for the next party to arrive on the day
           // another leaves.
           if (r != nullptr) d->Service->CheckInRoom(r->Number, hotel_, r->Room, r->From + 14.0 / 24);
         }},
        {"check out",
         [this, d](std::mt19937& random) {
           const auto rows = RowsOf(*d->Db);
           const TRow* r = Pick(random, rows, [](const TRow& x) { return !x.Room.empty() && x.Use == 1; });
           if (r != nullptr) d->Service->CheckoutRoom(r->Number, hotel_, r->Room, r->To + 10.0 / 24);
         }},
        {"waiting-list entry",
         [this, d, number](std::mt19937& random) {
           std::vector<std::unique_ptr<TWaitListBooking>> entries;
           auto e = std::make_unique<TWaitListBooking>();
           e->ResourceOwnerRecId = hotel_;
           e->ResourceGroupId = "DBL";
           e->ResourceGroupCount = 1;
           const auto [from, to] = Stay(random);
           e->ArrivalDate = from;
           e->DepartureDate = to;
           entries.push_back(std::move(e));
           d->Service->WaitListToDb(entries, number(random));
         }},
    };
  }
  // Service and Rows share one connection, so the room-type row and its selection row are written
  // through the same database as the desk's other steps.
  std::shared_ptr<TDesk> Desk(int station) {
    auto d = std::make_shared<TDesk>();
    d->Db = Connect(station == 0 ? "anna" : "bjorn");
    d->Service = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*d->Db));
    d->Rows = std::make_unique<TEMResourceBookingServiceTableImp>(*d->Db);
    return d;
  }
};

TEST_F(HotelServicesRandom, TwoDesksAtRandomKeepTheHotelBookingsWhole) {
  // The bookings must exist before the desks start, since their steps only add rows under these
  // numbers. No rooms are booked yet, so early steps may find nothing to pick and do nothing.
  for (const char* n : {"H1", "H2", "H3"}) Book(kEMKindHotel, n, Mar(1), Mar(28), "HOT1");
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 31, RandomSteps(20),
      [this](int station) {
        auto d = Desk(station);
        return TStationOperations{Operations(d), d};
      },
      [](const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; });
  for (const std::string& r : reports) EXPECT_EQ(r, "");
  // Asked once, after both desks are done, through the fixture's own connection; a fault that a
  // later step happened to undo would not show here.
  EXPECT_EQ(HotelBookingInvariants(*db_), "");
}

}  // namespace
}  // namespace zv::testing
