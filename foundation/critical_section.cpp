// The switchable, loggable critical section.

#include "foundation/critical_section.h"

#include "foundation/log_session.h"

namespace zv {

namespace {
constexpr std::uint32_t kColorYellow = 65535;
constexpr std::uint32_t kColorRed = 255;
constexpr std::uint32_t kColorGreen = 32768;
}  // namespace

TzvCriticalSection::TzvCriticalSection(std::string_view name) : fName(name) {}

// A null methodName stands for the plain Acquire. The pointer keeps that apart from an empty name,
// which would still print its brackets.
void TzvCriticalSection::DoAcquire(const std::string_view* methodName) {
  if (!fActive) return;
  // Logged before the lock is taken, so a thread that has to wait still shows which entry it is
  // waiting at.
  if (fLog) {
    MainLogSession().LogColored(kColorYellow, methodName ? fName + ".Acquire [" + std::string(*methodName) + "]"
                                                         : fName + ".Acquire");
  }
  fSection.lock();
  const int count = ++fCounter;
  if (fLog) MainLogSession().LogColored(kColorRed, "After aquire: count = " + std::to_string(count));
}

void TzvCriticalSection::Acquire() { DoAcquire(nullptr); }

void TzvCriticalSection::Acquire(std::string_view methodName) { DoAcquire(&methodName); }

void TzvCriticalSection::Release() { Release(fMethodName); }

void TzvCriticalSection::Release(std::string_view methodName) {
  // Active must read the same here as at the matching Acquire; switched off in between, the mutex
  // would stay locked.
  if (!fActive) return;
  fSection.unlock();
  if (fLog) MainLogSession().LogColored(kColorGreen, fName + ".Release [" + std::string(methodName) + "]");
  --fCounter;
}

}  // namespace zv
