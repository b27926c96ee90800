/*
 * Checks Format against tables of directives, arguments and expected text, then the failures it
 * must throw and the effect of FormatSettings on separators and money. A FormatArg carries its
 * value's type along, so a directive can refuse an unsuitable one. FormatWith takes the settings
 * from the caller.
 */
#include "foundation/format.h"

#include <gtest/gtest.h>

#include "foundation/format_settings.h"

namespace zv {
namespace {

TEST(Format, Directives) {
  struct Case {
    const char* fmt;
    std::vector<FormatArg> args;
    const char* want;
  };
  // An index also moves the position for what follows: after %0:s a plain %s takes argument 1,
  // hence b-a-b. Widths and precisions count characters, not bytes, so %.2s keeps þó. Halves round
  // away from zero on the decimal digits: 2.675 gives 2.68 though the stored double is slightly
  // less. A value rounded to zero loses its minus sign.
  const Case cases[] = {
      {"%s \"%s\" er ekki til.", {"Viðskiptamaður", "123"}, "Viðskiptamaður \"123\" er ekki til."},
      {"%d|%5d|%-5d|%.2d|%.3d", {7, 42, 42, 5, -5}, "7|   42|42   |05|-005"},
      {"%x|%.4x|%x|%x", {255, 10, -1, int64_t{-1}}, "FF|000A|FFFFFFFF|FFFFFFFFFFFFFFFF"},
      {"%2.2x%2.2x", {0, 171}, "00AB"},
      {"%u", {-1}, "4294967295"},
      {"%d", {uint64_t{18446744073709551615ull}}, "18446744073709551615"},
      {"%d", {int64_t{-9223372036854775807LL - 1}}, "-9223372036854775808"},
      {"%1:s-%0:s-%s", {"a", "b"}, "b-a-b"},
      {"%*d|%-*s|%.*f", {4, 7, 3, "ab", 1, 2.25}, "   7|ab |2.3"},
      {"100%%", {}, "100%"},
      {"%f|%.0f|%.3f|%f", {1.5, 2.5, -0.0005, -0.001}, "1.50|3|-0.001|0.00"},
      {"%.2f|%.2f|%.2f", {0.125, 2.675, 1.005}, "0.13|2.68|1.01"},
      {"%n|%.0n|%n", {1234567.891, 999.5, -1234.5}, "1,234,567.89|1,000|-1,234.50"},
      {"%e", {1500.0}, "1.50000000000000E+003"},
      {"%.3e", {-0.000123456}, "-1.23E-004"},
      {"%g|%g|%g|%g|%g", {0.1, 1e20, 0.00001, 0.0001, 123456789012345.0}, "0.1|1E20|1E-5|0.0001|123456789012345"},
      {"%s|%.2s|%4s|%-4s|", {'x', "þórður", "ð", "ð"}, "x|þó|   ð|ð   |"},
      {"%D %S", {3, "a"}, "3 a"},
      {"%s", {std::string("std")}, "std"},
      {"%s", {std::string_view("view")}, "view"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.fmt, c.args), c.want) << c.fmt;
}

TEST(Format, VariadicAndBracedForms) {
  EXPECT_EQ(Format("%s=%d", "n", 3), "n=3");
  EXPECT_EQ(Format("%s=%d", {"n", 3}), "n=3");
  EXPECT_EQ(Format("plain"), "plain");
  long double ext = 1.0L / 3.0L;
  EXPECT_EQ(Format("%.4f", ext), "0.3333");
  EXPECT_EQ(Format("%p", FormatArg::Pointer(nullptr)), "0000000000000000");
}

TEST(Format, FailuresThrow) {
  struct Case {
    const char* fmt;
    std::vector<FormatArg> args;
  };
  // No value is converted to suit its directive: 1.5 fails for %d and the integer 1 fails for %f.
  // Missing arguments and unfinished directives fail as well.
  const Case cases[] = {
      {"%d", {}},            {"%s %s", {"a"}},   {"%d", {"a"}},   {"%d", {1.5}},  {"%f", {1}},
      {"%s", {3}},           {"%", {}},          {"abc %", {1}},  {"%q", {1}},    {"%5", {1}},
      {"%*d", {"w", 1}},     {"%3:s", {"a"}},    {"%p", {1}},     {"%-", {1}},    {"%x", {2.0}},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(Format(c.fmt, c.args), EFormatError) << c.fmt;
    EXPECT_THROW(Format(c.fmt, c.args), Exception) << c.fmt;
  }
  try {
    Format("%d", {"x"});
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Sniðið '%d' er ógilt eða passar ekki við gildi sitt");
    EXPECT_STREQ(e.what(), e.Message.c_str());
  }
}

TEST(Format, SeparatorsAndMoneyFollowSettings) {
  FormatSettings is;
  is.ThousandSeparator = '.';
  is.DecimalSeparator = ',';
  is.CurrencyString = "kr.";
  is.CurrencyFormat = 3;
  is.NegCurrFormat = 8;
  is.CurrencyDecimals = 0;
  // Captures the settings by reference, so the change of ThousandSeparator further down takes
  // effect in the later call.
  auto fmt = [&](const char* f, FormatArg a) { return FormatWith(is, f, &a, 1); };
  EXPECT_EQ(fmt("%n", 1234.5), "1.234,50");
  EXPECT_EQ(fmt("%f", 1234.5), "1234,50");
  EXPECT_EQ(fmt("%m", 1234.5), "1.235 kr.");
  EXPECT_EQ(fmt("%m", -1234.5), "-1.235 kr.");
  EXPECT_EQ(fmt("%.2m", -0.001), "0,00 kr.");
  EXPECT_EQ(fmt("%e", 1.5), "1,50000000000000E+000");
  // A null character turns grouping off.
  is.ThousandSeparator = '\0';
  EXPECT_EQ(fmt("%n", 1234567.0), "1234567,00");

  FormatSettings us;
  us.CurrencyString = "$";
  us.NegCurrFormat = 0;
  // The temporary vector lives until the whole expression is done, so its data pointer stays valid
  // during the call.
  EXPECT_EQ(FormatWith(us, "%m", std::vector<FormatArg>{-1.5}.data(), 1), "($1.50)");
}

TEST(Format, FloatToStrAndFixed) {
  FormatSettings is;
  is.ThousandSeparator = '.';
  is.DecimalSeparator = ',';
  EXPECT_EQ(FloatToStr(12.35, is), "12,35");
  // The double sum is slightly above 0.3; the text is rounded enough to hide it.
  EXPECT_EQ(FloatToStr(0.1 + 0.2, is), "0,3");
  EXPECT_EQ(FloatToStr(-0.0, is), "0");
  EXPECT_EQ(FloatToStr(1e-5, is), "1E-5");
  EXPECT_EQ(FloatToFixed(99.995, 2, true, is), "100,00");
  // The carry adds a digit and with it a new group.
  EXPECT_EQ(FloatToFixed(-999999.5, 0, true, is), "-1.000.000");
  EXPECT_EQ(FloatToFixed(1.0 / 0.0, 2, true, is), "INF");
}

}  // namespace
}  // namespace zv
