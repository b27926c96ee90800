/*
 * Brings tables into an open state for callers that keep them in their own unique_ptr, and
 * positions a master table by record id. A table is made from its class or from a company table
 * id, then given its database and opened. Since the caller's pointer survives between calls, a
 * repeated call reuses the table and returns early if it is still open.
 */
#include "engine/table_open.h"

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/record_object.h"
#include "engine/record_manager_call.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/zv_table.h"

namespace zv {

void CreateOpenTable(TzvDatabase* database, TzvTableClass tableClass, std::unique_ptr<TzvTable>& table,
                     bool readOnly) {
  if (table) {
    // Closing comes first so that the Active test below does not return with the table still on
    // the other database.
    if (table->Database() != database) table->Close();
    if (table->Active()) return;
    table->SetDatabase(database);
  } else {
    // The class is needed only to make a table, so an existing one is reopened even with a null
    // class.
    if (!tableClass || !tableClass->Create)
      throw Exception("CreateOpenTable: no table class to make a table of");
    table = tableClass->Create();
    table->SetDatabase(database);
  }
  // Set before Open so that the open uses it. A false `readOnly` leaves the table's present mode
  // alone.
  if (readOnly) table->SetOpenMode(omREADONLY);
  table->Open();
}

void CreateOpenTable(TzvDatabase* database, std::unique_ptr<TzvTable>& table, TzvTableClass tableClass,
                     bool readOnly) {
  CreateOpenTable(database, tableClass, table, readOnly);
}

namespace {

// Opens the table of the id; answers whether it was opened here.
bool OpenById(TzvDatabase* database, std::unique_ptr<TzvTable>& table, int32_t tableId) {
  // Only a new table is set up from `tableId`; an existing one keeps the id and file names it has.
  if (!table) {
    table = std::make_unique<TzvTable>(database);
    // Tables opened by id always live in the company folder.
    table->SetDatapath("COMPANY");
    table->UseCompany = true;
    table->SetTableID(tableId);
    table->SetTableName(IdTableConsToFileName(tableId, ".DAT"));
    table->SetTableDefFileName(GetTableDefFileName(tableId));
  }
  if (table->Active()) return false;
  table->SetDatabase(database);
  table->Open();
  return true;
}

}  // namespace

void CreateOpenTable(TzvDatabase* database, std::unique_ptr<TzvTable>& table, int32_t tableId) {
  OpenById(database, table, tableId);
}

void CreateOpenTable(TzvDatabase* database, std::unique_ptr<TzvTable>& table, int32_t tableId,
                     std::unique_ptr<TFieldsBaseObject>& object,
                     const std::function<std::unique_ptr<TFieldsBaseObject>()>& makeObject) {
  if (!OpenById(database, table, tableId)) return;
  // Held locally until bound, so an error while binding leaves the caller's `object` as it was.
  std::unique_ptr<TFieldsBaseObject> made = makeObject();
  // Bound after the open: the object record size check of the open does not apply to it.
  BindRecordObject(*made, table->zvFieldList(), table.get(), table->TableName(), table->SkipObjCheck);
  object = std::move(made);
}

void CheckMasterId(int32_t id, TzvTable& table) {
  // Tested before the state, so id 0 clears the buffers even during an edit.
  if (id == 0) {
    table.ClearActiveAndReadBuffers();
    return;
  }
  TDataSetState state = table.State();
  if (state == dsEdit || state == dsInsert || state == dsSetKey)
    DbError("Master record editstate line id \"%d\" not the same for table \"%s\"", {id, table.DisplayName()}, 4);
  const int index = table.IndexNumber();
  const bool afterScroll = table.DisableDoAfterScroll();
  table.DisableControls();
  table.SetDisableDoAfterScroll(true);
  TzvTableState positioning;
  // Runs when `positioning` leaves scope. The index goes back first, while the after-scroll switch
  // and the controls are still off, so restoring it does not set them going.
  positioning.OnExit([&] {
    table.SetIndexNumber(index);
    table.SetDisableDoAfterScroll(afterScroll);
    table.EnableControls();
  });
  table.SetIndexNumber(0);
  table.Findkey({Variant(id)});
}

}  // namespace zv
