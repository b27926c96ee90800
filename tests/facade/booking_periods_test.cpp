// The booking-period groups' day count: whole days between a span's first and last day plus the
// slots its first and last day touch, from the period that holds each day.
#include "facade/booking_periods.h"

#include <gtest/gtest.h>

#include "foundation/date_time.h"
#include "foundation/exception.h"

namespace zv {
namespace {

constexpr double kHour = 1.0 / 24;

// A group valid through 2026 with a morning (08-12, half a day), an afternoon (13-17, 0.4) and an
// evening slot (18-22, 0.1).
TEMResourceBookingPeriodGroup YearGroup() {
  TEMResourceBookingPeriodGroup g("SALUR", "Salur");
  TEMResourceBookingPeriod& p = g.AddResourceBookingPeriod(EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31));
  p.AddTimeSlot(18 * kHour, 22 * kHour, 0.1, 0, 0);
  p.AddTimeSlot(8 * kHour, 12 * kHour, 0.5, 0, 0);
  p.AddTimeSlot(13 * kHour, 17 * kHour, 0.4, 0, 0);
  return g;
}

TEST(BookingPeriods, ASpanCountsWholeDaysAndTheSlotsItsEndsTouch) {
  TEMResourceBookingPeriodGroup g = YearGroup();
  const double day = EncodeDate(2026, 3, 2);
  struct Case {
    const char* What;
    double From, To, Days;
  } cases[] = {
      {"a morning", day + 8 * kHour, day + 12 * kHour, 0.5},
      {"inside the morning: a booked part of the slot books it", day + 9 * kHour, day + 11 * kHour, 0.5},
      {"between the slots: priced by the clock", day + 17 * kHour, day + 18 * kHour, kHour},
      {"the afternoon starts inside", day + 12.5 * kHour, day + 14 * kHour, 0.4},
      {"the morning ends inside", day + 9 * kHour, day + 12 * kHour, 0.5},
      // The afternoon ends inside the first day's part, the evening starts there.
      {"14:00 to 12:00 two days later", day + 14 * kHour, day + 2 + 12 * kHour, 1 + (0.4 + 0.1) + 0.5},
      {"a whole day and a night", day, day + 1 + 7 * kHour, 0 + 1.0 + 0},
      {"a day out of every period: priced by the clock", EncodeDate(2027, 1, 5) + 8 * kHour,
       EncodeDate(2027, 1, 5) + 12 * kHour, 4 * kHour},
  };
  for (const Case& c : cases) EXPECT_NEAR(g.GetNumberOfDays(c.From, c.To), c.Days, 1e-9) << c.What;
  // The slots are kept by start time, whatever order they came in.
  const auto& slots = g.GetResourceBookingPeriod(EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31))->TimeSlots();
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0]->PeriodRatio, 0.5);
  EXPECT_EQ(slots[2]->PeriodRatio, 0.1);
}

TEST(BookingPeriods, ALaterPeriodHoldingTheDayGivesItsShare) {
  TEMResourceBookingPeriodGroup g = YearGroup();
  TEMResourceBookingPeriod& summer = g.AddResourceBookingPeriod(EncodeDate(2026, 6, 1), EncodeDate(2026, 8, 31));
  summer.AddTimeSlot(8 * kHour, 12 * kHour, 0.25, 0, 0);
  const double july = EncodeDate(2026, 7, 1);
  EXPECT_NEAR(g.GetNumberOfDays(july + 8 * kHour, july + 12 * kHour), 0.25, 1e-9);
  EXPECT_EQ(g.GetResourceBookingPeriod(EncodeDate(2026, 6, 1), EncodeDate(2026, 8, 30)), nullptr);
  // No periods at all: only the whole days between.
  TEMResourceBookingPeriodGroup empty("TOMT", "");
  EXPECT_EQ(empty.GetNumberOfDays(july + 14 * kHour, july + 3 + 12 * kHour), 2);
}

TEST(BookingPeriods, ASpanGivenBackwardsIsRefusedInWords) {
  const double day = EncodeDate(2026, 3, 2);
  const TEMResourceBookingPeriodGroup empty("TOMT", "");
  try {
    empty.GetNumberOfDays(day + 2 + 12 * kHour, day);
    ADD_FAILURE() << "a backwards span was counted";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Tímabil til má ekki vera á undan tímabili frá.");
  }
  const TEMResourceBookingPeriodGroup g = YearGroup();
  EXPECT_THROW(g.GetNumberOfDays(day + 12 * kHour, day + 8 * kHour), Exception);
  // A span that ends where it starts is not backwards: it is counted, not refused.
  EXPECT_NO_THROW(g.GetNumberOfDays(day + 8 * kHour, day + 8 * kHour));
}

}  // namespace
}  // namespace zv
