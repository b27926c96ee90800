// Records a client's tables wrote after their validation inside a transaction still open: should
// the outermost commit meet a duplicate key (another user stored the key after the write but
// before the commit), the commit asks those tables' validations for words instead of raising the
// record manager's text. Kept per client id, so that a joined connection's tables count for the
// owner's commit; a few records per client at most, an open transaction's memory stays bounded.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace zv {

class EzvDatabaseError;
struct TTableClientID;

struct TzvValidatedWrite {
  std::weak_ptr<const void> Alive;  // the table's lifetime: expired once it is freed
  // Asks the table's validation about the record it wrote and raises its words for the commit's
  // error (`cause`, a duplicate key), or returns when they say nothing of it.
  std::function<void(const EzvDatabaseError& cause)> Ask;
};

// Notes a table's validated write pending in the open transaction of `clientId`. Past the
// bound, the oldest note is dropped. Safe from any thread.
void NoteValidatedWrite(const TTableClientID& clientId, TzvValidatedWrite write);

// The notes of `clientId`'s transaction, oldest first, forgotten here: called when its outermost
// commit or rollback ends it. Safe from any thread.
std::vector<TzvValidatedWrite> TakeValidatedWrites(const TTableClientID& clientId) noexcept;

}  // namespace zv
