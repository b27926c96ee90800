/*
 * Handles the extra rows of an owner record as a group: deleting, moving, copying and testing
 * them. The operations find their rows by table id, record id and sequence number, and a
 * TzvTableState restores the caller's index and range when it goes out of scope. A move treats a
 * sequence number already taken as a failure, while a copy skips or replaces that row.
 */
#include "tables/so/so_misc.h"

#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/log_session.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSOMiscFields[] = {ZV_SOMISC_FIELDS(ZV_FIELD_DECL)};
// The owner key does not allow duplicates, and the move depends on that to detect a number already
// taken.
constexpr TzvKeyDecl kSOMiscKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"TableId", "HeadRecordId", "SequenceNumber"}},
};

}  // namespace

constinit const TzvTableLayout kSOMiscLayout{
    .PhysicalName = "SOHMISC", .TableId = IDTABLESOHEADMISC, .DisplayName = "Aukaupplýsingar",
    .Fields = kSOMiscFields, .RecordLength = 343, .Keys = kSOMiscKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOMiscClass};

ZV_TABLE_CLASS(_TTableSOMisc, kTzvTableClass);

_TTableSOMisc::_TTableSOMisc(TzvDatabase* d) : TzvRecordTable(d, kSOMiscLayout) {}

void DeleteTableSOMisc(_TTableSOMisc& table, int32_t tableId, int32_t recordId) {
  TzvTableState state(table);
  state.Index(_TTableSOMisc::kByOwner).Range({Variant(tableId), Variant(recordId)}, {Variant(tableId), Variant(recordId)});
  // There is no Next because deleting a row brings the following one into its place; stepping on
  // as well would skip rows.
  for (table.First(); !table.Eof();) table.Delete();
}

void MoveTableSOMiscFromTo(_TTableSOMisc& table, int32_t tableIdFrom, int32_t recordIdFrom, int32_t tableIdTo,
                           int32_t recordIdTo) {
  // All or nothing: a row the new owner already holds under the same number stops the move, and
  // the rows moved before it go back to their owner. The owner key refuses the row, also one
  // another user gave the new owner a moment ago.
  RunInTransaction(table.Database(), [&] {
    // Created inside the transaction body, so index and range are restored as the body ends, also
    // when an exception leaves it.
    TzvTableState state(table);
    state.Index(_TTableSOMisc::kByOwner)
        .Range({Variant(tableIdFrom), Variant(recordIdFrom)}, {Variant(tableIdFrom), Variant(recordIdFrom)});
    // A re-keyed row leaves the range: the next one is the range's first again.
    for (table.First(); !table.Eof(); table.First()) {
      const int32_t seq = table.Obj().SequenceNumber->AsInteger();
      table.Edit();
      table.Obj().TableId->SetAsInteger(tableIdTo);
      table.Obj().HeadRecordId->SetAsInteger(recordIdTo);
      try {
        table.Post();
      } catch (const EzvDatabaseError& e) {
        // Only a taken sequence number gets the friendlier text; other database errors go on
        // unchanged.
        if (e.ErrorNumber != rmstatus::DuplicateKey) throw;
        // The refused row may still be in edit with the new owner's values, so these are dropped
        // before the table's state is restored.
        if (table.State() == dsEdit) table.Cancel();
        MainLogSession().LogError(e.what());
        throw EzvDatabaseError(zvFormatString("Ekki er hægt að flytja aukaupplýsingarnar: færslan sem taka á við "
                                              "þeim hefur þegar línu númer %s.",
                                              {std::to_string(seq)}, 0),
                               e.ErrorNumber);
      }
    }
  });
}

void CopyTableSOMiscFromTo(_TTableSOMisc& table, int32_t tableIdFrom, int32_t recordIdFrom, int32_t tableIdTo,
                           int32_t recordIdTo, bool overwriteExisting) {
  // Searching and inserting through the source table itself would lose its place in the range
  // being walked.
  _TTableSOMisc target(table.Database());
  target.Open();
  target.SetIndexNumber(_TTableSOMisc::kByOwner);
  TzvTableState state(table);
  state.Index(_TTableSOMisc::kByOwner)
      .Range({Variant(tableIdFrom), Variant(recordIdFrom)}, {Variant(tableIdFrom), Variant(recordIdFrom)});
  for (table.First(); !table.Eof(); table.Next()) {
    const int32_t seq = table.Obj().SequenceNumber->AsInteger();
    // With source rows 1, 2 and 3 and a target already holding 2, rows 1 and 3 are copied and the
    // target's 2 stays; with overwriteExisting it is deleted and written anew from the source.
    if (target.Findkey({Variant(tableIdTo), Variant(recordIdTo), Variant(seq)})) {
      if (!overwriteExisting) continue;
      target.Delete();
    }
    target.Insert();
    // The owner fields must be set after this, since the assignment brings the source's owner
    // along with the other values. The sequence number is kept from the source.
    target.AssignValues(table, -1);
    target.Obj().TableId->SetAsInteger(tableIdTo);
    target.Obj().HeadRecordId->SetAsInteger(recordIdTo);
    target.Post();
  }
}

bool NeedsQualityCheckingConfirmation(_TTableSOMisc& table, int32_t tableId, int32_t recordId) {
  if (GetDefaultDatabase(table).GetGeCtrlNumber(setting::kInQualityControl) == 0) return false;
  TzvTableState state(table);
  state.Index(_TTableSOMisc::kByOwner);
  // An owner without a quality row needs no confirmation.
  if (!table.Findkey({Variant(tableId), Variant(recordId), Variant(_TTableSOMisc::kQualityRow)})) return false;
  const SOMiscObject& o = table.Obj();
  for (TzvField* box : {o.QualityCheckBox1, o.QualityCheckBox2, o.QualityCheckBox3, o.QualityCheckBox4,
                        o.QualityCheckBox5, o.QualityCheckBox6, o.QualityCheckBoxMisc})
    if (box->AsBoolean()) return true;
  return false;
}

}  // namespace zv
