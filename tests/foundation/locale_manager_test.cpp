/*
 * Exercises the shared locale manager, which answers country, currency, separator and date-format
 * questions from a global country code or, when switched over, from the process-wide format
 * settings. The manager and those globals outlive a test, so the fixture saves the settings
 * beforehand and puts everything back afterwards. Country codes, the overriding separator and the
 * environment are changed directly, and the next call on the manager is expected to see the
 * change.
 */
#include "foundation/locale_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/format_settings.h"

namespace zv {
namespace {

class LocaleManager : public ::testing::Test {
protected:
  void SetUp() override { saved_ = ProcessFormatSettings(); }
  void TearDown() override {
    _SystemCountry = "IS";
    _dsOverWritingDateSeperator = '\0';
    _UpdateCXFormats = nullptr;
    lm.SetUseWindowsLocaleSettings(false);
    ProcessFormatSettings() = saved_;
  }
  TTheLocaleManager& lm = ThezvLocaleManager();
  FormatSettings saved_;
};

TEST_F(LocaleManager, StartUpIsIceland) {
  EXPECT_EQ(lm.SystemCountry(), _scIceland);
  EXPECT_EQ(lm.SystemCountryStringId(), "IS");
  EXPECT_EQ(lm.SystemCountryCurrencyCode(), "ISK");
  EXPECT_EQ(lm.zvThousandSeparator(), '.');
  EXPECT_EQ(lm.zvDecimalSeparator(), ',');
  EXPECT_EQ(lm.zvDateSeparator(), '.');
  EXPECT_EQ(lm.zvListSeparator(), ';');
  EXPECT_EQ(lm.ShortDateFromat(), "dd.mm.yyyy");
  EXPECT_EQ(_UserLanguage, "is");
  // The country's formats reach the process settings only through this call, so it must precede
  // Format, which then turns 1234.5 into 1.234,50.
  lm.SetPlatformFormattingOptionsAsZvOptions();
  const FormatSettings& fs = ProcessFormatSettings();
  EXPECT_EQ(fs.ShortDateFormat, "dd.mm.yyyy");
  EXPECT_EQ(fs.LongDateFormat, "d. MMMM yyyy");
  EXPECT_EQ(Format("%n", 1234.5), "1.234,50");
}

TEST_F(LocaleManager, CountryTable) {
  EXPECT_TRUE(lm.CountryIsSweden("se"));
  EXPECT_FALSE(lm.CountryIsSweden(""));
  // An empty code counts as Iceland, although three blanks are not a supported country.
  EXPECT_TRUE(lm.CountryIsIceland(""));
  EXPECT_FALSE(lm.IsSupportedSystemCountry("   "));
  EXPECT_TRUE(lm.IsSupportedSystemCountry("SE"));
  EXPECT_FALSE(lm.IsSupportedSystemCountry("NO"));
  EXPECT_EQ(lm.CountryAsSupportedCountry("dk"), _scDenmark);

  _SystemCountry = "US";
  EXPECT_EQ(lm.SystemCountryCurrencyCode(), "");
  EXPECT_EQ(lm.ShortDateFromat(), "dd/mm/yyyy");
  EXPECT_EQ(lm.zvListSeparator(), ',');
  _SystemCountry = "SE";
  EXPECT_EQ(lm.zvThousandSeparator(), ' ');
  EXPECT_EQ(lm.ShortDateFromat(), "yyyy-mm-dd");
  EXPECT_EQ(lm.zvShortDateFormat(), _sdfYYYYMMDD);
  // An unlisted country gives an empty date format, but the decimal separator still falls back to
  // a comma.
  _SystemCountry = "NO";
  EXPECT_EQ(lm.SystemCountry(), _scNotDefined);
  EXPECT_EQ(lm.ShortDateFromat(), "");
  EXPECT_EQ(lm.zvDecimalSeparator(), ',');
}

TEST_F(LocaleManager, OverridingSeparatorAndWindowsSettings) {
  _dsOverWritingDateSeperator = '/';
  EXPECT_EQ(lm.ShortDateFromat(), "dd/mm/yyyy");
  ProcessFormatSettings().DateSeparator = '-';
  lm.SetUseWindowsLocaleSettings(true);
  // With the user's settings switched on, '-' from the process settings wins over the overriding
  // '/'.
  EXPECT_EQ(lm.zvDateSeparator(), '-');
  EXPECT_TRUE(lm.UseWindowsLocaleSettingsAszvLocaleSettings());
  ProcessFormatSettings().ShortDateFormat = "x";
  lm.SetPlatformFormattingOptionsAsZvOptions();  // does nothing under the user's settings
  EXPECT_EQ(ProcessFormatSettings().ShortDateFormat, "x");
  EXPECT_EQ(lm.ShortDateFromat(), "x");
}

TEST_F(LocaleManager, LanguageDecimalCheckAndRefresh) {
  const char* old = std::getenv("LC_ALL");
  // A later setenv may invalidate the pointer from getenv, so the text is copied; old then serves
  // only as a was-set flag.
  std::string saved = old ? old : "";
  setenv("LC_ALL", "nb_NO.UTF-8", 1);
  EXPECT_EQ(lm.GetWindowsUserDefaultLanguage(), "en");
  setenv("LC_ALL", "is_IS.UTF-8", 1);
  EXPECT_EQ(lm.GetWindowsUserDefaultLanguage(), "is");
  setenv("LC_ALL", "da_DK", 1);
  EXPECT_EQ(lm.GetWindowsUserDefaultLanguage(), "da");
  if (old) setenv("LC_ALL", saved.c_str(), 1); else unsetenv("LC_ALL");

  ProcessFormatSettings().DecimalSeparator = ',';
  EXPECT_TRUE(lm.IsRealDecimalSeperator(','));
  // A wrong separator raises instead of returning false.
  EXPECT_THROW(lm.IsRealDecimalSeperator('.'), EConvertError);

  int calls = 0;
  // With no callback installed this does nothing, so only the second call counts.
  lm.RefreshDeveloperExpressFormatSettings();
  _UpdateCXFormats = [&] { ++calls; };
  lm.RefreshDeveloperExpressFormatSettings();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace zv
