// Booking periods: the rules of a time slot, its share of a day from the mapped times, the day count
// of a booking span by the group's price type, and the slot look-ups by moment and date.
#include "tables/em/em_booking_periods.h"

#include <gtest/gtest.h>

#include "tests/tables/em/em_price_fixture.h"

namespace zv::testing {
namespace {

class BookingPeriods : public PriceTest {
protected:
  // DAGUR: morning 08-12 and afternoon 13-17 through June 2026, each half a day.
  void SetUp() override {
    PriceTest::SetUp();
    const int32_t group = PeriodGroup("DAGUR");
    morning_ = Slot(group, Day(2026, 6, 1), Day(2026, 6, 30), Clock(8), Clock(12), 0.5, "Morgunn");
    afternoon_ = Slot(group, Day(2026, 6, 1), Day(2026, 6, 30), Clock(13), Clock(17), 0.5, "Síðdegi");
  }
  // Record ids of the two slots, compared with what the look-ups answer; 0 is their answer for no
  // slot, so it cannot stand for a stored one.
  int32_t morning_ = 0, afternoon_ = 0;
};

TEST_F(BookingPeriods, SlotRules) {
  struct TCase {
    const char* What;
    double From, To, Ratio;
    const char* Message;
  };
  // The end must be strictly later than the start, so equal dates are refused. The ratio's bounds
  // are inclusive: 0.0 and 1.0 pass, 1.05 and -0.1 do not.
  const TCase cases[] = {
      {"a single day", Day(2026, 6, 1), Day(2026, 6, 1), 0.5, "Tímabil til verður að vera seinna en tímabil frá"},
      {"two days", Day(2026, 6, 1), Day(2026, 6, 2), 0.5, ""},
      {"no start", 0, Day(2026, 6, 2), 0.5, "Nauðsynlegt að skrá tímabil frá."},
      {"no end", Day(2026, 6, 1), 0, 0.5, "Nauðsynlegt að skrá tímabil til."},
      {"a whole day", Day(2026, 6, 1), Day(2026, 6, 2), 1.0, ""},
      {"nothing of a day", Day(2026, 6, 1), Day(2026, 6, 2), 0.0, ""},
      {"more than a day", Day(2026, 6, 1), Day(2026, 6, 2), 1.05, "Hlutfall af degi verður að vera á bilinu 0.0 - 1.0"},
      {"below nothing", Day(2026, 6, 1), Day(2026, 6, 2), -0.1, "Hlutfall af degi verður að vera á bilinu 0.0 - 1.0"},
  };
  _TTableEMResourceBookingPeriods t(db_.get());
  t.Open();
  for (const TCase& c : cases) {
    t.Insert();
    t.FieldByNameZv("ValidDateFrom")->SetAsFloat(c.From);
    t.FieldByNameZv("ValidDateTo")->SetAsFloat(c.To);
    t.FieldByNameZv("PeriodRatio")->SetAsFloat(c.Ratio);
    const std::string message = ValidationMessage(t);
    // An empty expectation demands no message whatever; otherwise the text need only occur within
    // the message.
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.What;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
    // Nothing is posted: cancelling drops the refused or accepted row, so each case starts from a
    // new record.
    t.Cancel();
  }
}

// The ratio is worked out when the mapped times are set, without a post. 08:00 to 16:00 is 8/24 =
// 0.333, held as 0.3; midnight to 12:00 is exactly 0.5.
TEST_F(BookingPeriods, ShareOfADayFollowsTheMappedTimes) {
  _TTableEMResourceBookingPeriods t(db_.get());
  t.Open();
  t.Insert();
  t.FieldByNameZv("TimeFromCalcMapping")->SetAsFloat(Clock(8));
  t.FieldByNameZv("TimeToCalcMapping")->SetAsFloat(Clock(16));
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("PeriodRatio")->AsFloat(), 0.3);
  t.FieldByNameZv("TimeFromCalcMapping")->SetAsFloat(0);
  t.FieldByNameZv("TimeToCalcMapping")->SetAsFloat(Clock(12));
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("PeriodRatio")->AsFloat(), 0.5);
  t.Cancel();
}

// One span gives different day counts by price type. A per-period group without a period group, or
// naming one that is not set up here, falls back to 1 day and still counts as found; only an empty
// or unknown resource group is not found.
TEST_F(BookingPeriods, DayRatioByPriceType) {
  ResourceGroup("BOOKING", 1, kEMPricePerBooking);
  ResourceGroup("NIGHTS", 1, kEMPricePerWholeDay);
  ResourceGroup("EXACT", 1, 3);
  ResourceGroup("NOPERIOD", 1, kEMPricePerPeriodRatio);
  ResourceGroup("BADPERIOD", 1, kEMPricePerPeriodRatio, "ENGINN");
  ResourceGroup("HALVES", 1, kEMPricePerPeriodRatio, "DAGUR");
  struct TCase {
    const char* Group;
    double From, To;
    bool Found;
    double Days;
  };
  // 44 hours over two midnights: 2 nights for NIGHTS, 1 for BOOKING whatever the length, and 44/24
  // = 1 + 20/24 for EXACT.
  const double from = Day(2026, 6, 1, 15), to = Day(2026, 6, 3, 11);
  const TCase cases[] = {
      {"NIGHTS", from, to, true, 2},
      {"BOOKING", from, to, true, 1},
      {"EXACT", from, to, true, 1 + 20.0 / 24},
      {"", from, to, false, 0},
      {"NONE", from, to, false, 0},
      {"NOPERIOD", from, to, true, 1},
      {"BADPERIOD", from, to, true, 1},
      // From 08:00 to 17:00 of one day both halves count; a morning alone half a day.
      {"HALVES", Day(2026, 6, 2, 8), Day(2026, 6, 2, 17), true, 1},
      {"HALVES", Day(2026, 6, 2, 8), Day(2026, 6, 2, 12), true, 0.5},
  };
  for (const TCase& c : cases) {
    // Starts at -1 so that the expected 0 of a group not found proves the function wrote the
    // result.
    double days = -1;
    EXPECT_EQ(GetEMResourceBookingDayRatio(*db_, c.From, c.To, c.Group, 1, days), c.Found) << c.Group;
    EXPECT_NEAR(days, c.Days, 1e-9) << c.Group;
  }
}

TEST_F(BookingPeriods, SlotsByMomentAndDate) {
  // A start matched within a few seconds; an end matched by its end time.
  EXPECT_EQ(GetResourceBookingPeriodID(*db_, "DAGUR", Day(2026, 6, 2, 8) + Clock(0, 0, 5), true), morning_);
  // Twenty seconds past the start is too far, while the five above still match; 0 means no slot.
  EXPECT_EQ(GetResourceBookingPeriodID(*db_, "DAGUR", Day(2026, 6, 2, 8) + Clock(0, 0, 20), true), 0);
  // The last argument chooses the edge compared: true the slot's start, false its end, so 17:00
  // finds the afternoon.
  EXPECT_EQ(GetResourceBookingPeriodID(*db_, "DAGUR", Day(2026, 6, 2, 17), false), afternoon_);
  EXPECT_EQ(GetResourceBookingPeriodID(*db_, "DAGUR", Day(2026, 7, 2, 8), true), 0) << "outside the validity";
  EXPECT_EQ(GetResourceBookingPeriodID(*db_, "ENGINN", Day(2026, 6, 2, 8), true), 0);

  // By date alone both slots are valid on the 10th, and the morning's description is the one
  // given.
  EXPECT_EQ(GetResourceBookingPeriodDescription(*db_, "DAGUR", Day(2026, 6, 10)), "Morgunn");
  EXPECT_EQ(GetResourceBookingPeriodDescription(*db_, "DAGUR", Day(2026, 7, 10)), "");

  struct TCase {
    double Previous, Next;
    const char* Description;
  };
  // A slot must start more than a minute after the given moment: 07:58 still gets 08:00, but 07:59
  // goes on to 13:00. The search reaches into the next day and no slot there gives 0, as on 30
  // June, when 1 July is past the validity.
  const TCase next[] = {
      {Day(2026, 6, 2, 7) + Clock(0, 59), Day(2026, 6, 2, 13), "Síðdegi"},  // exactly a minute before: skipped
      {Day(2026, 6, 2, 7) + Clock(0, 58), Day(2026, 6, 2, 8), "Morgunn"},
      {Day(2026, 6, 2, 16), Day(2026, 6, 3, 8), "Morgunn"},                 // the next day's first
      {Day(2026, 6, 30, 16), 0, ""},                                         // none on either day
  };
  for (const TCase& c : next) {
    // Filled beforehand so that the last case shows the description is emptied when no slot is
    // found.
    std::string description = "x";
    EXPECT_NEAR(GetNextResourceBookingPeriodDate(*db_, "DAGUR", c.Previous, description), c.Next, 1e-9);
    EXPECT_EQ(description, c.Description);
  }
}

TEST_F(BookingPeriods, MappedTimesOfABooking) {
  // The morning's start maps to midnight (its mapped span is 00:00-12:00); 10:00 matches no slot.
  double from = Day(2026, 6, 2, 8), to = Day(2026, 6, 2, 10);
  // One matched edge is enough for true; the edge without a slot keeps its own time.
  EXPECT_TRUE(GetResourceBookingPeriodCalcMappingDates(*db_, "DAGUR", from, to));
  EXPECT_NEAR(from, Day(2026, 6, 2), 1e-9);
  EXPECT_NEAR(to, Day(2026, 6, 2, 10), 1e-9);
  // 09:00 starts no slot and `to` is still 10:00 from the call before, so neither edge matches:
  // the answer is false and `from` stays as given.
  from = Day(2026, 6, 2, 9);
  EXPECT_FALSE(GetResourceBookingPeriodCalcMappingDates(*db_, "DAGUR", from, to));
  EXPECT_FALSE(GetResourceBookingPeriodCalcMappingDates(*db_, "ENGINN", from, to));
  EXPECT_NEAR(from, Day(2026, 6, 2, 9), 1e-9);
}

}  // namespace
}  // namespace zv::testing
