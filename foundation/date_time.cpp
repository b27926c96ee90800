/*
 * Converts between calendar and clock parts and a TDateTime, which counts days from 30 December
 * 1899 with the time as a fraction of the day. Encoding goes through DaysFromCivil; decoding
 * splits the value into day and milliseconds and goes back through CivilFromDays. The Try forms
 * report failure by their result, and the plain forms wrap them and throw EConvertError. The
 * current time comes from the system unless the clock is pinned, and the pinned state is shared by
 * all threads under one mutex.
 */
#include "foundation/date_time.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include "foundation/date_calendar.h"
#include "foundation/exception.h"

namespace zv {

namespace {

// Days from 1 January 1970 of a civil date (proleptic Gregorian), and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the very end.
  y -= m <= 2;
  // The calendar repeats every 400 years, or 146097 days. The adjustment makes the division round
  // down for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: with March as month 0, May is 2 and (153 * 2 + 2) / 5 gives 61, the days
  // of March and April.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Shifts the count so that 1 January 1970 is 0: era 4 gives 584388 days and doe is 135080,
  // together 719468.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term matters on the final day of an
  // era: doe 146096 gives year 399, where it would otherwise reach 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// 30 December 1899 counted from 1 January 1970.
constexpr int64_t kEpochOffset = -25569;

// Whole days and milliseconds of the day of a date-time, the time rounded to the millisecond.
// Before 1899 the value is negative with a positive time fraction, as the platform holds it.
bool Split(TDateTime v, int64_t& day, int64_t& ms) {
  // NaN and infinity are refused first, as they cannot be converted to whole days.
  if (!std::isfinite(v) || v < -693594.0 || v >= 2958466.0) return false;
  // Truncated toward zero, with the fraction taken as positive: -1.25 is day -1 at 06:00, which is
  // 29 December 1899. So -0.25 and 0.25 mean the same moment.
  long double whole = std::trunc(static_cast<long double>(v));
  long double frac = std::fabs(static_cast<long double>(v) - whole);
  day = static_cast<int64_t>(whole);
  ms = std::llround(frac * kMSecsPerDay);
  if (ms >= kMSecsPerDay) {
    ms -= kMSecsPerDay;
    day += v < 0 ? -1 : 1;
  }
  return true;
}

// Guards the three variables below, which must be read and changed together.
std::mutex gClockMutex;
bool gPinned = false;
TDateTime gPinnedUtc = 0;
int gPinnedOffset = 0;

TDateTime SystemUtc() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // The offset is negative, so subtracting it adds 25569 days: 0 milliseconds gives 25569, which
  // is 1 January 1970.
  return static_cast<TDateTime>(static_cast<long double>(ms) / kMSecsPerDay - kEpochOffset);
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
  // On failure value is left as it was, so callers must look at the result before using it.
  if (!IsCalendarDate(year, month, day)) return false;
  value = static_cast<TDateTime>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                                 kEpochOffset);
  return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& value) {
  // 24:00 and a leap second of 60 are refused. For valid parts the result stays below 1: 06:00 is
  // 21600000 of 86400000 milliseconds, or 0.25.
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999) return false;
  value = static_cast<TDateTime>(((hour * 60 + min) * 60 + sec) * 1000LL + msec) / kMSecsPerDay;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime v;
  if (!TryEncodeDate(year, month, day, v)) throw EConvertError("Dagsetningin er ekki til í dagatalinu");
  return v;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime v;
  if (!TryEncodeTime(hour, min, sec, msec, v)) throw EConvertError("Tíminn er ekki til á klukkunni");
  return v;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
  TDateTime d = EncodeDate(year, month, day);
  TDateTime t = EncodeTime(hour, min, sec, msec);
  // Before the epoch the time fraction counts away from zero, as the platform holds it.
  return d < 0 ? d - t : d + t;
}

bool TryDecodeDateTime(TDateTime value, DateTimeParts& p) {
  int64_t day, ms;
  if (!Split(value, day, ms)) return false;
  CivilFromDays(day + kEpochOffset, p.Year, p.Month, p.Day);
  // Cuts the parts out of the milliseconds of the day: 34215250 gives 9, 30, 15 and 250.
  p.Hour = static_cast<int>(ms / 3600000);
  p.Min = static_cast<int>(ms / 60000 % 60);
  p.Sec = static_cast<int>(ms / 1000 % 60);
  p.MSec = static_cast<int>(ms % 1000);
  return true;
}

DateTimeParts DecodeDateTime(TDateTime value) {
  DateTimeParts p;
  if (!TryDecodeDateTime(value, p)) throw EConvertError("Gildið er engin dagsetning sem dagatalið nær yfir");
  return p;
}

int DayOfWeek(TDateTime value) {
  int64_t day, ms;
  if (!Split(value, day, ms)) return 0;
  // 30 December 1899 was a Saturday.
  int64_t r = (day + 6) % 7;
  // The remainder takes the sign of the day, so days before the epoch need lifting into 0 to 6.
  // Day 0 gives 6 and returns 7, Saturday.
  if (r < 0) r += 7;
  return static_cast<int>(r) + 1;
}

TDateTime UtcNow() {
  {
    std::lock_guard<std::mutex> lock(gClockMutex);
    if (gPinned) return gPinnedUtc;
  }
  return SystemUtc();
}

TDateTime LocalNow() {
  {
    std::lock_guard<std::mutex> lock(gClockMutex);
    if (gPinned) return gPinnedUtc + gPinnedOffset / 1440.0;
  }
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_gmtoff is the number of seconds east of UTC, with summer time included for this moment.
  return SystemUtc() + static_cast<double>(local.tm_gmtoff) / 86400.0;
}

void PinClock(TDateTime utc, int localOffsetMinutes) {
  std::lock_guard<std::mutex> lock(gClockMutex);
  gPinned = true;
  gPinnedUtc = utc;
  gPinnedOffset = localOffsetMinutes;
}

void UnpinClock() {
  std::lock_guard<std::mutex> lock(gClockMutex);
  // Clears just the flag; the pinned time stays stored but is no longer read.
  gPinned = false;
}

ScopedClock::ScopedClock(TDateTime utc, int localOffsetMinutes) {
  {
    std::lock_guard<std::mutex> lock(gClockMutex);
    // Saves the whole pinned state, so that scopes can be nested and the inner one gives the outer
    // one's time back.
    wasPinned_ = gPinned;
    oldUtc_ = gPinnedUtc;
    oldOffset_ = gPinnedOffset;
  }
  // Called after the block above has released the mutex: PinClock locks it again, and a std::mutex
  // must not be locked twice by one thread.
  PinClock(utc, localOffsetMinutes);
}

ScopedClock::~ScopedClock() {
  std::lock_guard<std::mutex> lock(gClockMutex);
  // Puts back what was found at construction, so nested scopes have to end in reverse order.
  gPinned = wasPinned_;
  gPinnedUtc = oldUtc_;
  gPinnedOffset = oldOffset_;
}

}  // namespace zv
