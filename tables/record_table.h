// The common shape of a table class that works on one declared layout: the class fixes file,
// folder and table id in its constructor and binds its record object whenever the table builds its
// fields (each open).
#pragma once

#include <memory>

#include "engine/record_object.h"
#include "engine/zv_table.h"
#include "foundation/exception.h"

namespace zv {

// A table whose current record is read and written through the record object TObject. The object
// belongs to the table and is made anew at each open; callers keep no reference to it across a
// close.
template <class TObject>
class TzvRecordTable : public TzvTable {
public:
  using TzvTable::TzvTable;

  // The record object of the open table. Raises zv::Exception on a table never opened.
  TObject& Obj() {
    if (!fObj) throw Exception("Record object not bound in table \"" + TableName() + "\"");
    return *fObj;
  }

protected:
  void DoCreateFields() override {
    TzvTable::DoCreateFields();
    fObj = std::make_unique<TObject>();
    BindRecordObject(*fObj, zvFieldList(), this, TableName(), SkipObjCheck);
  }

  std::unique_ptr<TObject> fObj;
};

}  // namespace zv
