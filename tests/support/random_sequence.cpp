/*
 * Drives seeded random operations against a module's invariants and reports how to replay a
 * failure. RunRandomSeeds picks the seeds and calls RunRandomSequence for each, which draws steps,
 * checks the invariants and at the end asks the installed end check. Each run is also noted in a
 * list for the current test, which a gtest listener clears at the test's start and prints if it
 * fails. Environment variables can replace the seeds, the length and the check spacing.
 */
#include "tests/support/random_sequence.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace zv::testing {

namespace {

// The runs of the test running now, in the order they started.
std::vector<std::pair<uint32_t, int>>& RunsOfTest() {
  static std::vector<std::pair<uint32_t, int>> runs;
  return runs;
}

// Says how to replay the random runs of a test that failed: its assertions after the runs (the
// invariants checked once two stations have ended) do not name the seed themselves.
class TSearchingRunPrinter : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { RunsOfTest().clear(); }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (!info.result()->Failed()) return;
    std::string text;
    // Two-station runs are noted with 0 steps and have no seed to replay, so they are passed over.
    for (const auto& [seed, steps] : RunsOfTest())
      if (steps > 0)
        text += "\n  ZV_RANDOM_SEED=" + std::to_string(seed) + " ZV_RANDOM_STEPS=" + std::to_string(steps);
    if (text.empty()) return;
    std::printf("The runs of %s.%s:%s\n", info.test_suite_name(), info.name(), text.c_str());
    std::fflush(stdout);
  }
};

// Registers the listener during static initialisation, before tests run; gtest takes ownership of
// the appended object.
const bool kPrinterListening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TSearchingRunPrinter);
  return true;
}();

// The variable as a whole non-negative number; unset, empty, negative or trailing text such as
// "12x" counts as not set. An overflowing number comes back as the largest long long, which the
// callers' upper limits reject.
std::optional<long long> Whole(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return std::nullopt;
  char* end = nullptr;
  const long long n = std::strtoll(text, &end, 10);
  if (*end != '\0' || n < 0) return std::nullopt;
  return n;
}

}  // namespace

std::string TRandomFailure::Report() const {
  std::string text = "seed " + std::to_string(Seed) + " of " + std::to_string(RunSteps) +
                     " steps (ZV_RANDOM_SEED=" + std::to_string(Seed) + " ZV_RANDOM_STEPS=" +
                     std::to_string(RunSteps) + "), failing at step " + std::to_string(Step + 1);
  // The steps since the last check before this one, which may have broken what this one found.
  const int every = std::max(CheckEvery, 1);
  // With Step 9 (the tenth) and a check every 5, this is 9 - 5 = 4: steps 6 to 9 ran after the
  // check at step 5.
  const int unchecked = Step - (Step / every) * every;
  if (unchecked > 0)
    text += " or one of the " + std::to_string(unchecked) + " before it (invariants checked every " +
            std::to_string(every) + " steps; ZV_RANDOM_CHECK_EVERY=1 ZV_RANDOM_SEED=" + std::to_string(Seed) +
            " ZV_RANDOM_STEPS=" + std::to_string(Step + 1) + " finds the first)";
  text += ":";
  for (size_t i = 0; i < Steps.size(); ++i) text += (i == 0 ? " " : ", ") + Steps[i];
  return text + ": " + Broken;
}

void NoteSearchingRun(uint32_t seed, int steps) noexcept {
  try {
    bool first = true;  // of its kind in the test
    // Compared before this run is added: a run of the same kind, random or stations, already in
    // the list clears the flag, so three seeds of one test give one line in the file.
    for (const auto& run : RunsOfTest()) first = first && (run.second > 0) != (steps > 0);
    RunsOfTest().emplace_back(seed, steps);
    const char* list = std::getenv("ZV_SOAK_LIST");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!first || list == nullptr || *list == '\0' || test == nullptr) return;
    std::ofstream(list, std::ios::app) << test->test_suite_name() << "." << test->name()
                                       << (steps > 0 ? " random\n" : " stations\n");
  } catch (...) {
    // Only a report is lost.
  }
}

namespace {
std::function<std::string()>& EndCheck() {
  static std::function<std::string()> check;
  return check;
}
}  // namespace

void SetRunEndCheck(std::function<std::string()> check) { EndCheck() = std::move(check); }

std::string RunEndCheck() { return EndCheck() ? EndCheck()() : std::string(); }

TRandomFailure RunRandomSequence(uint32_t seed, int steps, const std::vector<TRandomOperation>& operations,
                                 const std::function<std::string()>& invariants,
                                 const std::function<bool(const std::exception&)>& refusals) {
  NoteSearchingRun(seed, steps);
  TRandomFailure failure;
  failure.Seed = seed;
  failure.RunSteps = steps;
  const int every = RandomCheckEvery();
  // The choice of operation and the operation's own draws share this generator, and the length
  // only bounds the loop. A shorter run with the same seed therefore repeats the same prefix,
  // provided the operations draw alike.
  std::mt19937 random(seed);
  std::vector<int> weights;
  for (const TRandomOperation& op : operations) weights.push_back(op.Weight);
  std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
  std::vector<std::string> done;
  for (int step = 0; step < steps; ++step) {
    const TRandomOperation& op = operations[pick(random)];
    done.push_back(op.Name);
    std::string broken;
    try {
      op.Run(random);
    } catch (const std::exception& e) {
      // A refused step leaves this empty, so the invariants are still checked after it when a
      // check is due.
      if (!refusals || !refusals(e)) broken = op.Name + " raised: " + e.what();
    }
    // A step that raised is its own failure; the invariants are checked on the checking steps.
    const bool checked = every == 1 || (step + 1) % every == 0 || step + 1 == steps;
    if (broken.empty() && checked) broken = invariants();
    if (!broken.empty()) {
      failure.Step = step;
      failure.CheckEvery = every;
      failure.Steps = std::move(done);
      failure.Broken = std::move(broken);
      return failure;
    }
  }
  // Reached only when no step failed. A fault here is booked on the last step, since the whole run
  // may have caused it.
  if (std::string faults = RunEndCheck(); !faults.empty()) {
    failure.Step = steps - 1;
    failure.CheckEvery = every;
    failure.Steps = std::move(done);
    failure.Broken = "the whole installation after the run: " + faults;
  }
  return failure;
}

TRandomFailure RunRandomSeeds(std::initializer_list<uint32_t> seeds, int steps,
                              const std::vector<TRandomOperation>& operations,
                              const std::function<std::string()>& invariants,
                              const std::function<bool(const std::exception&)>& refusals) {
  for (uint32_t seed : RandomSeeds(seeds)) {
    TRandomFailure failure = RunRandomSequence(seed, steps, operations, invariants, refusals);
    // A fatal assertion only leaves the operation's own function, so the run may return without a
    // failure; gtest is asked too, to keep further seeds from running.
    if (failure.Failed() || ::testing::Test::HasFatalFailure()) return failure;
  }
  return {};
}

int RandomSteps(int steps) {
  const std::optional<long long> n = Whole("ZV_RANDOM_STEPS");
  // Zero or more than a million falls back to the test's own length.
  return n && *n > 0 && *n <= 1000000 ? static_cast<int>(*n) : steps;
}

int RandomCheckEvery() {
  const std::optional<long long> n = Whole("ZV_RANDOM_CHECK_EVERY");
  return n && *n > 0 && *n <= 1000000 ? static_cast<int>(*n) : 1;
}

uint32_t RandomSeed(uint32_t seed) {
  const std::optional<long long> n = Whole("ZV_RANDOM_SEED");
  // Zero is a valid seed here; a number beyond 32 bits is ignored rather than cut.
  return n && *n <= 0xFFFFFFFFll ? static_cast<uint32_t>(*n) : seed;
}

std::vector<uint32_t> RandomSeeds(std::initializer_list<uint32_t> seeds) {
  const std::optional<long long> n = Whole("ZV_RANDOM_SEED");
  if (n && *n <= 0xFFFFFFFFll) return {static_cast<uint32_t>(*n)};
  return seeds;
}

}  // namespace zv::testing
