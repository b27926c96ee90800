#pragma once
// The system's lock for shared structures: a re-entrant critical section that can be switched
// off and can log its traffic to the main log session.

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

namespace zv {

// A re-entrant lock (the holding thread may acquire it again; each Acquire needs its Release).
// While inactive, Acquire and Release do nothing, so callers that run on one thread can switch
// the cost off. With logging on, every acquire and release writes a coloured line to the main
// log session. The holder count is for those log lines only, never for decisions.
// Acquire/Release may be called from any thread; the properties are meant to be set up before
// the section is shared.
class TzvCriticalSection {
public:
  explicit TzvCriticalSection(std::string_view name = {});
  TzvCriticalSection(const TzvCriticalSection&) = delete;
  TzvCriticalSection& operator=(const TzvCriticalSection&) = delete;

  // Enters the section (when active). The form with a method name names it in the log line.
  void Acquire();
  void Acquire(std::string_view methodName);
  // Leaves the section (when active). The form without a method name logs MethodName.
  void Release();
  void Release(std::string_view methodName);

  // So the section can guard a scope with std::lock_guard / std::scoped_lock.
  void lock() { Acquire(); }
  void unlock() { Release(); }

  bool Active() const { return fActive; }
  void SetActive(bool active) { fActive = active; }
  bool Log() const { return fLog; }
  void SetLog(bool log) { fLog = log; }
  const std::string& MethodName() const { return fMethodName; }
  void SetMethodName(std::string_view methodName) { fMethodName = std::string(methodName); }
  const std::string& Name() const { return fName; }
  void SetName(std::string_view name) { fName = std::string(name); }
  // Current holders as counted for the log (acquires minus releases).
  int Counter() const { return fCounter; }

private:
  void DoAcquire(const std::string_view* methodName);

  bool fLog = false;
  std::string fMethodName;
  std::string fName;
  std::atomic<int> fCounter{0};
  bool fActive = true;
  std::recursive_mutex fSection;
};

}  // namespace zv
