// Explicit record locks that guard a check and the write it allows: held until the transaction
// that writes under them ends, also when that transaction is a caller's wider one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/record_manager_call.h"
#include "engine/record_references.h"
#include "tables/base/higher_modules.h"

namespace zv {

class TField;
class TzvTable;

// A rule of the validation checked again in the write's transaction, under the lock of what it
// guards, and broken now (another user wrote first): raises `refusal` on `field` as the
// validation raises it (10033, or the table's own handling of validation messages).
[[noreturn]] void RefuseAtTheWrite(TzvTable& table, const std::string& refusal, TField* field);

// Writes a new row of a code that no other row may have: in a transaction on the table's database,
// under a lock of `code` in the table's file (TKeyValueHold, held to the transaction's end), asks
// `takenRefusal` (when given: the validation's words when another row has the code now, else
// empty) and refuses the write with them on `field`, else runs `write`. Of two users adding one
// code at once, the second then meets the rule's words, not the record manager's duplicate key.
void WriteOnceUnderCodeLock(TzvTable& table, const std::string& code, const std::function<std::string()>& takenRefusal,
                            TField* field, const std::function<void()>& write);

// The one way a row is found or made once: in a transaction on the table's database (the caller's
// when one is open), under a lock of `key` in the table's file (TKeyValueHold, held to the
// transaction's end), asks `find` and, when it finds no row, runs `make`. Of two users looking up
// one key at once, the second waits for the first's commit and finds the row it made. Answers true
// when `make` ran. `key` is the key the register's own post locks (WriteOnceUnderCodeLock) for
// the same rule, so that the two paths take turns. A lock or a write refused rolls the transaction
// back and raises (other_user_refusals.h).
bool FindOrMakeUnderKeyLock(TzvTable& table, const std::string& key, const std::function<bool()>& find,
                            const std::function<void()>& make);

// Frees the explicit lock `bookmark` of `table` now when no transaction is open on the table's
// database, else once that transaction's outermost commit or rollback is done: a lock freed
// earlier would let another user check against rows not yet committed. A failed unlock is
// dropped (the lock goes with the handle at the latest). The table should outlive the
// transaction (a shared table of the database does): one freed before then frees the lock with
// its handle, and nothing is done for it at the end. Never throws.
void UnLockWhenTransactionEnds(TzvTable& table, int32_t bookmark) noexcept;

// Takes a waiting lock (`mode` lmS_WAIT_LOCK or lmM_WAIT_LOCK) on `table`'s current record and
// answers its bookmark. A wait refused, because it ran out or because the holder waits for this
// user in turn, raises the refusal that another user is posting the document, and a record
// deleted meanwhile the one that it was deleted (other_user_refusals.h); a caller's transaction
// that meets either is rolled back whole by its owner.
int32_t LockWaitingOrRefuse(TzvTable& table, TzvLockModes mode);

// Positions `table` (of a facade database) on the row of `key` (its current index) and locks the
// row until the transaction ends, waiting while another user holds it, then reads it afresh: a
// running figure added to is the one another user committed meanwhile, and nobody else adds to it
// before this transaction ends. The lock is held through the database's second object of the
// class (ReturnTable), so `table` need not outlive the transaction. False when there is no such
// row. A row another user deleted meanwhile, or a wait that runs out, raises the refusal in words
// (engine/other_user_refusals.h).
bool FindkeyLockedUntilTransactionEnds(TzvTable& table, const std::vector<Variant>& key);
// The same for a record this user works on, which must be there: none (another user deleted it
// meanwhile) raises the refusal in words that it was deleted; `what` names it in the error's detail.
void HoldStoredUntilTransactionEnds(TzvTable& table, const std::vector<Variant>& key, const std::string& what);

// The hold of a record that a row names through its layout's references (engine/record_references.h):
// positions the database's second object of the class of `tableId` on `key` by `index` and locks
// the record until the transaction ends (FindkeyLockedUntilTransactionEnds). Absent when there is
// no such record, Gone when another user deleted it while this one waited. A table of a database
// that is no facade database holds nothing and answers Held.
TzvHoldResult HoldNamedRecordUntilTransactionEnds(TzvTable& table, int32_t tableId, int index,
                                                  const std::vector<Variant>& key);
// The hold of a record that a row names without being its line: the same record held shared with
// every other row naming it (HoldRecordKey, engine/record_key_hold.h), waiting only while its
// delete or key change holds it alone, then looked up. Held when it is there, Gone when it was
// there before that wait and is not after, Absent otherwise. A table of a database that is no
// facade database holds nothing and answers Held.
TzvHoldResult ShareNamedRecordUntilTransactionEnds(TzvTable& table, int32_t tableId, int index,
                                                   const std::vector<Variant>& key);
// Fills the engine's port of those holds; the base module's start-up.
void InstallRecordHolds();

// For a row that two users may both make at once (a running figure's first posting) when no parent
// row of its own is sure to be there to hold instead: holds the company's own record (the one
// row every company has in its folder) until the transaction ends, waiting while another user
// holds it. Taken after the document rows the caller holds and before any figure row, and the
// row is then looked for again: of two users making it, the second waits for the first's commit
// and finds the row made. Coarse, so taken only while the row is not there. A database whose
// transactions take the company-wide lock is alone in the company already and holds nothing.
void HoldCompanyRecordUntilTransactionEnds(TzvTable& table);

// The record a row names in another register (a member, a customer), held while the row is
// written: the record's delete takes the same lock before it looks at the rows naming the record,
// so it either finds the row committed or is over before the row is written. A number the
// register does not hold locks nothing and the row is written as before (callers write rows for
// such numbers), unless the row's validation found the record: then another user deleted it in
// between, and the row is refused as its validation refuses a record that is not there.
class TNamedRecordHold {
public:
  // Called by the row's validation: the key it found in the register, or empty when none.
  void Validated(std::string key) { fValidated = std::move(key); }
  // In the row's write transaction, before the row is written: positions `records` (of a facade
  // database) on `key` by its index `index` and locks the record until the transaction ends,
  // waiting while another user holds it. Raises Exception(`refusal`) when the record went while
  // this one waited, or when the validation before this write found it and it is gone now. The
  // validation's key is used once.
  void LockUntilTransactionEnds(TzvTable& records, int index, const std::string& key, const std::string& refusal);

private:
  std::string fValidated;
};

}  // namespace zv
