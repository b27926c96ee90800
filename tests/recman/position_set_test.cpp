// The set of positions a transaction holds implicit locks on: bitmaps by range of positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "recman/position_set.h"

namespace {

// Puts positions on both sides of 64 and 4096, and at both ends of the 32-bit range, into one set,
// then checks inserting, lookup, visiting and erasing against that list.
TEST(PositionSet, HoldsExactlyWhatWentInAcrossRangesAndTheEnds) {
  const std::vector<uint32_t> positions = {0, 1, 63, 64, 4095, 4096, 4097, 70000, 0x7fffffffu, 0xfffffffeu, 0xffffffffu};
  recman::PositionSet set;
  for (uint32_t p : positions) EXPECT_TRUE(set.Insert(p)) << p;
  // A repeated insert answers false and must not raise the size checked next.
  for (uint32_t p : positions) EXPECT_FALSE(set.Insert(p)) << p;
  EXPECT_EQ(set.Size(), positions.size());
  for (uint32_t p : {2u, 62u, 65u, 4094u, 4098u, 69999u, 0xfffffffdu}) EXPECT_FALSE(set.Contains(p)) << p;
  std::set<uint32_t> seen;
  // Comparing the sets alone would hide a position visited twice, so each visit must be new to
  // seen.
  set.ForEach([&](uint32_t p) { EXPECT_TRUE(seen.insert(p).second) << p; });
  EXPECT_EQ(seen, std::set<uint32_t>(positions.begin(), positions.end()));

  for (uint32_t p : positions) EXPECT_TRUE(set.Erase(p)) << p;
  // 4096 went in the loop above, so erasing it again finds nothing.
  EXPECT_FALSE(set.Erase(4096));
  EXPECT_TRUE(set.Empty());
  int left = 0;
  set.ForEach([&](uint32_t) { ++left; });
  EXPECT_EQ(left, 0);
}

}  // namespace
