/*
 * Describes five record tables to the table engine and gives three of them extra field settings.
 * Field lists from the header are expanded into arrays, paired with key arrays and bound by one
 * macro to a layout, a class record and a constructor. The engine then reaches each table through
 * its layout. The overridden hooks run the base step first and then adjust field objects held by
 * fObj; the mapping table also adds a display field in one hook and fills it in another.
 */
#include "tables/or/or_journal_side_tables.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/receivable_lookups.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCalcFields[] = {ZV_ORJCALC_FIELDS(ZV_FIELD_DECL)};
// A key's position in this array is its index number. kByUnionFund = 4 relies on the union and
// fund key being the fifth entry, so a new key belongs at the end.
constexpr TzvKeyDecl kCalcKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("FundCode"), AltCollate("MembershipCompany")}},
    {kdDuplicates | kdModifiable, {"CalculateCondition", AltCollate("MembershipCompany")}},
    {kdDuplicates | kdModifiable, {"SALFundType", AltCollate("MembershipCompany")}},
    {kdDuplicates | kdModifiable, {AltCollate("MembershipCompany"), AltCollate("FundCode")}},
};
constexpr TzvFieldDecl kMapFields[] = {ZV_ORSALMAP_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kMapKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employer", AltCollate("MembershipCompany"), AltCollate("SALCodeFrom")}},
};
constexpr TzvFieldDecl kPayedFields[] = {ZV_ORMPAYED_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPayedKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Number", "PeriodId"}},
};
constexpr TzvFieldDecl kLogFields[] = {ZV_ORDOVUZULOG_FIELDS(ZV_FIELD_DECL)};
// Order matters here too: kByLine = 6 selects the seventh entry, the posted flag with the line id.
// Removing or inserting a key above it would make that constant select another index.
constexpr TzvKeyDecl kLogKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"DovuzuId"}},
    {kdDuplicates | kdModifiable, {"Member", "DovuzuId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Fund"), "DovuzuId"}},
    {kdDuplicates | kdModifiable, {"Member", AltCollate("Fund")}},
    {kdDuplicates | kdModifiable, {"FundTotal"}},
    {kdDuplicates | kdModifiable, {"JorunalLinePosted", "JorunalLineId"}},
};
constexpr TzvFieldDecl kSalaryListFields[] = {ZV_ORSLFSET_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSalaryListKeys[] = {
    {0, {AutoInc("RecordID")}},
    {kdDuplicates | kdModifiable, {AltCollate("MemberShipCompany"), AltCollate("FundCode"), "StartDate"}},
};

// Shared by the hook that adds the field and the hook that finds it by name, so the two cannot
// drift apart.
constexpr const char* kEmployerName = "EmployerName";

}  // namespace

// The class record's name is pasted from cls: _TTableORSALMappings gives
// k_TTableORSALMappingsClass, which must match the extern in the header. constinit makes the
// layout ready at compile time, before any constructor in another unit can use it.
#define ZV_OR_SIDE_LAYOUT(layout, stem, id, name, fields, keys, cls)                                     \
  ZV_TABLE_CLASS(cls, kTzvTableClass);                                                                   \
  constinit const TzvTableLayout layout{.PhysicalName = stem, .TableId = id, .DisplayName = name,       \
                                        .Fields = fields, .Keys = keys, .Folder = TzvDataFolder::Company, \
                                        .Class = &k##cls##Class};                                          \
  cls::cls(TzvDatabase* database) : TzvRecordTable(database, layout) {}

ZV_OR_SIDE_LAYOUT(kORJournalCalcRulesLayout, "ORJCALC", IDTABLEORJOURNALCALCRULES, "Reiknireglur sjóða",
                  kCalcFields, kCalcKeys, _TTableORJournalCalcRules)
ZV_OR_SIDE_LAYOUT(kORSALMappingsLayout, "ORSALMAP", IDTABLEORSALMAPPINGS, "Vörpun skilagreina", kMapFields,
                  kMapKeys, _TTableORSALMappings)
ZV_OR_SIDE_LAYOUT(kORMonthsPayedLayout, "ORMPAYED", IDTABLEORMONTHSPAYED, "Greiddir mánuðir", kPayedFields,
                  kPayedKeys, _TTableORMonthsPayed)
ZV_OR_SIDE_LAYOUT(kORDovuzuLogLayout, "ORQXLOG", IDTABLEORCUSTMRWEZENLOG, "Skilagreinalínur sendar", kLogFields,
                  kLogKeys, _TTableORCustmrwezenLog)
ZV_OR_SIDE_LAYOUT(kORSalaryListFundSetupLayout, "ORSLFSET", IDTABLEORSALARYLISTFUNDSETUP, "Sjóðir launalista",
                  kSalaryListFields, kSalaryListKeys, _TTableORSalaryListFundSetup)

#undef ZV_OR_SIDE_LAYOUT

void _TTableORSALMappings::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Set after the base call, because these lines dereference the field objects through fObj.
  fObj->Employer->StringRJust = true;
  fObj->Employer->Viewid = IDTABLEARCUSTOMERS;
  fObj->MembershipCompany->Viewid = IDTABLEMEMBERSHIPCOMPANY;
}

void _TTableORSALMappings::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // EmployerName is not in the table's field list; it is added here as a 31-wide text field.
  AddLookupField(kEmployerName, zvFormatString("Nafn launagreiðanda", {}, 3026095), ftString, 31, nullptr, false, 0,
                 0);
}

void _TTableORSALMappings::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The customer name is looked up just when the field is active, which spares the lookup
  // otherwise. The field is dereferenced without a null test, so DoCreateCalcFields must have
  // added it.
  if (TzvField* f = FieldByNameZv(kEmployerName); f->Active())
    f->SetAsString(ARCustomerName(GetDefaultDatabase(*this), fObj->Employer->AsString()));
}

void _TTableORCustmrwezenLog::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
}

void _TTableORSalaryListFundSetup::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->MemberShipCompany->Viewid = IDTABLEMEMBERSHIPCOMPANY;
  fObj->FundCode->Viewid = IDTABLEDOFUNDS;
}

}  // namespace zv
