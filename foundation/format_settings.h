// The one set of number and date formatting settings of the process. The process itself stays in
// the C locale; the locale manager copies the installation country's separators and date order in
// here, and every formatter and parser of the system reads them from here.
#pragma once

#include <array>
#include <string>

namespace zv {

// Separators, date patterns and money layout used by Format, the number texts and the date texts.
// The start-up values are those of the C locale; the locale manager replaces them with the
// installation country's.
struct FormatSettings {
  char ThousandSeparator = ',';  // '\0' writes no thousands separator
  char DecimalSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char ListSeparator = ',';
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongDateFormat = "d. mmmm yyyy";
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  // Names for the date-time pattern formatter (mmm, mmmm, ddd, dddd); index 0 is January/Sunday.
  std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};
  std::array<std::string, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  // Money (%m): the currency text, its place (0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"), the layout of a
  // negative amount (0 to 15, the platform's sixteen forms) and the default decimals.
  std::string CurrencyString;
  int CurrencyFormat = 0;
  int NegCurrFormat = 1;
  int CurrencyDecimals = 2;
};

// The process-wide settings. Changed at start-up (by the locale manager), read everywhere; not
// locked, so change it before worker threads format values.
FormatSettings& ProcessFormatSettings();

}  // namespace zv
