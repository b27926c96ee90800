// The platform's date-time value and the one clock of the system. `TDateTime` is a day count
// from 30 December 1899 with the time of day as the fraction. The clock reads universal time and
// can be pinned so that date rules at month ends, leap days and year turns are tested exactly.
#pragma once

#include <cstdint>

namespace zv {

using TDateTime = double;

// Milliseconds in a day.
constexpr int64_t kMSecsPerDay = 86400000;

// The date-time of a calendar day at midnight; answers false (value untouched) for a date that
// does not exist (month 1-12, day within the month by the Gregorian rule, year 1-9999).
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
// The time of day as a fraction; false unless hour < 24, min < 60, sec < 60, msec < 1000.
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& value);
// Throw EConvertError for an invalid date or time.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);

// The parts of a date-time, rounded to the nearest millisecond (so 10:20:30.300 stays .300).
// Answers false for a value outside years 1 to 9999 (parts untouched).
struct DateTimeParts {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Min = 0, Sec = 0, MSec = 0;
};
bool TryDecodeDateTime(TDateTime value, DateTimeParts& parts);
// As TryDecodeDateTime; throws EConvertError for a value outside years 1 to 9999.
DateTimeParts DecodeDateTime(TDateTime value);

// Day of the week, 1 = Sunday to 7 = Saturday.
int DayOfWeek(TDateTime value);
bool IsLeapYear(int year);  // the Gregorian rule
int DaysInMonth(int year, int month);

// ---- The clock -------------------------------------------------------------------------------
// Now in universal time, and in local time (universal time plus the zone's offset at that moment;
// a pinned clock carries its own offset). Thread-safe.
TDateTime UtcNow();
TDateTime LocalNow();

// Pins the clock at `utc` (and local time at utc + offsetMinutes) until UnpinClock. For tests.
void PinClock(TDateTime utc, int localOffsetMinutes = 0);
void UnpinClock();

// Pins the clock for one scope and restores the previous state when it ends.
class ScopedClock {
public:
  explicit ScopedClock(TDateTime utc, int localOffsetMinutes = 0);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

private:
  bool wasPinned_;
  TDateTime oldUtc_;
  int oldOffset_;
};

}  // namespace zv
