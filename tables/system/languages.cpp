/*
 * Declares three lookup tables, two of supported languages and countries and one of language
 * names, and the rules for a row of the last. The field macros of the header are expanded here
 * into declarations and in the record objects into slots, so both follow one list. Each layout
 * joins fields, keys and folder and points to its class record, and each constructor hands its
 * layout to the record table.
 */
#include "tables/system/languages.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_family.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSupportedLanguagesFields[] = {ZV_SUPPORTEDLANGUAGES_FIELDS(ZV_FIELD_DECL)};
// A key's place in the array is its index number: RecordId is index 0 and the code index 1.
// Reordering the keys would change what a search by index number finds.
constexpr TzvKeyDecl kSupportedLanguagesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("LanguageCode")}},
};

constexpr TzvFieldDecl kSupportedCountriesFields[] = {ZV_SUPPORTEDCOUNTRIES_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSupportedCountriesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("CountryCode")}},
};

constexpr TzvFieldDecl kLanguageFields[] = {ZV_LANGUAGE_FIELDS(ZV_FIELD_DECL)};
// Without kdDuplicates a Code can stand only once, while two languages may share a LocalName.
constexpr TzvKeyDecl kLanguageKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("LocalName")}},
};

}  // namespace

// Constant initialization has the layout ready before any constructor runs at start-up, whatever
// the order of the source files.
constinit const TzvTableLayout kSupportedLanguagesLayout{
    .PhysicalName = "SUPPLANG", .TableId = IDTABLESUPPORTEDLANGUAGES,
    .DisplayName = "Studd tungumál", .Fields = kSupportedLanguagesFields,
    .Keys = kSupportedLanguagesKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableSupportedLanguagesClass};
constinit const TzvTableLayout kSupportedCountriesLayout{
    .PhysicalName = "SUPPCNTR", .TableId = IDTABLESUPPORTEDCOUNTRIES, .DisplayName = "Studd lönd",
    .Fields = kSupportedCountriesFields, .Keys = kSupportedCountriesKeys,
    .Folder = TzvDataFolder::System, .Class = &k_TTableSupportedCountriesClass};
constinit const TzvTableLayout kLanguageLayout{
    .PhysicalName = "LANGUAGE", .TableId = IDTABLELANGUAGE, .DisplayName = "Tungumál",
    .Fields = kLanguageFields, .Keys = kLanguageKeys, .Folder = TzvDataFolder::Common,
    .CountryDependent = true, .Class = &k_TTableLanguageClass};

ZV_TABLE_CLASS(_TTableSupportedLanguages, kTzvTableClass);
ZV_TABLE_CLASS(_TTableSupportedCountries, kTzvTableClass);
ZV_TABLE_CLASS(_TTableLanguage, kTzvTableClass);

_TTableSupportedLanguages::_TTableSupportedLanguages(TzvDatabase* database)
    : TzvRecordTable(database, kSupportedLanguagesLayout) {}
_TTableSupportedCountries::_TTableSupportedCountries(TzvDatabase* database)
    : TzvRecordTable(database, kSupportedCountriesLayout) {}
_TTableLanguage::_TTableLanguage(TzvDatabase* database) : TzvRecordTable(database, kLanguageLayout) {}

void _TTableLanguage::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  TField* field = nullptr;
  // Keeps the first failing field for the closing call, while the texts of later failures gather
  // in `messages`, unless ThrowOrAddValidateMessage throws at once.
  auto fail = [&](TField* f, const std::string& text) {
    if (field == nullptr) field = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  if (BOff(Obj().Code->AsString()).empty())
    fail(Obj().Code, zvFormatString("Slá verður inn kóda.", {}, 3006662));
  // Either name is enough; when both are blank the failure is tied to LocalName.
  if (BOff(Obj().LocalName->AsString()).empty() && BOff(Obj().EnglishName->AsString()).empty())
    fail(Obj().LocalName, zvFormatString("Slá verður inn heiti", {}, 3037475));
  ThrowValidateMessageIfNeeded(messages, field);
}

// The 1 is the CountryCode key of kSupportedCountriesKeys, so the two must change together.
bool SupportedCountryExists(TzvDefaultDatabase& db, const std::string& countryCode, bool raiseIfNot) {
  return LookupExists(db.SharedTable(&k_TTableSupportedCountriesClass), 1, countryCode, raiseIfNot,
                      {"Land", 3038321});
}

}  // namespace zv
