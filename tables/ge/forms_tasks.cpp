/*
 * Defines the fields, keys and layouts of the company's report, task, form, reminder and
 * field-property tables, with the rules for writing tasks and reading forms. A task that passes
 * Validate is noted through NoteRulesAsked; InternalPost takes that note and asks the
 * one-task-per-type rule again under a lock before the row is written. Form queries go through
 * ScanGroup, which ranges the table to one form group and runs a callback on its rows:
 * LoadGeformsToList builds set-up records there with AssignTo, and HasForm tests for a match. The
 * scans use the table's own cursor, so a caller's index, range and position do not survive them.
 */
#include "tables/ge/forms_tasks.h"

#include "engine/db_error.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/lock_until_commit.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "tables/ge/number_series.h"
#include "tables/system/public_shared_tables.h"
#include "tables/system/system_printers.h"
#include "vocabulary/combo_types.h"
#include "vocabulary/combo_values.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// The place of an entry in a key array is the index number given to SetIndexNumber, with RecordId
// at 0. New keys belong at the end: one put in the middle shifts the numbers that callers hold.
constexpr TzvFieldDecl kReportsFields[] = {ZV_GEREPORTS_FIELDS(ZV_FIELD_DECL)};
// The lookups ask for index 2 (Number), 3 (Name) and 6 (FormType, Name); the others serve lists.
constexpr TzvKeyDecl kReportsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"FormType", "Number"}},
    {kdModifiable, {"Number"}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {"IsFastReport", "Number"}},
    {kdDuplicates | kdModifiable, {"FormType", AltCollate("Name")}},
};

constexpr TzvFieldDecl kBlobFields[] = {ZV_GEREPORTSBLOB_FIELDS(ZV_FIELD_DECL)};
// Index 2 has RecCounter after ReportNumber, so a range on one report number reads that report's
// rows in counter order.
constexpr TzvKeyDecl kBlobKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"RecCounter"}},
    {kdDuplicates | kdModifiable, {"ReportNumber", "RecCounter"}},
};

// ZV_GETASKS_FIELDS also builds GeTasksObject in the header, so a field added to the macro reaches
// the stored layout and the typed record together. The keys below name their fields as text and
// must be changed by hand when a field is renamed.
constexpr TzvFieldDecl kTasksFields[] = {ZV_GETASKS_FIELDS(ZV_FIELD_DECL)};
// Only index 7 (the type) is asked for by number; the others serve the task lists.
constexpr TzvKeyDecl kTasksKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {"Status", "StartTime"}},
    {kdDuplicates | kdModifiable, {"StartTime"}},
    {kdDuplicates | kdModifiable, {"LastExecutionTime"}},
    {kdDuplicates | kdModifiable, {"Recurring", "StartTime"}},
    {kdDuplicates | kdModifiable, {"Reference"}},
    {kdDuplicates | kdModifiable, {"TaskType"}},
};

constexpr TzvFieldDecl kTaskJobFields[] = {ZV_GETASKJOB_FIELDS(ZV_FIELD_DECL)};
// Index 2 finds the jobs that belong to one record and needs both parts, since a record id says
// nothing without its table id.
constexpr TzvKeyDecl kTaskJobKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TaskJobStatus", "TaskType"}},
    {kdDuplicates | kdModifiable, {"TaskJobTableId", "TaskJobTableRecordId"}},
};

constexpr TzvFieldDecl kFormsFields[] = {ZV_GEFORMS_FIELDS(ZV_FIELD_DECL)};
// ScanGroup depends on index 1: with FormGroupId first, a range on that field alone covers the
// group and runs in FormId order. Both secondary keys carry kdDuplicates, so they do not keep two
// rows from having the same FormId.
constexpr TzvKeyDecl kFormsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"FormGroupId", "FormId"}},
    {kdDuplicates | kdModifiable, {"FormId"}},
};

constexpr TzvFieldDecl kRemindersFields[] = {ZV_GEREMINDERS_FIELDS(ZV_FIELD_DECL)};
// Indexes 2 and 4 have named constants in the class and must keep their places. Index 3 puts
// Remind between user and time, so one user's rows with the flag set can be read in time order.
constexpr TzvKeyDecl kRemindersKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"UserId", "RemindTime"}},
    {kdDuplicates | kdModifiable, {"ReminderType", "LinkRecId"}},
    {kdDuplicates | kdModifiable, {"UserId", "Remind", "RemindTime"}},
    {kdDuplicates | kdModifiable, {"ReminderType", "UserId", "LinkRecId"}},
};

constexpr TzvFieldDecl kTablePropertyFields[] = {ZV_GETABLEPROPERTY_FIELDS(ZV_FIELD_DECL)};
// Index 1 has no kdDuplicates, so a combination of form, field, table id and MiscKey can stand in
// one row only.
constexpr TzvKeyDecl kTablePropertyKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("FormName"), AltCollate("FieldName"), "TableId", "MiscKey"}},
};

constexpr int32_t kFormNumberSeries = 7;
constexpr int32_t kClaimFormGroup = 14;
constexpr int32_t kClaimSlipType = 5;
// First part of the setting key for the description file mask; AssignTo appends a part for the
// single form.
constexpr int32_t kVirtualDescFileMaskKey = 24834;

// Scans the forms of one group in key order until `stop` answers true; the range goes, also on
// an error.
template <class F>
bool ScanGroup(_TTableGeForms& t, int32_t formGroupId, F&& stop) {
  // The index is chosen before the range, because the range values are matched to the leading
  // fields of the current index.
  t.SetIndexNumber(_TTableGeForms::kByFormGroupIdFormId);
  t.SetRange({Variant(formGroupId)}, {Variant(formGroupId)});
  bool found = false;
  {
    // The inner block ends this guard's life before the return, so the range is already cancelled
    // when the caller gets the answer.
    TzvTableState restore;
    restore.OnExit([&] { t.CancelRange(); });
    // Next runs once more after a hit, before the loop looks at found. With a match on the second
    // of five forms the cursor has moved on to the third, so a caller may use the answer but must
    // not read the current row as the match.
    for (t.First(); !t.Eof() && !found; t.Next()) found = stop();
  }
  return found;
}

}  // namespace

// constinit makes the compiler refuse a layout that would need start-up code, so the layouts are
// ready before any dynamic initialisation uses them. The class infos are defined further down;
// only their addresses are needed here.
constinit const TzvTableLayout kGeReportsLayout{
    .PhysicalName = "GEREPORT", .TableId = IDTABLEGEREPORTS, .DisplayName = "Skýrslur fyrirtækis",
    .Fields = kReportsFields, .Keys = kReportsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeReportsClass};
constinit const TzvTableLayout kGeReportsBlobLayout{
    .PhysicalName = "GEREBLOB", .TableId = IDTABLEGEREPORTSBLOB, .DisplayName = "Skýrsluskrár fyrirtækis",
    .Fields = kBlobFields, .Keys = kBlobKeys, .VariableLength = true, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeReportsBlobClass};
constinit const TzvTableLayout kGeTasksLayout{
    .PhysicalName = "GETASKS", .TableId = IDTABLEGETASKS, .DisplayName = "Verkefni",
    .Fields = kTasksFields, .Keys = kTasksKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeTasksClass};
constinit const TzvTableLayout kGeTaskJobLayout{
    .PhysicalName = "GETASJOB", .TableId = IDTABLEGETASKJOB, .DisplayName = "Verkefnabiðröð",
    .Fields = kTaskJobFields, .Keys = kTaskJobKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeTaskJobClass};
constinit const TzvTableLayout kGeFormsLayout{
    .PhysicalName = "GEFORMS", .TableId = IDTABLEGEFORMS, .DisplayName = "Eyðublöð",
    .Fields = kFormsFields, .Keys = kFormsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeFormsClass};
constinit const TzvTableLayout kGeRemindersLayout{
    .PhysicalName = "GEREMIND", .TableId = IDTABLEGEREMINDERS, .DisplayName = "Áminningar",
    .Fields = kRemindersFields, .Keys = kRemindersKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeRemindersClass};
constinit const TzvTableLayout kGeTablePropertyLayout{
    .PhysicalName = "GETAPROP", .TableId = IDTABLEGETABLEPROPERTY, .DisplayName = "Eiginleikar svæða",
    .Fields = kTablePropertyFields, .Keys = kTablePropertyKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeTablePropertyClass};

ZV_TABLE_CLASS(_TTableGeReports, k_TTableBaseReportsClass);
ZV_TABLE_CLASS(_TTableGeReportsBlob, k_TTableBaseReportsBlobClass);
ZV_TABLE_CLASS(_TTableGeTasks, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeTaskJob, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeForms, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeReminders, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeTableProperty, kTzvTableClass);

_TTableGeReportsBlob::_TTableGeReportsBlob(TzvDatabase* database)
    : _TTableBaseReportsBlob(database, kGeReportsBlobLayout) {}

// The base gets the layout of the bodies besides the table's own, which ties these definitions to
// GEREBLOB.
_TTableGeReports::_TTableGeReports(TzvDatabase* database)
    : _TTableReports(database, kGeReportsLayout, kGeReportsBlobLayout, "Hefur skýrslu", 3027576) {}

_TTableGeTasks::_TTableGeTasks(TzvDatabase* database) : TzvRecordTable(database, kGeTasksLayout) {}

// Gathers the messages in one text and keeps the first field that failed, so a task lacking both
// type and description raises both messages with TaskType as the field.
void _TTableGeTasks::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GeTasksObject& o = Obj();
  std::string messages;
  TField* field = nullptr;
  const int32_t type = o.TaskType->AsInteger();
  if (type == _cbTTNotDefined) {
    ThrowOrAddValidateMessage(zvFormatString("Það verður að skilgreina tegund verkefnis.", {}, 3043161),
                              o.TaskType, messages);
    field = o.TaskType;
  } else {
    // Asked only when a type is chosen; without one there is nothing to compare with other tasks.
    if (const std::string taken = TakenRefusal(); !taken.empty()) {
      ThrowOrAddValidateMessage(taken, o.TaskType, messages);
      field = o.TaskType;
    }
  }
  if (o.Description->AsString().empty()) {
    ThrowOrAddValidateMessage(zvFormatString("Það verður að fylla út lýsingu", {}, 3043163),
                              field ? field : o.Description, messages);
    if (!field) field = o.Description;
  }
  ThrowValidateMessageIfNeeded(messages, field);
  // Reached only when nothing was raised, so InternalPost finds the note just for a row that
  // passed the rules.
  NoteRulesAsked();
}

std::string _TTableGeTasks::TakenRefusal() {
  GeTasksObject& o = Obj();
  const int32_t type = o.TaskType->AsInteger();
  // A table object of its own does the search, so the index, range and current row of the table
  // being edited stay as they are.
  _TTableGeTasks others(Database());
  others.Open();
  others.SetIndexNumber(kByTaskType);
  others.SetRange({Variant(type)}, {Variant(type)});
  bool taken = false;
  // The task's own row does not count. Editing record 4 of type 3 finds record 4 and goes on; a
  // record 9 of type 3 makes the type taken and ends the search.
  for (others.First(); !others.Eof() && !taken; others.Next())
    taken = others.Obj().RecordId->AsInteger() != o.RecordId->AsInteger();
  if (!taken) return {};
  return zvFormatString("Það er til verkefni af tegundinni %s.", {GetComboValuesByKey(kComboKeyGeTaskType, type)}, 3043162);
}

// Of two users adding a task of one type at once, the later one meets the rule's words.
void _TTableGeTasks::InternalPost() {
  // A post without the note from Validate goes straight to the base write, with no lock and no
  // second question.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  // The lock name holds the type, such as "type 3", so tasks of different types do not wait for
  // each other.
  WriteOnceUnderCodeLock(*this, "type " + std::to_string(Obj().TaskType->AsInteger()), [this] { return TakenRefusal(); },
                         Obj().TaskType, [this] { TzvRecordTable::InternalPost(); });
}

_TTableGeTaskJob::_TTableGeTaskJob(TzvDatabase* database) : TzvRecordTable(database, kGeTaskJobLayout) {}

_TTableGeForms::_TTableGeForms(TzvDatabase* database) : TzvRecordTable(database, kGeFormsLayout) {}

void _TTableGeForms::InternalPost() {
  // The number is drawn before the base writes the row, so the row is stored with it. A FormId the
  // caller has set is kept, and an edited row is left alone even when its FormId is 0.
  if (State() == dsInsert && Obj().FormId->AsInteger() == 0)
    Obj().FormId->SetAsInteger(GetNextGeNumbers(GetDefaultDatabase(*this), kFormNumberSeries));
  TzvRecordTable::InternalPost();
}

// Reads three sources: the current form row, a setting with a key for this form, and the system
// printer table. The table must stand on the wanted row; the cursor is not moved here.
void _TTableGeForms::AssignTo(TzvSetupSlipFormSetupRec& rec, std::unique_ptr<TzvSlipFormSetupList>* list) {
  GeFormsObject& o = Obj();
  // Starts from an empty record, so nothing from an earlier use of rec remains.
  rec = TzvSetupSlipFormSetupRec{};
  const int32_t formId = o.FormId->AsInteger();
  rec.TheId = formId;
  rec.FormGroupId = o.FormGroupId->AsInteger();
  rec.Description = o.Description->AsString();
  rec.NameOfDescriptionFile = o.NameOfDescriptionFile->AsString();
  rec.IsDisabled = o.IsDisabled->AsBoolean();
  rec.AutoPrintAfterInvoice = o.AutoPrintAfterInvoice->AsBoolean();
  rec.SlipType = static_cast<uint8_t>(o.SlipType->AsInteger());
  rec.PrinterDriverHandlesCopies = o.PrinterDriverHandlesCopies->AsBoolean();
  rec.AskBeforePrinting = o.AskBeforePrinting->AsBoolean();
  rec.Link_cbInventory = o.Link_cbInventory->AsBoolean();
  rec.Link_cbTransfer = o.Link_cbTransfer->AsBoolean();
  rec.Link_cbBillOfMaterial = o.Link_cbBillOfMaterial->AsBoolean();
  rec.Link_cbInventoryCount = o.Link_cbInventoryCount->AsBoolean();
  rec.InventoryPrice = o.InventoryPrice->AsInteger();
  rec.PriceWithVAT = o.PriceWithVAT->AsBoolean();
  // The table field is declared with size 256, while the record takes the text cut to 60.
  rec.InGroupSkip = Utf8Cut(o.INGroupSkip->AsString(), 60);
  rec.DefaultNrOfCopiesType = static_cast<uint8_t>(o.DefaultNrOfCopiesType->AsInteger());
  rec.Link_cbSOSalesOrder = o.Link_cbSOSalesOrder->AsBoolean();
  rec.Link_cbSOBackOrder = o.Link_cbSOBackOrder->AsBoolean();
  rec.Link_cbSOQuotation = o.Link_cbSOQuotation->AsBoolean();
  rec.Link_cbSORecurringOrder = o.Link_cbSORecurringOrder->AsBoolean();
  rec.Link_cbSOProject = o.Link_cbSOProject->AsBoolean();
  rec.Link_cbSOzvPosInvoice = o.Link_cbSOzvPosInvoice->AsBoolean();
  rec.Link_cbSODistribution = o.Link_cbSODistribution->AsBoolean();
  rec.Link_cbSOUndispSalesOrder = o.Link_cbSOUndispSalesOrder->AsBoolean();
  rec.IsUOMQuantity = o.IsUOMQuantity->AsBoolean();
  rec.IsBarcodeSelection = o.IsBarcodeSelection->AsBoolean();
  rec.FRDescriptionReport = o.FRDescriptionReport->AsInteger();
  rec.UseFRDescriptionReport = o.UseFRDescriptionReport->AsBoolean();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The setting key is the text of the general key, a hyphen and a part made from the printer type
  // and FormId, so each form can have its own mask.
  rec.TheVirtualDescFileMask = db.GetGeCtrlStringEx(
      GetControlStringKey(kVirtualDescFileMaskKey) + "-" + MapFixedPrinterTypeToString(_fpForm, formId, false));
  TPrinterSelectionRec printer;
  // Printers are found by FormId and not by RecordId, so a form whose FormId changes is looked up
  // under another printer entry.
  GetSystemPrintersTable(db)->LoadPrinter(_fpForm, formId, printer);
  rec.NumberOfCopies = printer.Copies;
  rec.ThePort = printer.PrinterPort;
  rec.TheSalesOrderPrinter = printer.ThePrinterName;
  rec.OemConvert = printer.OEMConvert;
  rec.DirectPrint = printer.PrintDirectToPrinter;
  // The two flags are kept as opposites: a form prints either directly to the printer or through
  // the Windows driver.
  rec.UseWindowsDriver = !printer.PrintDirectToPrinter;
  rec.Orientation = printer.Orientation;
  rec.UsePrinterTrays = printer.UsePrinterTrays;
  rec.PrinterTrayId = printer.PrinterTrayId;
  if (list != nullptr) AddSlipformSetupRecList(*list, rec);
}

void _TTableGeForms::LoadGeformsToList(int32_t formGroupId, std::unique_ptr<TzvSlipFormSetupList>& list) {
  // The callback answers false each time, so the scan runs through the whole group. Disabled forms
  // are added too, with IsDisabled set in their record, and the list is not emptied first. Every
  // form costs a setting read and a printer lookup.
  ScanGroup(*this, formGroupId, [&] {
    TzvSetupSlipFormSetupRec rec;
    AssignTo(rec, &list);
    return false;
  });
}

bool _TTableGeForms::HasForm(int32_t formGroup, int32_t slipType, const std::string& fieldName) {
  // The name comes from the caller: one that names no field is refused before the scan, whether
  // or not the group holds a form.
  TzvField* field = nullptr;
  if (!fieldName.empty() && (field = FieldByNameZv(fieldName)) == nullptr) FieldNotFoundError(fieldName);
  // The field pointer is found once and serves the whole scan, because the field gives the value
  // of whichever row is current. With an empty name it stays null and only the enabled state and
  // slip type count.
  return ScanGroup(*this, formGroup, [&] {
    GeFormsObject& o = Obj();
    return !o.IsDisabled->AsBoolean() && o.SlipType->AsInteger() == slipType &&
           (field == nullptr || field->AsBoolean());
  });
}

bool _TTableGeForms::PrintClaimWithInvoice() {
  // The field name is looked up at run time, so renaming AskBeforePrinting in the field macro
  // would still compile and make this call raise.
  return HasForm(kClaimFormGroup, kClaimSlipType, "AskBeforePrinting");
}

_TTableGeReminders::_TTableGeReminders(TzvDatabase* database)
    : TzvRecordTable(database, kGeRemindersLayout) {}

_TTableGeTableProperty::_TTableGeTableProperty(TzvDatabase* database)
    : TzvRecordTable(database, kGeTablePropertyLayout) {}

}  // namespace zv
