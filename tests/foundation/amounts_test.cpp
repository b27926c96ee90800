/*
 * Pins down the arithmetic and text forms of amounts: comparison within a tolerance, rounding,
 * number formatting, parsing and durations. Most tests compare one call with one literal, and the
 * larger sets are tables walked by a loop. Several results depend on process-wide state, namely
 * the system country, the process format settings and two flags that steer error reporting. A test
 * that changes such state puts it back before it ends, because later tests in the same process
 * read it.
 */
#include "foundation/amounts.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/exception.h"
#include "foundation/format_settings.h"
#include "foundation/locale_manager.h"
#include "foundation/message_boxes.h"

namespace zv {
namespace {

TEST(Amounts, ToleranceBounds) {
  struct Case {
    const char* name;
    bool got;
    bool want;
  };
  // The tolerance is 0.0001 and the bound itself lies outside it: 0.00009999 counts as zero,
  // 0.0001 does not. GeZero(0) is therefore false, since the value must reach 0.0001, while
  // LeZero(-0.00001) is true. NumberBetween has no tolerance, so 2.0000001 is already outside 1 to
  // 2. IsZeroEx takes its bound as a power of ten: -2 gives 0.01.
  const Case cases[] = {
      {"IsZero(0.00009999)", IsZero(0.00009999), true},
      {"IsZero(0.0001)", IsZero(0.0001), false},
      {"IsZero(-0.00009)", IsZero(-0.00009), true},
      {"IsEqual(1.00005, 1)", IsEqual(1.00005, 1.0), true},
      {"IsGreater(1.00005, 1)", IsGreater(1.00005, 1.0), false},
      {"IsGreater(1.001, 1)", IsGreater(1.001, 1.0), true},
      {"GeZero(0.0001)", GeZero(0.0001), true},
      {"GeZero(0.00005)", GeZero(0.00005), false},
      {"GeZero(0)", GeZero(0), false},
      {"GreaterThanZero(0.0001)", GreaterThanZero(0.0001), true},
      {"GreaterThanZero(0.00009)", GreaterThanZero(0.00009), false},
      {"GreaterThanOrEquealZero(-0.00005)", GreaterThanOrEquealZero(-0.00005), true},
      {"GreaterThanOrEquealZero(-0.0002)", GreaterThanOrEquealZero(-0.0002), false},
      {"LeZero(-0.00001)", LeZero(-0.00001), true},
      {"LessThanZero(-0.00001)", LessThanZero(-0.00001), false},
      {"LessThanZero(-0.0001)", LessThanZero(-0.0001), true},
      {"LessThanOrEquealZero(0.00009)", LessThanOrEquealZero(0.00009), true},
      {"PennyOrMore(0.01)", PennyOrMore(0.01), true},
      {"PennyOrMore(-0.0099)", PennyOrMore(-0.0099), false},
      {"MoreThanPenny(0.015)", MoreThanPenny(0.015), false},
      {"MoreThanPenny(0.0151)", MoreThanPenny(0.0151), true},
      {"NumberBetween(1, 1, 2)", NumberBetween(1, 1, 2), true},
      {"NumberBetween(2.0000001, 1, 2)", NumberBetween(2.0000001, 1, 2), false},
      {"IsZeroEx(0.009, -2)", IsZeroEx(0.009, -2), true},
      {"IsZeroEx(0.01, -2)", IsZeroEx(0.01, -2), false},
      {"TheBitIsSet(4, 34)", TheBitIsSet(4, 34), true},
      {"TheBitIsSet(4, 1)", TheBitIsSet(4, 1), false},
  };
  // The name is printed because two bare booleans would not tell which row failed.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(Amounts, RoundingAndPowers) {
  // As a double, 2.675 lies just below the half, so plain rounding would give 2.67; the bias lifts
  // it to 2.68, and the negative value mirrors it.
  EXPECT_EQ(RoundNumber(2.675, 2), 2.68);
  EXPECT_EQ(RoundNumber(-2.675, 2), -2.68);
  EXPECT_EQ(RoundNumber(0.125, 2), 0.13);
  // Negative decimals round to the left of the point: 1234.5 is 12.345 hundreds and gives 1200,
  // while 1250 is 12.5 hundreds and gives 1300.
  EXPECT_EQ(RoundNumber(1234.5, -2), 1200.0);
  EXPECT_EQ(RoundNumber(1250, -2), 1300.0);
  EXPECT_EQ(RoundNumber(2.5, 0), 3.0);
  EXPECT_EQ(RoundNumber(0.004999995, 2), 0.01);  // the bias: 0.4999995 + 0.500001 passes 1
  EXPECT_EQ(RoundNumber(0.00499, 2), 0.0);
  // Powers of ten past a double's range: nothing left to round, or everything rounds to 0.
  EXPECT_EQ(RoundNumber(0, 400), 0.0);
  EXPECT_EQ(RoundNumber(1234.5, 400), 1234.5);
  EXPECT_EQ(RoundNumber(-1234.5, 4464), -1234.5);
  EXPECT_EQ(RoundNumber(1234.5, -400), 0.0);
  EXPECT_EQ(PowerOfTen(3), 1000.0);
  // An exact comparison: the result must be the same double as the division gives.
  EXPECT_EQ(PowerOfTen(-2), 1 / 100.0);
  EXPECT_EQ(PowerOfTen(0), 1.0);
  double x = 1;
  IncF(x, 2.5);
  DecF(x, 1);
  EXPECT_EQ(x, 2.5);
}

TEST(Amounts, FormattedNumberUnderIcelandicSeparators) {
  struct Case {
    long double x;
    int width, decimals;
    bool signAfter;
    const char* want;
  };
  // The width counts the sign column, which signAfter puts last as a minus or a blank. With width
  // 5, only the last five characters of "1.234,50 " remain and their digits become stars. With
  // width 4, even "1,00 " cannot fit and question marks appear. Rounding comes before sign and
  // grouping, so -0.001 loses its minus and 999.995 gains a thousands separator.
  const Case cases[] = {
      {1234.5, 12, 2, true, "   1.234,50 "},
      {-1234.5, 12, 2, false, "   -1.234,50"},
      {-1234.5, 12, 2, true, "   1.234,50-"},
      {1234.5, 5, 2, true, "*,** "},
      {1, 4, 2, true, "????"},
      {-0.001, 8, 2, true, "   0,00 "},
      {0, 4, 0, true, "  0 "},
      {999.995, 10, 2, true, " 1.000,00 "},
      {1234567, 12, 0, false, "  1.234.567 "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormattedNumber(c.x, c.width, c.decimals, c.signAfter), c.want) << static_cast<double>(c.x);
  EXPECT_EQ(FormatNumber(-1234.5, 2, false), "-1.234,50");
  // The exchange form has a decimal point and no thousands separator, whatever the screen form
  // uses.
  EXPECT_EQ(EdiFormattedFloat(-1234.5, 2), "-1234.50");
  EXPECT_EQ(EdiFormattedFloat(1234.5, 0), "1235");
  EXPECT_EQ(EdiFormattedFloat(123456789012.5, 2), "0");
  // The result is the trimmed text after the last separator, or the whole text when there is none.
  EXPECT_EQ(LastValueFromString(" 12,50 "), "50");
  EXPECT_EQ(LastValueFromString("12"), "12");
  EXPECT_EQ(LastValueFromString("1.2,3"), "3");
}

// A value that is no number (a division by a zero quantity) or too large for its width is shown
// as not fitting, never as digits it does not have; the exchange texts refuse it rather than write
// "NAN", "INF" or a zero into a file another system reads.
TEST(Amounts, NumbersThatAreNoNumbersAndHugeValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double x : {nan, -nan, inf, -inf}) {
    SCOPED_TRACE(x);
    for (int decimals : {0, 2, 4, 6}) {
      SCOPED_TRACE(decimals);
      // Stars fill the whole width, without separators or a minus, so this differs from a finite
      // number that is too wide.
      EXPECT_EQ(FormattedNumber(x, 12, decimals, true), std::string(12, '*'));
      EXPECT_EQ(FormattedNumber(x, 12, decimals, false), std::string(12, '*'));
    }
    EXPECT_EQ(FormatNumber(x, 2, true), std::string(30, '*'));
    EXPECT_THROW(EdiFormattedFloat(x, 2), EConvertError);
    EXPECT_THROW(FormatXMLNumber(x, 2), EConvertError);
    EXPECT_THROW(BankDecimalNumberFormat(x, 12), EConvertError);
  }
  // Too many digits: the rightmost characters of the width, every digit a "*".
  EXPECT_EQ(FormattedNumber(1e300, 12, 2, true), ".***.***,** ");
  // The leading minus keeps its column, leaving eleven for the rightmost digits and separators.
  EXPECT_EQ(FormattedNumber(-1e300, 12, 2, false), "-.***.***,**");
  // The largest double has 309 digits before the point, yet the result must keep to the width.
  EXPECT_EQ(FormattedNumber(std::numeric_limits<double>::max(), 30, 4, true).size(), 30u);
  EXPECT_EQ(FormattedNumber(0.5, 8, 0, true), "      1 ");  // half away from zero
  EXPECT_EQ(FormattedNumber(-0.5, 8, 0, false), "      -1");
  EXPECT_EQ(FormattedNumber(2.5, 8, 0, true), "      3 ");
}

TEST(Amounts, SwedishBlankThousands) {
  // The country is process-wide; the last line of the test sets it back to "IS" for the tests that
  // expect Icelandic separators.
  _SystemCountry = "SE";
  EXPECT_EQ(FormattedNumber(1234.5, 10, 2, true), " 1 234,50 ");
  EXPECT_EQ(FormatNumber(1234.5, 2, true), "1234,50");
  EXPECT_EQ(EdiFormattedFloat(1234.5, 2), "1234.50");
  _SystemCountry = "IS";
}

TEST(Amounts, PlatformSettingsTexts) {
  // A copy, not a reference, so that the last line can restore the shared settings changed below.
  FormatSettings saved = ProcessFormatSettings();
  ProcessFormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(FormatXMLNumber(12.3456, 2), "12.35");
  // Zeros pad on the left up to the width, and the decimal separator is the one set above.
  EXPECT_EQ(BankDecimalNumberFormat(12.5, 8), "000012,5");
  EXPECT_EQ(StringToDouble("1.234,5"), 1234.5L);
  // A trailing minus negates the number, the form FormattedNumber writes when signAfter is true.
  EXPECT_EQ(StringToDouble("1.234,5-"), -1234.5L);
  ProcessFormatSettings().DecimalSeparator = '.';
  EXPECT_EQ(StringToDouble("1.234,5"), 1234.5L);  // locale decimal read as the process's
  EXPECT_EQ(FormatXMLNumber(2.675, 2), "2.68");
  EXPECT_THROW(StringToDouble("1x"), EConvertError);
  // An exponent's sign is the exponent's; beyond a double's range is no number.
  EXPECT_EQ(StringToDouble("1e-4"), 1e-4L);
  // The first minus belongs to the exponent and the last to the number, giving -0.0001.
  EXPECT_EQ(StringToDouble("1e-4-"), -1e-4L);
  // Too small a number becomes 0 without an error; only too large a one is refused.
  EXPECT_EQ(static_cast<double>(StringToDouble("1e-400")), 0.0);
  EXPECT_THROW(StringToDouble("1e400"), EConvertError);
  EXPECT_THROW(StringToDouble("-1e999"), EConvertError);
  ProcessFormatSettings() = saved;
}

TEST(Amounts, StrToDoubleReadsPointAndShowsErrors) {
  EXPECT_EQ(StrToDouble(" 1 234.5 "), 1234.5L);
  EXPECT_EQ(StrToDouble(""), 0);
  EXPECT_EQ(StrToDouble("-2e2"), -200.0L);
  // With this flag set, the error arrives as an exception the test can catch.
  IszvRunAsScheduled = true;
  try {
    StrToDouble("1,5");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Villa í StrDouble. Reynt var að breyta 1,5 í tölu.");
  }
  IszvRunAsScheduled = false;
  // With this flag set, a text that is no number gives 0 and no exception.
  _zvCreateRunMsgDialogCancelAll = true;
  EXPECT_EQ(StrToDouble("abc"), 0);
  _zvCreateRunMsgDialogCancelAll = false;
}

TEST(Amounts, Durations) {
  const int64_t oneOfEach = 86400000LL + 3600000 + 60000 + 1000 + 1;
  // One of each unit, so every part appears once and in the singular.
  EXPECT_EQ(FormattedMilliSeconds(oneOfEach, false, false), "1 degi 1 klst. 1 min. 1 sek. 1 ms.");
  // Parts that are zero are left out, but a duration of 0 still gives "0 ms." below.
  EXPECT_EQ(FormattedMilliSeconds(2 * 86400000LL, false, false), "2 dögum");
  EXPECT_EQ(FormattedMilliSeconds(0, false, false), "0 ms.");
  EXPECT_EQ(FormattedMilliSeconds(500, true, false), "0 sek");
  // 61500 is 1 minute, 1 second and 500 ms. The first flag drops the milliseconds, and the second
  // drops the seconds as well.
  EXPECT_EQ(FormattedMilliSeconds(61500, true, true), "1 min.");
}

}  // namespace
}  // namespace zv
