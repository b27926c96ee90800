// One guard for a table's temporary state: the index, a range, the controls, a field's activity
// and any switch (a flag or counter of the table or its caller) that a piece of work changes for
// its own time. Each change made through the guard is given back when the guard goes out of
// scope, last change first, however the scope ends: no catch-and-rethrow writes the restore twice.
//
//   TzvTableState state(table);
//   state.Index(2).Range({Variant(customer)}, {Variant(customer)});
//   state.Switch(fUpdating, true);
//   for (table.First(); !table.Eof(); table.Next()) ...
//
// Work that undoes its changes only when it fails calls KeepChanges at its successful end.
// While an exception is leaving the scope, errors of giving back are swallowed so that the first
// error stands; on a normal end every change is given back and the first error of that raised.
#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

#include "dataset/variant.h"

namespace zv {

class TzvField;
class TzvTable;

class TzvTableState {
public:
  // A guard of switches only; Index, Range and Controls need the table.
  TzvTableState() = default;
  explicit TzvTableState(TzvTable& table) : fTable(&table) {}
  ~TzvTableState() noexcept(false);
  TzvTableState(const TzvTableState&) = delete;
  TzvTableState& operator=(const TzvTableState&) = delete;

  // Sets the table's index; the index it had is set back.
  TzvTableState& Index(int index);
  // Sets a range on the table's index; the range is cancelled.
  TzvTableState& Range(const std::vector<Variant>& from, const std::vector<Variant>& to);
  // Disables the table's controls; they are enabled again.
  TzvTableState& Controls();
  // Sets the field active or not; its activity is set back.
  TzvTableState& FieldActive(TzvField& field, bool active);
  // Sets the variable to value; the value it had is set back.
  template <class T, class V>
  TzvTableState& Switch(T& variable, V value) {
    Keep(variable);
    variable = value;
    return *this;
  }
  // The variable is given back the value it has now.
  template <class T>
  TzvTableState& Keep(T& variable) {
    return OnExit([&variable, saved = variable] { variable = saved; });
  }
  // Any other step of giving back, run in its turn.
  TzvTableState& OnExit(std::function<void()> undo);

  // Gives everything back now instead of at the end of the scope; raises the first error.
  void Restore();
  // The changes stay: nothing is given back (for work that undoes its changes only when it fails).
  void KeepChanges() { fCount = 0; }

private:
  static constexpr std::size_t kMost = 8;
  TzvTable& Table();
  // Runs the undo steps, last first; keeps the first error for the caller.
  std::exception_ptr RunUndo();

  TzvTable* fTable = nullptr;
  std::array<std::function<void()>, kMost> fUndo;
  std::size_t fCount = 0;
  int fUncaught = std::uncaught_exceptions();
};

}  // namespace zv
