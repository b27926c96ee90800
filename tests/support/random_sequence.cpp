#include "tests/support/random_sequence.h"

#include <cstdlib>
#include <exception>

#include <gtest/gtest.h>

namespace zv::testing {

std::string TRandomFailure::Report() const {
  std::string text = "seed " + std::to_string(Seed) + ", " + std::to_string(Step + 1) + " steps:";
  for (size_t i = 0; i < Steps.size(); ++i) text += (i == 0 ? " " : ", ") + Steps[i];
  return text + ": " + Broken;
}

TRandomFailure RunRandomSequence(uint32_t seed, int steps, const std::vector<TRandomOperation>& operations,
                                 const std::function<std::string()>& invariants,
                                 const std::function<bool(const std::exception&)>& refusals) {
  TRandomFailure failure;
  failure.Seed = seed;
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
      if (!refusals || !refusals(e)) broken = op.Name + " raised: " + e.what();
    }
    if (broken.empty()) broken = invariants();
    if (!broken.empty()) {
      failure.Step = step;
      failure.Steps = std::move(done);
      failure.Broken = std::move(broken);
      return failure;
    }
  }
  return failure;
}

TRandomFailure RunRandomSeeds(std::initializer_list<uint32_t> seeds, int steps,
                              const std::vector<TRandomOperation>& operations,
                              const std::function<std::string()>& invariants,
                              const std::function<bool(const std::exception&)>& refusals) {
  for (uint32_t seed : seeds) {
    TRandomFailure failure = RunRandomSequence(seed, steps, operations, invariants, refusals);
    if (failure.Failed() || ::testing::Test::HasFatalFailure()) return failure;
  }
  return {};
}

int RandomSteps(int steps) {
  if (const char* text = std::getenv("ZV_RANDOM_STEPS")) {
    const int n = std::atoi(text);
    if (n > 0) return n;
  }
  return steps;
}

}  // namespace zv::testing
