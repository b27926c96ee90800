// Seeded random sequences of a module's operations, each step followed by the module's
// invariants: the way a module is held against random use, as the record manager is held against
// its random model. The first step after which an invariant fails ends the shortest failing prefix;
// the report names the seed, the run's length and that prefix's steps so that it can be replayed as
// a plain test. A test names its seeds and length, which CI keeps; ZV_RANDOM_SEED and
// ZV_RANDOM_STEPS search further (scripts/soak runs them with many), and ZV_RANDOM_CHECK_EVERY
// spaces the invariants' checks out on long runs.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace zv::testing {

// One kind of operation: its name (in the report) and what it does with the sequence's generator.
// An operation that finds nothing to work on (no line to edit) does nothing; one the module refuses
// (a validation, a guarded delete) must leave the data as it was, which the invariants then check.
struct TRandomOperation {
  std::string Name;
  std::function<void(std::mt19937& random)> Run;
  int Weight = 1;
};

// What a failing sequence reports: empty when every step held.
struct TRandomFailure {
  uint32_t Seed = 0;
  int RunSteps = 0;                // the steps the run would have taken
  int Step = -1;                   // the failing step, counted from 0
  int CheckEvery = 1;              // the steps between two checks of the invariants
  std::vector<std::string> Steps;  // the operations of the shortest failing prefix, in order
  std::string Broken;              // what the invariants said after the last of them
  bool Failed() const { return Step >= 0; }
  // "seed 7 of 50 steps (ZV_RANDOM_SEED=7 ZV_RANDOM_STEPS=50), failing at step 12: insert, edit,
  // ...: <broken>"; a failure found by a check after several unchecked steps says so, with the
  // variables that replay the run checking every step.
  std::string Report() const;
};

// Runs `steps` operations drawn by weight with a generator seeded by `seed`, calling `invariants`
// after each (an empty answer holds; any other text says what broke), or after every
// RandomCheckEvery()-th and the last. An exception thrown by an
// operation counts as the step's failure ("<name> raised: <what>") unless `refusals` accepts it as
// the module refusing the step. Stops at the first failure.
TRandomFailure RunRandomSequence(uint32_t seed, int steps, const std::vector<TRandomOperation>& operations,
                                 const std::function<std::string()>& invariants,
                                 const std::function<bool(const std::exception&)>& refusals = nullptr);

// Runs the sequence once a seed (RandomSeeds), in the order given, stopping at the first seed that
// fails (or after a fatal assertion inside an operation): answers that failure, empty when every
// seed held.
TRandomFailure RunRandomSeeds(std::initializer_list<uint32_t> seeds, int steps,
                              const std::vector<TRandomOperation>& operations,
                              const std::function<std::string()>& invariants,
                              const std::function<bool(const std::exception&)>& refusals = nullptr);

// The steps of a longer run: the environment variable ZV_RANDOM_STEPS when set, else `steps`.
int RandomSteps(int steps);

// The steps between two checks of the invariants: the environment variable ZV_RANDOM_CHECK_EVERY
// when set, else 1. An invariant that reads every row makes a run quadratic in its length: a long
// run checked every k steps costs about a k-th of that, and still checks after its last step; a
// failure it finds then lies somewhere in the k steps before, and the report says how to replay
// the run checking every step, which finds the first.
int RandomCheckEvery();

// The seed of a run: the environment variable ZV_RANDOM_SEED when set, else `seed`.
uint32_t RandomSeed(uint32_t seed);

// The seeds of a test's runs: ZV_RANDOM_SEED alone when set, else `seeds`.
std::vector<uint32_t> RandomSeeds(std::initializer_list<uint32_t> seeds);

// The check of the whole installation the running test works on, which every random run and
// two-station run ends with (RunRandomSequence, RunRandomStations, RunTwoUserRounds): set by the
// installation's fixture for its test (null clears it). RunEndCheck answers its faults as one
// text, empty when it holds or none is set. Not asked inside a station's process, which works
// on the same installation as the other station.
void SetRunEndCheck(std::function<std::string()> check);
std::string RunEndCheck();

// Called for every run of random steps (with its seed and length) and every two-station run
// (seed and steps 0) of the running test. When the test fails, its runs are printed with the
// variables that replay them; when ZV_SOAK_LIST names a file, the test's full name and "random" or
// "stations" are added to it once each (scripts/soak finds the tests it repeats that way). Never
// throws.
void NoteSearchingRun(uint32_t seed, int steps) noexcept;

}  // namespace zv::testing
