/*
 * Holds the formatting conventions of the supported countries and answers questions about the
 * system country from them. The system country's code is matched against a table, and the row
 * found supplies the currency, separators and date order. With fUseWindowsLocaleSettings on, the
 * separators and the short date text come from the process format settings instead. With it off,
 * SetPlatformFormattingOptionsAsZvOptions copies the table's choices into those settings, and has
 * to be called again after the country or the date separator changes.
 */
#include "foundation/locale_manager.h"

#include <cmath>
#include <cstdlib>

#include "foundation/amounts.h"
#include "foundation/convert.h"
#include "foundation/format_settings.h"
#include "foundation/text_helpers.h"

namespace zv {

std::string _SystemCountry = "IS";
std::string _UserLanguage = "is";
// '\0' means no override; any other character replaces the country's date separator while the
// table is in use.
char _dsOverWritingDateSeperator = '\0';
std::function<void()> _UpdateCXFormats;

namespace {

// The rows are found by enum value, so their order must follow TzvSupportedCountries.
struct CountryRow {
  const char* code;
  const char* currency;
  char thousands, decimal, date, list;
  TzvShortDateFormat shortDate;
};

// Indexed by TzvSupportedCountries.
const CountryRow kCountries[] = {
    {"", "", '.', ',', '.', ';', _sdfDDMMYYYY},       // not defined
    {"IS", "ISK", '.', ',', '.', ';', _sdfDDMMYYYY},  // Iceland
    {"DK", "DKK", '.', ',', '-', ';', _sdfDDMMYYYY},  // Denmark
    {"SE", "SEK", ' ', ',', '-', ';', _sdfYYYYMMDD},  // Sweden
    {"GB", "GBP", ',', '.', '/', ',', _sdfDDMMYYYY},  // England
    {"US", "", ',', '.', '/', ',', _sdfDDMMYYYY},     // USA: no currency code in the table
};

// An empty code stands for the system country, which is how SystemCountry() gets its answer.
bool IsCountry(const std::string& code, TzvSupportedCountries c) {
  return StringMin(code.empty() ? _SystemCountry : code, kCountries[c].code) == 0;
}

// Looked up afresh on each call, so a change of _SystemCountry takes effect at once; an unknown
// country falls to the first row.
const CountryRow& Row() { return kCountries[ThezvLocaleManager().SystemCountry()]; }

}  // namespace

TTheLocaleManager& ThezvLocaleManager() {
  // Built on the first call, which C++ makes safe even when several threads arrive together.
  static TTheLocaleManager manager;
  return manager;
}

bool TTheLocaleManager::CountryIsIceland(const std::string& code) const { return IsCountry(code, _scIceland); }
bool TTheLocaleManager::CountryIsDenmark(const std::string& code) const { return IsCountry(code, _scDenmark); }
bool TTheLocaleManager::CountryIsSweden(const std::string& code) const { return IsCountry(code, _scSweden); }
bool TTheLocaleManager::CountryIsEngland(const std::string& code) const { return IsCountry(code, _scEngland); }
bool TTheLocaleManager::CountryIsUSA(const std::string& code) const { return IsCountry(code, _scUSA); }

TzvSupportedCountries TTheLocaleManager::CountryAsSupportedCountry(const std::string& code) const {
  if (CountryIsUSA(code)) return _scUSA;
  if (CountryIsEngland(code)) return _scEngland;
  if (CountryIsSweden(code)) return _scSweden;
  if (CountryIsDenmark(code)) return _scDenmark;
  if (CountryIsIceland(code)) return _scIceland;
  return _scNotDefined;
}

TzvSupportedCountries TTheLocaleManager::SystemCountry() const { return CountryAsSupportedCountry(""); }

bool TTheLocaleManager::IsSupportedSystemCountry(const std::string& code) const {
  // Without this test an empty code would be taken as the system country and reported as
  // supported.
  if (_BOff_(code, ' ').empty()) return false;
  return CountryAsSupportedCountry(code) != _scNotDefined;
}

std::string TTheLocaleManager::SystemCountryStringId() const { return Row().code; }
std::string TTheLocaleManager::SystemCountryCurrencyCode() const { return Row().currency; }

char TTheLocaleManager::zvThousandSeparator() const {
  return fUseWindowsLocaleSettings ? ProcessFormatSettings().ThousandSeparator : Row().thousands;
}
char TTheLocaleManager::zvDecimalSeparator() const {
  return fUseWindowsLocaleSettings ? ProcessFormatSettings().DecimalSeparator : Row().decimal;
}
char TTheLocaleManager::zvListSeparator() const {
  return fUseWindowsLocaleSettings ? ProcessFormatSettings().ListSeparator : Row().list;
}
char TTheLocaleManager::zvDateSeparator() const {
  if (fUseWindowsLocaleSettings) return ProcessFormatSettings().DateSeparator;
  return _dsOverWritingDateSeperator != '\0' ? _dsOverWritingDateSeperator : Row().date;
}
// Reads the table even when the platform's settings are in use, unlike ShortDateFromat.
TzvShortDateFormat TTheLocaleManager::zvShortDateFormat() const { return Row().shortDate; }

std::string TTheLocaleManager::ShortDateFromat() const {
  if (fUseWindowsLocaleSettings) return ProcessFormatSettings().ShortDateFormat;
  std::string sep(1, zvDateSeparator());
  switch (SystemCountry()) {
    // An undefined country gives an empty text here, although its table row has a day-first format
    // that SetPlatformFormattingOptionsAsZvOptions does use.
    case _scNotDefined: return "";
    case _scSweden: return "yyyy" + sep + "mm" + sep + "dd";
    default: return "dd" + sep + "mm" + sep + "yyyy";
  }
}

void TTheLocaleManager::SetPlatformFormattingOptionsAsZvOptions() const {
  // In this mode the getters read the process settings themselves, so there is nothing to copy.
  if (fUseWindowsLocaleSettings) return;
  FormatSettings& fs = ProcessFormatSettings();
  fs.ThousandSeparator = zvThousandSeparator();
  fs.DecimalSeparator = zvDecimalSeparator();
  fs.DateSeparator = zvDateSeparator();
  fs.ListSeparator = zvListSeparator();
  // Taken after DateSeparator is set, so an overriding separator also enters the short format: "/"
  // gives "dd/mm/yyyy" for Iceland.
  std::string sep(1, fs.DateSeparator);
  switch (zvShortDateFormat()) {
    case _sdfDDMMYYYY: fs.ShortDateFormat = "dd" + sep + "mm" + sep + "yyyy"; break;
    case _sdfYYYYMMDD: fs.ShortDateFormat = "yyyy" + sep + "mm" + sep + "dd"; break;
    case _sdfMMDDYYYY: fs.ShortDateFormat = "mm" + sep + "dd" + sep + "yyyy"; break;
  }
  fs.LongDateFormat = "d. MMMM yyyy";
}

std::string TTheLocaleManager::GetWindowsUserDefaultLanguage() const {
  std::string lang;
  // Follows the POSIX order of precedence; a variable that is set but empty is passed over.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      lang = v;
      break;
    }
  }
  // Cuts off territory, encoding and modifier: "da_DK.UTF-8" becomes "da". With no variable set
  // the text is empty and the answer is "en".
  std::string primary = lang.substr(0, lang.find_first_of("_.@"));
  if (primary == "da") return "da";
  if (primary == "is") return "is";
  return "en";
}

bool TTheLocaleManager::IsRealDecimalSeperator(char c) const {
  // Tries the character out by parsing: "," makes the text "1234,5678", which must come back as
  // 1234.5678. The comparison allows a small tolerance because that value has no exact binary
  // form.
  long double v = StrToFloat(std::string("1234") + c + "5678");
  return IsZero(static_cast<double>(v - 1234.5678L));
}

void TTheLocaleManager::UpdateThreadLocalToUserLocale() const {}
void TTheLocaleManager::FixLocaleIfWindow7() const {}
void TTheLocaleManager::FixLocaleIfWindow7OrNewer() const {}

void TTheLocaleManager::RefreshDeveloperExpressFormatSettings() const {
  // Calling an empty std::function would throw, so without a registered callback nothing happens.
  if (_UpdateCXFormats) _UpdateCXFormats();
}

}  // namespace zv
