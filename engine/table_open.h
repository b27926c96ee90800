// Opening tables in one call and positioning a master table on a record id: the table utilities
// that work on whole tables.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/table_class.h"

namespace zv {

class TFieldsBaseObject;
class TzvDatabase;
class TzvTable;

// Opens a table of the class on the database. A table that already exists and belongs to another
// database is closed and moved to this one; one that is open on this database is left as it is
// (read-only is then not applied). With none, a table of the class is made. The caller owns the
// table. Raises the open's errors (the table stays made, closed).
void CreateOpenTable(TzvDatabase* database, TzvTableClass tableClass, std::unique_ptr<TzvTable>& table,
                     bool readOnly = false);
void CreateOpenTable(TzvDatabase* database, std::unique_ptr<TzvTable>& table, TzvTableClass tableClass,
                     bool readOnly = false);

// A companion table a table keeps for itself: made by `make` (unopened) on first use, and opened
// again whenever it is closed, as when the database closed all its tables (a rebuild does) and
// the owner is opened again. Raises the open's errors.
template <class T, class Make>
T& OpenCompanion(std::unique_ptr<T>& table, Make make) {
  if (!table) table = make();
  if (!table->Active()) table->Open();
  return *table;
}

// Opens a plain table over the company table of the id: the company folder, the registry's file
// name and definition file. A table that is open already is left as it is.
void CreateOpenTable(TzvDatabase* database, std::unique_ptr<TzvTable>& table, int32_t tableId);

// The same, and binds a record object made by `makeObject` to the table's fields when the table
// was opened here (an open table leaves `object` as it was). The caller owns the object, which
// must not outlive the table.
void CreateOpenTable(TzvDatabase* database, std::unique_ptr<TzvTable>& table, int32_t tableId,
                     std::unique_ptr<TFieldsBaseObject>& object,
                     const std::function<std::unique_ptr<TFieldsBaseObject>()>& makeObject);

// Positions the master table on the record with this id on index 0 (a record that is not found
// raises nothing); id 0 clears the table's buffers instead. A table in edit, insert or set-key
// state raises "Master record editstate line id "%d" not the same for table "%s"" (error 4). The
// table's index and after-scroll switch are restored, also on errors.
void CheckMasterId(int32_t id, TzvTable& table);

}  // namespace zv
