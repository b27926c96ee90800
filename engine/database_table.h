// What a database connection asks of the tables registered with it. The engine's table class
// implements it; a connection never owns a registered table.
#pragma once

#include <cstdint>
#include <string>

#include "engine/table_class.h"

namespace zv {

class TzvTable;

// A table as its connection sees it. Methods are called on the thread that owns the connection.
class TzvDatabaseTable {
public:
  virtual ~TzvDatabaseTable();

  // The table object itself.
  virtual TzvTable* AsTable() = 0;
  // The class of the object (for TableExistsInDatabase); none when it has no class entry.
  virtual TzvTableClass TableClass() const = 0;
  // The table's file name as tables are looked up by name (for example "ARCUST.DAT").
  virtual std::string TableNameForDatabase() const = 0;

  // Open, close and refresh the table for the connection's OpenDataSets, CloseDataSets and
  // RefreshDataSets; exceptions pass through.
  virtual void OpenForDatabase() = 0;
  virtual void CloseForDatabase() = 0;
  virtual void RefreshForDatabase() = 0;

  // Whether a rollback cancels the table's pending insert or edit, and that cancel.
  virtual bool CancelOnPostExceptions() const = 0;
  virtual void CancelForDatabase() = 0;

  // For the lock test: the 4-byte position in the active record buffer (0 when none), the full
  // file name (directory and table name) and the size of a record image.
  virtual int32_t ActiveRecordPosition() const = 0;
  virtual std::string FullFileName() const = 0;
  virtual int RecordSize() const = 0;

  // The connection is going away while the table is still registered: the table forgets it.
  virtual void DatabaseDestroyed() = 0;
};

}  // namespace zv
