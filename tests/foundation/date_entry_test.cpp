/*
 * Exercises the parsers that turn typed or imported text into packed dates and times. The pinned
 * clock sits where local and universal dates differ, so a result shows whether a parser fills gaps
 * from the 15th or the 14th. _SystemCountry is shared state that decides the order of the parts in
 * StringDateToLongIntDate.
 */
#include "foundation/date_entry.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "foundation/locale_manager.h"
#include "foundation/packed_dates.h"

namespace zv {
namespace {

class DateEntry : public ::testing::Test {
protected:
  // Universal time is still 14 July 2024 while local time (an hour ahead) is already the 15th.
  ScopedClock clock{EncodeDateTime(2024, 7, 14, 23, 30, 15, 0), 60};
  // Runs after each test, failed or not, so a country set inside one, as in BoundTexts, does not
  // reach the next.
  void TearDown() override { _SystemCountry = "IS"; }
};

TEST_F(DateEntry, DateFieldEntryForm) {
  struct Case {
    const char* text;
    uint32_t want;
  };
  // The number of digits picks the form: one or two are a day in the current month, four add the
  // month, six or eight the year. Two-digit years split at 50: 49 is 2049, 50 is 1950.
  const Case cases[] = {
      {"", 0},
      {"0", 0},
      {"t", PackDate(2024, 7, 15)},
      {"Dagur", PackDate(2024, 7, 15)},
      {"n", PackDate(2024, 7, 15)},
      {"5", PackDate(2024, 7, 5)},
      {"25", PackDate(2024, 7, 25)},
      {"0503", PackDate(2024, 3, 5)},
      {"050324", PackDate(2024, 3, 5)},
      {"05032024", PackDate(2024, 3, 5)},
      {"1.3.99", PackDate(1999, 3, 1)},
      {"31.12.49", PackDate(2049, 12, 31)},
      {"31.12.50", PackDate(1950, 12, 31)},
      {"01.02.2024", PackDate(2024, 2, 1)},
      {"31.02.2024", PackDate(2024, 2, 31)},  // not validated
  };
  for (const auto& c : cases) EXPECT_EQ(DDMMYYYYStrToDate(c.text), c.want) << c.text;
  EXPECT_THROW(DDMMYYYYStrToDate("ab.cd.efgh"), EConvertError);
}

TEST_F(DateEntry, TimeFieldEntryForm) {
  struct Case {
    const char* text;
    uint32_t want;
  };
  // 930 is read as 0930. For t, 23:30:15 plus the offset of 60 minutes gives 00:30:15.
  const Case cases[] = {
      {"", 0},
      {"0", 0},
      {"9", PackTime(9, 0, 0, 0)},
      {"930", PackTime(9, 30, 0, 0)},
      {"0930", PackTime(9, 30, 0, 0)},
      {"093015", PackTime(9, 30, 15, 0)},
      {"9:5", PackTime(9, 50, 0, 0)},  // "09:5" gains "00" before the pairs are read
      {"9:05:7", PackTime(9, 5, 7, 0)},
      {"10:20", PackTime(10, 20, 0, 0)},
      {"t", PackTime(0, 30, 15, 0)},  // local time
  };
  for (const auto& c : cases) EXPECT_EQ(HHMMSSHSECStrToTime(c.text), c.want) << c.text;
  EXPECT_THROW(HHMMSSHSECStrToTime("xx:30"), EConvertError);
}

TEST_F(DateEntry, StrictTime) {
  EXPECT_EQ(HHMMSSStringToTime("10:20:30"), PackTime(10, 20, 30, 0));
  // A lone seventh digit is dropped; with an eighth, the pair becomes the last part of the time,
  // here 45.
  EXPECT_EQ(HHMMSSStringToTime("1020304"), PackTime(10, 20, 30, 0));
  EXPECT_EQ(HHMMSSStringToTime("10203045"), PackTime(10, 20, 30, 45));
  EXPECT_EQ(HHMMSSStringToTime("24:00"), PackTime(24, 0, 0, 0));
  try {
    HHMMSSStringToTime("25:00");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Tíminn 25:00 er ekki á réttu formi.");
  }
  try {
    HHMMSSStringToTime("");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Tíminn er tómur.");
  }
  EXPECT_THROW(HHMMSSStringToTime("1a:00"), Exception);
}

TEST_F(DateEntry, ImportTexts) {
  EXPECT_EQ(DDMMYYYStringToDate("5/3/2024"), PackDate(2024, 3, 5));
  EXPECT_EQ(DDMMYYYStringToDate("050324"), PackDate(2024, 3, 5));
  EXPECT_EQ(DDMMYYYStringToDate("05-03-99"), PackDate(1999, 3, 5));
  // A missing or unreadable year leaves year 0 and does not throw.
  EXPECT_EQ(DDMMYYYStringToDate("05.03"), PackDate(0, 3, 5));
  EXPECT_EQ(DDMMYYYStringToDate("05.03.abcd"), PackDate(0, 3, 5));
  EXPECT_EQ(DDMMYYYStringToDate(""), 0u);
  EXPECT_EQ(YYYYMMDDStringToDDMMYYYY("20240305", false), "05.03.2024");
  EXPECT_EQ(YYYYMMDDStringToDDMMYYYY("20240305", true), "05032024");
  EXPECT_EQ(YYYYMMDDStringToDDMMYYYY("2024-03-05", false), "05-03-2024");
  EXPECT_EQ(YYYYMMDDStringToDDMMYYYY("240305", false), "05.03.24");
  // Seven digits fit neither the six-digit nor the eight-digit form, so the result is empty.
  EXPECT_EQ(YYYYMMDDStringToDDMMYYYY("2024035", false), "");
  EXPECT_EQ(YYYYMMDDStringToDate("2024-03-05"), PackDate(2024, 3, 5));
  EXPECT_EQ(GetzvDateSeparator(" 12/3"), '/');
  EXPECT_EQ(GetzvDateSeparator("123"), '.');
}

TEST_F(DateEntry, BoundTexts) {
  // Missing parts come from today's universal date (14 July 2024).
  EXPECT_EQ(StringDateToLongIntDate("5.3.2024"), PackDate(2024, 3, 5));
  EXPECT_EQ(StringDateToLongIntDate("05.03.24"), PackDate(2024, 3, 5));
  EXPECT_EQ(StringDateToLongIntDate("05.03.51"), PackDate(1951, 3, 5));
  EXPECT_EQ(StringDateToLongIntDate("5"), PackDate(2024, 7, 5));
  EXPECT_EQ(StringDateToLongIntDate(""), PackDate(2024, 7, 14));
  EXPECT_EQ(StringDateToLongIntDate("x.3"), PackDate(2003, 7, 14));  // today's day, "." today's month
  // An impossible day gives 0 here, whereas DDMMYYYYStrToDate packs it unchecked.
  EXPECT_EQ(StringDateToLongIntDate("31.02.2024"), 0u);
  // With SE the parts run year, month, day; an empty year is taken from the clock.
  _SystemCountry = "SE";
  EXPECT_EQ(StringDateToLongIntDate("2023-3-5"), PackDate(2023, 3, 5));
  EXPECT_EQ(StringDateToLongIntDate("-03-05"), PackDate(2024, 3, 5));
  std::string s = "12.3.2024";
  // The argument itself is changed: the day and its separator are cut off, which leaves the next
  // part in front.
  EXPECT_EQ(DayFromStringDate(s), 12);
  EXPECT_EQ(s, "3.2024");
}

}  // namespace
}  // namespace zv
