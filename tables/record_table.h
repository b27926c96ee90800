// The common shape of a table class that works on one declared layout: the layout fixes file,
// folder, table id and class (TzvTable::UseLayout), and the table binds its record object whenever
// it builds its fields (each open).
#pragma once

#include <memory>
#include <utility>

#include "engine/record_object.h"
#include "engine/zv_table.h"
#include "foundation/exception.h"

namespace zv {

// A table whose current record is read and written through the record object TObject. The object
// belongs to the table and is made anew at each open; callers keep no reference to it across a
// close. TBase is the table's parent class (a document head or line base, say).
template <class TObject, class TBase = TzvTable>
class TzvRecordTable : public TBase {
public:
  using TBase::TBase;
  // A table of the declared layout (file, folder, id and class from it).
  TzvRecordTable(TzvDatabase* database, const TzvTableLayout& layout) : TBase(database) {
    this->UseLayout(layout);
  }

  // The record object of the open table. Raises zv::Exception on a table never opened.
  TObject& Obj() {
    if (!fObj) throw Exception("Reitir skrárinnar \"" + this->RegisterName() + "\" eru ekki tengdir færslu hennar.");
    return *fObj;
  }

protected:
  void DoCreateFields() override {
    TBase::DoCreateFields();
    fObj = std::make_unique<TObject>();
    BindRecordObject(*fObj, this->zvFieldList(), this, this->TableName(), this->SkipObjCheck);
  }

  // For a rule the validation checks that another user's write can break before this one's (a code
  // held once): the validation notes that its rules were asked, and the write takes the note and
  // asks the rule again under its lock. A row written without validation is written as before; a
  // cancel forgets the note, so that it never passes to the next row.
  void NoteRulesAsked() { fRulesAsked = true; }
  bool TakeRulesAsked() { return std::exchange(fRulesAsked, false); }
  void InternalCancel() override {
    fRulesAsked = false;
    TBase::InternalCancel();
  }

  std::unique_ptr<TObject> fObj;

private:
  bool fRulesAsked = false;
};

// Declares the record object Cls of a declared layout: slots named as the layout's field list.
#define ZV_LAYOUT_OBJECT(Cls, Layout, FIELDS)            \
  class Cls : public ::zv::TFieldsBaseObject {           \
  public:                                                \
    Cls() : ::zv::TFieldsBaseObject(Layout) {}           \
    ZV_RECORD_SLOTS(FIELDS)                              \
  };

}  // namespace zv
