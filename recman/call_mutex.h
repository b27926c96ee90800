// The lock every call of the record manager runs under. Taken and given back once a call, it is
// the walks' cost per row beside SQLite's own step, so it is one atomic word: free, taken, or
// taken with a thread waiting. Only a taker that finds it taken sleeps (on the word itself), and
// only a release that finds a sleeper wakes one.
#pragma once

#include <atomic>
#include <cstdint>

namespace recman {

// A mutex for std::lock_guard and std::unique_lock: not recursive, not fair (as std::mutex is
// neither). The thread that took it gives it back. Not copyable.
class CallMutex {
 public:
  CallMutex() = default;
  CallMutex(const CallMutex&) = delete;
  CallMutex& operator=(const CallMutex&) = delete;

  void lock() {
    uint32_t expected = kFree;
    if (state_.compare_exchange_strong(expected, kTaken, std::memory_order_acquire, std::memory_order_relaxed))
      return;
    // Taken: mark it as waited for, and sleep while it stays so. Whoever takes it here leaves the
    // mark, so that its release wakes the next sleeper (a needless wake at worst).
    while (state_.exchange(kWaited, std::memory_order_acquire) != kFree) state_.wait(kWaited, std::memory_order_relaxed);
  }

  bool try_lock() {
    uint32_t expected = kFree;
    return state_.compare_exchange_strong(expected, kTaken, std::memory_order_acquire, std::memory_order_relaxed);
  }

  void unlock() {
    if (state_.exchange(kFree, std::memory_order_release) == kWaited) state_.notify_one();
  }

 private:
  static constexpr uint32_t kFree = 0;
  static constexpr uint32_t kTaken = 1;
  static constexpr uint32_t kWaited = 2;
  std::atomic<uint32_t> state_{kFree};
};

}  // namespace recman
