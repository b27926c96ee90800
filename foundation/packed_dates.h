// The record manager's four-byte date and time forms, their validity, their conversions to and
// from date-time values, their display texts and the Icelandic names of months and days.
//
// Packed date: year shl 16 or month shl 8 or day (0 = no date). Packed time: hour shl 24 or
// minute shl 16 or second shl 8 or the low eight bits of the milliseconds (0 = no time), read back
// as milliseconds. Display order and separator come from the locale manager. The clock is the
// settable one of date_time.h and reads universal time. Entry texts: date_entry.h; arithmetic and
// week numbers: date_calendar.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/date_time.h"

namespace zv {

// The four bytes of a packed date as a record holds them (day, month, year little-endian).
struct TDateTypeRec {
  uint8_t Day = 0;
  uint8_t Month = 0;
  uint16_t Year = 0;

  static TDateTypeRec From(uint32_t packed);
  uint32_t GetasInteger() const;
  std::string GetDisplaytext() const;
  static uint32_t MachineDate();
};

// The four bytes of a packed time (hSec, seconds, minutes, hours).
struct TTimeTypeRec {
  uint8_t hSec = 0;
  uint8_t Sec = 0;
  uint8_t Min = 0;
  uint8_t Hour = 0;

  static TTimeTypeRec From(uint32_t packed);
  uint32_t GetasInteger() const;
  std::string NowString() const;
};

// The platform's time stamp: days since 1 January 0001 plus one, and milliseconds of the day.
struct TTimeStamp {
  int32_t Time = 0;
  int32_t Date = 0;
};
TTimeStamp DateTimeToTimeStamp(TDateTime value);

// Grammatical case of a day name.
enum TCase { c_nominative, c_accusative, c_dative, c_genitive };

inline uint32_t PackDate(int year, int month, int day) {
  return (static_cast<uint32_t>(year & 0xFFFF) << 16) | (static_cast<uint32_t>(month & 0xFF) << 8) |
         static_cast<uint32_t>(day & 0xFF);
}
inline int DateYear(uint32_t d) { return static_cast<int>(d >> 16); }
inline int DateMonth(uint32_t d) { return static_cast<int>((d >> 8) & 0xFF); }
inline int DateDay(uint32_t d) { return static_cast<int>(d & 0xFF); }
inline uint32_t PackTime(int hour, int min, int sec, int hsec) {
  return (static_cast<uint32_t>(hour & 0xFF) << 24) | (static_cast<uint32_t>(min & 0xFF) << 16) |
         (static_cast<uint32_t>(sec & 0xFF) << 8) | static_cast<uint32_t>(hsec & 0xFF);
}

// ---- Clock (universal time) ------------------------------------------------------------------
uint32_t MachineDate();
// With the low eight bits of the clock's milliseconds in the last byte.
uint32_t MachineTime();

// ---- Validity --------------------------------------------------------------------------------
// Month 1-12, day 1-31 and within the month, year 1899-3000; 29 February in every year divisible
// by 4 (no century rule: 29 February 1900 passes).
bool IsLegalDate(uint32_t date);
inline bool IsLegalDate(int date) { return IsLegalDate(static_cast<uint32_t>(date)); }
// The packed date of the value; false for a value that cannot be decoded.
bool IsLegalDate(TDateTime value);
// Hour 0-24, minute 0-60, second 0-60 (24 and 60 pass); the last byte is not tested.
bool IsLegalTime(uint32_t time);

// ---- Packing and conversions (never throw; impossible values give 0) -----------------------
// A year below 90 is 2000 + year, 90 to 99 is 1900 + year, from 100 as given.
uint32_t PackDayMounthYear(int day, int month, int year);
inline uint32_t asDate(int day, int month, int year) { return PackDayMounthYear(day, month, year); }
uint32_t DateToPervasiveDate(TDateTime value);
inline uint32_t DateTimeToLongIntDate(TDateTime value) { return DateToPervasiveDate(value); }
inline uint32_t asDate(TDateTime value) { return DateToPervasiveDate(value); }
uint32_t TimeStampToPervasiveDate(const TTimeStamp& stamp);
// The value when above 0; otherwise 31 December 9999 with the flag, else 0.
TDateTime AJustDateTime(TDateTime value, bool maxWhenEmpty);
uint32_t AJustDateTimeToLongInt(TDateTime value, bool maxWhenEmpty);
// Hours, minutes, seconds and the low eight bits of the milliseconds of the time part.
uint32_t TimeToPervasiveTime(TDateTime value);
// Midnight of the date; 0 for 0 or an impossible date.
TDateTime PervasiveDateToDate(uint32_t date);
TDateTime PervasiveDateToDate(const TDateTypeRec& date);
// The time of day with the last byte as milliseconds; 0 for an impossible time (hour 24 ...).
TDateTime PervasiveTimeToTime(uint32_t time);
TDateTime PervasiveTimeToTime(const TTimeTypeRec& time);
// Whether the text contains dddd-dd-ddTdd:dd (T or t) anywhere.
bool isISO8601DateTimeFormat(std::string_view text);
// 1 January 1970 plus the milliseconds, without any zone shift; 1 January 1970 on overflow.
TDateTime JsMillisecsToDateTime(uint64_t ms);

// ---- Display ---------------------------------------------------------------------------------
// The blank mask of an empty date: "  .  .    " (or year first), "  .  " without the year.
std::string EmptyDate(bool withoutYear = false);
// "  :  :  ", or "  :  " without seconds.
std::string EmptyTime(bool withoutSeconds = false);
// dd.mm.yyyy in the locale's order and separator; the blank mask for 0.
std::string FormattedDate(uint32_t date);
inline std::string FormattedDate(int date) { return FormattedDate(static_cast<uint32_t>(date)); }
std::string FormattedDate(TDateTime value);
// hh:mm:ss with the given separator; the blank mask for 0.
std::string FormattedTime(uint32_t time, char separator);
// hh:mm:ss without the test for 0.
std::string FormattedTime(const TTimeTypeRec& time, char separator);
// The date in the locale's order with a four-digit year, a blank, hh:mm and unless
// `withoutSeconds` ":ss". The value 0 is 30 December 1899 00:00.
std::string FormattedDateTime(TDateTime value, bool withoutSeconds = false);
// By the date-time pattern language (date_format.h); "" means "dd.mm.yyyy hh:nn:ss".
std::string DateTimeToString(TDateTime value, std::string_view pattern);
// Day, month, year joined by the locale's separator (always this order); the blank mask for 0.
std::string DateToDDMMYYYY(uint32_t date, bool removeSeparators, bool twoDigitYear);
// Year, month and unless `withoutDay` day; the blank mask for 0.
std::string DateToYYYYMMDD(uint32_t date, bool removeSeparators, bool twoDigitYear, bool withoutDay);
// "Janúar" ... ("Jan." ... in the short form); month 0 is "Saldó"; above 12 "".
std::string GetMonthName(int month, bool shortForm);
// The nominative name of the date's week day; "" for 0.
std::string GetDayName(uint32_t date, bool shortForm);
// The name of day 1 (Sunday) to 7; "Finnst ekki" outside. The article (long forms only) appends
// the case's suffix.
std::string DayName(int day, bool shortForm, TCase grammaticalCase, bool withArticle);

}  // namespace zv
