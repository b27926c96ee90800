// The lock of one member's record, under which work on the member's rows that two users may do
// at once (his careers, memberships, tax cards) checks and writes as one step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/key_value_lock.h"

namespace zv {

class TNamedRecordHold;
class TzvDefaultDatabase;
class TzvTable;

// Holds the lock of the member's record when the register holds him, then of his number (a
// key-value lock of the customer register, taken whether or not a record holds the number), from
// construction to destruction, waiting a bounded while when another user holds them. The record
// comes first, as in every hold of the engine (docs/lock-order.md): a write naming the member and
// his delete hold his record before their own work. The work done
// under it runs in a transaction that ends before the lock goes, so that the next holder reads
// what this one wrote: made inside a caller's transaction, the lock is freed when that one ends. Raises the engine's error when the lock is refused. Not copyable; used on
// the thread of its database.
class TORMemberLock {
public:
  TORMemberLock(TzvDefaultDatabase& db, const std::string& member);
  ~TORMemberLock();
  TORMemberLock(const TORMemberLock&) = delete;
  TORMemberLock& operator=(const TORMemberLock&) = delete;

private:
  TzvTable& fMembers;
  int32_t fBookmark = 0;
  std::optional<TKeyValueHold> fNumber;
};

// A row naming the member (a career, membership period, education, group link or fee) written in
// the caller's transaction: his record, when the register holds him, locked until that
// transaction ends, so that his delete, which takes the same lock before it looks at his rows,
// finds the row or is over first; then his number (whether or not the register holds him, so that
// two users' work on one member takes turns). Raises Exception(`refusal`) when he went meanwhile (see
// TNamedRecordHold).
void HoldMemberUntilTransactionEnds(TNamedRecordHold& hold, TzvDefaultDatabase& db, const std::string& member,
                                    const std::string& refusal);

}  // namespace zv
