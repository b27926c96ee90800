/*
 * Formats one moment with many patterns under fixed settings and compares the text, then tries
 * midnight and a value out of range.
 */
#include "foundation/date_format.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "foundation/format_settings.h"

namespace zv {
namespace {

TEST(DateFormat, Directives) {
  FormatSettings fs;
  fs.DateSeparator = '.';
  // A slash in a pattern prints DateSeparator, so this gives 05.03.2024.
  fs.ShortDateFormat = "dd/mm/yyyy";
  fs.LongDateFormat = "d. MMMM yyyy";
  // Single-digit parts and 45 milliseconds tell the padded forms from the plain ones: zzz gives
  // 045, z gives 45.
  TDateTime v = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
  struct Case {
    const char* pattern;
    const char* want;
  };
  const Case cases[] = {
      {"dd.mm.yyyy hh:nn:ss", "05.03.2024 14:07:09"},
      {"d/m/yy", "5.3.24"},
      {"yyyy-mm-dd\"T\"hh:nn:ss.zzz", "2024-03-05T14:07:09.045"},
      {"hh:mm", "14:07"},                     // m after an hour is minutes
      {"h:m:s z", "14:7:9 45"},
      {"ddd dddd mmm mmmm", "Tue Tuesday Mar March"},
      {"ddddd", "05.03.2024"},
      {"dddddd", "5. March 2024"},
      {"hh:nn am/pm", "02:07 pm"},
      {"h a/p", "2 p"},
      {"h AMPM", "2 PM"},
      {"'dd' dd", "dd 05"},
      {"c", "05.03.2024 14:07:09"},
      {"t|tt", "14:07|14:07:09"},
      {"YYYY-MM-DD", "2024-03-05"},
      {"yyyy-02", "2024-02"},
      {"", "05.03.2024 14:07:09"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, v, fs), c.want) << c.pattern;
  // The value has no time of day, so c leaves the time out.
  EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5), fs), "05.03.2024");
  // Hour 0 is 12 on the twelve-hour clock.
  EXPECT_EQ(FormatDateTime("hh am/pm", EncodeDateTime(2024, 3, 5, 0, 0, 0, 0), fs), "12 am");
  EXPECT_THROW(FormatDateTime("yyyy", 1e9, fs), EConvertError);
}

}  // namespace
}  // namespace zv
