// One user deleting a head (a record whose delete takes its lines with it) while another writes a
// line under it, past its validation, both released together: the line is written before the
// delete, which takes it, or refused in words; no line is left under a head that is gone.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "facade/default_database.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {

struct THeadAndLineRound {
  // Made in this process before each round: the round's head (and what its line needs).
  std::function<void(int round)> MakeHead;
  // Station 0: finds the round's head, calls together() and deletes it.
  std::function<void(TzvDefaultDatabase& db, int round, const std::function<void()>& together)> DeleteHead;
  // Station 1: fills a line under the round's head and validates it, calls together() and posts it.
  std::function<void(TzvDefaultDatabase& db, int round, const std::function<void()>& together)> WriteLine;
  // Read in this process after the round: whether the head is there, and the lines under it.
  std::function<bool(int round)> HeadThere;
  std::function<int(int round)> Lines;
  // The words of a line refused because its head went meanwhile.
  std::string Refusal = "eytt af öðrum notanda";
};

// Runs `rounds` rounds of `c`, the stations connected by `connect` (station 0 "anna", 1 "bjorn").
inline TTwoUserRounds RunHeadDeletedWhileALineIsWritten(
    const std::filesystem::path& dir, int rounds,
    const std::function<std::unique_ptr<TzvDefaultDatabase>(const std::string& user)>& connect,
    const THeadAndLineRound& c) {
  return RunTwoUserRounds(
      dir, rounds,
      {.Prepare = c.MakeHead,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = connect(station == 0 ? "anna" : "bjorn");
             try {
               if (station == 0) c.DeleteHead(*db, round, together);
               else c.WriteLine(*db, round, together);
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, station == 0 ? std::string() : c.Refusal, station, round);
             }
           },
       .Check = [&](int round, int first, int second) -> std::string {
         const bool there = c.HeadThere(round);
         const int lines = c.Lines(round);
         if (first == 0 && (second == 0 || second == 1) && !there && lines == 0) return "";
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", head " +
                (there ? "there" : "gone") + ", " + std::to_string(lines) + " lines left under it";
       }});
}

}  // namespace zv::testing
