// Two users on the meeting counter at once: one makes and deletes the newest meeting again and
// again, giving its number back each time, while the other draws numbers from the same counter.
// A number drawn is never drawn again, however the two interleave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tables/ge/number_series.h"
#include "tables/or/or_meetings.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

using ORMeetingNumbers = test::InstallationTest;

TEST_F(ORMeetingNumbers, AMeetingNumberGivenBackNeverTakesBackAnotherUsersNumber) {
  constexpr int kRounds = 60;
  const std::filesystem::path done = dir_ / "meetings.done";
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    together();
    if (desk == 0) {
      _TTableORMeetingHead h(db.get());
      h.Open();
      for (int i = 0; i < kRounds; ++i) {
        h.Insert();
        h.Post();
        h.Delete();
      }
      testing_company::Touch(done);
      return 0;
    }
    // Draws for as long as the other makes and deletes meetings.
    std::ofstream out(dir_ / "drawn.txt");
    while (!std::filesystem::exists(done)) out << GetNextGeNumbers(*db, _TTableORMeetingHead::kMeetingCounter) << '\n';
    return out.good() ? 0 : 3;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  std::ifstream in(dir_ / "drawn.txt");
  std::multiset<int32_t> drawn;
  for (int32_t n; in >> n;) drawn.insert(n);
  ASSERT_FALSE(drawn.empty());
  for (int32_t n : drawn) EXPECT_EQ(drawn.count(n), 1u) << n << " was drawn twice";
  EXPECT_GE(GetGeNumbers(*db_, _TTableORMeetingHead::kMeetingCounter), *drawn.rbegin());
}

}  // namespace
}  // namespace zv::testing
