// The special voucher numbers: each draw advances the company's counter once, also when two users
// draw at the same time.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "facade/default_database.h"
#include "tables/or/member_system.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

// Draws numbers through two connections, first in turn and then from two threads at once, and
// checks that no number repeats and that the counter ends at the last one drawn. The counter is
// the control string stored under this number; while it is missing, a draw gives an empty string.
constexpr int32_t kSpecialVoucherNumber = 24886;

class ORVoucherNumbers : public test::InstallationTest {};

TEST_F(ORVoucherNumbers, TwoUsersNeverDrawOneNumber) {
  EXPECT_EQ(ORNextSpecialVoucherNumber(*db_), "") << "no counter set up";
  db_->SetGeCtrlString(kSpecialVoucherNumber, "SF000100");
  std::unique_ptr<TzvDefaultDatabase> other = Connect();
  EXPECT_EQ(ORNextSpecialVoucherNumber(*db_), "SF000101");
  EXPECT_EQ(ORNextSpecialVoucherNumber(*other), "SF000102");

  constexpr int kDraws = 15;
  std::vector<std::string> first, second;
  auto draw = [](TzvDefaultDatabase& db, std::vector<std::string>& out) {
    for (int i = 0; i < kDraws; ++i) out.push_back(ORNextSpecialVoucherNumber(db));
  };
  std::thread a(draw, std::ref(*db_), std::ref(first));
  std::thread b(draw, std::ref(*other), std::ref(second));
  a.join();
  b.join();
  std::set<std::string> all(first.begin(), first.end());
  all.insert(second.begin(), second.end());
  // The threads' 30 draws follow SF000102, so the last is 102 + 30 = 132; a number drawn twice
  // would leave fewer than 30 in the set.
  EXPECT_EQ(all.size(), 2u * kDraws);
  EXPECT_EQ(*all.rbegin(), "SF000132");
  EXPECT_EQ(db_->GetGeCtrlString_noMap(kSpecialVoucherNumber), "SF000132");
}

}  // namespace
}  // namespace zv::testing
