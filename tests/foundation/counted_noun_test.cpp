/*
 * Checks which noun form goes with a count.
 */
#include "foundation/counted_noun.h"

#include <gtest/gtest.h>

#include <utility>

namespace zv {
namespace {

TEST(CountedNoun, TheSingularFollowsANumberEndingInOneButNotEleven) {
  // Both the last digit and the last two matter: 21 and 101 take the singular, 11, 111 and 1011
  // the plural. The sign is ignored.
  const std::pair<long long, const char*> cases[] = {
      {1, "1 stafur"},   {21, "21 stafur"}, {41, "41 stafur"},   {101, "101 stafur"}, {-1, "-1 stafur"},
      {0, "0 stafir"},   {2, "2 stafir"},   {11, "11 stafir"},   {111, "111 stafir"}, {40, "40 stafir"},
      {1011, "1011 stafir"},
  };
  for (const auto& [count, want] : cases) EXPECT_EQ(CountedNoun(count, "stafur", "stafir"), want);
}

}  // namespace
}  // namespace zv
