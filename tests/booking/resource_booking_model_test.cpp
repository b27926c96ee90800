// The availability model: the date list's cut, bounds and order, the capacity of a period, the free
// count of a window (touching bookings, deadlines, the ignored booking, negative capacity), the
// change dates, the average price, the shortage texts and the reservation's moving start.
#include "booking/resource_booking_model.h"

#include <gtest/gtest.h>

#include <memory>

#include "booking/reservations.h"
#include "foundation/date_time.h"

namespace zv::testing {
namespace {

// Exercises the in-memory booking model with hand-built rows, all placed in March 2026 so that
// expected results can be worked out by eye. Dates are doubles counting days, so adding 1 moves a
// day and 0.5 is noon. Capacity periods and booking rows are fed into a group, which subtracts
// what is taken from the capacity of each stretch and reports the lowest result. Tests whose
// answer depends on the current time pin it with a scoped clock before asking anything.
double Mar(int d, int hour = 0) { return EncodeDateTime(2026, 3, d, hour, 0, 0, 0); }

TEST(ResourceBookingModel, DateListKeepsDaysInBoundsAndOrder) {
  TSortedDateList list(Mar(1), Mar(20));
  list.AddDate(Mar(5, 14));
  list.AddDate(Mar(5));
  list.AddDate(Mar(2));
  list.AddDate(Mar(21));           // above the bound
  list.AddDate(EncodeDate(2026, 2, 28));  // below
  // Added out of order on purpose. The list ends as 2, 3, 4, 5, 7, 8, 9: the two entries for the
  // 5th merge into one, and index 3 is the 5th.
  for (int d : {9, 7, 8, 3, 4}) list.AddDate(Mar(d));  // beyond the first capacity
  ASSERT_EQ(list.Count(), 7);
  EXPECT_EQ(list.GetFirstDate(), Mar(2));
  EXPECT_EQ(list.GetDate(3), Mar(5)) << "14:30 is stored as its day";
  EXPECT_EQ(list.GetLastDate(), Mar(9));
  EXPECT_TRUE(list.ContainsDate(Mar(7, 9)));
  // Indexes start at zero, so 7 is one past the last of the seven dates.
  EXPECT_THROW(list.GetDate(7), Exception);
  TSortedDateList timed(3);
  timed.UseTime = true;
  timed.AddDate(Mar(5, 14));
  EXPECT_EQ(timed.GetFirstDate(), Mar(5, 14));
  EXPECT_THROW(TSortedDateList().GetFirstDate(), Exception) << "a plain error, never an abort";
}

TEST(ResourceBookingModel, CapacityOfAPeriod) {
  TAvailabilityList list(9);
  EXPECT_EQ(list.MaxAvailable(Mar(1), Mar(2)), 9) << "no items: the default";
  list.Add({Mar(1), Mar(10), 1, "DBL", "", 5});
  list.Add({Mar(10), Mar(20), 1, "DBL", "", 3});
  // The smallest capacity among the overlapped items wins: 5 to 15 meets both 5 and 3 and gives 3.
  // A period reaching outside the covered span gives 0, not the default of 9.
  struct Case {
    double From, To;
    int32_t Expected;
  } cases[] = {
      {Mar(5), Mar(15), 3},
      {EncodeDate(2026, 2, 25), Mar(5), 0},  // the earliest start is after the period's
      {Mar(15), Mar(25), 0},                 // the latest end is before the period's
      {Mar(2), Mar(4), 5},
      {Mar(25), Mar(27), 0},                 // nothing overlaps
  };
  for (const Case& c : cases) EXPECT_EQ(list.MaxAvailable(c.From, c.To), c.Expected) << c.From;
}

// Confirmed, Cancelled and the deadline keep their defaults, and a row like that counts as taken.
TResourceGroupBooking Row(const char* number, double from, double to, int32_t reserved) {
  TResourceGroupBooking b;
  b.BookingNumber = number;
  b.StartTime = from;
  b.EndTime = to;
  b.NumberOfResourcesReserved = reserved;
  return b;
}

TEST(ResourceBookingModel, FreeCountOfAWindow) {
  const double now = Mar(10, 12);
  ScopedClock clock(now);
  TResourceGroupBookings group(0, 2147483647.0, "DBL", "Tveggja manna", std::make_unique<TAvailabilityList>(10), true);
  EXPECT_EQ(group.GetAvailable(Mar(1), Mar(5)), 10) << "fewer than two dates: the window's capacity";
  group.Add(Row("A", Mar(1), Mar(5), 4));
  group.Add(Row("B", Mar(5), Mar(8), 3));  // starts where A ends
  TResourceGroupBooking late = Row("C", Mar(1), Mar(8), 2);
  late.ConfirmationDeadline = now - 1;  // passed, unconfirmed
  group.Add(late);
  TResourceGroupBooking confirmedLate = late;
  confirmedLate.BookingNumber = "D";
  confirmedLate.Confirmed = true;
  group.Add(confirmedLate);
  // Copied from the unconfirmed row, so only the later deadline makes this one count.
  TResourceGroupBooking waiting = late;
  waiting.BookingNumber = "E";
  waiting.ConfirmationDeadline = now + 1;
  group.Add(waiting);
  TResourceGroupBooking cancelled = Row("F", Mar(1), Mar(8), 5);
  cancelled.Cancelled = true;
  group.Add(cancelled);
  group.Add(Row("", Mar(1), Mar(8), 1));  // no number: left out by the overloads without one
  // The ignored number is matched exactly, so an empty one drops the row without a number. Over 1
  // to 8 with "X" nothing is dropped, and the fullest stretch, 1 to 5, holds 4 + 2 + 2 + 1 = 9 of
  // 10, leaving 1.
  struct Case {
    double From, To;
    const char* Ignore;
    int32_t Expected;
  } cases[] = {
      {Mar(1), Mar(5), "", 10 - 4 - 2 - 2},
      {Mar(5), Mar(8), "", 10 - 3 - 2 - 2},  // A ends where the window starts
      {Mar(1), Mar(8), "", 2},
      {Mar(5), Mar(8), "B", 10 - 2 - 2 - 1},
      {Mar(1), Mar(8), "X", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(group.GetAvailable(c.From, c.To, c.Ignore), c.Expected) << c.From << c.Ignore;
  EXPECT_EQ(group.GetAvailable(Mar(1), Mar(8)), 2);
  auto changes = group.GetAvailablilityChangeDates(Mar(1), Mar(10));
  ASSERT_EQ(changes->Count(), 4);  // 1, 5 (A goes, B comes), 8 (all go), 10
  EXPECT_EQ(changes->GetDate(1), Mar(5));
  EXPECT_EQ(changes->GetDate(2), Mar(8));
}

TEST(ResourceBookingModel, NegativeCapacitySegmentsAreSkipped) {
  auto list = std::make_unique<TAvailabilityList>(0);
  list->Add({Mar(1), Mar(5), 1, "DBL", "", -1});
  list->Add({Mar(5), Mar(9), 1, "DBL", "", 4});
  TResourceGroupBookings group(0, 2147483647.0, "DBL", "", std::move(list), false);
  group.AddQueryDates(Mar(1), Mar(9));
  group.Add(Row("A", Mar(6), Mar(7), 1));
  // The stretch at -1 does not pull the minimum down. On 5 to 9 the lowest point is the 6th to the
  // 7th, 4 - 1 = 3.
  EXPECT_EQ(group.GetAvailable(Mar(1), Mar(9)), 3);
}

TEST(ResourceBookingModel, AveragePriceAndShortageTexts) {
  TResourceBookingPriceList prices;
  EXPECT_EQ(prices.GetAveragePrice(), 0);
  prices.Add({"H1", 1, 0, 80, 100, Mar(1), Mar(3), "7001", "ISK", 1, 80, 100});
  prices.Add({"H1", 1, 0, 32, 40, Mar(3), Mar(4), "7001", "ISK", 1, 32, 40});
  // Weighted by nights: two at 100 and one at 40 make 240 / 3 = 80, where a plain mean of the rows
  // would be 70.
  EXPECT_DOUBLE_EQ(prices.GetAveragePrice(), 80);
  ENotEnoughResourceTypeResourcesAvailableException hotel(3, "DBL", 7, 8);
  EXPECT_STREQ(hotel.what(), "Einungis hægt að bóka 7 herbergi af tegundinni DBL á umbeðnu tímabili. Beðið um 8");
  // Without the leading number the text leaves out the type, though the exception still carries
  // it.
  ENotEnoughResourceTypeResourcesAvailableException other("FUND", 2, 3);
  EXPECT_STREQ(other.what(), "Einungis hægt að bóka 2 á umbeðnu tímabili. Beðið um 3");
  EXPECT_EQ(other.GetResourceType(), "FUND");
  EXPECT_EQ(other.GetAvailable(), 2);
  EXPECT_EQ(other.GetRequested(), 3);
}

TEST(ResourceBookingModel, ReservationStartMovesAfterValidity) {
  const double today = Mar(20);
  ScopedClock clock(today + 0.5);
  TEMReservation r;
  r.ToDate = today + 7;
  r.OrginalFromDate = r.ToDate - 10;  // the stored start is 10 days before the end
  r.ValidTo = today - 3;              // validity ended 3 days ago
  EXPECT_EQ(r.GetFromDate(), r.OrginalFromDate) << "without the move flag the stored start";
  r.MoveStartDateAfterValidtyEnd = true;
  // The start shifts by the whole days since validity ended: the 17th plus 3 is the 20th, and the
  // clock's half day is not counted.
  EXPECT_EQ(r.GetFromDate(), r.OrginalFromDate + 3);
  r.ValidTo = today - 20;
  // Twenty days on from the 17th would pass the 27th, so the end date caps it.
  EXPECT_EQ(r.GetFromDate(), r.ToDate) << "never past the end";
  // The line answers from its reservation's current fields, so changing the flag on the
  // reservation below changes the line's validity too.
  TEMResourceReservation& line = r.AddResourceReservation();
  EXPECT_TRUE(line.IsValid(today)) << "moving, before the end";
  EXPECT_FALSE(line.IsValid(r.ToDate));
  r.MoveStartDateAfterValidtyEnd = false;
  EXPECT_FALSE(line.IsValid(today)) << "after the validity date";
  EXPECT_TRUE(line.IsValid(r.ValidTo - 1));
}

}  // namespace
}  // namespace zv::testing
