#include "facade/hook_slot.h"

#include <atomic>
#include <string>

#include "foundation/exception.h"
#include "foundation/user_texts.h"

// The linker gathers every ZV_PORT_SLOT definition of one program or shared library into the
// section "zv_port_slots" and names its bounds. Hidden, so that a shared library walks its own
// slots; weak, so that a program without any still links.
extern zv::TPortSlotBase __start_zv_port_slots[] __attribute__((weak, visibility("hidden")));
extern zv::TPortSlotBase __stop_zv_port_slots[] __attribute__((weak, visibility("hidden")));

namespace zv {

static_assert(sizeof(THookSlot<void()>) == kPortSlotSize && alignof(THookSlot<void()>) == kPortSlotSize,
              "the section of port slots is walked as an array of slots of one size");

namespace {

std::atomic<bool> gFillingClosed{false};

// The slots as stored, kPortSlotSize bytes apart (every slot type is that size, above; the base
// alone is smaller, so the walk steps by the slot's size, not the base's).
template <class Visit>
void ForEachSlot(Visit visit) {
  const auto* first = reinterpret_cast<const unsigned char*>(__start_zv_port_slots);
  const auto* last = reinterpret_cast<const unsigned char*>(__stop_zv_port_slots);
  if (first == nullptr || last == nullptr) return;
  for (const unsigned char* at = first; at + kPortSlotSize <= last; at += kPortSlotSize)
    visit(*reinterpret_cast<const TPortSlotBase*>(at));
}

bool InPortSection(const TPortSlotBase* slot) {
  const auto* at = reinterpret_cast<const unsigned char*>(slot);
  const auto* first = reinterpret_cast<const unsigned char*>(__start_zv_port_slots);
  const auto* last = reinterpret_cast<const unsigned char*>(__stop_zv_port_slots);
  return first != nullptr && at >= first && at < last;
}

}  // namespace

void RaiseNotBuiltYet(std::string_view operation) {
  throw Exception(std::string(operation) + ": not built yet");
}

void TPortSlotBase::CheckFillingOpen() const {
  // A slot of a test's own (not a port of the program) may be filled at any time.
  if (gFillingClosed.load(std::memory_order_acquire) && InPortSection(this))
    throw Exception(zvFormatString("Tengið \"%s\" er fyllt eftir ræsingu gagnalagsins", {std::string(fOperation)}, 0));
}

std::vector<std::string> EmptyPortSlots() {
  std::vector<std::string> empty;
  ForEachSlot([&empty](const TPortSlotBase& slot) {
    if (!slot.Optional() && !slot.Holds()) empty.emplace_back(slot.Operation());
  });
  return empty;
}

void ClosePortFilling() { gFillingClosed.store(true, std::memory_order_release); }

bool PortFillingClosed() { return gFillingClosed.load(std::memory_order_acquire); }

}  // namespace zv
