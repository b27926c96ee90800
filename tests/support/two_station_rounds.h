// One operation run by two stations released at the same moment, over and over: a rule checked
// before the write (a duplicate, "already has one", a count, a state) must hold at the write
// whichever station gets there first. A round that lets both through shows in some rounds only,
// so a case runs a few rounds in every test run and many on request (ZV_TWO_USER_ROUNDS).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/random_sequence.h"
#include "tests/support/two_stations.h"

namespace zv::testing {

// The rounds a case runs: `usual` (kept small, the whole suite runs on two cores), or the number
// in the environment variable ZV_TWO_USER_ROUNDS when it is set and above 0.
inline int TwoUserRounds(int usual = 2) {
  if (const char* text = std::getenv("ZV_TWO_USER_ROUNDS")) {
    const int asked = std::atoi(text);
    if (asked > 0) return asked;
  }
  return usual;
}

// A case of two users doing one thing at once.
struct TTwoUserRound {
  // Run in this process before each round: makes the data the round starts from (its own rows,
  // named by the round, so that rounds do not meet).
  std::function<void(int round)> Prepare;
  // Run in each of the two child processes (station 0 and 1): connects, reads what it works on,
  // calls together() and writes. Answers 0 when its write was taken, 1 when it was refused in
  // the module's words, anything else for a failure (a raw database error, a wrong message).
  std::function<int(int round, int station, const std::function<void()>& together)> Station;
  // Run in this process after each round with the two answers: empty when the round held (what is
  // stored is what one write, or the two in turn, leave), else what went wrong.
  std::function<std::string(int round, int first, int second)> Check;
};

// What the rounds of a case came to.
struct TTwoUserRounds {
  int Rounds = 0;
  int Held = 0;
  std::vector<std::string> Failures;  // "round N: what went wrong", one per round that failed
};

// Runs `rounds` rounds of the case, each in a folder of its own under `dir` (where the stations
// meet). Every round runs, also after one failed, so that the count says how often a rule slips.
inline TTwoUserRounds RunTwoUserRounds(const std::filesystem::path& dir, int rounds, const TTwoUserRound& c) {
  TTwoUserRounds result;
  for (int round = 0; round < rounds; ++round) {
    const std::filesystem::path meet = dir / ("round" + std::to_string(round));
    std::filesystem::create_directories(meet);
    if (c.Prepare) c.Prepare(round);
    const auto [first, second] = testing_company::RunTwoStations(
        meet, [&](int station, const std::function<void()>& together) { return c.Station(round, station, together); });
    const std::string failure = c.Check(round, first, second);
    ++result.Rounds;
    if (failure.empty()) {
      ++result.Held;
    } else {
      result.Failures.push_back("round " + std::to_string(round) + ": " + failure);
    }
  }
  // What the rounds left together: a fault there fails the last round.
  if (const std::string faults = RunEndCheck(); !faults.empty()) {
    result.Failures.push_back("the whole installation after the rounds: " + faults);
    if (result.Held == result.Rounds && result.Held > 0) --result.Held;
  }
  // The count, for runs with many rounds: how often a rule slipped.
  std::fprintf(stderr, "two users at once: %d of %d rounds held\n", result.Held, result.Rounds);
  return result;
}

// The usual check of a rule that lets one of two users through: one station's write taken and the
// other's refused in words, and `stored` (counted in this process after the round) equal to
// `wanted`.
inline std::string OneTakenOneRefused(int first, int second, int stored, int wanted) {
  const bool one = (first == 0 && second == 1) || (first == 1 && second == 0);
  if (one && stored == wanted) return "";
  return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
         std::to_string(stored) + " stored where " + std::to_string(wanted) + " should be";
}

// A station's answer for a write that threw `e`: the transaction the write left open is rolled back
// on the station's database `db`; 1 when the message holds the rule's words `refusal` (an empty one
// holds none), else 3, the message printed after `name` (the case, when given), station and round.
template <class TDatabase>
int StationRefusal(TDatabase& db, const std::exception& e, const std::string& refusal, int station, int round,
                   const std::string& name = "") {
  if (db.TransactionActive()) db.Rollback();
  const std::string text = e.what();
  if (!refusal.empty() && text.find(refusal) != std::string::npos) return 1;
  std::fprintf(stderr, "%sstation %d, round %d: %s\n", name.empty() ? "" : (name + ", ").c_str(), station, round,
               text.c_str());
  return 3;
}

// The rows of `table` (opened here) that `counts(table)` takes for the round's, in the check after a
// round.
template <class TTable, class TCounts>
int CountStored(TTable& table, const TCounts& counts) {
  table.Open();
  int stored = 0;
  for (table.First(); !table.Eof(); table.Next()) stored += counts(table) ? 1 : 0;
  return stored;
}

}  // namespace zv::testing
