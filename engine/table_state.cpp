/*
 * Records an undo step for each temporary change and runs the steps in reverse. Index, Range,
 * Controls and FieldActive pass their step to OnExit, which fills a fixed array; RunUndo empties
 * it, called by Restore or the destructor. The steps hold references, so the table and the fields
 * must outlive the guard.
 */
#include "engine/table_state.h"

#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/exception.h"

namespace zv {

TzvTableState::~TzvTableState() noexcept(false) {
  std::exception_ptr error = RunUndo();
  // A scope left by an exception has a higher count than at construction, say 1 against 0, and the
  // error is dropped, since a second exception would then end the program.
  if (error && std::uncaught_exceptions() <= fUncaught) std::rethrow_exception(error);
}

TzvTable& TzvTableState::Table() {
  if (fTable == nullptr) throw Exception("TzvTableState: no table to keep the state of");
  return *fTable;
}

TzvTableState& TzvTableState::Index(int index) {
  TzvTable& t = Table();
  const int old = t.IndexNumber();
  t.SetIndexNumber(index);
  return OnExit([&t, old] {
    if (t.IndexNumber() != old) t.SetIndexNumber(old);
  });
}

TzvTableState& TzvTableState::Range(const std::vector<Variant>& from, const std::vector<Variant>& to) {
  TzvTable& t = Table();
  // The cancel goes in first: a range refused half-way is cancelled as well.
  OnExit([&t] { t.CancelRange(); });
  t.SetRange(from, to);
  return *this;
}

TzvTableState& TzvTableState::Controls() {
  TzvTable& t = Table();
  t.DisableControls();
  return OnExit([&t] { t.EnableControls(); });
}

TzvTableState& TzvTableState::FieldActive(TzvField& field, bool active) {
  const bool old = field.Active();
  field.SetActive(active);
  return OnExit([&field, old] { field.SetActive(old); });
}

TzvTableState& TzvTableState::OnExit(std::function<void()> undo) {
  if (fCount == kMost) {
    // No room to keep the step: give it back at once rather than lose it.
    undo();
    throw Exception("TzvTableState: more than 8 changes in one guard");
  }
  fUndo[fCount++] = std::move(undo);
  return *this;
}

std::exception_ptr TzvTableState::RunUndo() {
  std::exception_ptr first;
  while (fCount > 0) {
    // The count drops before the step runs, so a step that throws is not run again.
    std::function<void()> undo = std::move(fUndo[--fCount]);
    try {
      undo();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  return first;
}

void TzvTableState::Restore() {
  if (std::exception_ptr error = RunUndo()) std::rethrow_exception(error);
}

}  // namespace zv
