// One operation of a higher layer or module, called by a lower one that may not include it
// (scripts/check-layers): the lower side declares the slot (a global of its own) and the higher
// module's start-up fills it before the first database is made; calling an unfilled slot raises
// a plain "not built yet" error naming the operation, never a silent success.
#pragma once

#include <string_view>
#include <utility>

namespace zv {

// Raises zv::Exception "<operation>: not built yet".
[[noreturn]] void RaiseNotBuiltYet(std::string_view operation);

template <class Signature>
class THookSlot;

// Filled during the program's start-up only (tables/modules.h); calling it is then safe from any
// thread that may call the function it holds.
template <class R, class... A>
class THookSlot<R(A...)> {
public:
  explicit constexpr THookSlot(std::string_view operation) : fOperation(operation) {}

  void Fill(R (*fn)(A...)) { fFn = fn; }
  bool Filled() const { return fFn != nullptr; }
  R operator()(A... args) const {
    if (fFn == nullptr) RaiseNotBuiltYet(fOperation);
    return fFn(std::forward<A>(args)...);
  }

private:
  std::string_view fOperation;
  R (*fFn)(A...) = nullptr;
};

}  // namespace zv
