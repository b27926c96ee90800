// Languages and countries: the languages the system's texts come in and the countries it is set
// up for (SYSTEM folder), and the list of language names (COMMON folder, per country) that users'
// and customers' language codes point to.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_SUPPORTEDLANGUAGES_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(LanguageCode, idtZString, 6)          \
  F(LanguageNameInEnglish, idtZString, 41) \
  F(SystemLanguage, idtBoolean, 1)        \
  F(Filler, idtByte, 40)

#define ZV_SUPPORTEDCOUNTRIES_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(CountryCode, idtZString, 4)           \
  F(CountryNameInEnglish, idtZString, 41) \
  F(Filler, idtByte, 40)

#define ZV_LANGUAGE_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(Code, idtZString, 6)            \
  F(LocalName, idtZString, 41)      \
  F(EnglishName, idtZString, 41)    \
  F(Filler, idtByte, 40)

extern const TzvTableLayout kSupportedLanguagesLayout;  // SUPPLANG, table id 12085
extern const TzvTableLayout kSupportedCountriesLayout;  // SUPPCNTR, table id 12093
extern const TzvTableLayout kLanguageLayout;            // LANGUAGE, table id 12034

class SupportedLanguagesObject : public TFieldsBaseObject {
public:
  SupportedLanguagesObject() : TFieldsBaseObject(kSupportedLanguagesLayout) {}
  ZV_RECORD_SLOTS(ZV_SUPPORTEDLANGUAGES_FIELDS)
};

class SupportedCountriesObject : public TFieldsBaseObject {
public:
  SupportedCountriesObject() : TFieldsBaseObject(kSupportedCountriesLayout) {}
  ZV_RECORD_SLOTS(ZV_SUPPORTEDCOUNTRIES_FIELDS)
};

class LanguageObject : public TFieldsBaseObject {
public:
  LanguageObject() : TFieldsBaseObject(kLanguageLayout) {}
  ZV_RECORD_SLOTS(ZV_LANGUAGE_FIELDS)
};

extern const TzvTableClassInfo k_TTableSupportedLanguagesClass;
extern const TzvTableClassInfo k_TTableSupportedCountriesClass;
extern const TzvTableClassInfo k_TTableLanguageClass;

// "SUPPLANG.DAT": the languages the system's texts come in. Index 1 is LanguageCode.
class _TTableSupportedLanguages : public TzvRecordTable<SupportedLanguagesObject> {
public:
  explicit _TTableSupportedLanguages(TzvDatabase* database = nullptr);
};

// "SUPPCNTR.DAT": the countries the system is set up for. Index 1 is CountryCode. The table
// registry keeps no class for its id, so it is reached by this class alone.
class _TTableSupportedCountries : public TzvRecordTable<SupportedCountriesObject> {
public:
  explicit _TTableSupportedCountries(TzvDatabase* database = nullptr);
};

// "LANGUAGE.DAT" in the COMMON folder of the country. Index 1 is Code.
class _TTableLanguage : public TzvRecordTable<LanguageObject> {
public:
  explicit _TTableLanguage(TzvDatabase* database = nullptr);
  // A row needs its code ("Slá verður inn kóda.") and a local or an English name ("Slá verður
  // inn heiti"); the first failing rule names the field.
  void Validate(std::vector<std::string>* warningMessage) override;
};

// Whether the country is one the system is set up for (index 1 of the shared object); a miss
// raises 'Land "<code>" er ekki til.' when raiseIfNot is set.
bool SupportedCountryExists(TzvDefaultDatabase& db, const std::string& countryCode, bool raiseIfNot);

}  // namespace zv
