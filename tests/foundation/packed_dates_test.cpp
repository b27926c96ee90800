/*
 * Covers dates and times packed into 32-bit integers: building and unpacking them, showing them as
 * text, validating them, and converting to and from TDateTime, timestamps and JavaScript
 * milliseconds. Display follows the global country code and overriding separator, which the
 * fixture resets after each test. Zero serves as the empty value in packed form and is treated
 * differently from zero as a TDateTime. The clock test fixes the time, so its results do not
 * depend on when it runs.
 */
#include "foundation/packed_dates.h"

#include <gtest/gtest.h>

#include "foundation/format_settings.h"
#include "foundation/locale_manager.h"

namespace zv {
namespace {

class PackedDates : public ::testing::Test {
protected:
  void TearDown() override {
    _SystemCountry = "IS";
    _dsOverWritingDateSeperator = '\0';
  }
};

TEST_F(PackedDates, PackingAndDisplay) {
  uint32_t d = PackDayMounthYear(5, 3, 2024);
  // The year fills the upper 16 bits, then one byte each for month and day: 5 March 2024 is
  // 0x07E80305.
  EXPECT_EQ(d >> 16, 2024u);
  EXPECT_EQ((d >> 8) & 0xFF, 3u);
  EXPECT_EQ(d & 0xFF, 5u);
  TDateTypeRec rec = TDateTypeRec::From(d);
  EXPECT_EQ(rec.Day, 5);
  EXPECT_EQ(rec.GetasInteger(), d);
  EXPECT_EQ(FormattedDate(d), "05.03.2024");
  EXPECT_EQ(rec.GetDisplaytext(), "05.03.2024");
  // An empty date keeps its width of ten, with blanks for digits and the separators where the
  // country's format puts them.
  EXPECT_EQ(FormattedDate(0), "  .  .    ");
  _SystemCountry = "SE";
  _dsOverWritingDateSeperator = '-';
  EXPECT_EQ(FormattedDate(d), "2024-03-05");
  EXPECT_EQ(FormattedDate(0), "    -  -  ");
  EXPECT_EQ(EmptyDate(true), "  -  ");
  _SystemCountry = "IS";
  _dsOverWritingDateSeperator = '\0';
  // Two-digit years turn at 90: 89 becomes 2089 and 90 becomes 1990, while 100 is taken literally.
  EXPECT_EQ(PackDayMounthYear(1, 1, 89), PackDate(2089, 1, 1));
  EXPECT_EQ(PackDayMounthYear(1, 1, 90), PackDate(1990, 1, 1));
  EXPECT_EQ(PackDayMounthYear(1, 1, 100), PackDate(100, 1, 1));
  // The integer 0 means no time and shows blanks, but a default record shows midnight.
  EXPECT_EQ(FormattedTime(0, ':'), "  :  :  ");
  EXPECT_EQ(FormattedTime(PackTime(9, 5, 7, 200), ':'), "09:05:07");
  EXPECT_EQ(FormattedTime(TTimeTypeRec{}, '.'), "00.00.00");
  EXPECT_EQ(EmptyTime(true), "  :  ");
  EXPECT_EQ(FormattedDateTime(EncodeDateTime(2024, 3, 5, 7, 8, 9, 0)), "05.03.2024 07:08:09");
  EXPECT_EQ(FormattedDateTime(EncodeDateTime(2024, 3, 5, 7, 8, 9, 0), true), "05.03.2024 07:08");
  // Unlike a packed zero, TDateTime zero is a real day and is printed.
  EXPECT_EQ(FormattedDateTime(0), "30.12.1899 00:00:00");
  EXPECT_EQ(DateTimeToString(EncodeDateTime(2024, 3, 5, 7, 8, 9, 0), ""), "05.03.2024 07:08:09");
  EXPECT_EQ(DateToDDMMYYYY(d, false, false), "05.03.2024");
  EXPECT_EQ(DateToDDMMYYYY(d, true, true), "050324");
  // An empty date keeps its separators and full width even with both flags on.
  EXPECT_EQ(DateToDDMMYYYY(0, true, true), "  .  .    ");
  EXPECT_EQ(DateToYYYYMMDD(d, false, false, false), "2024.03.05");
  // The first and last flags together drop the separators and the day, leaving year and month.
  EXPECT_EQ(DateToYYYYMMDD(d, true, false, true), "202403");
}

TEST_F(PackedDates, Validity) {
  struct Case {
    int y, m, d;
    bool legal;
  };
  // 29 February is accepted for the century years 1900 and 2100, and the year may run from 1899 to
  // 3000, both included.
  const Case cases[] = {{1900, 2, 29, true},  {2100, 2, 29, true},  {2023, 2, 29, false}, {2024, 4, 31, false},
                        {2024, 13, 1, false}, {1898, 1, 1, false},  {3001, 1, 1, false},  {3000, 12, 31, true},
                        {1899, 1, 1, true},   {2024, 1, 0, false},  {2024, 2, 30, false}};
  for (const auto& c : cases) EXPECT_EQ(IsLegalDate(PackDate(c.y, c.m, c.d)), c.legal) << c.y << "-" << c.m << "-" << c.d;
  EXPECT_TRUE(IsLegalDate(EncodeDate(2024, 3, 5)));
  EXPECT_FALSE(IsLegalDate(1e12));
  // The upper limits themselves pass, so hour 24, minute 60 and second 60 are legal.
  EXPECT_TRUE(IsLegalTime(PackTime(24, 60, 60, 255)));
  EXPECT_FALSE(IsLegalTime(PackTime(25, 0, 0, 0)));
  EXPECT_FALSE(IsLegalTime(PackTime(0, 61, 0, 0)));
}

TEST_F(PackedDates, Conversions) {
  TDateTime t = EncodeDateTime(2024, 3, 5, 10, 20, 30, 300);
  uint32_t packed = TimeToPervasiveTime(t);
  // The last field is a single byte, so 300 milliseconds are stored as 300 - 256 = 44, and the way
  // back yields 44.
  EXPECT_EQ(TTimeTypeRec::From(packed).hSec, 44);  // 300 mod 256
  DateTimeParts back = DecodeDateTime(PervasiveTimeToTime(packed));
  EXPECT_EQ(back.Hour, 10);
  EXPECT_EQ(back.Sec, 30);
  EXPECT_EQ(back.MSec, 44);
  // Hour 24 is legal when packed but converts to zero.
  EXPECT_EQ(PervasiveTimeToTime(PackTime(24, 0, 0, 0)), 0);
  EXPECT_EQ(DateToPervasiveDate(t), PackDate(2024, 3, 5));
  EXPECT_EQ(DateToPervasiveDate(0), 0u);
  // A value beyond the date range becomes the empty date instead of raising.
  EXPECT_EQ(DateToPervasiveDate(1e12), 0u);
  EXPECT_EQ(PervasiveDateToDate(PackDate(2024, 3, 5)), EncodeDate(2024, 3, 5));
  EXPECT_EQ(PervasiveDateToDate(PackDate(2023, 2, 29)), 0);
  EXPECT_EQ(PervasiveDateToDate(0u), 0);
  // With the flag set, zero becomes the latest date, as an open upper bound needs; without it a
  // negative value is raised to zero.
  EXPECT_EQ(AJustDateTime(0, true), EncodeDate(9999, 12, 31));
  EXPECT_EQ(AJustDateTime(-5, false), 0);
  EXPECT_EQ(AJustDateTimeToLongInt(0, true), PackDate(9999, 12, 31));
  EXPECT_EQ(TimeStampToPervasiveDate(DateTimeToTimeStamp(t)), PackDate(2024, 3, 5));
  // Milliseconds since midnight: 36000 + 1200 + 30 seconds is 37230, times 1000, plus 300.
  EXPECT_EQ(DateTimeToTimeStamp(t).Time, 37230300);
  EXPECT_EQ(JsMillisecsToDateTime(86400000), EncodeDate(1970, 1, 2));
  // A count too large for a date falls back to the starting day.
  EXPECT_EQ(JsMillisecsToDateTime(UINT64_MAX), EncodeDate(1970, 1, 1));
  EXPECT_TRUE(isISO8601DateTimeFormat("stamp 2024-03-05T10:20:30Z"));
  EXPECT_TRUE(isISO8601DateTimeFormat("2024-03-05t10:20"));
  // The letter between date and time is required, in either case; a blank does not match.
  EXPECT_FALSE(isISO8601DateTimeFormat("2024-03-05 10:20"));
}

TEST_F(PackedDates, ClockReadsUniversalTime) {
  ScopedClock clock(EncodeDateTime(2024, 12, 31, 23, 59, 59, 300), 120);
  // The clock stands under a second before the new year, so adding any positive offset would give
  // 1 January 2025.
  EXPECT_EQ(MachineDate(), PackDate(2024, 12, 31));
  EXPECT_EQ(MachineTime(), PackTime(23, 59, 59, 300 & 0xFF));
  EXPECT_EQ(TDateTypeRec::MachineDate(), PackDate(2024, 12, 31));
  EXPECT_EQ(TTimeTypeRec{}.NowString(), "23:59:59");
}

TEST_F(PackedDates, Names) {
  // Month 0 has a name of its own, while 13 gives an empty string.
  EXPECT_EQ(GetMonthName(0, false), "Saldó");
  EXPECT_EQ(GetMonthName(8, true), "Ágú.");
  EXPECT_EQ(GetMonthName(12, false), "Desember");
  EXPECT_EQ(GetMonthName(13, false), "");
  EXPECT_EQ(GetDayName(PackDate(2024, 3, 5), false), "Þriðjudagur");
  EXPECT_EQ(GetDayName(PackDate(2024, 3, 5), true), "Þri.");
  EXPECT_EQ(GetDayName(0, false), "");
  // Days count from Sunday as 1. The last flag adds the definite article to the ending, as a
  // comparison with the Wednesday case shows.
  EXPECT_EQ(DayName(1, false, c_dative, true), "Sunnudeginum");
  EXPECT_EQ(DayName(7, false, c_genitive, true), "Laugardagsins");
  EXPECT_EQ(DayName(4, false, c_accusative, false), "Miðvikudag");
  // The short form ignores both grammatical case and article.
  EXPECT_EQ(DayName(6, true, c_dative, true), "Fös.");
  EXPECT_EQ(DayName(0, false, c_nominative, false), "Finnst ekki");
  EXPECT_EQ(DayName(8, true, c_nominative, false), "Finnst ekki");
}

}  // namespace
}  // namespace zv
