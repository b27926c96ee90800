// The per-call scope of the entry point: the manager's lock and the state a call must never
// leave behind.
#include "recman/call_scope.h"

#include <atomic>
#include <thread>

#include "recman/session_registry.h"

namespace recman {
namespace {

// The calling thread's hold on the manager's mutex, released while a lock is waited for.
thread_local std::unique_lock<CallMutex>* tCallLock = nullptr;
// Whether the call paused for a lock (its session marked as waiting meanwhile).
thread_local bool tCallPaused = false;

std::atomic<CallProbe> gProbe{nullptr};

}  // namespace

CallScope::CallScope(Manager& m, const Call& c)
    : m_(m), c_(c), lock_(m.mutex) {
  tCallLock = &lock_;
  tCallPaused = false;
}

CallScope::~CallScope() {
  const bool thrown = !answered_;
  if (thrown) DropHalfDoneWork();
  // A call that waited for a lock and left (answered, or thrown out) waits no more: a stale mark
  // would make others see a deadlock that is not there. Only a call that paused or threw can
  // have left one.
  if (tCallPaused || thrown) {
    auto it = m_.sessions.find(c_.client);
    if (it != m_.sessions.end()) it->second->waitingFor = nullptr;
  }
  tCallLock = nullptr;
}

void CallScope::DropHalfDoneWork() {
  // The handle is looked up again: the handler may have closed it.
  if (Handle* h = HandleOf(m_, c_)) h->cursor->Stop();
  // No storage write spans calls, and the lock is ours: any write open now is this call's.
  for (auto& [path, weak] : m_.files)
    if (std::shared_ptr<RecordFile> file = weak.lock()) {
      if (file->WriteOpen()) file->RollbackWrite();
      // A snapshot held for a run of checks that this call began but never handed on.
      file->ReleaseSnapshot();
    }
}

void PauseCall(std::chrono::milliseconds pause) {
  PauseCall([pause] { std::this_thread::sleep_for(pause); });
}

void PauseCall(const std::function<void()>& wait) {
  tCallPaused = true;
  tCallLock->unlock();
  wait();
  tCallLock->lock();
}

void SetCallProbe(CallProbe probe) { gProbe.store(probe); }

CallProbe CurrentCallProbe() { return gProbe.load(); }

}  // namespace recman
