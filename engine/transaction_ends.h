// Work that hangs on how a connection's open transaction ends: marks a table keeps in memory of
// what a post nested in a caller's transaction wrote hold only once that transaction commits.
#pragma once

#include <functional>

namespace zv {

class TzvDatabase;
struct TTableClientID;

// Registers `ended` with the transaction open on the database's client id (a joined connection
// shares its owner's): `ended(true)` after its outermost commit, `ended(false)` after its
// outermost rollback or a failed commit, the latest registered first. Without an open
// transaction it is called at once with true. `ended` must not raise (what it raises is logged
// and dropped).
void WhenTransactionEnds(TzvDatabase& database, std::function<void(bool committed)> ended);

// The database's outermost commit (committed) or rollback of the client id's transaction: runs
// and forgets the work registered with it.
void TransactionEnded(const TTableClientID& clientId, bool committed) noexcept;

}  // namespace zv
