// Two desks giving booking numbers back to one series at once: every give-back counts, however
// the two interleave.
#include <gtest/gtest.h>

#include "tables/em/em_booking_types.h"
#include "tables/em/em_numbering.h"
#include "tables/ge/number_series.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

using BookingNumberGiveBack = test::InstallationTest;

// A lost update would leave the series above the expected end: with 25 steps a desk it must go
// from 1000 to exactly 950. The start lies far enough above zero that the floor met in the next
// test cannot hide a missing step.
TEST_F(BookingNumberGiveBack, TwoDesksSteppingTheSeriesBackAtOnceLoseNoStep) {
  const int steps = TwoUserRounds(25);
  const int32_t series = EMBookingNumberSeries(kEMKindHotel);
  constexpr int32_t kStart = 1000;
  SetGeNumbers(*db_, series, kStart);
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    // Each desk has a connection of its own, opened before together(), so that connecting is no
    // part of the contested loop.
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    together();
    for (int i = 0; i < steps; ++i) DecNextEMBookingNumber(*db, kEMKindHotel);
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(GetGeNumbers(*db_, series), kStart - 2 * steps);
}

TEST_F(BookingNumberGiveBack, ASeriesThatGaveNothingIsNotSteppedBelowItsStart) {
  const int32_t series = EMBookingNumberSeries(kEMKindSeminar);
  // Nothing has been drawn yet, so the step back leaves 0 and the next number is still 1.
  DecNextEMBookingNumber(*db_, kEMKindSeminar);
  EXPECT_EQ(GetGeNumbers(*db_, series), 0);
  EXPECT_EQ(GetNextGeNumbers(*db_, series), 1);
}

}  // namespace
}  // namespace zv::testing
