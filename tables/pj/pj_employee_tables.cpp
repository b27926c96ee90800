/*
 * Describes the project transaction and rate code tables to the engine and holds the rules a rate
 * must pass. The field and key arrays feed the two layouts, each layout points at its table class,
 * and the rate table's constructor hands its layout to the record table. Validate carries the main
 * logic: it checks the job, employee and phase a rate applies to, then the items that price its
 * day time and overtime, gathering messages along the way.
 */
#include "tables/pj/pj_employee_tables.h"

#include "engine/table_utils.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/project_lookups.h"
#include "tables/ge/employee.h"
#include "tables/ge/feature_switches.h"
#include "tables/pj/pj_rate_items.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {


// The same field list builds the record object in the header, so a column added there changes both
// and their order stays in step.
constexpr TzvFieldDecl kPJTransFields[] = {ZV_PJTRANS_FIELDS(ZV_FIELD_DECL)};
// A key's place in this array is its index number: kByJobNumberJournalDate is 1, kByInvoiceLine 12
// and kByJobRequestId 15. A key inserted in the middle would shift the later ones away from their
// constants.
constexpr TzvKeyDecl kPJTransKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {"JournalDate"}},
    {kdDuplicates | kdModifiable, {"EmployeeNumber", "JournalDate"}},
    // Indexes 4 to 14 order the transactions for the project lists until the project work
    // declares its own, but 12 finds the rows a sales line billed; index 15 finds a job
    // request's transactions.
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "EmployeeNumber", "JournalDate"}},
    {kdDuplicates | kdModifiable, {"EmployeeNumber", AltCollate("JobNumber")}},
    {kdDuplicates | kdModifiable, {"JournalDate", AltCollate("JobNumber")}},
    {kdDuplicates | kdModifiable, {"JournalDate", "EmployeeNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "Quantity"}},
    {kdDuplicates | kdModifiable, {"EmployeeNumber", "Quantity"}},
    {kdDuplicates | kdModifiable, {"Quantity"}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "JournalDate", "EmployeeNumber"}},
    {kdDuplicates | kdModifiable, {"InvoiceNumber", "InvoiceHeadId", "InvoiceLineId"}},
    {kdDuplicates | kdModifiable, {"JournalDate", AltCollate("JobNumber"), "EmployeeNumber"}},
    {kdDuplicates | kdModifiable, {"JournalDate", "EmployeeNumber", AltCollate("JobNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("JobRequestId"), "JournalDate"}},
};

constexpr TzvFieldDecl kPjTaxCodesFields[] = {ZV_PJTAXCODES_FIELDS(ZV_FIELD_DECL)};
// Position is the index number here too: 1 is job, employee and phase, 2 is job and phase, 4 is
// the employee alone. kdDuplicates lets several rates carry the same combination.
constexpr TzvKeyDecl kPjTaxCodesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "Employee", "PhaseId"}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "PhaseId"}},
    {kdDuplicates | kdModifiable, {"PhaseId"}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};
// A rate names its employee by number ("Starfsmaður er ekki til."); the employee's delete refuses
// while a rate names him.
constexpr TzvReferenceDecl kPjTaxCodesReferences[] = {{"Employee", IDTABLEGEEMPLOYEES, _TTableGeEmpl::kByNumber}};

}  // namespace

// constinit fixes the layout before any dynamic initialiser runs, so static objects in other files
// can use it whatever their order.
constinit const TzvTableLayout kPJTransLayout{
    .PhysicalName = "PJTRANS", .TableId = IDTABLEPJTRANSACTIONS, .DisplayName = "Verkhreyfingar",
    .Fields = kPJTransFields, .Keys = kPJTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePJTransClass};
constinit const TzvTableLayout kPjTaxCodesLayout{
    .PhysicalName = "PJTAXCOD", .TableId = IDTABLEPJTAXCODES, .DisplayName = "Taxtar verka",
    .Fields = kPjTaxCodesFields, .Keys = kPjTaxCodesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjTaxCodesClass, .References = kPjTaxCodesReferences};

ZV_TABLE_CLASS(_TTablePJTrans, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePjTaxCodes, kTzvTableClass);

_TTablePjTaxCodes::_TTablePjTaxCodes(TzvDatabase* database) : TzvRecordTable(database, kPjTaxCodesLayout) {}

void _TTablePjTaxCodes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PjTaxCodesObject& o = *fObj;
  // Employee numbers are held right-justified, which is why Validate strips the blanks before
  // looking one up.
  o.Employee->StringRJust = true;
  o.JobNumber->Viewid = IDTABLEPJJOB;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.PhaseId->Viewid = IDTABLEPJPHASES;
  for (TzvField* f : {o.ItemCodeForDayTime, o.ItemCodeForOverTime, o.ItemCodeForDriveKm, o.ItemCodeForDriveTrip,
                      o.ItemCodeForDayPay})
    f->Viewid = IDTABLEINITEMS;
}

void _TTablePjTaxCodes::InternalOpen() {
  TzvRecordTable::InternalOpen();
  // Only the display changes: the phase field stays in the record, and Validate still reads it
  // while it is hidden.
  if (!PjPhasesVisible(GetDefaultDatabase(*this))) HideField(fObj->PhaseId);
}

// Every rule runs; the messages go to the first failing rule's field (none for the first rule).
void _TTablePjTaxCodes::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjTaxCodesObject& o = *fObj;
  std::string messages;
  TField* failed = nullptr;
  bool anyFailed = false;
  auto fail = [&](const std::string& text, TzvField* field) {
    // The flag is needed because the first failing rule may have no field. With job, employee and
    // phase all blank, the first rule leaves failed null, and the later rules must not put their
    // own field there.
    if (!anyFailed) failed = field;
    anyFailed = true;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const std::string job = o.JobNumber->AsString(), employee = o.Employee->AsString(), phase = o.PhaseId->AsString();
  const bool noJob = BOff(job).empty(), noEmployee = BOff(employee).empty(), noPhase = BOff(phase).empty();
  if (noJob && noEmployee && noPhase) fail(zvFormatString("Skrá þarf gildi.", {}, 3011359), nullptr);
  if (!noJob && !PjJobExists(db, job, false))
    fail(zvFormatString("Verknúmer er ekki til.", {}, 3011360), o.JobNumber);
  if (!noEmployee) {
    if (!GeEmployeeExists(db, _BOff_(employee), false))
      fail(zvFormatString("Starfsmaður er ekki til.", {}, 3011361), o.Employee);
    else if (db.SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv("Status")->AsInteger() != _cbPrActive)
      fail(zvFormatString("Starfsmaður er ekki virkur eða hættur.", {}, 3011362), o.Employee);
  }
  if (!noPhase && !PjPhaseExists(db, phase, false))
    fail(zvFormatString("Verkþáttur er ekki til.", {}, 3011363), o.PhaseId);
  // A job may stand alone or with either of the others, but without one both employee and phase
  // are required. Employee 7 with no job and no phase passes the first test and fails on PhaseId;
  // employee 7 with a phase passes both.
  if (noJob) {
    if (noEmployee)
      fail(zvFormatString("Ekki er leyfilegt að skrá einungis verkþátt.", {}, 3011364), o.Employee);
    if (noPhase)
      fail(zvFormatString("Ekki er leyfilegt að skrá einungis starfsmann.", {}, 3011365), o.PhaseId);
  }
  // The day rate is required, so its code is looked up without a test for empty. An item that is
  // both inactive and a stock item gives two messages.
  const TPjRateItem day = PjRateItem(db, o.ItemCodeForDayTime->AsString());
  if (!day.Exists) {
    fail(zvFormatString("Vinnutaxti er ekki til.", {}, 3011366), o.ItemCodeForDayTime);
  } else {
    if (day.Inactive) fail(zvFormatString("Vörunúmer fyrir vinnutaxta er óvirkt.", {}, 3011367), o.ItemCodeForDayTime);
    if (day.StockItem)
      fail(zvFormatString("Vörunúmer fyrir vinnutaxta er lagervara, en slíkt er ekki leyfilegt.", {}, 3011368),
           o.ItemCodeForDayTime);
  }
  // Overtime is optional: an empty code skips these rules, while a code that is filled in must
  // meet the same three conditions as the day rate.
  if (!o.ItemCodeForOverTime->AsString().empty()) {
    const TPjRateItem over = PjRateItem(db, o.ItemCodeForOverTime->AsString());
    if (!over.Exists) {
      fail(zvFormatString("Yfirvinnutaxti er ekki til.", {}, 3038169), o.ItemCodeForOverTime);
    } else {
      if (over.Inactive)
        fail(zvFormatString("Vörunúmer fyrir yfirvinnutaxta er óvirkt.", {}, 3038170), o.ItemCodeForOverTime);
      if (over.StockItem)
        fail(zvFormatString("Vörunúmer fyrir yfirvinnutaxta er lagervara, en slíkt er ekki leyfilegt.", {}, 3038171),
             o.ItemCodeForOverTime);
    }
  }
  ThrowValidateMessageIfNeeded(messages, failed);
}

}  // namespace zv
