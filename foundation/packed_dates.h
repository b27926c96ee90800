// The record manager's four-byte date and time forms, their validity, their conversions to and
// from date-time values, their display and entry texts and calendar arithmetic on them.
//
// Packed date: year shl 16 or month shl 8 or day (0 = no date). Packed time: hour shl 24 or
// minute shl 16 or second shl 8 or the low eight bits of the milliseconds (0 = no time). Display
// order and separator come from the locale manager.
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

// ---- Conversions ---------------------------------------------------------------------------
// The packed date of a date-time's date part; 0 for the value 0 and for a value that cannot be
// decoded. Never throws.
uint32_t DateToPervasiveDate(TDateTime value);
inline uint32_t DateTimeToLongIntDate(TDateTime value) { return DateToPervasiveDate(value); }

// ---- Display ---------------------------------------------------------------------------------
// The blank mask of an empty date: "  .  .    " (or year first), "  .  " without the year.
std::string EmptyDate(bool withoutYear = false);
// "  :  :  ", or "  :  " without seconds.
std::string EmptyTime(bool withoutSeconds = false);

// dd.mm.yyyy in the locale's order and separator; the blank mask for 0.
std::string FormattedDate(uint32_t date);
std::string FormattedDate(TDateTime value);
// hh:mm:ss with the given separator; the blank mask for 0.
std::string FormattedTime(uint32_t time, char separator);
// hh:mm:ss without the test for 0.
std::string FormattedTime(const TTimeTypeRec& time, char separator);

}  // namespace zv
