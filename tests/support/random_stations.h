// Random sequences of a module's operations run by two stations at once, each a child process
// with a connection of its own: what a module that locks must hold when two users work on the
// same rows. The stations check nothing between steps (the other may be half-way through its
// own); the caller checks the module's invariants once both have ended.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/random_sequence.h"
#include "tests/support/two_stations.h"

namespace zv::testing {

// A station's operations and what they work on, kept alive while they run.
struct TStationOperations {
  std::vector<TRandomOperation> Operations;
  std::shared_ptr<void> Keep;
};

// Runs `steps` random steps in each of two stations (index 0 with `seed`, 1 with `seed` + 1; the
// seed is RandomSeed's) at once, once both have made their operations with `operationsOf(index)`
// (called in the station's own process, where it connects). A step the module refuses
// (`refusals`) is taken as refused. A station is given 300 seconds and one more a step.
// Answers a text per station: empty when every step ran, else the station's failure report (its
// seed and the steps up to the failing one) or how the process ended. `dir` holds the files the
// stations meet by and report through.
inline std::vector<std::string> RunRandomStations(
    const std::filesystem::path& dir, uint32_t seed, int steps,
    const std::function<TStationOperations(int station)>& operationsOf,
    const std::function<bool(const std::exception&)>& refusals = nullptr) {
  seed = RandomSeed(seed);
  NoteSearchingRun(seed, steps);
  auto reportOf = [&](int station) { return dir / ("station" + std::to_string(station) + ".report"); };
  const auto [first, second] = testing_company::RunTwoStations(dir, [&](int station, const auto& together) {
    SetRunEndCheck(nullptr);  // the run's end is checked once, by the caller, when both ended
    const TStationOperations ops = operationsOf(station);
    together();
    const TRandomFailure failure = RunRandomSequence(
        seed + static_cast<uint32_t>(station), steps, ops.Operations, [] { return std::string(); }, refusals);
    if (!failure.Failed()) return 0;
    testing_company::Touch(reportOf(station), failure.Report());
    return 1;
  }, std::chrono::seconds(300 + std::max(steps, 0)));
  std::vector<std::string> reports;
  const int codes[] = {first, second};
  for (int station = 0; station < 2; ++station) {
    std::string report;
    if (codes[station] == 1) {
      std::ifstream in(reportOf(station));
      std::stringstream text;
      text << in.rdbuf();
      report = "station " + std::to_string(station) + " of the run of seed " + std::to_string(seed) + ": " + text.str();
    } else if (codes[station] != 0) {
      report = "station " + std::to_string(station) + " ended with " + std::to_string(codes[station]);
    }
    reports.push_back(report);
  }
  if (const std::string faults = RunEndCheck(); !faults.empty())
    reports[0] += (reports[0].empty() ? "" : "; ") + std::string("the whole installation after the run: ") + faults;
  return reports;
}

}  // namespace zv::testing
