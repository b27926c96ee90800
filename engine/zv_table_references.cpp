// TzvTable: the records of other registers a row names held at its write, and a record that rows
// name held at its delete (engine/record_references.h).
#include "engine/database.h"
#include "engine/other_user_refusals.h"
#include "engine/own_transaction.h"
#include "engine/record_manager_call.h"
#include "engine/record_references.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"

namespace zv {

void TzvTable::HoldNamedRecords() {
  std::string gone;  // the register of a record deleted by the user this one waited for
  bool askAgain = false;
  for (const TzvNamedRecord& named : NamedRecordsInHoldOrder(*this)) {
    const TzvHeldReference& reference = *named.Reference;
    const TzvHoldResult held = gRecordHold.Hold(*this, reference.TargetTableId, reference.Index, named.Key);
    if (held == TzvHoldResult::Held) continue;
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
    HoldNamedRecords();
    TDataSet::RunPostOperation();
  });
}

void TzvTable::RunDeleteOperation() {
  const int index = fLayout == nullptr ? -1 : ReferencedByIndex(fLayout->TableId);
  if (index < 0 || index >= fIndexList.Count() || fDatabase == nullptr || gRecordHold.Hold == nullptr)
    return TDataSet::RunDeleteOperation();
  TzvFieldList& fields = fIndexList.Index(index);
  std::vector<Variant> key;
  for (int i = 0; i < fields.Count(); ++i) key.push_back(fields.Fields(i)->AsVariant());
  InOwnTransaction(*fDatabase, [&] {
    // Before the table's own delete asks whether rows name the record or takes them with it: a row
    // being written under the record's lock is committed by then, and none is written after.
    (void)gRecordHold.Hold(*this, fLayout->TableId, index, key);
    TDataSet::RunDeleteOperation();
  });
}

}  // namespace zv
