#include "tables/pj/pj_employee_tables.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

#define ZV_PJTAXCODES_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(JobNumber, idtZString, 13)          \
  F(Employee, idtZString, 13)           \
  F(PhaseId, idtZString, 11)            \
  F(ItemCodeForDayTime, idtZString, 21) \
  F(ItemCodeForOverTime, idtZString, 21) \
  F(ItemCodeForDriveKm, idtZString, 21) \
  F(ItemCodeForDriveTrip, idtZString, 21) \
  F(ItemCodeForDayPay, idtZString, 21)  \
  F(Description, idtZString, 51)

constexpr TzvFieldDecl kPJTransFields[] = {ZV_PJTRANS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPJTransKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {"JournalDate"}},
    {kdDuplicates | kdModifiable, {"EmployeeNumber", "JournalDate"}},
    // Indexes 4 to 14 order the transactions for the project lists until the project work
    // declares its own; index 15 finds a job request's transactions.
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "EmployeeNumber", "JournalDate"}},
    {kdDuplicates | kdModifiable, {"EmployeeNumber", AltCollate("JobNumber")}},
    {kdDuplicates | kdModifiable, {"JournalDate", AltCollate("JobNumber")}},
    {kdDuplicates | kdModifiable, {"JournalDate", "EmployeeNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "Quantity"}},
    {kdDuplicates | kdModifiable, {"EmployeeNumber", "Quantity"}},
    {kdDuplicates | kdModifiable, {"Quantity"}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "JournalDate", "EmployeeNumber"}},
    {kdDuplicates | kdModifiable, {"EmployeeNumber", "JournalDate", AltCollate("JobNumber")}},
    {kdDuplicates | kdModifiable, {"JournalDate", AltCollate("JobNumber"), "EmployeeNumber"}},
    {kdDuplicates | kdModifiable, {"JournalDate", "EmployeeNumber", AltCollate("JobNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("JobRequestId"), "JournalDate"}},
};

constexpr TzvFieldDecl kPjTaxCodesFields[] = {ZV_PJTAXCODES_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPjTaxCodesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "Employee", "PhaseId"}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "PhaseId"}},
    {kdDuplicates | kdModifiable, {"PhaseId"}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};

}  // namespace

constinit const TzvTableLayout kPJTransLayout{
    .PhysicalName = "PJTRANS", .TableId = IDTABLEPJTRANSACTIONS, .DisplayName = "Verkhreyfingar",
    .Fields = kPJTransFields, .Keys = kPJTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePJTransClass};
constinit const TzvTableLayout kPjTaxCodesLayout{
    .PhysicalName = "PJTAXCOD", .TableId = IDTABLEPJTAXCODES, .DisplayName = "Taxtar verka",
    .Fields = kPjTaxCodesFields, .Keys = kPjTaxCodesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjTaxCodesClass};

ZV_TABLE_CLASS(_TTablePJTrans, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePjTaxCodes, kTzvTableClass);

_TTablePJTrans::_TTablePJTrans(TzvDatabase* database) : TzvRecordTable(database, kPJTransLayout) {}

// Employee and customer numbers are numbers kept as text: right-justified they sort as numbers.
void _TTablePJTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->EmployeeNumber->StringRJust = true;
  fObj->CustomerNumber->StringRJust = true;
}

_TTablePjTaxCodes::_TTablePjTaxCodes(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kPjTaxCodesLayout);
}

void _TTablePjTaxCodes::DoCreateFields() {
  TzvTable::DoCreateFields();
  FieldByNameZv("Employee")->StringRJust = true;
}

}  // namespace zv
