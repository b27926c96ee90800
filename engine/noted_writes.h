// Records a client's tables wrote inside a transaction still open: should the outermost commit meet
// a duplicate key (another user stored the key after the write but before the commit), the commit
// asks those tables for words instead of raising the record manager's text: first the validations
// of records validated before their write, in their own words, then which register and key a
// stored record holds now, then which key the record manager met at the commit. Kept per client
// id, so that a joined connection's tables count for the owner's commit; the latest few records
// per client and one ask per table that wrote, an open transaction's memory stays bounded.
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
  // Ask the table which of its keys the record manager met at the commit, and whose record holds
  // it: known whichever of the transaction's writes met it, the record written not needed.
  std::function<void(const EzvDatabaseError& cause)> AskCommitsKey;
};

// Notes a table's write pending in the open transaction of `clientId`. Past the bound, the oldest
// note is dropped; AskCommitsKey is kept once per table, whatever the number of its writes. Safe
// from any thread.
void NoteWrite(const TTableClientID& clientId, TzvNotedWrite write);

// The notes of `clientId`'s transaction, oldest first, then one note per table that wrote holding
// its AskCommitsKey alone, forgotten here: called when its outermost commit or rollback ends it.
// Safe from any thread.
std::vector<TzvNotedWrite> TakeNotedWrites(const TTableClientID& clientId) noexcept;

}  // namespace zv
