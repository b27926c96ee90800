/*
 * Provides the shared base for tables tied to an employee, and the job title table built on it.
 * The base applies the layout its subclass hands over and sets up the Employee field where there
 * is one; job titles add a check that code and description are filled in.
 */
#include "tables/ge/employee_links.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

#define ZV_GEJOBTITLES_FIELDS(F)    \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(Code, idtZString, 11)           \
  F(Description, idtZString, 51)

constexpr TzvFieldDecl kJobTitlesFields[] = {ZV_GEJOBTITLES_FIELDS(ZV_FIELD_DECL)};
// Code allows no duplicates, so a title code stored on a contact leads to one row.
constexpr TzvKeyDecl kJobTitlesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
};

}  // namespace

constinit const TzvTableLayout kGeJobTitlesLayout{
    .PhysicalName = "GEJOBTIT", .TableId = IDTABLEGEJOBTITLES, .DisplayName = "Starfstitlar",
    .Fields = kJobTitlesFields, .Keys = kJobTitlesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeJobTitlesClass};

ZV_TABLE_CLASS(_TTableGeJobTitles, kTzvTableClass);

TzvEmployeeLinkTable::TzvEmployeeLinkTable(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvTable(database) {
  UseLayout(layout);
}

// Employee numbers are numbers kept as text: right-justified they sort as numbers.
void TzvEmployeeLinkTable::DoCreateFields() {
  TzvTable::DoCreateFields();
  // The field is optional: job titles declare only Code and Description after the record header,
  // so for them this block is skipped.
  if (TzvField* f = FieldByNameZv("Employee")) {
    f->StringRJust = true;
    f->Viewid = IDTABLEGEEMPLOYEES;
  }
}

_TTableGeJobTitles::_TTableGeJobTitles(TzvDatabase* d) : TzvEmployeeLinkTable(d, kGeJobTitlesLayout) {}

void _TTableGeJobTitles::Validate(std::vector<std::string>* warningMessage) {
  TzvEmployeeLinkTable::Validate(warningMessage);
  // There is no record object here, so fields are fetched by name; the names must match the field
  // list above.
  TzvField* code = FieldByNameZv("Code");
  TzvField* description = FieldByNameZv("Description");
  std::string messages;
  TField* failed = nullptr;
  if (BOff(code->AsString()).empty()) {
    failed = code;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn kóda.", {}, 3037436), code, messages);
  }
  if (BOff(description->AsString()).empty()) {
    // Only set when Code passed, so with both blank the error carries two messages and points at
    // Code.
    if (failed == nullptr) failed = description;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn starfstitil", {}, 3037437), description, messages);
  }
  ThrowValidateMessageIfNeeded(messages, failed);
}

}  // namespace zv
