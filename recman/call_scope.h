// The state one call of the entry point holds while it runs, and the scope that gives it back:
// the manager's lock (released only while the call waits for a record lock), the calling
// session's mark that it waits for another, and, when a handler throws half-way, the live walk of
// the call's handle and any storage write left open. Whatever way a handler leaves, the next
// call of the same client starts clean.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>

#include "recman/call.h"
#include "recman/call_mutex.h"

namespace recman {

struct Manager;

// Holds the manager's lock for one call on the calling thread and resets the call's state when
// it ends, also when it ends by an exception (which the entry point then answers with a status):
// a scope left without Answered having been called is taken for a call that threw. Lives on the
// calling thread's stack; calls do not nest.
class CallScope {
 public:
  CallScope(Manager& m, const Call& c);
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
  // The handler answered (it did not throw): nothing of its work is dropped.
  void Answered() { answered_ = true; }

 private:
  // After a handler threw: its handle's walk is stopped (it restarts from the currency) and every
  // storage write it left open is rolled back, so that the files take writes again.
  void DropHalfDoneWork();

  Manager& m_;
  const Call& c_;
  std::unique_lock<CallMutex> lock_;
  bool answered_ = false;
};

// Sleeps for `pause` with the manager's lock released, so that the holder of a record lock this
// call waits for can go on. Only inside a CallScope, on its thread.
void PauseCall(std::chrono::milliseconds pause);
// Runs `wait` with the manager's lock released, as above; `wait` must touch nothing the lock
// guards and must not throw.
void PauseCall(const std::function<void()>& wait);

// A test's hook into every call that reaches a handle: it runs inside the call's scope just
// before the handler and may throw to play a handler that fails half-way. None is set by default
// and the programs never set one.
using CallProbe = void (*)(Manager& m, const Call& c);
void SetCallProbe(CallProbe probe);
CallProbe CurrentCallProbe();

}  // namespace recman
