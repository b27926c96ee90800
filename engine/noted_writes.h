// Records a client's tables wrote inside a transaction still open: should the outermost commit meet
// a duplicate key (another user stored the key after the write but before the commit), the commit
// asks those tables for words instead of raising the record manager's text: first the validations
// of records validated before their write, in their own words, then which register and key a
// stored record holds now. Kept per client id, so that a joined connection's tables count for the
// owner's commit; a few records per client at most, an open transaction's memory stays bounded.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace zv {

class EzvDatabaseError;
struct TTableClientID;

struct TzvNotedWrite {
  std::weak_ptr<const void> Alive;  // the table's lifetime: expired once it is freed
  // Ask the table about the record it wrote and raise words for the commit's error (`cause`, a
  // duplicate key), or return when they say nothing of it: AskValidation its validation's refusal
  // (empty for a record not validated before its write), AskKey the register and key a stored
  // record of another position holds now.
  std::function<void(const EzvDatabaseError& cause)> AskValidation;
  std::function<void(const EzvDatabaseError& cause)> AskKey;
};

// Notes a table's write pending in the open transaction of `clientId`. Past the bound, the oldest
// note is dropped. Safe from any thread.
void NoteWrite(const TTableClientID& clientId, TzvNotedWrite write);

// The notes of `clientId`'s transaction, oldest first, forgotten here: called when its outermost
// commit or rollback ends it. Safe from any thread.
std::vector<TzvNotedWrite> TakeNotedWrites(const TTableClientID& clientId) noexcept;

}  // namespace zv
