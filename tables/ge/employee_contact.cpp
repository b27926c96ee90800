/*
 * Defines the table of an employee's contacts and checks each contact before it is saved. A
 * contact belongs to an employee through the employee number, which is declared as a reference and
 * is also the first part of the key. Validate tests the employee and contact number first and the
 * postcode, country and job title after them, then raises the gathered messages in one error.
 */
#include "tables/ge/employee_contact.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "tables/ge/employee.h"
#include "tables/ge/national_register.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kEmployeeContactFields[] = {ZV_GEEMPLOYEECONTACT_FIELDS(ZV_FIELD_DECL)};
// Index 1 allows no duplicates, so a contact number is unique within one employee, while two
// employees may each have a contact "1". The employee's delete also uses this index with the
// employee number alone, so Employee must stay its first part.
constexpr TzvKeyDecl kEmployeeContactKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Employee", AltCollate("Number")}},
};

// A contact names its employee by number ("Starfsmaður \"...\" er ekki til."); the employee's delete
// takes his contacts with him.
constexpr TzvReferenceDecl kEmployeeContactReferences[] = {
    {"Employee", IDTABLEGEEMPLOYEES, _TTableGeEmpl::kByNumber}};

}  // namespace

constinit const TzvTableLayout kGeEmployeeContactLayout{
    .PhysicalName = "GEEMPLCT", .TableId = IDTABLEGEEMPLOYEESCONTACTS,
    .DisplayName = "Tengiliðir starfsmanna", .Fields = kEmployeeContactFields, .Keys = kEmployeeContactKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGeEmployeeContactClass,
    .References = kEmployeeContactReferences};

ZV_TABLE_CLASS(_TTableGeEmployeeContact, kTzvTableClass);

_TTableGeEmployeeContact::_TTableGeEmployeeContact(TzvDatabase* database)
    : TzvRecordTable(database, kGeEmployeeContactLayout) {
  UseDefaultRec = true;
}

void _TTableGeEmployeeContact::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GeEmployeeContactObject& o = *fObj;
  // Justified like Number in the employee table, so that the same employee number has the same
  // form in both.
  o.Employee->StringRJust = true;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.ZipCode->Viewid = IDTABLEPOSTCODES;
  o.CountryCode->Viewid = IDTABLECOUNTRY;
  o.JobTitleCode->Viewid = IDTABLEGEJOBTITLES;
}

// The field the messages point at: the last failing of the employee and the number, else the
// first failing of the codes.
void _TTableGeEmployeeContact::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeEmployeeContactObject& o = Obj();
  std::string messages;
  // Key failures overwrite keyField, code failures keep the first. With an unknown employee, a
  // blank number and a wrong postcode, keyField ends as Number and codeField as ZipCode, and the
  // error points at Number.
  TField* keyField = nullptr;
  TField* codeField = nullptr;
  const std::string employee = o.Employee->AsString();
  // A missing employee and an unknown one are separate cases, so a blank field gives one message
  // and not two.
  if (BOff(employee).empty()) {
    keyField = o.Employee;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn númer starfsmanns.", {}, 3047548), o.Employee, messages);
  } else if (!GeEmployeeExists(db, employee, false)) {
    keyField = o.Employee;
    ThrowOrAddValidateMessage(zvFormatString("Starfsmaður \"%s\" er ekki til.", {_BOff(employee)}, 3047549),
                              o.Employee, messages);
  }
  const std::string number = o.Number->AsString();
  // The duplicate test runs only on insert, because a stored contact being edited would find
  // itself. It also needs an employee, as contact numbers are unique only within one.
  if (BOff(number).empty()) {
    keyField = o.Number;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn númer.", {}, 3040370), o.Number, messages);
  } else if (State() == dsInsert && !BOff(employee).empty() &&
             GeEmployeeContactExists(db, employee, number, false)) {
    keyField = o.Number;
    ThrowOrAddValidateMessage(zvFormatString("Þegar er tengiliður með þetta númer.", {}, 3040371), o.Number,
                              messages);
  }
  // Codes are optional: an empty value returns early, and so does one found in its list.
  auto code = [&](TzvField* f, int32_t tableId, const char* text, int textNumber) {
    const std::string value = f->AsString();
    if (value.empty() || PublicListRowExists(db, tableId, value)) return;
    if (codeField == nullptr) codeField = f;
    ThrowOrAddValidateMessage(zvFormatString(text, {value}, textNumber), f, messages);
  };
  code(o.ZipCode, IDTABLEPOSTCODES, "Póstnúmerið %s er ekki til.", 3037065);
  code(o.CountryCode, IDTABLECOUNTRY, "Landið %s er ekki til.", 3037066);
  // Job titles are the company's own table and have their own lookup, so they do not go through
  // the lambda above.
  const std::string title = o.JobTitleCode->AsString();
  if (!title.empty() && !GeJobTitleExists(db, title, false)) {
    if (codeField == nullptr) codeField = o.JobTitleCode;
    ThrowOrAddValidateMessage(zvFormatString("Starfstitill %s er ekki til.", {title}, 3042447), o.JobTitleCode,
                              messages);
  }
  // A key failure takes precedence over a code failure, whichever fields failed.
  ThrowValidateMessageIfNeeded(messages, keyField ? keyField : codeField);
}

}  // namespace zv
