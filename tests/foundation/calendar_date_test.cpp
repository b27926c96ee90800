// The one check of a calendar date.
#include "foundation/date_calendar.h"

#include <gtest/gtest.h>

#include "foundation/date_time.h"

namespace zv {
namespace {

TEST(CalendarDate, ExistsOnlyByTheGregorianRule) {
  // 1900 is divisible by 100 but not by 400, so it has no 29 February; 2000 is divisible by 400
  // and has one. Years run from 1 to 9999, with both ends included.
  const struct {
    int Year, Month, Day;
    bool Exists;
  } cases[] = {
      {2026, 1, 31, true},  {2026, 2, 28, true},   {2026, 2, 29, false}, {2026, 2, 31, false},
      {2024, 2, 29, true},  {2000, 2, 29, true},   {1900, 2, 29, false}, {2026, 4, 31, false},
      {2026, 12, 31, true}, {2026, 13, 1, false},  {2026, 0, 1, false},  {2026, 1, 0, false},
      {1, 1, 1, true},      {9999, 12, 31, true},  {0, 1, 1, false},     {10000, 1, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsCalendarDate(c.Year, c.Month, c.Day), c.Exists) << c.Year << "-" << c.Month << "-" << c.Day;
    TDateTime value = -1;
    // The encoder must accept exactly the dates the check accepts.
    EXPECT_EQ(TryEncodeDate(c.Year, c.Month, c.Day, value), c.Exists);
  }
}

}  // namespace
}  // namespace zv
