// The lock of one member's record.
#include "tables/or/member_lock.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "tables/base/lock_until_commit.h"

namespace zv {

namespace {
// Members are customer records, found by their number on the customers' index 1.
constexpr int kMembersByNumber = 1;
}  // namespace

TORMemberLock::TORMemberLock(TzvDefaultDatabase& db, const std::string& member)
    : fMembers(db.SharedTable(IDTABLEARCUSTOMERS)) {
  TzvTableState state(fMembers);
  state.Index(kMembersByNumber);
  // A multiple lock: the shared table may hold other members' locks of other work at the time.
  if (fMembers.Findkey({Variant(member)})) fBookmark = fMembers.Lock(lmM_WAIT_LOCK).RecPtr;
}

// Inside a caller's transaction the lock stays until that transaction ends: what was written
// under it is not committed before then.
TORMemberLock::~TORMemberLock() { UnLockWhenTransactionEnds(fMembers, fBookmark); }

void HoldMemberUntilTransactionEnds(TNamedRecordHold& hold, TzvDefaultDatabase& db, const std::string& member,
                                    const std::string& refusal) {
  hold.LockUntilTransactionEnds(db.SharedTable(IDTABLEARCUSTOMERS), kMembersByNumber, member, refusal);
}

}  // namespace zv
