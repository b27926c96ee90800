/*
 * Checks how texts become integers and floating-point numbers, including which texts are refused.
 * The Try forms report failure through their result, while StrToInt throws an error that quotes
 * the text. Float parsing takes its decimal separator from the settings passed in, so these tests
 * leave the process settings alone.
 */
#include "foundation/convert.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "foundation/format_settings.h"

namespace zv {
namespace {

TEST(Convert, Integers) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // Hexadecimal digits are read as a 32-bit pattern, so $FFFFFFFF is -1, whereas decimal
  // 2147483648 is one past the maximum and refused. Blanks may surround a number but not split it.
  const Case cases[] = {
      {"12", true, 12},           {"  -7 ", true, -7},   {"+3", true, 3},         {"$FF", true, 255},
      {"0x10", true, 16},         {"$FFFFFFFF", true, -1}, {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0}, {"", false, 0}, {" ", false, 0},
      {"1 2", false, 0},          {"1.0", false, 0},     {"-", false, 0},         {"$", false, 0},
  };
  for (const auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  try {
    StrToInt("abc");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'abc' er ekki heil tala");
  }
}

TEST(Convert, FloatsFollowTheDecimalSeparator) {
  FormatSettings is;
  is.DecimalSeparator = ',';
  long double v = 0;
  EXPECT_TRUE(TryStrToFloat(" 1234,5678 ", v, is));
  EXPECT_NEAR(static_cast<double>(v), 1234.5678, 1e-12);
  // Only the given separator is accepted: a point is neither a decimal sign nor a thousands
  // separator here.
  EXPECT_FALSE(TryStrToFloat("1234.5678", v, is));
  EXPECT_FALSE(TryStrToFloat("1.234,5", v, is));
  EXPECT_TRUE(TryStrToFloat("-1,5E3", v, is));
  EXPECT_EQ(v, -1500.0L);
  EXPECT_TRUE(TryStrToFloat(",5", v, is));
  EXPECT_EQ(v, 0.5L);
  EXPECT_FALSE(TryStrToFloat("1e", v, is));
  EXPECT_FALSE(TryStrToFloat(",", v, is));
  EXPECT_FALSE(TryStrToFloat("", v, is));
  EXPECT_FALSE(TryStrToFloat("1,2,3", v, is));
  // Beyond a double's range a number would become infinity; no number at all is no number.
  for (const char* text : {"1e400", "-1e400", "1e999", "1E309", "nan", "NaN", "inf", "-inf", "infinity"})
    EXPECT_FALSE(TryStrToFloat(text, v, is)) << text;
  EXPECT_TRUE(TryStrToFloat("1e308", v, is));
  // Underflow is accepted and becomes 0, unlike overflow.
  EXPECT_TRUE(TryStrToFloat("1e-400", v, is));
  EXPECT_EQ(static_cast<double>(v), 0.0);
  // Untouched settings use a decimal point.
  FormatSettings c;
  EXPECT_TRUE(TryStrToFloat("2.5", v, c));
  EXPECT_EQ(v, 2.5L);
}

}  // namespace
}  // namespace zv
