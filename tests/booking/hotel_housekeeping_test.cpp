// Housekeeping on the real hotel service: rooms marked dirty and clean (stays of the named booking
// stamped), all rooms of a hotel cleaned, and the cleaning list of a day, also asked with a time
// of day.
#include <gtest/gtest.h>

#include <cmath>

#include "booking/hotel_records.h"
#include "booking/hotel_service.h"
#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "foundation/date_time.h"
#include "foundation/misc_cons.h"
#include "tests/booking/booking_services_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

class Housekeeping : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    service_ = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
    ASSERT_NE(service_, nullptr);
    Stock();
  }
  void TearDown() override {
    service_.reset();
    BookingServicesTest::TearDown();
  }
  void Stay(const char* booking, const char* room, double in, double out) {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMUSAGE);
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString(booking);
    t.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
    t.FieldByNameZv("RoomNumber")->SetAsString(room);
    t.FieldByNameZv("CheckinTime")->SetAsFloat(in);
    t.FieldByNameZv("CheckoutTime")->SetAsFloat(out);
    t.Post();
  }
  // The clean times of the stays in record order.
  std::vector<double> CleanTimes() {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMUSAGE);
    t.CancelRange();
    t.SetIndexNumber(0);
    std::vector<double> times;
    for (t.First(); !t.Eof(); t.Next()) times.push_back(t.FieldByNameZv("CleanTime")->AsFloat());
    return times;
  }
  std::shared_ptr<THotelServiceImpl> service_;
};

TEST_F(Housekeeping, DirtyAndCleanRooms) {
  Stay("B1", "101", Mar(2), Mar(4));
  Stay("B2", "101", Mar(4), Mar(6));
  service_->MarkRoomAsDirty("HOT1", "101", "B1");
  service_->MarkRoomAsDirty(hotel_, "102", "");
  EXPECT_TRUE(service_->IsRoomDirty(hotel_, "101"));
  EXPECT_FALSE(service_->IsRoomDirty(hotel_, "999"));
  service_->MarkRoomAsClean(hotel_, "101", "B1");
  EXPECT_FALSE(service_->IsRoomDirty(hotel_, "101"));
  const std::vector<double> times = CleanTimes();
  ASSERT_EQ(times.size(), 2u);
  EXPECT_GT(times[0], 0) << "B1's stay stamped";
  EXPECT_EQ(times[1], 0) << "B2's not";
  EXPECT_NE(RaisedMessage([&] { service_->MarkRoomAsDirty(hotel_, "999", ""); }).find("hefur ekkert herbergi númer '999'"),
            std::string::npos);

  service_->MarkRoomAsDirty(hotel_, "103", "");
  service_->MarkAllRoomsAsClean("HOT1", "");
  for (const char* room : {"101", "102", "103", "201"}) EXPECT_FALSE(service_->IsRoomDirty(hotel_, room)) << room;
  EXPECT_EQ(CleanTimes()[1], 0) << "no booking named: no stay stamped";
  const int32_t empty = Hotel("HOT2");
  EXPECT_NE(RaisedMessage([&] { service_->MarkAllRoomsAsClean(empty, ""); }).find("hefur engin herbergi "), std::string::npos);
}

// Two desks at once on one room: one marks it dirty while the other cleans all rooms of the
// booking. Both are taken, in either order, with no record-lock error: the booking's stay in the
// room is stamped and the other dirty room is clean.
TEST_F(Housekeeping, TwoDesksMarkingOneRoomAtOnceAreBothTaken) {
  std::vector<int32_t> stays;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "marks", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             Stay(("B" + std::to_string(round)).c_str(), "101", Mar(2), Mar(4));
             stays.push_back(static_cast<int32_t>(CleanTimes().size()) - 1);
             service_->MarkRoomAsDirty(hotel_, "101", "");
             service_->MarkRoomAsDirty(hotel_, "102", "");
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             auto desk = GetDefaultServicesRegistry().GetHotelService(*db);
             together();
             try {
               if (station == 0)
                 desk->MarkRoomAsDirty("HOT1", "101", "B" + std::to_string(round));
               else
                 desk->MarkAllRoomsAsClean("HOT1", "B" + std::to_string(round));
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "", station, round);
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) -> std::string {
         const double stamped = CleanTimes()[static_cast<size_t>(stays[static_cast<size_t>(round)])];
         if (first == 0 && second == 0 && stamped > 0 && !service_->IsRoomDirty(hotel_, "102")) return "";
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", stay stamped " +
                std::to_string(stamped);
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// The day's cleaning, asked at noon today: 101's guests leave today (100%), 102's stay on (50%),
// 103's arrive today (listed, nothing to clean), 201 is dirty and free (100%), F1 is no room of
// note; a room booked from tomorrow is listed only when tomorrow's arrivals are asked for.
TEST_F(Housekeeping, TheCleaningListOfADay) {
  const double today = std::trunc(LocalNow());
  Resource("104", "DBL", "Herbergi 104");
  Book(kEMKindHotel, "B1", today - 2, today + 3, "HOT1");
  BookRow("B1", "DBL", "101", today - 2, today);
  BookRow("B1", "DBL", "102", today - 1, today + 2);
  BookRow("B1", "DBL", "103", today, today + 3);
  BookRow("B1", "DBL", "104", today + 1, today + 3);
  service_->MarkRoomAsDirty(hotel_, "201", "");
  struct Case {
    double Asked;
    bool Tomorrow;
    std::vector<std::string> Rooms;
  } cases[] = {
      {today + 0.5, false, {"101 100%", "102 50%", "103 ", "201 100%"}},
      {today, true, {"101 100%", "102 50%", "103 ", "104 ", "201 100%"}},
      {today + 0.75, true, {"101 100%", "102 50%", "103 ", "104 ", "201 100%"}},
  };
  for (const Case& c : cases) {
    auto list = service_->GetRoomCleaningList("HOT1", c.Asked, c.Tomorrow);
    list->SortByRoomIds();
    std::vector<std::string> rooms;
    for (int i = 0; i < list->Count(); ++i) rooms.push_back(list->GetItem(i)->RoomId + " " + list->GetItem(i)->Text);
    EXPECT_EQ(rooms, c.Rooms) << c.Asked << " " << c.Tomorrow;
  }
  auto yesterday = service_->GetRoomCleaningList("HOT1", today - 1, false);
  for (int i = 0; i < yesterday->Count(); ++i)
    EXPECT_FALSE(yesterday->GetItem(i)->RoomIsDirty) << "dirty marks are today's";
}

// Checked-in guests leave 101 today and a new party arrives in it today: the room is to be made
// ready for today's arrival, which housekeeping sees; a party that arrived today and is in shows
// its next arrival, not its own.
TEST_F(Housekeeping, TodaysArrivalInARoomLeftToday) {
  const double today = std::trunc(LocalNow());
  Book(kEMKindHotel, "B1", today - 2, today, "HOT1");
  Book(kEMKindHotel, "B2", today, today + 2, "HOT1");
  Book(kEMKindHotel, "B3", today + 2, today + 4, "HOT1");
  const int32_t leaving = BookRow("B1", "DBL", "101", today - 2, today);
  BookRow("B2", "DBL", "101", today, today + 2);
  const int32_t arrived = BookRow("B2", "DBL", "102", today, today + 2);
  BookRow("B3", "DBL", "102", today + 2, today + 4);
  SetField(leaving, "UseStatus", 1);
  SetField(arrived, "UseStatus", 1);
  auto list = service_->GetRoomCleaningList("HOT1", today, false);
  list->SortByRoomIds();
  std::vector<std::string> rooms;
  for (int i = 0; i < list->Count(); ++i)
    rooms.push_back(list->GetItem(i)->RoomId + " " + list->GetItem(i)->Text + " " +
                    std::to_string(static_cast<int>(list->GetItem(i)->NextCheckinDate - today)));
  EXPECT_EQ(rooms, (std::vector<std::string>{"101 100% 0", "102  2"}));
}

}  // namespace
}  // namespace zv::testing
