// TzvTable: the records of other registers a row names held at its write and its delete (shared
// with the other rows naming them), and a record that rows name held alone at its delete
// (engine/record_references.h).
#include "engine/database.h"
#include "engine/other_user_refusals.h"
#include "engine/own_transaction.h"
#include "engine/record_key_hold.h"
#include "engine/record_manager_call.h"
#include "engine/record_references.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"

namespace zv {

void TzvTable::HoldNamedRecords(const std::vector<TzvNamedRecord>& named) {
  std::string gone;  // the register of a record deleted by the user this one waited for
  bool askAgain = false;
  for (const TzvNamedRecord& record : named) {
    const TzvHeldReference& reference = *record.Reference;
    // Every row naming the record shares its hold, which its delete takes alone to its end
    // whatever becomes of the record lock's handle; a line takes turns with the other lines of its
    // own record on the record's lock besides.
    TzvHoldResult held = gRecordHold.Share != nullptr
                             ? gRecordHold.Share(*this, reference.TargetTableId, reference.Index, record.Key)
                             : gRecordHold.Hold(*this, reference.TargetTableId, reference.Index, record.Key);
    if (reference.Owned && gRecordHold.Share != nullptr && held == TzvHoldResult::Held)
      held = gRecordHold.Hold(*this, reference.TargetTableId, reference.Index, record.Key);
    if (held == TzvHoldResult::Held || record.AsRead) continue;
    // Gone while this row waited: its delete looked at the rows naming it before this one was
    // written, and none may name it after.
    if (held == TzvHoldResult::Gone && gone.empty()) gone = ReferencedRegisterName(reference.TargetTableId);
    // Never there: the row's own rule says whether it may name it. A module's own write, posted
    // without its validation, goes on as before.
    if (!fValidatedBeforePost) continue;
    askAgain = true;
    // A line whose record went meanwhile: its record's delete took its lines before this one.
    if (reference.Owned && gone.empty()) gone = ReferencedRegisterName(reference.TargetTableId);
  }
  if (askAgain) Validate(nullptr);
  if (!gone.empty())
    RaiseDeletedByAnotherUser(EzvDatabaseError("the record the row names is gone", rmstatus::InvalidRecordAddress),
                              gone);
}

void TzvTable::RunPostOperation() {
  if (fDatabase == nullptr || gRecordHold.Hold == nullptr || TableReferences(*this).empty())
    return TDataSet::RunPostOperation();
  InOwnTransaction(*fDatabase, [this] {
    HoldNamedRecords(NamedRecordsInHoldOrder(*this));
    TDataSet::RunPostOperation();
  });
}

void TzvTable::RunDeleteOperation() {
  if (fDatabase == nullptr || gRecordHold.Hold == nullptr) return TDataSet::RunDeleteOperation();
  // Deletes running on this thread: a row taken with another record's delete (its cascade) holds
  // nothing of its own, as the record deleted first holds itself before them.
  static thread_local int deleting = 0;
  const int index = fLayout == nullptr ? -1 : ReferencedByIndex(fLayout->TableId);
  std::vector<TzvNamedRecord> named;
  TzvHeldReference itself;
  if (index >= 0 && index < fIndexList.Count()) {
    // The record itself when rows name it: before the table's own delete asks whether rows name
    // the record or takes them with it, a row being written under the record's lock is committed
    // by then, and none is written after.
    itself.TargetTableId = fLayout->TableId;
    itself.Index = index;
    TzvNamedRecord record{&itself, {}, true};
    TzvFieldList& fields = fIndexList.Index(index);
    for (int i = 0; i < fields.Count(); ++i) record.Key.push_back(fields.Fields(i)->AsVariant());
    named.push_back(std::move(record));
  } else if (deleting == 0) {
    // A row's delete holds the records it names as stored, as its post holds them: what the
    // delete writes for them (a stock row's figure rows) names them too, and another user's edit
    // of the row holds them before the row.
    named = NamedRecordsInHoldOrder(*this);
    for (TzvNamedRecord& record : named) record.AsRead = true;
  }
  ++deleting;
  TzvTableState nested;
  nested.OnExit([] { --deleting; });
  if (named.empty()) return TDataSet::RunDeleteOperation();
  InOwnTransaction(*fDatabase, [&] {
    // Alone, before its lock: every row naming it is committed by then, and none posted after
    // finds it.
    if (itself.TargetTableId != 0)
      (void)HoldRecordKey(*this, HeldKeyOf(itself.TargetTableId, named.front().Key), TzvKeyHold::Exclusive);
    HoldNamedRecords(named);
    TDataSet::RunDeleteOperation();
  });
}

}  // namespace zv
