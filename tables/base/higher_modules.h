// How a module reaches the tables and operations of a module ranked above it, which it may not
// include (scripts/check-layers): a table by its id through the registry, an operation through a
// hook slot that the lower module declares and the higher module's start-up fills. Either raises
// a plain "not built yet" error naming the operation when the higher module is missing.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/table_class.h"

namespace zv {

// Raises "<operation>: not built yet".
[[noreturn]] void RaiseNotBuiltYet(std::string_view operation);

// The class the registry holds for the table id; raises "not built yet" naming the operation when
// the registry has none.
TzvTableClass HigherTableClass(int32_t tableId, std::string_view operation);

class TzvDatabase;
class TzvTable;

// A new table object of that class on the database, opened; its fields are read by name.
std::unique_ptr<TzvTable> OpenHigherTable(TzvDatabase* database, int32_t tableId, std::string_view operation);

// One operation of a higher module, called by a lower one. The lower module declares the slot
// (a global of its own), the higher module's start-up fills it; calling an unfilled slot raises
// "not built yet" naming the operation.
template <class Signature>
class THookSlot;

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
