// Calendar arithmetic on packed dates, differences of dates and times, week days and week
// numbers, and the fabrication-batch pattern.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/packed_dates.h"

namespace zv {

// Whether the day exists: year 1-9999, month 1-12, day within the month by the Gregorian rule.
// The one check of a calendar date (TryEncodeDate and the e-document reader ask it).
bool IsCalendarDate(int year, int month, int day);

// n days later (earlier), one day at a time across month and year ends; n <= 0 changes nothing.
uint32_t IncDay(uint32_t date, int n);
uint32_t DecDay(uint32_t date, int n);
// n months later: past the new month's last day becomes that last day (31 January + 1 month is
// the end of February, 30 April + 1 month is 30 May).
uint32_t IncMonth(uint32_t date, int n);
// n months earlier; a month end stays a month end (30 April - 1 month is 31 March).
uint32_t DecMonth(uint32_t date, int n);
// The year moved; day and month stay as they are (29 February may become invalid).
uint32_t IncYear(uint32_t date, int n);
uint32_t DecYear(uint32_t date, int n);
inline uint32_t IncDay(const TDateTypeRec& d, int n) { return IncDay(d.GetasInteger(), n); }
inline uint32_t DecDay(const TDateTypeRec& d, int n) { return DecDay(d.GetasInteger(), n); }
inline uint32_t IncMonth(const TDateTypeRec& d, int n) { return IncMonth(d.GetasInteger(), n); }
inline uint32_t DecMonth(const TDateTypeRec& d, int n) { return DecMonth(d.GetasInteger(), n); }
inline uint32_t IncYear(const TDateTypeRec& d, int n) { return IncYear(d.GetasInteger(), n); }
inline uint32_t DecYear(const TDateTypeRec& d, int n) { return DecYear(d.GetasInteger(), n); }

// Days in the month by the Gregorian rule (the day is not used).
int LastDayInMonth(int day, int month, int year);
uint32_t FirstDayOfMonth(uint32_t date);
uint32_t LastDayOfMonth(uint32_t date);
uint32_t FirstDayOfYear(uint32_t date);
uint32_t LastDayOfYear(uint32_t date);
bool IsLastDayInMonth(uint32_t date);

// Whole days from a to b (negative when b is earlier).
int NumberOfDays(uint32_t a, uint32_t b);
// (year b - year a) * 12 + month b - month a; days ignored.
int NumberOfMonths(uint32_t a, uint32_t b);
// NumberOfMonths / 12, truncated toward 0.
int NumberOfYears(uint32_t a, uint32_t b);
// Months from a to b as a fraction, both days counted.
double NumberOfMonthsEx(uint32_t a, uint32_t b);

// The packed time of a - b.
uint32_t TimeDifference(uint32_t a, uint32_t b);
int64_t TimeStampDiffInMilliSeconds(const TTimeStamp& a, const TTimeStamp& b);
int64_t DateTimeDiffInMilliSeconds(TDateTime a, TDateTime b);

// 1 (Sunday) to 7 (Saturday); 0 for an impossible date.
int GetDayOfWeek(uint32_t date);
// Week 1 begins on the Monday on or before 1 January when that is a Monday to Wednesday, else on
// the first Monday after it; days before it belong to the previous year's last week; no wrap at
// the year's end (late December can be week 53).
int GetWeekNumber(TDateTime value);
int GetWeekNumber(uint32_t date);
inline int GetWeekNumber(int date) { return GetWeekNumber(static_cast<uint32_t>(date)); }
// The pattern with every "vv" replaced by the two-digit week number.
std::string FormatWeek(std::string_view pattern, TDateTime value);
// The date-time formatting of FormatWeek of the pattern, then the suffix; the suffix alone for an
// empty pattern.
std::string FormatFabricationBatch(std::string_view pattern, std::string_view suffix, TDateTime value);
// Whole years from the birth date to today's local date (days / 365.25); 0 for 0.
int YearAge(TDateTime birthDate);

}  // namespace zv
