// The lock of one member's record.
#include "tables/or/member_lock.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"

namespace zv {

TORMemberLock::TORMemberLock(TzvDefaultDatabase& db, const std::string& member)
    : fMembers(db.SharedTable(IDTABLEARCUSTOMERS)) {
  {
    TzvTableState state(fMembers);
    state.Index(_TTableARCustomer::kByNumber);
    // A multiple lock: the shared table may hold other members' locks of other work at the time.
    if (fMembers.Findkey({Variant(member)})) fBookmark = fMembers.Lock(lmM_WAIT_LOCK).RecPtr;
  }
  // The record first, then the number: a holder that took them the other way round would wait
  // for the record while a write naming him waits for the number, neither seeing the other.
  try {
    fNumber.emplace(fMembers, member);
  } catch (...) {
    UnLockWhenTransactionEnds(fMembers, fBookmark);
    throw;
  }
}

// Inside a caller's transaction the lock stays until that transaction ends: what was written
// under it is not committed before then.
TORMemberLock::~TORMemberLock() { UnLockWhenTransactionEnds(fMembers, fBookmark); }

void HoldMemberUntilTransactionEnds(TNamedRecordHold& hold, TzvDefaultDatabase& db, const std::string& member,
                                    const std::string& refusal) {
  TzvTable& members = db.SharedTable(IDTABLEARCUSTOMERS);
  // The record first, then the number: the order every holder of a member takes them in, and the
  // engine's holds of a record.
  hold.LockUntilTransactionEnds(members, _TTableARCustomer::kByNumber, member, refusal);
  const TKeyValueHold number(members, member);
}

}  // namespace zv
