#include "tables/base/lock_until_commit.h"

#include "engine/transaction_ends.h"
#include "engine/zv_table.h"

namespace zv {

namespace {

void UnLockNow(TzvTable& table, int32_t bookmark) noexcept {
  try {
    table.UnLock(bookmark);
  } catch (...) {
    // The lock goes with the handle at the latest.
  }
}

}  // namespace

void UnLockWhenTransactionEnds(TzvTable& table, int32_t bookmark) noexcept {
  if (bookmark == 0) return;
  TzvDatabase* database = table.Database();
  if (database == nullptr) return UnLockNow(table, bookmark);
  try {
    WhenTransactionEnds(*database, [&table, bookmark](bool) { UnLockNow(table, bookmark); });
  } catch (...) {
    UnLockNow(table, bookmark);
  }
}

}  // namespace zv
