// The date-time pattern formatter of the platform: the pattern language of FormatDateTime.
//
//   d dd          day of month, without / with a leading zero
//   ddd dddd      short / long day name          ddddd dddddd   short / long date format
//   m mm          month (minutes when it follows an hour directive)
//   mmm mmmm      short / long month name
//   yy yyyy       two-digit / four-digit year (y and yyy likewise)
//   h hh          hour (0-12 when an am/pm directive is present)
//   n nn  s ss    minute, second                 z zzz          millisecond
//   t tt          short / long time format       c              short date and long time
//   am/pm a/p     the 12-hour markers ("am/pm" writes AM/PM in the pattern's case)
//   ampm          the settings' AM/PM texts
//   /  :          the settings' date and time separators
//   "..." '...'   literal text
// Letters are accepted in either case; every other character is copied.
#pragma once

#include <string>
#include <string_view>

#include "foundation/date_time.h"

namespace zv {

struct FormatSettings;

// Formats a date-time by the pattern under the given (or the process) settings. An empty pattern
// means "c". A value outside years 1 to 9999 throws EConvertError.
std::string FormatDateTime(std::string_view pattern, TDateTime value, const FormatSettings& settings);
std::string FormatDateTime(std::string_view pattern, TDateTime value);

}  // namespace zv
