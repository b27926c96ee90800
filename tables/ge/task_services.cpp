/*
 * Writes job rows for existing tasks, form field properties and action-log rows, all through the
 * facade's shared table objects. The job starters for invoices, orders and quotes go through one
 * helper, which finds the task and hands its id to the job writer. Because the tables are shared,
 * each write must leave no half-filled row behind: the job and log writers use an exit guard that
 * is disarmed after the post, while the property writer cancels in its catch block. Failures of
 * the first two reach the caller; failures of the property lookup are swallowed.
 */
#include "tables/ge/task_services.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/date_time.h"
#include "lookups/employee_lookups.h"
#include "tables/ge/forms_tasks.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv {

namespace {

using settings_rows::FieldOf;

constexpr int32_t kSOPostedHeadTableId = 8962;
constexpr int32_t kSOHeadTableId = 8960;

// A row of a shared table refused before or at its post is dropped: left pending, it would be
// posted half made by the next write on the table.
void CancelPendingRow(TzvTable& t) {
  // The state is asked first because the guard also runs after failures that may have left no row
  // pending.
  if (t.State() == dsInsert || t.State() == dsEdit) t.Cancel();
}

// Queues a job of the type for the record when a task of the type exists.
void QueueForTask(TzvDefaultDatabase& db, int32_t taskType, int32_t tableId, int32_t recordId) {
  // The task's id is afterwards read from the shared tasks table, so this relies on the existence
  // check leaving that table on the task it found. Nothing that moves the table may come between
  // the two.
  if (!GeTaskExists(db, taskType, false)) return;
  const int32_t taskId = FieldOf(db.SharedTable(IDTABLEGETASKS), "RecordId").AsInteger();
  CreateGeTaskJob(db, taskType, taskId, _cbTTjReadyForProcessing, tableId, recordId, 0, 0);
}

// The shared table-property object, null until its accessor has made it.
TzvTable* MadeProperties(TzvDefaultDatabase& db) {
  // With no object made yet, callers get null: reading then answers 0 and storing does nothing.
  if (!db.HasSharedTable(&k_TTableGeTablePropertyClass)) return nullptr;
  return &db.SharedTable(&k_TTableGeTablePropertyClass);
}

// Selects the index before searching, since the key values must come in that index's order. On
// true the shared table stands on the row found, and the callers read, edit or delete it there.
bool SeekProperty(TzvTable& t, const std::string& formName, const std::string& fieldName, int32_t tableId,
                  const std::string& miscKey) {
  t.SetIndexNumber(_TTableGeTableProperty::kByFormNameFieldNameTableId);
  return t.Findkey({Variant(formName), Variant(fieldName), Variant(tableId), Variant(miscKey)});
}

}  // namespace

void CreateGeTaskJob(TzvDefaultDatabase& db, int32_t taskType, int32_t taskId, int32_t taskJobStatus,
                     int32_t tableId, int32_t tableRecordId, int32_t miscId, int32_t pageId) {
  auto& t = static_cast<_TTableGeTaskJob&>(db.SharedTable(&k_TTableGeTaskJobClass));
  t.Insert();
  // The guard is set up straight after Insert, so a failure in any assignment or in Post cancels
  // the new row. KeepChanges comes after Post and must stay last.
  TzvTableState undo;
  undo.OnExit([&] { CancelPendingRow(t); });
  GeTaskJobObject& o = t.Obj();
  o.TaskType->SetAsInteger(taskType);
  o.TaskId->SetAsInteger(taskId);
  o.TaskJobStatus->SetAsInteger(taskJobStatus);
  o.TaskJobTableId->SetAsInteger(tableId);
  o.TaskJobTableRecordId->SetAsInteger(tableRecordId);
  o.TaskJobMiscId->SetAsInteger(miscId);
  o.TaskJobPageId->SetAsInteger(pageId);
  t.Post();
  undo.KeepChanges();
}

void CreateInvoiceEmailTaskJob(TzvDefaultDatabase& db, int32_t soPostedHeadRecordId) {
  QueueForTask(db, _cbTTSendInvoicesEmail, kSOPostedHeadTableId, soPostedHeadRecordId);
}

void CreateOrderPrintTaskJob(TzvDefaultDatabase& db, int32_t soHeadRecordId) {
  QueueForTask(db, _cbTTSendSalesOrdersToPrinter, kSOHeadTableId, soHeadRecordId);
}

// The quote's job has the same task type and table id as an order's, so nothing in the job row
// tells the two apart.
void CreateQuotePrintTaskJob(TzvDefaultDatabase& db, int32_t soHeadRecordId) {
  CreateOrderPrintTaskJob(db, soHeadRecordId);
}

void LoadGeformsToList(TzvDefaultDatabase& db, int32_t theGroupId,
                       std::unique_ptr<TzvSlipFormSetupList>& theSlipList) {
  static_cast<_TTableGeForms&>(db.SharedTable(&k_TTableGeFormsClass)).LoadGeformsToList(theGroupId, theSlipList);
}

int32_t GetTableInputProperty(TzvDefaultDatabase& db, const std::string& formName,
                              const std::string& fieldName, int32_t tableId, const std::string& miscKey) {
  try {
    TzvTable* t = MadeProperties(db);
    if (t == nullptr || !SeekProperty(*t, formName, fieldName, tableId, miscKey)) return 0;
    return FieldOf(*t, "ActionType").AsInteger();
  } catch (...) {
    // A property is a convenience of the input form: without it the form behaves as by default.
    return 0;
  }
}

void SetTableInputProperty(TzvDefaultDatabase& db, const std::string& formName, const std::string& fieldName,
                           int32_t tableId, const std::string& miscKey, int32_t actionType) {
  // Declared outside the try block so that the catch block can still cancel a pending edit or
  // insert.
  TzvTable* t = nullptr;
  try {
    t = MadeProperties(db);
    if (t == nullptr) return;
    // The search decides between editing and inserting, so storing 2 over a stored 1 changes that
    // row's ActionType and adds no second row for the same key.
    const bool found = SeekProperty(*t, formName, fieldName, tableId, miscKey);
    // Removing a property that was never stored is not an error; it simply leaves the table as it
    // is.
    if (actionType == kNoInputProperty) {
      if (found) t->Delete();
      return;
    }
    if (found) {
      t->Edit();
    } else {
      t->Insert();
      FieldOf(*t, "FormName").SetAsString(formName);
      FieldOf(*t, "FieldName").SetAsString(fieldName);
      FieldOf(*t, "TableId").SetAsInteger(tableId);
      FieldOf(*t, "MiscKey").SetAsString(miscKey);
    }
    FieldOf(*t, "ActionType").SetAsInteger(actionType);
    t->Post();
  } catch (...) {
    // As the reading side: a property that cannot be kept leaves the form's default.
    if (t != nullptr && t->State() != dsBrowse) t->Cancel();
  }
}

void CreateGeActionLogg(TzvDefaultDatabase& db, int32_t linkType, int32_t linkId, int32_t linkLineId,
                        int32_t actionType, int32_t actionSubType, const std::string& detail,
                        const TzvDatabase* yourDatabase, const std::string& reference) {
  // Compares object identity, not company: null or another database object, even one on the same
  // data, writes no row.
  if (yourDatabase != &db) return;
  TzvTable& t = db.SharedTable(IDTABLEGEACTIVITYLOGG);
  t.Insert();
  TzvTableState undo;
  undo.OnExit([&] { CancelPendingRow(t); });
  FieldOf(t, "LinkType").SetAsInteger(linkType);
  FieldOf(t, "LinkId").SetAsInteger(linkId);
  FieldOf(t, "LinkLineId").SetAsInteger(linkLineId);
  FieldOf(t, "ActionDate").SetAsDateTime(LocalNow());
  FieldOf(t, "ActionType").SetAsInteger(actionType);
  FieldOf(t, "ActionSubType").SetAsInteger(actionSubType);
  FieldOf(t, "User").SetAsString(db.UserId());
  FieldOf(t, "Detail").SetAsString(detail);
  FieldOf(t, "Reference").SetAsString(reference);
  t.Post();
  undo.KeepChanges();
}

}  // namespace zv
