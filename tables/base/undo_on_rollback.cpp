/*
 * Runs a caller's undo action when the database's transaction ends in a rollback, provided the
 * registering object still exists.
 */
#include "tables/base/undo_on_rollback.h"

#include <utility>

#include "engine/transaction_ends.h"

namespace zv {

void TzvUndoOnRollback::Add(TzvDatabase* database, std::function<void()> undo) {
  if (database == nullptr || !undo) return;
  // Held weakly: a shared pointer in the callback would itself keep fAlive from expiring.
  std::weak_ptr<char> alive = fAlive;
  WhenTransactionEnds(*database, [alive, undo = std::move(undo)](bool committed) {
    if (!committed && !alive.expired()) undo();
  });
}

}  // namespace zv
