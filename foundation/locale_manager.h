// The installation's country and what follows from it: separators, short date order, country and
// currency codes. The process stays in the C locale; the manager copies the country's settings
// into the process format settings (format_settings.h) that every formatter reads.
#pragma once

#include <functional>
#include <string>

namespace zv {

enum TzvSupportedCountries { _scNotDefined = 0, _scIceland = 1, _scDenmark = 2, _scSweden = 3, _scEngland = 4, _scUSA = 5 };
enum TzvShortDateFormat { _sdfDDMMYYYY = 0, _sdfYYYYMMDD = 1, _sdfMMDDYYYY = 2 };

// Process-wide settings, read on every call (nothing is cached). Meant to be set at start-up.
extern std::string _SystemCountry;            // the installation's country code, "IS" at start-up
extern std::string _UserLanguage;             // the user's language code, "is" at start-up
extern char _dsOverWritingDateSeperator;      // replaces the country's date separator unless '\0'
extern std::function<void()> _UpdateCXFormats;  // reloads a display layer's formats; empty

// Answers the country table, or the process format settings when UseWindowsLocaleSettings is on
// ("the user's own settings": here the process's settings as they stand). No lock; change the
// settings before worker threads format values.
class TTheLocaleManager {
public:
  bool UseWindowsLocaleSettings() const { return fUseWindowsLocaleSettings; }
  void SetUseWindowsLocaleSettings(bool on) { fUseWindowsLocaleSettings = on; }
  bool UseWindowsLocaleSettingsAszvLocaleSettings() const { return fUseWindowsLocaleSettings; }

  // Compare the code (or _SystemCountry when it is empty) with the country's code, ignoring case.
  bool CountryIsIceland(const std::string& code = "") const;
  bool CountryIsDenmark(const std::string& code = "") const;
  bool CountryIsSweden(const std::string& code = "") const;
  bool CountryIsEngland(const std::string& code = "") const;
  bool CountryIsUSA(const std::string& code = "") const;

  TzvSupportedCountries SystemCountry() const;
  TzvSupportedCountries CountryAsSupportedCountry(const std::string& code) const;
  // False for a code that is empty after trimming blanks, else whether the country is known.
  bool IsSupportedSystemCountry(const std::string& code) const;
  std::string SystemCountryStringId() const;
  std::string SystemCountryCurrencyCode() const;

  char zvThousandSeparator() const;
  char zvDecimalSeparator() const;
  char zvListSeparator() const;
  char zvDateSeparator() const;
  TzvShortDateFormat zvShortDateFormat() const;
  // "dd.mm.yyyy" and the like; the empty text for a country that is not defined.
  std::string ShortDateFromat() const;

  // Copies the separators and the date formats into the process format settings (nothing when
  // UseWindowsLocaleSettings is on). The database facade calls it when a database is created.
  void SetPlatformFormattingOptionsAsZvOptions() const;

  // "is", "da" or "en" from the user's language environment (LC_ALL, LC_MESSAGES, LANG).
  std::string GetWindowsUserDefaultLanguage() const;

  // Whether `c` acts as the decimal separator of the text-to-number conversion: converts "1234",
  // c, "5678" and tests the result against 1234.5678. Throws EConvertError when the text is not a
  // number.
  bool IsRealDecimalSeperator(char c) const;

  // The process here never runs under a thread locale other than the user's, so there is no
  // locale to repair; these keep the entry points and call RefreshDeveloperExpressFormatSettings
  // only when a repair would have happened.
  void UpdateThreadLocalToUserLocale() const;
  void FixLocaleIfWindow7() const;
  void FixLocaleIfWindow7OrNewer() const;
  // Calls _UpdateCXFormats when it is set.
  void RefreshDeveloperExpressFormatSettings() const;

private:
  bool fUseWindowsLocaleSettings = false;
};

// The process-wide locale manager.
TTheLocaleManager& ThezvLocaleManager();

}  // namespace zv
