// Work done as one transaction on a database, nested in the caller's when one is open.
#pragma once

#include <utility>

#include "engine/database.h"
#include "engine/table_state.h"

namespace zv {

// Runs `work` in a transaction on `database`; a failure rolls back and goes on unchanged.
template <class F>
void InOwnTransaction(TzvDatabase& database, F&& work) {
  database.StartTransaction();
  TzvTableState undo;
  undo.OnExit([&database] { database.Rollback(); });
  std::forward<F>(work)();
  undo.KeepChanges();
  database.Commit();
}

}  // namespace zv
