// Two desks acting on one stored hotel booking at once, each on a connection of its own, released
// together: moving one allocated room, changing one room-type booking's count. Whatever order they
// take, the booking ends as the two changes one after the other leave it (hotel_booking_invariants.h).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "booking/hotel_service.h"
#include "booking/services_registry.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "tables/em/em_booking_types.h"
#include "tests/booking/booking_services_fixture.h"
#include "tests/booking/invariants/hotel_booking_invariants.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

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
    setup_ = t.FieldByNameZv("RecordId")->AsInteger();
  }
  // The rounds' stays lie apart: round n from day 10n of 2028.
  static double Day(int round, int day) { return EncodeDate(2028, 1, 1) + 10.0 * round + day; }
  static std::string Number(int round) { return "M" + std::to_string(round); }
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
    Book(kEMKindHotel, Number(round), Day(round, 1), Day(round, 9), "HOT1");
    const int32_t master = BookRow(Number(round), "DBL", "", Day(round, 2), Day(round, 5), 2);
    AddSelection(master, Day(round, 2), Day(round, 5), 2);
    int32_t first = 0;
    for (int i = 0; i < rooms; ++i) {
      TEMBookResourceRequest r =
          Request(Number(round), "DBL", i == 0 ? "101" : "102", Day(round, 2), Day(round, 5), 1, -1, master);
      r.PriceRecId = setup_;
      const int32_t id = svc_->BookResource(r);
      if (i == 0) first = id;
    }
    return {master, first};
  }
  // One station's change through the hotel service of its own connection: 0 taken, 1 refused in
  // words, 3 anything else.
  template <class F>
  int Station(int round, int station, const std::function<void()>& together, F&& change) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    auto service = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db));
    together();
    try {
      change(*service);
    } catch (const Exception& e) {
      // Printed, so that a refusal in other words than the rule's shows in the log.
      (void)StationRefusal(*db, e, "", station, round);
      return 1;
    }
    return 0;
  }
  int32_t setup_ = 0;
};

TEST_F(HotelBookingTwoDesks, TwoDesksMovingOneAllocatedRoomLeaveTheSelectionsAsTheRoomsStand) {
  std::map<int, int32_t> room;
  const TTwoUserRounds rounds = RunTwoUserRounds(dir_, TwoUserRounds(), {
      [&](int round) { room[round] = Prepare(round, 2).second; },
      [&](int round, int station, const std::function<void()>& together) {
        return Station(round, station, together, [&](THotelServiceImpl& s) {
          s.ChangeHotelRoomBooking(room[round], setup_, Day(round, 3 + station), Day(round, 6 + station), "", 0);
        });
      },
      [&](int, int first, int second) {
        if (first > 1 || second > 1) return std::string("a desk failed");
        return HotelBookingInvariants(*db_);
      }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

TEST_F(HotelBookingTwoDesks, TwoDesksChangingOneRoomTypeBookingsCountLeaveOneCount) {
  std::map<int, int32_t> master;
  const TTwoUserRounds rounds = RunTwoUserRounds(dir_, TwoUserRounds(), {
      [&](int round) { master[round] = Prepare(round, 0).first; },
      [&](int round, int station, const std::function<void()>& together) {
        return Station(round, station, together, [&](THotelServiceImpl& s) {
          s.ChangeHotelRoomTypeBooking(master[round], setup_, setup_, Day(round, 2), Day(round, 5), 3 + station, 0, 0);
        });
      },
      [&](int round, int first, int second) {
        if (first > 1 || second > 1) return std::string("a desk failed");
        const std::string broken = HotelBookingInvariants(*db_);
        if (!broken.empty()) return broken;
        const int32_t count = Field(master[round], "NumberOfResourcesReserved");
        if (count != 3 && count != 4) return "the room-type booking reserves " + std::to_string(count);
        return std::string();
      }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
