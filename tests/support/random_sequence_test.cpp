#include "tests/support/random_sequence.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zv::testing {
namespace {

// Sets an environment variable for a scope, then puts back what was there.
class TRandomSequenceEnv {
 public:
  TRandomSequenceEnv(const char* name, const char* value) : fName(name) {
    if (const char* old = std::getenv(name)) fOld = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~TRandomSequenceEnv() {
    if (fOld) ::setenv(fName, fOld->c_str(), 1);
    else ::unsetenv(fName);
  }

 private:
  const char* fName;
  std::optional<std::string> fOld;
};

// A counter that one operation steps; the invariant breaks once it reaches `breaksAt`, and stays
// broken, as a lost row stays lost. `raisesAt` makes the step that brings it there raise instead.
struct TRandomSequenceCounter {
  int Count = 0;
  int Checks = 0;
  std::vector<TRandomOperation> Operations(int raisesAt) {
    return {{"step", [this, raisesAt](std::mt19937&) {
               if (++Count == raisesAt) throw std::runtime_error("no room");
             }}};
  }
  std::function<std::string()> Invariants(int breaksAt) {
    return [this, breaksAt] {
      ++Checks;
      return Count >= breaksAt ? "count " + std::to_string(Count) : std::string();
    };
  }
};

TEST(RandomSequence, InvariantsCheckedEveryKStepsStillFindTheFaultAndSayHowToFindItsFirstStep) {
  struct TCase {
    const char* every;  // ZV_RANDOM_CHECK_EVERY, nullptr: unset
    int steps, breaksAt, raisesAt;
    int failingStep;  // 1-based, 0: the run holds
    int checks;
    std::string report;  // the report's start, up to its list of steps
  };
  const TCase cases[] = {
      // CI's runs: every step checked, the first failing step exact.
      {nullptr, 20, 7, 0, 7, 7, "seed 3 of 20 steps (ZV_RANDOM_SEED=3 ZV_RANDOM_STEPS=20), failing at step 7:"},
      {"junk", 20, 7, 0, 7, 7, "seed 3 of 20 steps (ZV_RANDOM_SEED=3 ZV_RANDOM_STEPS=20), failing at step 7:"},
      // Every 5: found at step 10, broken at 7 (one of the 4 since the check at 5).
      {"5", 20, 7, 0, 10, 2,
       "seed 3 of 20 steps (ZV_RANDOM_SEED=3 ZV_RANDOM_STEPS=20), failing at step 10 or one of the 4 before it "
       "(invariants checked every 5 steps; ZV_RANDOM_CHECK_EVERY=1 ZV_RANDOM_SEED=3 ZV_RANDOM_STEPS=10 finds the "
       "first):"},
      // The last step is always checked, though not a fifth.
      {"5", 8, 7, 0, 8, 2,
       "seed 3 of 8 steps (ZV_RANDOM_SEED=3 ZV_RANDOM_STEPS=8), failing at step 8 or one of the 2 before it "
       "(invariants checked every 5 steps; ZV_RANDOM_CHECK_EVERY=1 ZV_RANDOM_SEED=3 ZV_RANDOM_STEPS=8 finds the "
       "first):"},
      // Broken on a checking step: found there, though any of the unchecked ones before may have.
      {"5", 20, 5, 0, 5, 1,
       "seed 3 of 20 steps (ZV_RANDOM_SEED=3 ZV_RANDOM_STEPS=20), failing at step 5 or one of the 4 before it "
       "(invariants checked every 5 steps; ZV_RANDOM_CHECK_EVERY=1 ZV_RANDOM_SEED=3 ZV_RANDOM_STEPS=5 finds the "
       "first):"},
      // A step that raises fails at once, checked or not.
      {"5", 20, 100, 3, 3, 0,
       "seed 3 of 20 steps (ZV_RANDOM_SEED=3 ZV_RANDOM_STEPS=20), failing at step 3 or one of the 2 before it "
       "(invariants checked every 5 steps; ZV_RANDOM_CHECK_EVERY=1 ZV_RANDOM_SEED=3 ZV_RANDOM_STEPS=3 finds the "
       "first):"},
      // A run that holds is checked every 5 steps and after its last.
      {"5", 12, 100, 0, 0, 3, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.every ? c.every : "unset") + " " + std::to_string(c.steps) + " " +
                 std::to_string(c.breaksAt));
    TRandomSequenceEnv env("ZV_RANDOM_CHECK_EVERY", c.every);
    TRandomSequenceCounter counter;
    const TRandomFailure failure =
        RunRandomSequence(3, c.steps, counter.Operations(c.raisesAt), counter.Invariants(c.breaksAt));
    EXPECT_EQ(counter.Checks, c.checks);
    if (c.failingStep == 0) {
      EXPECT_FALSE(failure.Failed()) << failure.Report();
      continue;
    }
    ASSERT_TRUE(failure.Failed());
    EXPECT_EQ(failure.Step + 1, c.failingStep);
    EXPECT_EQ(failure.Steps.size(), static_cast<size_t>(c.failingStep));
    const std::string report = failure.Report();
    EXPECT_EQ(report.substr(0, c.report.size()), c.report) << report;
  }
}

}  // namespace
}  // namespace zv::testing
