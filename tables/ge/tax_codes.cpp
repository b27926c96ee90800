/*
 * Defines the three tables behind VAT codes, their earlier rates and price rounding: field lists,
 * keys, layouts and rules. Field macros from the header are expanded into the lists, and each
 * layout ties a list to its keys, company folder and class. The VAT code table adapts its visible
 * fields to the country and two settings whenever its fields are made, and gives new rows their
 * defaults. Validation in the code and rounding tables runs the base rules first, then gathers its
 * own messages and remembers the first failing field.
 */
#include "tables/ge/tax_codes.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kWeekTaxReport = 16661;   // "GL-TPWEEKTAXREPORT"

constexpr TzvFieldDecl kTaxFields[] = {ZV_GETAX_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kTaxOldFields[] = {ZV_GETAXOLD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kRoundingFields[] = {ZV_GEROUND_FIELDS(ZV_FIELD_DECL)};

// A key's place in the list is its index number, which the header's constants repeat. Number lacks
// the duplicates flag, so a VAT code's number is unique.
constexpr TzvKeyDecl kTaxKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
};
// Uniqueness covers number and date together: one code may have a rate from 2010 and another from
// 2015, but not two from the same day.
constexpr TzvKeyDecl kTaxOldKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number"), "ValidFromDate"}},
};
constexpr TzvKeyDecl kRoundingKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
};

// Blankness is judged on what BOff leaves of the text, not on the raw field value.
bool TaxCodesBlank(TzvField* field) { return BOff(field->AsString()).empty(); }

}  // namespace

ZV_TABLE_CLASS(_TTableGETaxCodes, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGETaxOldPercent, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeRoundingRule, kTzvTableClass);

constinit const TzvTableLayout kGETaxCodesLayout{
    .PhysicalName = "GETAX", .TableId = IDTABLEGETAXCODES, .DisplayName = "VSK flokkar",
    .Fields = kTaxFields, .Keys = kTaxKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGETaxCodesClass};
constinit const TzvTableLayout kGETaxOldPercentLayout{
    .PhysicalName = "GETAXOLD", .TableId = IDTABLEGETAXOLDPERCENT,
    .DisplayName = "Eldri VSK prósentur", .Fields = kTaxOldFields, .Keys = kTaxOldKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGETaxOldPercentClass};
constinit const TzvTableLayout kGeRoundingRuleLayout{
    .PhysicalName = "GEROUND", .TableId = IDTABLEGEROUNDINGRULES,
    .DisplayName = "Afrúningsreglur", .Fields = kRoundingFields, .Keys = kRoundingKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGeRoundingRuleClass};

// ---- VAT codes

_TTableGETaxCodes::_TTableGETaxCodes(TzvDatabase* database)
    : TzvRecordTable(database, kGETaxCodesLayout) {}

// Fields are only hidden here, never removed, so code that reads or writes them still works
// whatever the country or settings.
void _TTableGETaxCodes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GETaxObject& o = *fObj;
  o.AccountNumber->Viewid = o.ReverseAccountNumber->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  if (db.GetGeCtrlNumber(setting::kGlTpMixedBusiness) == 0) HideField(o.UseWhenMixedBusiness);
  // The two retail links fill these codes themselves.
  HideField(o.KvortaTaxCode);
  HideField(o.AudurTaxCode);
  // Reverse charge posts to an account of its own outside Iceland; only Denmark deducts a part of
  // the VAT; reconciliation and the input-tax kinds belong to the Icelandic returns.
  const TzvSupportedCountries country = db.SystemCountry();
  // Worked through: Iceland hides the reverse account and the VAT percentage and keeps the other
  // two; Denmark keeps the first two and hides reconciliation and input-tax kind; any other
  // country shows only the reverse account of the four.
  if (country == _scIceland) HideField(o.ReverseAccountNumber);
  if (country != _scDenmark) HideField(o.PercentageOfVAT);
  if (country != _scIceland) {
    HideField(o.Reconciliate);
    HideField(o.InTaxType);
  }
  if (db.GetGeCtrlNumber(kWeekTaxReport) != 1)
    for (TzvField* f : {o.OnRSKWeekReport, o.OnRSKWeekReportBoughtOther,
                        o.OnRSKWeekReportInTaxCorrection})
      HideField(f);
}

// Defaults are set whether or not the field shows, so Reconciliate is true on new rows outside
// Iceland too. In Denmark the deductible part starts at 100, the whole VAT, and a user lowers it
// where needed.
void _TTableGETaxCodes::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  GETaxObject& o = *fObj;
  for (TzvField* f : {o.InUse, o.OnRSK1009, o.Reconciliate}) f->SetAsBoolean(true);
  if (GetDefaultDatabase(*this).SystemCountry() == _scDenmark) o.PercentageOfVAT->SetAsFloat(100);
}

void _TTableGETaxCodes::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GETaxObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  // Keeps only the first failing field while the messages pile up. With a blank number and a
  // mixed-business output code, both texts are gathered and the error points at Number.
  auto fail = [&](TzvField* field, const std::string& message) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  if (TaxCodesBlank(o.Number)) fail(o.Number, zvFormatString("Slá verður inn auðkenni VSK flokks.", {}, 3011169));
  // The rule needs all three conditions: the setting at 1, an output type and the flag set. It is
  // reported on TaxType, not on the flag.
  if (GetDefaultDatabase(*this).GetGeCtrlNumber(setting::kGlTpMixedBusiness) == 1 &&
      o.TaxType->AsInteger() == _cbOut && o.UseWhenMixedBusiness->AsBoolean())
    fail(o.TaxType,
         zvFormatString("Blönduð starfssemi er einungis leyfð á innskatti.", {}, 3011170));
  ThrowValidateMessageIfNeeded(messages, first);
}

// ---- earlier rates

_TTableGETaxOldPercent::_TTableGETaxOldPercent(TzvDatabase* database)
    : TzvRecordTable(database, kGETaxOldPercentLayout) {}

// ---- rounding rules

_TTableGeRoundingRule::_TTableGeRoundingRule(TzvDatabase* database)
    : TzvRecordTable(database, kGeRoundingRuleLayout) {}

// Works like the VAT code check: when both texts are blank, both messages are gathered but the
// error stays on Code. A blank description alone makes Description the failing field.
void _TTableGeRoundingRule::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GeRoundingRuleObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  if (TaxCodesBlank(o.Code)) {
    first = o.Code;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn kóda afrúningsreglu.", {}, 3038064),
                              first, messages);
  }
  if (TaxCodesBlank(o.Description)) {
    if (first == nullptr) first = o.Description;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn heiti afrúningsreglu", {}, 3038065),
                              o.Description, messages);
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
