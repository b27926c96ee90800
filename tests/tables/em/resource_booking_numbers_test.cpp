// Two desks drawing resource-booking numbers for one booking at once: each number is given once,
// and giving the latest back steps the counter only from where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "tables/em/em_resource_booking_ops.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

using ResourceBookingNumbers = test::InstallationTest;

TEST_F(ResourceBookingNumbers, TwoDesksDrawingForOneBookingNeverGetTheSameNumber) {
  constexpr int32_t kBooking = 4711;
  constexpr int kDraws = 15;
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    // Both find the booking without a control record: both may make it.
    together();
    std::ofstream out(dir_ / ("desk" + std::to_string(desk) + ".txt"));
    for (int i = 0; i < kDraws; ++i) out << GetNextEMResourceBookingNumber(*db, kBooking, true) << '\n';
    return out.good() ? 0 : 3;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  std::vector<int32_t> all;
  for (int desk = 0; desk < 2; ++desk) {
    std::ifstream in(dir_ / ("desk" + std::to_string(desk) + ".txt"));
    for (int32_t n; in >> n;) all.push_back(n);
  }
  std::sort(all.begin(), all.end());
  std::vector<int32_t> expected(2 * kDraws);
  for (int i = 0; i < 2 * kDraws; ++i) expected[static_cast<size_t>(i)] = i + 1;
  EXPECT_EQ(all, expected);
  EXPECT_EQ(GetNextEMResourceBookingNumber(*db_, kBooking, false), 2 * kDraws + 1);
}

}  // namespace
}  // namespace zv::testing
