/*
 * Checks that TDateTime, a day count from 30 December 1899 with the time of day as its fraction,
 * survives encoding and decoding, and that ScopedClock replaces the clock for its own lifetime.
 */
#include "foundation/date_time.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"

namespace zv {
namespace {

TEST(DateTime, EncodeDecodeRoundTrips) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(1970, 1, 1), 25569.0);
  EXPECT_EQ(EncodeDate(2024, 3, 5), 45356.0);
  EXPECT_EQ(EncodeDate(1899, 12, 29), -1.0);
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  for (int ms : {0, 1, 44, 300, 499, 500, 999}) {
    TDateTime v = EncodeDateTime(2024, 2, 29, 10, 20, 30, ms);
    DateTimeParts p = DecodeDateTime(v);
    EXPECT_EQ(p.Year, 2024);
    EXPECT_EQ(p.Month, 2);
    EXPECT_EQ(p.Day, 29);
    EXPECT_EQ(p.Hour, 10);
    EXPECT_EQ(p.Min, 20);
    EXPECT_EQ(p.Sec, 30);
    EXPECT_EQ(p.MSec, ms) << "decoding must round, not truncate";
  }
  // Before day zero the time must still run forward within its day: 06:00 comes back as 6, not 18.
  DateTimeParts before = DecodeDateTime(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0));
  EXPECT_EQ(before.Day, 29);
  EXPECT_EQ(before.Hour, 6);
  // A value a hair below midnight rounds up into the next day.
  DateTimeParts edge = DecodeDateTime(EncodeDate(2024, 12, 31) + 0.99999999999);
  // The value is less than a microsecond short of midnight, and the rounding carries through day,
  // month and year.
  EXPECT_EQ(edge.Year, 2025);
  EXPECT_EQ(edge.Hour, 0);
  DateTimeParts p;
  EXPECT_FALSE(TryDecodeDateTime(1e9, p));
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 1)), 2);  // Monday
  EXPECT_EQ(DayOfWeek(0), 7);                       // 30 December 1899 was a Saturday
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
}

TEST(DateTime, ClockCanBePinned) {
  // The offset of an hour moves 23:30 on 29 February to 00:30 on 1 March.
  TDateTime pinned = EncodeDateTime(2024, 2, 29, 23, 30, 0, 0);
  {
    ScopedClock clock(pinned, 60);
    EXPECT_EQ(UtcNow(), pinned);
    DateTimeParts local = DecodeDateTime(LocalNow());
    EXPECT_EQ(local.Month, 3);
    EXPECT_EQ(local.Day, 1);
    EXPECT_EQ(local.Hour, 0);
    {
      // Zero is a time like any other, not a sign for no pin. When the inner clock ends, the outer
      // one holds again.
      ScopedClock inner(0);
      EXPECT_EQ(UtcNow(), 0);
    }
    EXPECT_EQ(UtcNow(), pinned);
  }
  EXPECT_GT(UtcNow(), EncodeDate(2020, 1, 1));  // the real clock again
}

}  // namespace
}  // namespace zv
