/*
 * Does calendar arithmetic on packed dates by unpacking year, month and day, changing them and
 * packing them again. Differences and week numbers go another way: Serial turns a packed date into
 * a day count through TryEncodeDate, and those counts are subtracted or handed to DayOfWeek. The
 * moving functions do not check their result, so a caller that needs an existing day has to ask
 * IsCalendarDate. The batch pattern builds on the week number, which FormatWeek puts into the text
 * before the date-time formatting runs.
 */
#include "foundation/date_calendar.h"

#include <cmath>

#include "foundation/date_time.h"
#include "foundation/text_helpers.h"

namespace zv {

bool IsCalendarDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

namespace {

// Day serial of a packed date by the civil calendar (valid for any day 1-31 of a valid month).
int64_t Serial(uint32_t date) {
  int y = DateYear(date), m = DateMonth(date), d = DateDay(date);
  // A month outside 1 to 12 gives serial 0, which is also the serial of 30 December 1899, so
  // callers that must tell the two apart check the month first.
  if (m < 1 || m > 12) return 0;
  TDateTime first;
  // Encodes the 1st and adds the day afterwards, so an impossible day counts on into the next
  // month instead of failing: 31 April gives the serial of 1 May. Years below 1 are taken as year
  // 1.
  if (!TryEncodeDate(y < 1 ? 1 : y, m, 1, first)) return 0;
  return static_cast<int64_t>(first) + d - 1;
}

}  // namespace

int LastDayInMonth(int, int month, int year) {
  switch (month) {
    case 2: return IsLeapYear(year) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
  }
}

uint32_t IncDay(uint32_t date, int n) {
  int y = DateYear(date), m = DateMonth(date), d = DateDay(date);
  for (int i = 0; i < n; ++i) {
    // ">=" rather than "==" so that an impossible day (31 April) also moves on.
    if (d >= LastDayInMonth(d, m, y)) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    } else {
      ++d;
    }
  }
  return PackDate(y, m, d);
}

uint32_t DecDay(uint32_t date, int n) {
  int y = DateYear(date), m = DateMonth(date), d = DateDay(date);
  for (int i = 0; i < n; ++i) {
    // "<=" lets a day of 0 step back to the end of the month before, just as day 1 does.
    if (d <= 1) {
      if (--m < 1) {
        m = 12;
        --y;
      }
      d = LastDayInMonth(1, m, y);
    } else {
      --d;
    }
  }
  return PackDate(y, m, d);
}

uint32_t IncMonth(uint32_t date, int n) {
  if (n <= 0) return date;
  int y = DateYear(date), m = DateMonth(date), d = DateDay(date);
  // Taking off whole years first leaves at most 11 months, so a single carry below is enough. 30
  // November 2023 plus 15 months: the year becomes 2024 with 3 left, month 14 becomes February
  // 2025, and day 30 is cut to 28.
  while (n > 11) {
    ++y;
    n -= 12;
  }
  m += n;
  if (m > 12) {
    m -= 12;
    ++y;
  }
  int last = LastDayInMonth(1, m, y);
  if (d > last) d = last;
  return PackDate(y, m, d);
}

uint32_t DecMonth(uint32_t date, int n) {
  if (n <= 0) return date;
  int y = DateYear(date), m = DateMonth(date), d = DateDay(date);
  // Must be read before the month moves. 28 February 2023 is a month end and goes to 31 January,
  // while 28 February 2024 is not and goes to 28 January.
  bool wasMonthEnd = d == LastDayInMonth(d, m, y);
  for (int i = 0; i < n; ++i) {
    if (--m < 1) {
      m = 12;
      --y;
    }
  }
  int last = LastDayInMonth(1, m, y);
  if (wasMonthEnd || d > last) d = last;
  return PackDate(y, m, d);
}

uint32_t IncYear(uint32_t date, int n) { return PackDate(DateYear(date) + n, DateMonth(date), DateDay(date)); }
uint32_t DecYear(uint32_t date, int n) { return PackDate(DateYear(date) - n, DateMonth(date), DateDay(date)); }

uint32_t FirstDayOfMonth(uint32_t date) { return PackDate(DateYear(date), DateMonth(date), 1); }
uint32_t LastDayOfMonth(uint32_t date) {
  return PackDate(DateYear(date), DateMonth(date), LastDayInMonth(1, DateMonth(date), DateYear(date)));
}
uint32_t FirstDayOfYear(uint32_t date) { return PackDate(DateYear(date), 1, 1); }
uint32_t LastDayOfYear(uint32_t date) { return PackDate(DateYear(date), 12, 31); }
bool IsLastDayInMonth(uint32_t date) {
  return DateDay(date) == LastDayInMonth(1, DateMonth(date), DateYear(date));
}

int NumberOfDays(uint32_t a, uint32_t b) { return static_cast<int>(Serial(b) - Serial(a)); }

int NumberOfMonths(uint32_t a, uint32_t b) {
  return (DateYear(b) - DateYear(a)) * 12 + DateMonth(b) - DateMonth(a);
}

int NumberOfYears(uint32_t a, uint32_t b) { return NumberOfMonths(a, b) / 12; }

// Adds the covered share of the first month, that of the last month and the full months between.
// 15 January to 10 March 2023 gives 17/31 + 10/31 + 1, about 1.87.
double NumberOfMonthsEx(uint32_t a, uint32_t b) {
  int da = DateDay(a), db = DateDay(b);
  int lastA = LastDayInMonth(1, DateMonth(a), DateYear(a));
  int lastB = LastDayInMonth(1, DateMonth(b), DateYear(b));
  if (DateYear(a) == DateYear(b) && DateMonth(a) == DateMonth(b))
    return static_cast<double>(db - da + 1) / lastA;
  double x = da == 1 ? 1.0 : static_cast<double>(lastA - da + 1) / lastA;
  x += db == lastB ? 1.0 : static_cast<double>(db) / lastB;
  // Counting to the month before b leaves out b's own month, whose share has already been added.
  x += NumberOfMonths(a, DecMonth(b, 1));
  return x;
}

uint32_t TimeDifference(uint32_t a, uint32_t b) {
  return TimeToPervasiveTime(PervasiveTimeToTime(a) - PervasiveTimeToTime(b));
}

int64_t TimeStampDiffInMilliSeconds(const TTimeStamp& a, const TTimeStamp& b) {
  // Widened before the multiplication, as the milliseconds of more than 24 days do not fit in 32
  // bits.
  return static_cast<int64_t>(a.Date - b.Date) * kMSecsPerDay + (a.Time - b.Time);
}

int64_t DateTimeDiffInMilliSeconds(TDateTime a, TDateTime b) {
  return TimeStampDiffInMilliSeconds(DateTimeToTimeStamp(a), DateTimeToTimeStamp(b));
}

int GetDayOfWeek(uint32_t date) {
  // Without this check Serial's 0 for a bad month would come back as a Saturday.
  if (DateMonth(date) < 1 || DateMonth(date) > 12) return 0;
  int64_t s = Serial(date);
  return DayOfWeek(static_cast<TDateTime>(s));
}

int GetWeekNumber(uint32_t date) {
  int64_t d = Serial(date);
  int year = DateYear(date);
  for (int pass = 0; pass < 2; ++pass) {
    int64_t j = Serial(PackDate(year, 1, 1));
    int w = DayOfWeek(static_cast<TDateTime>(j));
    // Moves from 1 January to the Monday that opens week 1, between 2 days back and 4 days on. A
    // Wednesday (w = 4) gives -2, a Thursday (w = 5) gives +4, a Sunday (w = 1) gives +1.
    int64_t start = j + (11 - w) % 7 - 2;
    if (d >= start) return static_cast<int>((d - start) / 7 + 1);
    // Before week 1: the week of 31 December of the year before.
    d = Serial(PackDate(year - 1, 12, 31));
    // The second pass measures 31 December against its own year, far past that year's week 1, so
    // it finds a week. For 1 January 2023, a Sunday, week 1 starts on 2 January; the second pass
    // then gives week 52 of 2022.
    --year;
  }
  return 0;
}

int GetWeekNumber(TDateTime value) {
  DateTimeParts p;
  if (!TryDecodeDateTime(value, p)) return 0;
  return GetWeekNumber(PackDate(p.Year, p.Month, p.Day));
}

std::string FormatWeek(std::string_view pattern, TDateTime value) {
  std::string week = ZeroFilled(GetWeekNumber(value), 2);
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    // Matches are case-sensitive and taken from the left without overlap, so "vvv" becomes the
    // week number followed by "v".
    if (pattern.compare(i, 2, "vv") == 0) {
      out += week;
      i += 2;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

std::string FormatFabricationBatch(std::string_view pattern, std::string_view suffix, TDateTime value) {
  if (pattern.empty()) return std::string(suffix);
  // The suffix is joined after the formatting, so its letters are not read as date directives.
  return DateTimeToString(value, FormatWeek(pattern, value)) + std::string(suffix);
}

int YearAge(TDateTime birthDate) {
  if (birthDate == 0) return 0;
  // Dropping the time of day makes the age stay the same throughout a local day.
  double today = std::floor(LocalNow());
  return static_cast<int>(std::trunc((today - birthDate) / 365.25));
}

}  // namespace zv
