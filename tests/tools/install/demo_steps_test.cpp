// The demo steps: their order (module order but for the steps each must follow) and their
// generators (each step's seed comes from the installation's seed and the step's name alone, so
// that adding or moving a step leaves the other steps' records as they were).
#include "tools/install/demo_steps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/exception.h"

namespace zv {
namespace {

// The step names of the order, or the message of what it raises.
std::string Order(std::span<const TzvDemoModule* const> modules) {
  std::string names;
  try {
    for (const TzvDemoStep* step : DemoStepOrder(modules)) names += std::string(names.empty() ? "" : " ") + step->Name;
  } catch (const Exception& e) {
    return e.what();
  }
  return names;
}

TEST(DemoSteps, RunInModuleOrderButAfterTheStepsTheyName) {
  static constexpr TzvDemoStep kLow[] = {{"a1", nullptr, nullptr}, {"a2", nullptr, nullptr, {"b1"}}, {"a3", nullptr, nullptr}};
  static constexpr TzvDemoStep kHigh[] = {{"b1", nullptr, nullptr}, {"b2", nullptr, nullptr}};
  static constexpr TzvDemoStep kTop[] = {{"c1", nullptr, nullptr, {"a3", "b2"}}, {"c2", nullptr, nullptr}};
  const TzvDemoModule low{"low", kLow}, high{"high", kHigh}, top{"top", kTop};
  const TzvDemoModule* plain[] = {&low, &high};
  const TzvDemoModule* all[] = {&low, &high, &top};
  // a2 waits for b1; a3, after a2 in its list, waits with it; c1's own order is kept for c2.
  EXPECT_EQ(Order(plain), "a1 b1 a2 a3 b2");
  EXPECT_EQ(Order(all), "a1 b1 a2 a3 b2 c1 c2");

  static constexpr TzvDemoStep kUnknown[] = {{"d1", nullptr, nullptr, {"b9"}}};
  static constexpr TzvDemoStep kCircle[] = {{"e1", nullptr, nullptr, {"e2"}}, {"e2", nullptr, nullptr, {"a1", "e1"}}};
  static constexpr TzvDemoStep kTwice[] = {{"b1", nullptr, nullptr}};
  const TzvDemoModule unknown{"unknown", kUnknown}, circle{"circle", kCircle}, twice{"twice", kTwice};
  struct Case {
    std::vector<const TzvDemoModule*> Modules;
    const char* Raises;
  };
  for (const Case& c :
       {Case{{&low, &high, &unknown}, "Skref sýnigagnanna \"d1\" á að koma á eftir \"b9\", sem er ekkert skref sýnigagnanna."},
        Case{{&low, &high, &circle}, "Skref sýnigagnanna \"e1\", \"e2\" bíða hvert eftir öðru."},
        Case{{&low, &high, &twice}, "Tvö skref sýnigagnanna heita \"b1\"."}})
    EXPECT_EQ(Order(c.Modules), c.Raises);
}

TEST(DemoSteps, TheDemosOwnListsHaveAnOrder) {
  EXPECT_NO_THROW(DemoStepOrder(DemoModules()));
}

TEST(DemoSteps, EachStepDrawsFromASeedOfItsNameAndTheSeed) {
  // Two steps of one name would draw the same values.
  std::set<std::string> names;
  for (const TzvDemoModule* module : DemoModules())
    for (const TzvDemoStep& step : module->Steps) EXPECT_TRUE(names.insert(step.Name).second) << step.Name;
  // The same on every build and library: a change here changes every demo installation.
  EXPECT_EQ(DemoStepSeed(1, "warehouses, stock and bins"), 3211679266u);
  EXPECT_EQ(DemoStepSeed(7, "warehouses, stock and bins"), 1276601892u);
  EXPECT_NE(DemoStepSeed(1, "warehouses, stock and bins"), DemoStepSeed(1, "warehouses, stock and bin"));
}

}  // namespace
}  // namespace zv
