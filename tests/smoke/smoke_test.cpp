// The build links and the test runner runs: the first thing a fresh machine checks.
#include <gtest/gtest.h>

TEST(Smoke, BuildRuns) { EXPECT_EQ(1 + 1, 2); }
