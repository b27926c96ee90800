// The demo steps' generators: each step's seed comes from the installation's seed and the step's
// name alone, so that adding or moving a step leaves the other steps' records as they were.
#include "tools/install/demo_steps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zv {
namespace {

TEST(DemoSteps, EachStepDrawsFromASeedOfItsNameAndTheSeed) {
  // Two steps of one name would draw the same values.
  std::set<std::string> names;
  for (const TzvDemoStep& step : DemoSteps()) EXPECT_TRUE(names.insert(step.Name).second) << step.Name;
  // The same on every build and library: a change here changes every demo installation.
  EXPECT_EQ(DemoStepSeed(1, "warehouses, stock and bins"), 3211679266u);
  EXPECT_EQ(DemoStepSeed(7, "warehouses, stock and bins"), 1276601892u);
  EXPECT_NE(DemoStepSeed(1, "warehouses, stock and bins"), DemoStepSeed(1, "warehouses, stock and bin"));
}

}  // namespace
}  // namespace zv
