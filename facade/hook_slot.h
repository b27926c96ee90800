// One operation of a higher layer or module, called by a lower one that may not include it
// (scripts/check-layers): the lower side declares the slot (a global of its own, defined with
// ZV_PORT_SLOT) and the higher module's start-up fills it (StartDataLayer, tables/startup/), once,
// after main has begun. Start-up then walks every slot of the program: an empty one is named in
// words at once, and filling is closed. Calling an empty slot raises a plain "not built yet" error
// naming the operation, never a silent success.
//
// Every slot is a constant at compile time (ZV_PORT_SLOT carries constinit, and scripts/check-ports
// fails on a slot defined without it), so no compiler or link order can empty a slot again after
// start-up filled it. (The constructors are constexpr, not consteval: clang 16 fails to compile a
// consteval constructor of a local object, which the tests make.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// Raises zv::Exception "<operation>: not built yet".
[[noreturn]] void RaiseNotBuiltYet(std::string_view operation);

// What start-up needs of every slot whatever its signature: its name and whether it holds
// something. Every slot type is exactly kPortSlotSize bytes, so that the slots the linker gathers
// into one section can be walked as an array.
class TPortSlotBase {
public:
  std::string_view Operation() const { return fOperation; }
  // True once filled (a row list: once a module added rows).
  bool Holds() const { return fHolds; }
  // An optional port may stay empty on purpose (TOptionalPort); start-up does not ask it.
  bool Optional() const { return fOptional; }

protected:
  constexpr TPortSlotBase(std::string_view operation, bool optional) : fOperation(operation), fOptional(optional) {}
  // Raises, naming the operation, once start-up has closed filling; a test puts a stand-in in
  // through TPortOverride only.
  void CheckFillingOpen() const;

  std::string_view fOperation;
  bool fHolds = false;
  bool fOptional = false;
};

inline constexpr std::size_t kPortSlotSize = 32;

// Every port slot of the program: the definition puts it into the section start-up walks, and makes
// it a constant whatever the compiler (constinit).
#define ZV_PORT_SLOT [[gnu::section("zv_port_slots"), gnu::used]] constinit

// The slots of this program (or shared library) that no one filled and that are not optional,
// by their operation's name. Thread-safe after start-up.
std::vector<std::string> EmptyPortSlots();
// Closes filling: a Fill or Add afterwards raises. Start-up calls it after its check.
void ClosePortFilling();
// True once start-up closed filling (the data layer was started).
bool PortFillingClosed();

template <class Signature, bool kOptional>
class TFunctionPort;

// A slot that holds one function. Filled during the program's start-up only; calling it is then
// safe from any thread that may call the function it holds.
template <class R, class... A, bool kOptional>
class alignas(kPortSlotSize) TFunctionPort<R(A...), kOptional> : public TPortSlotBase {
public:
  using TFunction = R (*)(A...);

  explicit constexpr TFunctionPort(std::string_view operation) : TPortSlotBase(operation, kOptional) {}
  TFunctionPort(const TFunctionPort&) = delete;
  TFunctionPort& operator=(const TFunctionPort&) = delete;

  void Fill(TFunction fn) {
    CheckFillingOpen();
    Put(fn);
  }
  // An optional port only: whether a host filled it.
  bool Filled() const
    requires kOptional
  {
    return fFn != nullptr;
  }
  R operator()(A... args) const {
    if (fFn == nullptr) RaiseNotBuiltYet(fOperation);
    return fFn(std::forward<A>(args)...);
  }

private:
  template <class Port>
  friend class TPortOverride;

  TFunction Put(TFunction fn) {
    TFunction before = fFn;
    fFn = fn;
    fHolds = fn != nullptr;
    return before;
  }

  TFunction fFn = nullptr;
};

// The port a module must fill: start-up names it when it is empty.
template <class Signature>
using THookSlot = TFunctionPort<Signature, false>;
// A port that may stay empty on purpose (a host program's event): the lower module asks Filled().
template <class Signature>
using TOptionalPort = TFunctionPort<Signature, true>;

// A test's stand-in in a slot for the life of this object; the function it held before goes back
// when it ends. The one way to change a slot after start-up.
template <class Port>
class TPortOverride {
public:
  TPortOverride(Port& port, typename Port::TFunction standIn) : fPort(port), fBefore(port.Put(standIn)) {}
  ~TPortOverride() { fPort.Put(fBefore); }
  TPortOverride(const TPortOverride&) = delete;
  TPortOverride& operator=(const TPortOverride&) = delete;

private:
  Port& fPort;
  typename Port::TFunction fBefore;
};

}  // namespace zv
