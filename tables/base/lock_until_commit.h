// Explicit record locks that guard a check and the write it allows: held until the transaction
// that writes under them ends, also when that transaction is a caller's wider one.
#pragma once

#include <cstdint>

namespace zv {

class TzvTable;

// Frees the explicit lock `bookmark` of `table` now when no transaction is open on the table's
// database, else once that transaction's outermost commit or rollback is done: a lock freed
// earlier would let another user check against rows not yet committed. A failed unlock is
// dropped (the lock goes with the handle at the latest). The table must outlive the transaction
// (a shared table of the database does). Never throws.
void UnLockWhenTransactionEnds(TzvTable& table, int32_t bookmark) noexcept;

}  // namespace zv
