/*
 * Gives the three dictionary tables classes that take their fields from layouts declared in code
 * instead of a definition file. The shared base constructor applies the layout and names "#" as
 * the definition, and when the table asks for its definition the base fills the empty filer from
 * that same layout. The derived classes then set display options, compute a file name, fill in new
 * rows and validate them, each override calling its base first. Registration makes the classes
 * known to the table registry.
 */
#include "engine/dictionary_table_classes.h"

#include <memory>
#include <mutex>

#include "engine/database.h"
#include "engine/dictionary_tables.h"
#include "engine/table_def.h"
#include "engine/table_ids.h"
#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

// A field that the table does not have is passed over silently.
void SetOption(TzvTable& t, const char* name, TFieldOptions option) {
  if (TzvField* f = t.FieldByNameZv(name)) f->FieldOptions = option;
}

}  // namespace

ZV_TABLE_CLASS(_TTableTableDef, kTzvTableClass);
ZV_TABLE_CLASS(_TTableFieldDef, kTzvTableClass);
ZV_TABLE_CLASS(_TTableFieldSet, kTzvTableClass);

// Only a reference to the layout is kept, and it is read again when the definition is created, so
// the layout has to outlive the table.
_TDictionaryTable::_TDictionaryTable(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvTable(database), fLayout(layout) {
  UseLayout(layout);
  SetTableDefFileName("#");
}

void _TDictionaryTable::AfterCreateTableDefFile(TTableTabFiler& reader) {
  TzvTable::AfterCreateTableDefFile(reader);
  // The definition is "#" (no file), and these tables must not be described by the dictionary
  // they hold, so the filer starts empty and the declared layout supplies every field.
  if (reader.FieldCount() > 0) return;
  // The filer takes ownership of what it is given, so each definition is copied to the heap.
  for (const TTableTabFieldDef& d : LayoutFieldDefs(fLayout))
    reader.AddDef(std::make_unique<TTableTabFieldDef>(d));
}

_TTableTableDef::_TTableTableDef(TzvDatabase* database)
    : _TDictionaryTable(database, kTableDefLayout) {}

_TTableFieldDef::_TTableFieldDef(TzvDatabase* database)
    : _TDictionaryTable(database, kFieldDefLayout) {
  AddLookupField("TableFilename", "TableFilename", ftString, 41, nullptr, false, 0, 0);
}

void _TTableFieldDef::DoCreateFields() {
  _TDictionaryTable::DoCreateFields();
  SetOption(*this, "TableId", foTableIdToName);
  SetOption(*this, "TypeOfField", foPerFieldType);
}

// Derives the file name from TableId each time the lookup fields are computed. It is skipped when
// TableFilename is absent or not active.
void _TTableFieldDef::DoOnLookupfields() {
  _TDictionaryTable::DoOnLookupfields();
  TzvField* name = FieldByNameZv("TableFilename");
  TzvField* id = FieldByNameZv("TableId");
  if (name != nullptr && name->Active() && id != nullptr)
    name->SetAsString(IdTableConsToFileName(id->AsInteger(), ".DAT"));
}

_TTableFieldSet::_TTableFieldSet(TzvDatabase* database)
    : _TDictionaryTable(database, kFieldSetLayout) {}

void _TTableFieldSet::DoCreateFields() {
  _TDictionaryTable::DoCreateFields();
  SetOption(*this, "TableId", foTableIdToName);
  if (TzvField* f = FieldByNameZv("Company")) f->Viewid = IDTABLECOMPANY;
  if (TzvField* f = FieldByNameZv("User")) f->Viewid = IDTABLEUSERS;
}

void _TTableFieldSet::DoOnNewRecord() {
  _TDictionaryTable::DoOnNewRecord();
  // Without a database there is no company or user to take, and the row keeps what the base class
  // gave it.
  if (Database() == nullptr) return;
  FieldByNameZv("Company")->SetAsString(Database()->Company());
  FieldByNameZv("User")->SetAsString(Database()->UserId());
}

// A FieldName that is empty or holds only spaces counts as missing. `warningMessage` goes only to
// the base class; the message raised here is gathered in `messages` and handed on at the end
// together with its field.
void _TTableFieldSet::Validate(std::vector<std::string>* warningMessage) {
  _TDictionaryTable::Validate(warningMessage);
  std::string messages;
  TField* field = nullptr;
  TzvField* fieldName = FieldByNameZv("FieldName");
  if (fieldName != nullptr &&
      fieldName->AsString().find_first_not_of(' ') == std::string::npos) {
    field = fieldName;
    ThrowOrAddValidateMessage("Fylla þarf út Fieldname", field, messages);
  }
  ThrowValidateMessageIfNeeded(messages, field);
}

// Concurrent callers wait until the first has finished, so none returns before the classes are
// registered. If registering throws, the next call tries again.
void RegisterDictionaryTableClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (TzvTableClass cls : {&k_TTableTableDefClass, &k_TTableFieldDefClass,
                              &k_TTableFieldSetClass})
      RegisterzvTableClass(cls);
  });
}

}  // namespace zv
