// Two front desks opening new hotel bookings at once: every header gets a number of its own and
// is stored, and a number another booking already holds is passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_numbering.h"
#include "tables/ge/number_series.h"
#include "tests/booking/demo_hotel_fixture.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

using HotelBookingDesks = DemoHotelTest;

std::set<std::string> HotelBookingNumbers(TzvDefaultDatabase& db) {
  _TTableEMBooking t(&db);
  t.Open();
  std::set<std::string> numbers;
  for (t.First(); !t.Eof(); t.Next())
    if (t.Obj().BookingType->AsInteger() == kEMKindHotel) numbers.insert(t.Obj().BookingNumber->AsString());
  return numbers;
}

TEST_F(HotelBookingDesks, TwoDesksOpeningBookingsAtOnceEachGetAHeaderOfTheirOwn) {
  constexpr int kHeaders = 15;
  const std::set<std::string> before = HotelBookingNumbers(*db_);
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    auto service = GetDefaultServicesRegistry().GetHotelService(*db);
    together();
    std::ofstream out(dir_ / ("desk" + std::to_string(desk) + ".txt"));
    for (int i = 0; i < kHeaders; ++i) {
      int32_t recId = -1;
      std::string number;
      service->CreateNewHotelBooking(recId, number);
      out << number << '\n';
    }
    return out.good() ? 0 : 3;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  std::vector<std::string> told;
  for (int desk = 0; desk < 2; ++desk) {
    std::ifstream in(dir_ / ("desk" + std::to_string(desk) + ".txt"));
    for (std::string n; in >> n;) told.push_back(n);
  }
  EXPECT_EQ(told.size(), static_cast<size_t>(2 * kHeaders));
  const std::set<std::string> after = HotelBookingNumbers(*db_);
  EXPECT_EQ(after.size(), before.size() + 2 * kHeaders);
  for (const std::string& n : told) EXPECT_TRUE(after.count(n) == 1 && before.count(n) == 0) << n;
}

// The series set back by hand below a stored booking: the new header takes the next free number
// instead of being refused as a duplicate.
TEST_F(HotelBookingDesks, ANumberAnotherBookingHoldsIsPassedOver) {
  const int32_t series = EMBookingNumberSeries(kEMKindHotel);
  int32_t recId = -1;
  std::string held;
  service_->CreateNewHotelBooking(recId, held);
  const int32_t drawn = GetGeNumbers(*db_, series);
  SetGeNumbers(*db_, series, drawn - 1);
  std::string number;
  service_->CreateNewHotelBooking(recId, number);
  EXPECT_NE(number, held);
  EXPECT_EQ(GetGeNumbers(*db_, series), drawn + 1);
  EXPECT_EQ(HotelBookingNumbers(*db_).count(number), 1u);
}

}  // namespace
}  // namespace zv::testing
