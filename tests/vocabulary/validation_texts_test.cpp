/*
 * Checks the look-up from a validation code to the message shown to the user. The first test fixes
 * which codes have a message at all, the second compares sampled messages after formatting and
 * checks that codes sharing a text number keep their own wording where it differs. A code without
 * a message answers an empty text.
 */
#include "vocabulary/validation_texts.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(ValidationTextsTest, CodesWithMessagesLieInSixRanges) {
  int count = 0;
  for (int32_t c = -5; c < 5000; ++c) {
    const bool has = !MapIdToValidationText(c).empty();
    // The ranges hold 313 + 47 + 84 + 30 + 41 + 14 = 529 codes, the total expected below. A new
    // message needs both its range and that total changed.
    const bool expected = (c >= 1 && c <= 313) || (c >= 315 && c <= 361) || (c >= 378 && c <= 461) ||
                          (c >= 463 && c <= 492) || (c >= 4097 && c <= 4137) || (c >= 4144 && c <= 4157);
    EXPECT_EQ(has, expected) << c;
    if (has) ++count;
  }
  EXPECT_EQ(count, 529);
}

TEST(ValidationTextsTest, SampledMessages) {
  struct Case {
    int32_t code;
    const char* text;  // as the user sees it
  };
  // Of the empty rows, 314, 462 and 4158 come directly after the end of a range, and 4140 lies in
  // the gap between 4137 and 4144.
  const Case cases[] = {
      {1, "Dagsetningu má ekki vanta"},
      {56, "Afsláttarprósenta má ekki fara yfir 100%."},  // "%%" passes the formatter as one "%"
      {313, "Bannað að breyta einingarverði á þessarri vöru"},
      {386, "The delivered quantity of pot reservation item must be equal to one"},
      {427, "Samkvæmt verki er nauðsynlegt að skrá verkefni"},
      {433, "Samkvæmt verkþætti er nauðsynlegt að skrá verkefni"},
      {492, "Nauðsynlegt að skrá verkbeiðni á þetta verk"},
      {4123, "90 % af brúttó þyngd í tollskýrsluhaus er meiri en nettó þyngd tolllína"},
      {4157, "Starfsmaður er ekki með stöðu \"Virkur\""},
      {0, ""},
      {314, ""},
      {462, ""},
      {4140, ""},
      {4158, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapIdToValidationText(c.code), c.text) << c.code;
  }
  // Shared text numbers: the same wording for 65 and 4136, different wording for 427 and 433.
  EXPECT_EQ(MapIdToValidationText(65), MapIdToValidationText(4136));
  EXPECT_EQ(MapIdToValidationText(338), MapIdToValidationText(4145));
  EXPECT_NE(MapIdToValidationText(427), MapIdToValidationText(433));
  EXPECT_NE(MapIdToValidationText(428), MapIdToValidationText(434));
}

}  // namespace
}  // namespace zv
