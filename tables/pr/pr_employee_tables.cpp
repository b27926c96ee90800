/*
 * Declares seven payroll tables that share two field lists and three key lists, differing
 * otherwise in file, id, display name and class. Each constructor hands its layout to the base
 * table, and each DoCreateFields lets the base create the fields before the employee number is
 * marked right-justified. A change to a shared list therefore reaches each layout that names it.
 * No rules or posting are added here, so these tables write as the base table does.
 */
#include "tables/pr/pr_employee_tables.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

// Shared by five layouts: void pay slips, PRRSK201, estimated salaries, leave-hours adjustments
// and absences.
constexpr TzvFieldDecl kRowFields[] = {ZV_PR_EMPLOYEE_ROW_FIELDS(ZV_FIELD_DECL)};
// Shared by the journal lines and the posted journal lines, which keeps the two record shapes
// alike.
constexpr TzvFieldDecl kLineFields[] = {ZV_PR_EMPLOYEE_LINE_FIELDS(ZV_FIELD_DECL)};

// The employee's key at index 1 or 2; the indexes before it are placeholders on the same key
// until the payroll module declares its own.
constexpr TzvKeyDecl kEmployee1Keys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};
// Only PRRSK201 uses this list. Its employee key is the one at index 2, so dropping the middle
// entry would shift it to index 1.
constexpr TzvKeyDecl kEmployee2Keys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee"}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};
// The lines are keyed by head and sequence number instead of a record id of their own. That key is
// declared without duplicates, while the employee key allows them, as one employee may have many
// lines.
constexpr TzvKeyDecl kLineEmployee1Keys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};

void RightJustifyEmployee(TzvTable& table) {
  // The field is found by name, so one helper serves both field lists; a table without such a
  // field is left alone.
  if (TzvField* f = table.FieldByNameZv("Employee")) f->StringRJust = true;
}

}  // namespace

// The layout points at the shared static lists and at the class info, all of which live as long as
// the program does.
constinit const TzvTableLayout kPrVoidPaySlipsLayout{
    .PhysicalName = "PRVPS", .TableId = IDTABLEPRVOIDPAYSLIPS, .DisplayName = "Ógildir launaseðlar", .Fields = kRowFields,
    .Keys = kEmployee1Keys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrVoidPaySlipsClass};
ZV_TABLE_CLASS(_TTablePrVoidPaySlips, kTzvTableClass);
_TTablePrVoidPaySlips::_TTablePrVoidPaySlips(TzvDatabase* database) : TzvTable(database) { UseLayout(kPrVoidPaySlipsLayout); }
void _TTablePrVoidPaySlips::DoCreateFields() {
  // The inherited call creates the fields; before it there is no Employee field to mark. The same
  // order holds in the other six classes.
  TzvTable::DoCreateFields();
  RightJustifyEmployee(*this);
}

// Takes the three-entry key list, unlike the other row tables here.
constinit const TzvTableLayout kPrRsk201Layout{
    .PhysicalName = "PRRSK201", .TableId = IDTABLEPRRSK201, .DisplayName = "Launamiðar", .Fields = kRowFields,
    .Keys = kEmployee2Keys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrRsk201Class};
ZV_TABLE_CLASS(_TTablePrRsk201, kTzvTableClass);
_TTablePrRsk201::_TTablePrRsk201(TzvDatabase* database) : TzvTable(database) { UseLayout(kPrRsk201Layout); }
void _TTablePrRsk201::DoCreateFields() {
  TzvTable::DoCreateFields();
  RightJustifyEmployee(*this);
}

// Uses the line fields, so HeadId and SequenceNumber come from the memo line header and the
// employee follows them.
constinit const TzvTableLayout kPrJournalLineLayout{
    .PhysicalName = "PRJLINE", .TableId = IDTABLEPRJOURNALLINE, .DisplayName = "Launadagbókarlínur", .Fields = kLineFields,
    .Keys = kLineEmployee1Keys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrJournalLineClass};
ZV_TABLE_CLASS(_TTablePrJournalLine, kTzvTableClass);
_TTablePrJournalLine::_TTablePrJournalLine(TzvDatabase* database) : TzvTable(database) { UseLayout(kPrJournalLineLayout); }
void _TTablePrJournalLine::DoCreateFields() {
  TzvTable::DoCreateFields();
  RightJustifyEmployee(*this);
}

// Has the same fields and keys as the unposted lines; only the file, id, display name and class
// tell the two apart.
constinit const TzvTableLayout kPrPostedJournalLineLayout{
    .PhysicalName = "PRPJLINE", .TableId = IDTABLEPRPOSTEDJOURNALLINE, .DisplayName = "Bókaðar launadagbókarlínur", .Fields = kLineFields,
    .Keys = kLineEmployee1Keys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrPostedJournalLineClass};
ZV_TABLE_CLASS(_TTablePrPostedJournalLine, kTzvTableClass);
_TTablePrPostedJournalLine::_TTablePrPostedJournalLine(TzvDatabase* database) : TzvTable(database) { UseLayout(kPrPostedJournalLineLayout); }
void _TTablePrPostedJournalLine::DoCreateFields() {
  TzvTable::DoCreateFields();
  RightJustifyEmployee(*this);
}

// Back to the plain row fields, with the employee key at index 1.
constinit const TzvTableLayout kPrEstimatedSalariesLayout{
    .PhysicalName = "PRESEMPL", .TableId = IDTABLEPRESTIMATEDSALARIES, .DisplayName = "Áætluð laun", .Fields = kRowFields,
    .Keys = kEmployee1Keys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrEstimatedSalariesClass};
ZV_TABLE_CLASS(_TTablePrEstimatedSalaries, kTzvTableClass);
_TTablePrEstimatedSalaries::_TTablePrEstimatedSalaries(TzvDatabase* database) : TzvTable(database) { UseLayout(kPrEstimatedSalariesLayout); }
void _TTablePrEstimatedSalaries::DoCreateFields() {
  TzvTable::DoCreateFields();
  RightJustifyEmployee(*this);
}

// Built as the estimated salaries are; index 1 finds an employee's adjustments.
constinit const TzvTableLayout kPrLeaveHoursAdjustmentLayout{
    .PhysicalName = "PRLEHADJ", .TableId = IDTABLEPRLEAVEHOURSADJUSTMENT, .DisplayName = "Leiðréttingar orlofstíma", .Fields = kRowFields,
    .Keys = kEmployee1Keys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrLeaveHoursAdjustmentClass};
ZV_TABLE_CLASS(_TTablePrLeaveHoursAdjustment, kTzvTableClass);
_TTablePrLeaveHoursAdjustment::_TTablePrLeaveHoursAdjustment(TzvDatabase* database) : TzvTable(database) { UseLayout(kPrLeaveHoursAdjustmentLayout); }
void _TTablePrLeaveHoursAdjustment::DoCreateFields() {
  TzvTable::DoCreateFields();
  RightJustifyEmployee(*this);
}

// Index 1 finds an employee's absences; duplicates are allowed there, so he may have several.
constinit const TzvTableLayout kPrEmployeeAbsenceLayout{
    .PhysicalName = "PREMPAB", .TableId = IDTABLEPREMPLOYEEABSENCE, .DisplayName = "Fjarvistir", .Fields = kRowFields,
    .Keys = kEmployee1Keys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrEmployeeAbsenceClass};
ZV_TABLE_CLASS(_TTablePrEmployeeAbsence, kTzvTableClass);
_TTablePrEmployeeAbsence::_TTablePrEmployeeAbsence(TzvDatabase* database) : TzvTable(database) { UseLayout(kPrEmployeeAbsenceLayout); }
void _TTablePrEmployeeAbsence::DoCreateFields() {
  TzvTable::DoCreateFields();
  RightJustifyEmployee(*this);
}

}  // namespace zv
