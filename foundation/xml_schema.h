// XML Schema date-time, date and decimal values: their lexical texts, and their conversions to the
// system's date-time values, packed dates and doubles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/date_time.h"

namespace zv {

// An xs:dateTime: [-]yyyy-mm-ddThh:mm:ss[.fff][Z|(+|-)hh:mm]. The fields keep the wall-clock
// time as written; the zone is kept beside it and never applied.
class TXSDateTime {
public:
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
  bool HasTimeZone = false;
  int TimeZoneMinutes = 0;  // offset from universal time

  // Reads the lexical form (24:00:00 is midnight of the next day). Throws EConvertError for a text
  // that is not an xs:dateTime or names a day that does not exist.
  void XSToNative(std::string_view text);
  // yyyy-mm-ddThh:mm:ss.zzz with the zone when one is set.
  std::string NativeToXS() const;
  // The date-time of the fields; throws EConvertError for fields that are not a date.
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime value);
};

// An xs:date: [-]yyyy-mm-dd[zone].
class TXSDate {
public:
  int Year = 0, Month = 0, Day = 0;
  void XSToNative(std::string_view text);
  std::string NativeToXS() const;
};

// An xs:decimal kept as its text.
class TXSDecimal {
public:
  std::string DecimalString;
  // Checks the lexical form ([+-]digits[.digits]); throws EConvertError otherwise.
  void XSToNative(std::string_view text);
  std::string NativeToXS() const { return DecimalString; }
};

uint32_t XSDateToPervasiveDate(const TXSDateTime& value);
uint32_t XSDateToPervasiveDate(const TXSDate& value);
// A new date-time value with the packed date's day, month and year (not validated).
std::unique_ptr<TXSDateTime> PervasiveDateToXSDateTime(uint32_t date);
// The date-time of an xs:dateTime text with its milliseconds; 0 for an empty text. Throws
// EConvertError for a text that is not an xs:dateTime.
TDateTime XMLTimeToDateTimeEx(std::string_view text);

// The decimal's value. Its text always has "." as the point, whatever the process settings.
double XSDecimalToDouble(const TXSDecimal& value);
// A new decimal holding the shortest text of x with "." as the point. Raises EConvertError for NaN
// and infinities, which are no decimal.
std::unique_ptr<TXSDecimal> DoubleToXSDecimal(double x);

}  // namespace zv
