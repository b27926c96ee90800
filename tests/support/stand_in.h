// A test's stand-in in a slot for one scope: it puts the stand-in in and gives the slot what it held
// back when the scope ends, also when the test fails half-way. The one way tests change what
// start-up put into a slot, so that no test has to empty a slot by hand or fill it again by calling
// start-up's own install function.
#pragma once

#include <utility>

#include "facade/hook_slot.h"

namespace zv::test {

// A slot held by value (a std::function of a module's hook bundle, a function pointer): the value
// before goes back at scope end.
template <class Slot>
class TStandIn {
public:
  template <class F>
  TStandIn(Slot& slot, F&& standIn) : fSlot(slot), fBefore(std::exchange(slot, Slot(std::forward<F>(standIn)))) {}
  ~TStandIn() { fSlot = std::move(fBefore); }
  TStandIn(const TStandIn&) = delete;
  TStandIn& operator=(const TStandIn&) = delete;

private:
  Slot& fSlot;
  Slot fBefore;
};

// A port slot (THookSlot, TOptionalPort), closed for filling after start-up: through its override.
template <class Signature, bool kOptional>
class TStandIn<TFunctionPort<Signature, kOptional>> {
public:
  using TPort = TFunctionPort<Signature, kOptional>;

  TStandIn(TPort& port, typename TPort::TFunction standIn) : fOverride(port, standIn) {}

private:
  TPortOverride<TPort> fOverride;
};

}  // namespace zv::test
