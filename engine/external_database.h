// The link through which a table mirrors its writes to an outside system's database. A table
// class that mirrors its records hands one out from CreateExternalDatabase; the table owns it and
// passes every insert, edit and delete to it after the record manager has done its part.
#pragma once

namespace zv {

class TzvTable;

// An outside database a table mirrors to. Owned by its table; used on the table's thread.
class TzvExternalDatabase {
public:
  TzvExternalDatabase() = default;
  TzvExternalDatabase(const TzvExternalDatabase&) = delete;
  TzvExternalDatabase& operator=(const TzvExternalDatabase&) = delete;
  virtual ~TzvExternalDatabase();

  // Called after `table` stored its current record (isDelete false; the table's PostState tells
  // an insert from an edit) or deleted it (true). The record is already written: what this
  // raises reaches the caller of the post or delete but undoes nothing.
  virtual void InsertEditDelete(TzvTable& table, bool isDelete) = 0;
};

}  // namespace zv
