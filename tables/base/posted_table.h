// The posted copy of an open table class: the open class's fields and rules in a file of its own
// (the posted layout), with its own record object bound after the open class's.
#pragma once

#include <memory>

#include "engine/record_object.h"
#include "foundation/exception.h"
#include "tables/record_table.h"

namespace zv {

// TOpen has a constructor taking the database and the layout.
template <class TOpen, class TPostedObject>
class TzvPostedTable : public TOpen {
public:
  TzvPostedTable(TzvDatabase* database, const TzvTableLayout& layout) : TOpen(database, layout) {}

  TPostedObject& Obj() {
    if (!fPostedObj) throw Exception("Reitir skrárinnar \"" + this->RegisterName() + "\" eru ekki tengdir færslu hennar.");
    return *fPostedObj;
  }

protected:
  void DoCreateFields() override {
    TOpen::DoCreateFields();
    fPostedObj = std::make_unique<TPostedObject>();
    BindRecordObject(*fPostedObj, this->zvFieldList(), this, this->TableName(), this->SkipObjCheck);
  }

  std::unique_ptr<TPostedObject> fPostedObj;
};

}  // namespace zv
