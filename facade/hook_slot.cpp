#include "facade/hook_slot.h"

#include <string>

#include "foundation/exception.h"

namespace zv {

void RaiseNotBuiltYet(std::string_view operation) {
  throw Exception(std::string(operation) + ": not built yet");
}

}  // namespace zv
