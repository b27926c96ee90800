#include "tables/base/lock_until_commit.h"

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/record_references.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/transaction_ends.h"
#include "engine/zv_table.h"
#include "facade/facade_ports.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "engine/other_user_refusals.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "engine/record_key_hold.h"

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

void RefuseAtTheWrite(TzvTable& table, const std::string& refusal, TField* field) {
  std::string messages;
  table.ThrowOrAddValidateMessage(refusal, field, messages);
  table.ThrowValidateMessageIfNeeded(messages, field);
  // A handler that shows the message and does not abort still must not let the write through.
  throw Exception(refusal);
}

void WriteOnceUnderCodeLock(TzvTable& table, const std::string& code, const std::function<std::string()>& takenRefusal,
                            TField* field, const std::function<void()>& write) {
  RunInTransaction(table.Database(), [&] {
    const TKeyValueHold hold(table, code);
    if (takenRefusal)
      if (const std::string refusal = takenRefusal(); !refusal.empty()) RefuseAtTheWrite(table, refusal, field);
    write();
  });
}

bool FindOrMakeUnderKeyLock(TzvTable& table, const std::string& key, const std::function<bool()>& find,
                            const std::function<void()>& make) {
  bool made = false;
  RunInTransaction(table.Database(), [&] {
    const TKeyValueHold hold(table, key);
    if (find()) return;
    make();
    made = true;
  });
  return made;
}

void UnLockWhenTransactionEnds(TzvTable& table, int32_t bookmark) noexcept {
  if (bookmark == 0) return;
  TzvDatabase* database = table.Database();
  if (database == nullptr) return UnLockNow(table, bookmark);
  try {
    // A table freed before the transaction ends took its handle's locks with it.
    WhenTransactionEnds(*database, [&table, alive = table.Lifetime(), bookmark](bool) {
      if (!alive.expired()) UnLockNow(table, bookmark);
    });
  } catch (...) {
    UnLockNow(table, bookmark);
  }
}

int32_t LockWaitingOrRefuse(TzvTable& table, TzvLockModes mode) {
  // The engine's lock says another user's work in words itself (the wait run out, the circle, the
  // record deleted), with the status kept: nothing is added here.
  return table.Lock(mode).RecPtr;
}

bool FindkeyLockedUntilTransactionEnds(TzvTable& table, const std::vector<Variant>& key) {
  if (!table.Findkey(key)) return false;
  // Locked through the database's second object of the class, which outlives the transaction;
  // `table` may be freed by its owner before then. A client's locks are its own whichever of its
  // handles took them.
  TzvTable& handle = *GetDefaultDatabase(table).ReturnTable(table.TableClass());
  handle.SetIndexNumber(table.IndexNumber());
  // Found a moment ago and gone now, or once the lock was had: another user deleted it.
  auto gone = [&table] {
    RaiseDeletedByAnotherUser(EzvDatabaseError("the row is gone", rmstatus::InvalidRecordAddress),
                              table.RegisterName());
  };
  if (!handle.Findkey(key)) gone();
  UnLockWhenTransactionEnds(handle, LockWaitingOrRefuse(handle, lmM_WAIT_LOCK));
  // Read again under the lock: what another user committed while this one waited.
  if (!table.Findkey(key)) gone();
  return true;
}

void HoldStoredUntilTransactionEnds(TzvTable& table, const std::vector<Variant>& key, const std::string& what) {
  if (!FindkeyLockedUntilTransactionEnds(table, key))
    RaiseDeletedByAnotherUser(EzvDatabaseError(what + " is gone", rmstatus::InvalidRecordAddress),
                              table.RegisterName());
}

TzvHoldResult HoldNamedRecordUntilTransactionEnds(TzvTable& table, int32_t tableId, int index,
                                                  const std::vector<Variant>& key) {
  // A database of the engine alone (the maintenance tool's raw work on files) has no second table
  // objects to hold by: its writes go on as before.
  auto* db = dynamic_cast<TzvDefaultDatabase*>(table.Database());
  if (db == nullptr) return TzvHoldResult::Held;
  TzvTable& records = *db->ReturnTable(GetzvTableClassFromId(tableId));
  TzvTableState state(records);
  state.Index(index);
  try {
    return FindkeyLockedUntilTransactionEnds(records, key) ? TzvHoldResult::Held : TzvHoldResult::Absent;
  } catch (const EzvDatabaseError& e) {
    // Found, and deleted by the user whose lock this one waited for.
    if (DeletedByAnotherUser(e)) return TzvHoldResult::Gone;
    throw;
  }
}

TzvHoldResult ShareNamedRecordUntilTransactionEnds(TzvTable& table, int32_t tableId, int index,
                                                   const std::vector<Variant>& key) {
  auto* db = dynamic_cast<TzvDefaultDatabase*>(table.Database());
  if (db == nullptr) return TzvHoldResult::Held;
  TzvTable& records = *db->ReturnTable(GetzvTableClassFromId(tableId));
  TzvTableState state(records);
  state.Index(index);
  // Whether it was there before a wait for its delete: gone after it, the delete took it.
  bool there = true;
  const bool waited = HoldRecordKey(records, HeldKeyOf(tableId, key), TzvKeyHold::Shared,
                                    [&] { there = records.Findkey(key); });
  if (!waited) return records.Findkey(key) ? TzvHoldResult::Held : TzvHoldResult::Absent;
  // After a wait for its delete or key change, read under the record's lock: a lock ends the
  // snapshots this process keeps of the folder's files, so the read shows what that user
  // committed (read without it, a subscription issue now and then found its head deleted a moment
  // ago still there and was written under no head).
  const TzvHoldResult locked = HoldNamedRecordUntilTransactionEnds(table, tableId, index, key);
  return locked == TzvHoldResult::Absent && there ? TzvHoldResult::Gone : locked;
}

void InstallRecordHolds() {
  gRecordHold.Hold = &HoldNamedRecordUntilTransactionEnds;
  gRecordHold.Share = &ShareNamedRecordUntilTransactionEnds;
}

void HoldCompanyRecordUntilTransactionEnds(TzvTable& table) {
  TzvDefaultDatabase& db = GetDefaultDatabase(table);
  if (db.UsesTransactionLock() || db.Company().empty()) return;
  const TCoreCompanyRows records = gCoreCompanyRows(db);
  TzvTable& companies = *records.Table;
  TzvTableState state(companies);
  state.Index(records.ByCompanyId);
  (void)FindkeyLockedUntilTransactionEnds(companies, {Variant(db.Company())});
}

void TNamedRecordHold::LockUntilTransactionEnds(TzvTable& records, int index, const std::string& key,
                                                const std::string& refusal) {
  const bool validated = !fValidated.empty() && fValidated == key;
  fValidated.clear();
  bool held = false;
  try {
    TzvTableState state(records);
    state.Index(index);
    held = FindkeyLockedUntilTransactionEnds(records, {Variant(key)});
  } catch (const EzvDatabaseError& e) {
    // Deleted by the user whose lock this one waited for.
    if (DeletedByAnotherUser(e)) throw Exception(refusal);
    throw;
  }
  if (!held && validated) throw Exception(refusal);
}

}  // namespace zv
