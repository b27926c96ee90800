// The transaction frame of the document bases: every post and delete of a base runs inside one
// transaction on the table's database, nested in the caller's when one is open.
#pragma once

#include "engine/database.h"
#include "engine/table_state.h"
#include "foundation/exception.h"

namespace zv {

// Runs `work` between a start and a commit on `database`; any failure rolls back and is raised
// again unchanged. No database raises zv::Exception.
template <class F>
void RunInTransaction(TzvDatabase* database, F&& work) {
  if (database == nullptr) throw Exception("Enginn gagnagrunnur er gefinn fyrir færsluna.");
  database->StartTransaction();
  TzvTableState undo;
  undo.OnExit([&] { database->Rollback(); });
  work();
  undo.KeepChanges();
  database->Commit();
}

}  // namespace zv
