/*
 * Checks how XML Schema dates, date-times and decimals turn into native values and back, and how
 * they pass to and from packed dates and doubles. Text that does not fit the type ends in
 * EConvertError. The decimal test changes the process-wide format settings and puts them back as
 * its last step.
 */
#include "foundation/xml_schema.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/exception.h"
#include "foundation/format_settings.h"
#include "foundation/packed_dates.h"

namespace zv {
namespace {

TEST(XmlSchema, DateTimes) {
  EXPECT_EQ(XMLTimeToDateTimeEx("2024-03-05T10:20:30.456"), EncodeDateTime(2024, 3, 5, 10, 20, 30, 456));
  // The fraction is rounded to milliseconds, .4567 to 457, and the +01:00 offset does not shift
  // the clock time.
  EXPECT_EQ(XMLTimeToDateTimeEx("2024-03-05T10:20:30.4567+01:00"), EncodeDateTime(2024, 3, 5, 10, 20, 30, 457));
  EXPECT_EQ(XMLTimeToDateTimeEx("2024-03-05T10:20:30Z"), EncodeDateTime(2024, 3, 5, 10, 20, 30, 0));
  EXPECT_EQ(XMLTimeToDateTimeEx("2024-12-31T24:00:00"), EncodeDate(2025, 1, 1));
  // Rounding .9999 gives a full second, which carries through minute, hour, day and year.
  EXPECT_EQ(XMLTimeToDateTimeEx("2024-12-31T23:59:59.9999"), EncodeDate(2025, 1, 1));
  EXPECT_EQ(XMLTimeToDateTimeEx(""), 0);
  for (const char* bad : {"2024-02-30T00:00:00", "2024-03-05", "2024-03-05T25:00:00", "x", "2024-03-05T10:20"})
    EXPECT_THROW(XMLTimeToDateTimeEx(bad), EConvertError) << bad;

  TXSDateTime v;
  v.XSToNative("2024-03-05T10:20:30.5-02:30");
  EXPECT_TRUE(v.HasTimeZone);
  // The sign covers hours and minutes alike: -(2 * 60 + 30) = -150.
  EXPECT_EQ(v.TimeZoneMinutes, -150);
  EXPECT_EQ(v.NativeToXS(), "2024-03-05T10:20:30.500-02:30");
  EXPECT_EQ(XSDateToPervasiveDate(v), PackDate(2024, 3, 5));
  auto made = PervasiveDateToXSDateTime(PackDate(2024, 3, 5));
  EXPECT_EQ(made->NativeToXS(), "2024-03-05T00:00:00.000");

  TXSDate d;
  d.XSToNative("2024-02-29Z");
  EXPECT_EQ(XSDateToPervasiveDate(d), PackDate(2024, 2, 29));
  EXPECT_EQ(d.NativeToXS(), "2024-02-29");
  EXPECT_THROW(d.XSToNative("2023-02-29"), EConvertError);
}

TEST(XmlSchema, DecimalsUseThePointWhateverTheSettings) {
  FormatSettings saved = ProcessFormatSettings();
  ProcessFormatSettings().DecimalSeparator = ',';
  TXSDecimal d;
  d.XSToNative("-1234.5");
  EXPECT_EQ(XSDecimalToDouble(d), -1234.5);
  EXPECT_EQ(DoubleToXSDecimal(12.5)->DecimalString, "12.5");
  EXPECT_EQ(DoubleToXSDecimal(1e20)->DecimalString, "100000000000000000000");
  EXPECT_EQ(DoubleToXSDecimal(-1e-7)->DecimalString, "-0.0000001");
  // The sum is 0.30000000000000004 as a double; the text drops that binary noise.
  EXPECT_EQ(DoubleToXSDecimal(0.1 + 0.2)->DecimalString, "0.3");
  // An amount that is no number never travels as a decimal text.
  for (double x : {NAN, INFINITY, -INFINITY}) EXPECT_THROW(DoubleToXSDecimal(x), EConvertError) << x;
  EXPECT_THROW(d.XSToNative("1,5"), EConvertError);
  EXPECT_THROW(d.XSToNative("1e5"), EConvertError);
  ProcessFormatSettings() = saved;
}

}  // namespace
}  // namespace zv
