// Walks over a table's current range that always end by cancelling the range, also when the
// work on a row raises, so that a shared table object is never left restricted to one record's
// rows for its next user.
#pragma once

#include "engine/table_state.h"
#include "engine/zv_table.h"

namespace zv {

// Runs `body` over every row of the table's current range, then cancels the range (also when
// the body raises).
template <class F>
void ForEachInRange(TzvTable& table, F&& body) {
  TzvTableState restore;
  restore.OnExit([&] { table.CancelRange(); });
  for (table.First(); !table.Eof(); table.Next()) body();
}

// Deletes every row of the table's current range, calling `beforeEach` on each row first, then
// cancels the range (also on error).
template <class F>
void DeleteRange(TzvTable& table, F&& beforeEach) {
  TzvTableState restore;
  restore.OnExit([&] { table.CancelRange(); });
  for (table.First(); !table.Eof(); table.First()) {
    beforeEach();
    table.Delete();
  }
}

}  // namespace zv
