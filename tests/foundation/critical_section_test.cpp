/*
 * Exercises the section with real threads: re-entry and exclusion while it is active, free passage
 * while it is inactive, and use through a standard lock guard.
 */
#include "foundation/critical_section.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(CriticalSection, ActiveSectionKeepsOtherThreadsOutUntilLastRelease) {
  zv::TzvCriticalSection cs("db");
  std::vector<std::string> order;
  std::mutex orderLock;
  auto note = [&](const char* s) {
    std::lock_guard<std::mutex> g(orderLock);
    order.push_back(s);
  };
  cs.Acquire();
  // The holder now has two acquisitions, so a single Release must not let the other thread in.
  cs.Acquire("nested");  // re-entrant on the holding thread
  std::atomic<bool> started{false};
  std::thread other([&] {
    started = true;
    cs.Acquire();
    note("other in");
    cs.Release();
  });
  while (!started) std::this_thread::yield();
  cs.Release("nested");
  // Gives the other thread time to try its Acquire while one acquisition is still held; entering
  // too early would put "other in" first.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  note("owner out");
  cs.Release();
  other.join();
  EXPECT_EQ(order, (std::vector<std::string>{"owner out", "other in"}));
  EXPECT_EQ(cs.Counter(), 0);
}

TEST(CriticalSection, InactiveSectionLetsTwoThreadsPassAtOnce) {
  zv::TzvCriticalSection cs;
  EXPECT_TRUE(cs.Active());
  cs.SetActive(false);
  cs.Acquire();
  bool passed = false;
  std::thread other([&] {
    cs.Acquire();  // would block forever on an active section held by the test thread
    passed = true;
    cs.Release();
  });
  // Joined before the test thread releases, so the other thread can only have passed while the
  // section was held.
  other.join();
  EXPECT_TRUE(passed);
  cs.Release();
  EXPECT_EQ(cs.Counter(), 0);  // an inactive section counts nothing
}

TEST(CriticalSection, GuardsAScope) {
  zv::TzvCriticalSection cs;
  int shared = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        std::lock_guard<zv::TzvCriticalSection> g(cs);
        ++shared;
      }
    });
  for (auto& t : threads) t.join();
  // 4 threads times 1000 increments of a plain int; overlapping increments could lose some.
  EXPECT_EQ(shared, 4000);
}

}  // namespace
