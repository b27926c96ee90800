// Dates and times typed by a user or read from files: the entry forms of date and time fields
// (with their short cuts: "t" for today, "5" for the 5th of this month, "0503" for 5 March ...),
// the strict time reader, day-month-year and year-month-day texts of imported files, and the
// bound texts of selection lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// The entry form of a date field: "" or "0" -> 0; D, N or T first -> today (local time); short
// forms are completed with the current month and year; two-digit years pivot at 50. Throws
// EConvertError when a part is not a number. The result is not validated.
uint32_t DDMMYYYYStrToDate(std::string_view text);

// The entry form of a time field: "" or "0" -> 0; N or T first -> now (local time); "9" is 09:00,
// "930" 09:30, "093015" 09:30:15. Throws EConvertError when the hours or minutes are not a number.
uint32_t HHMMSSHSECStrToTime(std::string_view text);

// A time read strictly: hhmmss[hh] with or without ":". Throws Exception "Tíminn er tómur." for an
// empty text and "Tíminn <text> er ekki á réttu formi." for a text that is not an integer or not a
// legal time. The last two digits are stored unchanged in the last byte.
uint32_t HHMMSSStringToTime(std::string_view text);

// A day-month-year text with any separator (the first character that is neither a blank nor a
// digit); parts that are not numbers give 0 (without a year the result has year 0).
uint32_t DDMMYYYStringToDate(std::string_view text);
inline uint32_t DDMMYYYYStringToDate(std::string_view text) { return DDMMYYYStringToDate(text); }
// A year-month-day text rearranged to day, separator, month, separator, year (separators removed
// with the flag); "" unless it has 6 or 8 characters without separators.
std::string YYYYMMDDStringToDDMMYYYY(std::string_view text, bool removeSeparators);
uint32_t YYYYMMDDStringToDate(std::string_view text);

// A bound text read in the locale's order with today's parts (universal time) for missing ones;
// 0 when the result is not a legal date.
uint32_t StringDateToLongIntDate(std::string_view text);
// Take one part off the front of the text (see the algorithm in the .cpp).
int DayFromStringDate(std::string& text);
int MonthFromStringDate(std::string& text);
int YearFromStringDate(std::string& text);

// The first character of the text that is neither a blank nor a digit; the locale's date
// separator when there is none.
char GetzvDateSeparator(std::string_view text);

}  // namespace zv
