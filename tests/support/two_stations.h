// Two stations of one office working on the same installation at once: each a child process
// (fork) with its own connection, starting its work only when both have read what they work on.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "tests/facade/company_processes.h"
#include "tests/support/random_sequence.h"

namespace zv::testing_company {

// Runs station(index, together) in two child processes at once (index 0 and 1). A station calls
// together() once it has read what it will work on; it returns when both have, so each works
// from what it read before the other wrote anything. Answers the two exit codes (see WaitChild);
// `dir` holds the files the stations meet by.
inline std::pair<int, int> RunTwoStations(const fs::path& dir,
                                          const std::function<int(int, const std::function<void()>&)>& station,
                                          std::chrono::milliseconds limit = std::chrono::seconds(300)) {
  zv::testing::NoteSearchingRun(0, 0);
  const fs::path go = dir / "stations.go";
  auto ready = [&](int i) { return dir / ("station" + std::to_string(i) + ".ready"); };
  pid_t pids[2];
  for (int i = 0; i < 2; ++i) {
    pids[i] = RunChild([&, i] {
      return station(i, [&] {
        Touch(ready(i));
        if (!WaitForFile(go, limit)) throw std::runtime_error("the other station never came");
      });
    });
  }
  for (int i = 0; i < 2; ++i) WaitForFile(ready(i), limit);
  Touch(go);
  const int first = WaitChild(pids[0], limit);
  const int second = WaitChild(pids[1], limit);
  return {first, second};
}

}  // namespace zv::testing_company
