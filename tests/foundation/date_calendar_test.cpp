/*
 * Exercises calendar arithmetic on packed dates, the uint32_t values PackDate builds, and on
 * TDateTime day counts. Tables pair a result with the value it must equal, and a loop compares
 * them row by row. Age is reckoned from the current time, so that test pins the clock before it
 * calls YearAge.
 */
#include "foundation/date_calendar.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(DateCalendar, MovingByDaysMonthsYears) {
  struct Case {
    uint32_t got, want;
    const char* what;
  };
  // IncMonth and DecMonth cut the day to the length of the target month: 31 January plus one month
  // gives 28 February in 2023 and 29 in 2024. DecMonth carries a month end to a month end (30
  // April to 31 March), whereas IncMonth keeps the 30. IncYear leaves the day alone and so yields
  // 29 February 2025, a day the calendar lacks.
  const Case cases[] = {
      {IncMonth(PackDate(2023, 1, 31), 1), PackDate(2023, 2, 28), "IncMonth Jan 31"},
      {IncMonth(PackDate(2024, 1, 31), 1), PackDate(2024, 2, 29), "IncMonth leap"},
      {IncMonth(PackDate(2023, 4, 30), 1), PackDate(2023, 5, 30), "IncMonth Apr 30"},
      {IncMonth(PackDate(2023, 1, 15), 13), PackDate(2024, 2, 15), "IncMonth 13"},
      {IncMonth(PackDate(2023, 12, 15), 1), PackDate(2024, 1, 15), "IncMonth year end"},
      {IncMonth(PackDate(2023, 5, 15), 0), PackDate(2023, 5, 15), "IncMonth 0"},
      {DecMonth(PackDate(2023, 4, 30), 1), PackDate(2023, 3, 31), "DecMonth month end"},
      {DecMonth(PackDate(2023, 3, 31), 1), PackDate(2023, 2, 28), "DecMonth past end"},
      {DecMonth(PackDate(2024, 1, 15), 2), PackDate(2023, 11, 15), "DecMonth across year"},
      {IncYear(PackDate(2024, 2, 29), 1), PackDate(2025, 2, 29), "IncYear keeps 29 Feb"},
      {DecYear(PackDate(2024, 2, 29), 4), PackDate(2020, 2, 29), "DecYear"},
      {IncDay(PackDate(2023, 12, 31), 1), PackDate(2024, 1, 1), "IncDay year end"},
      {IncDay(PackDate(2024, 2, 28), 2), PackDate(2024, 3, 1), "IncDay leap"},
      {IncDay(PackDate(2024, 1, 1), 366), PackDate(2025, 1, 1), "IncDay a year"},
      {DecDay(PackDate(2024, 3, 1), 1), PackDate(2024, 2, 29), "DecDay leap"},
      {DecDay(PackDate(2024, 1, 1), 1), PackDate(2023, 12, 31), "DecDay year"},
      {IncDay(TDateTypeRec::From(PackDate(2024, 1, 1)), 0), PackDate(2024, 1, 1), "IncDay 0"},
      {FirstDayOfMonth(PackDate(2024, 2, 10)), PackDate(2024, 2, 1), "FirstDayOfMonth"},
      {LastDayOfMonth(PackDate(2100, 2, 10)), PackDate(2100, 2, 28), "LastDayOfMonth 2100"},
      {FirstDayOfYear(PackDate(2024, 2, 10)), PackDate(2024, 1, 1), "FirstDayOfYear"},
      {LastDayOfYear(PackDate(2024, 2, 10)), PackDate(2024, 12, 31), "LastDayOfYear"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_TRUE(IsLastDayInMonth(PackDate(2024, 2, 29)));
  EXPECT_FALSE(IsLastDayInMonth(PackDate(2023, 2, 27)));
  EXPECT_EQ(LastDayInMonth(1, 2, 2000), 29);
  EXPECT_EQ(LastDayInMonth(1, 2, 1900), 28);
}

TEST(DateCalendar, Differences) {
  EXPECT_EQ(NumberOfDays(PackDate(2024, 1, 1), PackDate(2024, 3, 1)), 60);
  EXPECT_EQ(NumberOfDays(PackDate(2024, 3, 1), PackDate(2024, 1, 1)), -60);
  // The days are ignored: 30 November to 1 February gives 3, although little more than two months
  // have passed.
  EXPECT_EQ(NumberOfMonths(PackDate(2023, 11, 30), PackDate(2024, 2, 1)), 3);
  // Whole years count: the fourth would end on 1 May 2024, so 1 April still gives 3.
  EXPECT_EQ(NumberOfYears(PackDate(2020, 5, 1), PackDate(2024, 4, 1)), 3);
  EXPECT_EQ(NumberOfYears(PackDate(2024, 4, 1), PackDate(2020, 5, 1)), -3);
  // Both end days count: 15 to 31 January is 17 of 31 days, February is a whole month, and 1 to 10
  // March is 10 of 31.
  EXPECT_DOUBLE_EQ(NumberOfMonthsEx(PackDate(2023, 1, 15), PackDate(2023, 3, 10)), 1 + 17.0 / 31 + 10.0 / 31);
  EXPECT_DOUBLE_EQ(NumberOfMonthsEx(PackDate(2023, 1, 1), PackDate(2023, 3, 31)), 3);
  EXPECT_DOUBLE_EQ(NumberOfMonthsEx(PackDate(2023, 2, 1), PackDate(2023, 2, 14)), 0.5);
  EXPECT_EQ(TimeDifference(PackTime(10, 30, 0, 0), PackTime(8, 15, 30, 0)), PackTime(2, 14, 30, 0));
  TTimeStamp a{1000, 20}, b{500, 19};
  EXPECT_EQ(TimeStampDiffInMilliSeconds(a, b), 86400000 + 500);
  EXPECT_EQ(DateTimeDiffInMilliSeconds(EncodeDateTime(2024, 1, 2, 0, 0, 0, 1), EncodeDate(2024, 1, 1)), 86400001);
}

TEST(DateCalendar, WeekNumbers) {
  struct Case {
    int y, m, d, week;
  };
  // Weeks start on Monday, but the numbering is not that of ISO 8601: 1 January 2026, a Thursday,
  // stays in week 53, and Monday 29 December 2025 does not move into week 1.
  const Case cases[] = {
      {2024, 1, 1, 1},   {2026, 1, 1, 53}, {2026, 1, 4, 53}, {2026, 1, 5, 1},  {2019, 12, 31, 53},
      {2024, 1, 10, 2},  {2023, 1, 1, 52}, {2023, 1, 2, 1},  {2020, 12, 31, 53}, {2025, 12, 29, 53},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetWeekNumber(PackDate(c.y, c.m, c.d)), c.week) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(GetWeekNumber(EncodeDate(c.y, c.m, c.d) + 0.5), c.week);
  }
  EXPECT_EQ(GetDayOfWeek(PackDate(2024, 3, 5)), 3);
  // Month 13 gives 0, not an exception.
  EXPECT_EQ(GetDayOfWeek(PackDate(2024, 13, 5)), 0);
  EXPECT_EQ(FormatWeek("yyyy-vv", EncodeDate(2024, 1, 10)), "yyyy-02");
  EXPECT_EQ(FormatWeek("VV vv", EncodeDate(2024, 1, 10)), "VV 02");
  EXPECT_EQ(FormatFabricationBatch("yyyy-vv", "A", EncodeDate(2024, 1, 10)), "2024-02A");
  EXPECT_EQ(FormatFabricationBatch("", "A", EncodeDate(2024, 1, 10)), "A");
}

TEST(DateCalendar, YearAgeUsesTheClock) {
  ScopedClock clock(EncodeDateTime(2024, 3, 5, 12, 0, 0, 0));
  EXPECT_EQ(YearAge(EncodeDate(2000, 3, 6)), 23);  // 8765 days / 365.25 is just under 24
  // Midnight to midnight this is 8766 days, exactly 24 times 365.25.
  EXPECT_EQ(YearAge(EncodeDate(2000, 3, 5)), 24);
  EXPECT_EQ(YearAge(0), 0);
}

}  // namespace
}  // namespace zv
