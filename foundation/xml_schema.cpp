/*
 * Converts XML Schema date-times, dates and decimals between their texts and the system's own
 * values. Reading goes in two steps: a regular expression checks the form and splits the fields,
 * then the date and time parts are checked against the calendar and clock. A text that fails
 * either raises EConvertError. The free functions below build on these classes to reach packed
 * dates, date-times and doubles, and they drop the zone on the way.
 */
#include "foundation/xml_schema.h"

#include <cmath>

#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/format_settings.h"
#include "foundation/packed_dates.h"
#include "foundation/regex.h"
#include "foundation/text_helpers.h"

namespace zv {

namespace {

// Checks neither characters nor overflow: callers pass short runs of digits that a regular
// expression has already matched.
int Num(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

void ReadZone(const RegexMatch& m, std::string_view text, size_t group, bool& has, int& minutes) {
  has = m.Matched(group) && !m.Group(text, group).empty();
  minutes = 0;
  if (!has) return;
  std::string_view z = m.Group(text, group);
  if (z == "Z") return;
  // "-03:30" takes "03" and "30", giving 210, and the sign then makes it -210.
  minutes = Num(z.substr(1, 2)) * 60 + Num(z.substr(4, 2));
  if (z[0] == '-') minutes = -minutes;
}

std::string Zone(bool has, int minutes) {
  if (!has) return "";
  // A zero offset is written "Z", so a time read with "+00:00" goes out with "Z".
  if (minutes == 0) return "Z";
  // The sign is taken off before dividing, so that -210 gives "03" and "30" rather than negative
  // parts.
  int a = minutes < 0 ? -minutes : minutes;
  return std::string(minutes < 0 ? "-" : "+") + ZeroFilled(a / 60, 2) + ":" + ZeroFilled(a % 60, 2);
}

// `what` names the kind in the system's words ("gild dagsetning"): the user meets it when a
// received file's value reads as none.
[[noreturn]] void Bad(std::string_view what, std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' er ekki " + std::string(what));
}

}  // namespace

void TXSDateTime::XSToNative(std::string_view text) {
  static const Regex kDateTime(
      R"(^\s*(-?\d{4,})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(Z|[+-]\d{2}:\d{2})?\s*$)");
  RegexMatch m;
  if (!kDateTime.Match(text, m)) Bad("gild dagsetning og tími", text);
  std::string_view y = m.Group(text, 1);
  // The pattern allows a year of any length; five characters, the minus included, is the limit
  // here, which also keeps Num from overflowing.
  if (y.size() > 5) Bad("gild dagsetning og tími", text);
  int year = y[0] == '-' ? -Num(y.substr(1)) : Num(y);
  int month = Num(m.Group(text, 2)), day = Num(m.Group(text, 3));
  int hour = Num(m.Group(text, 4)), minute = Num(m.Group(text, 5)), second = Num(m.Group(text, 6));
  int ms = 0;
  if (m.Matched(7)) {
    std::string frac(m.Group(text, 7));
    // Cut or padded to four digits, three for the milliseconds and one for rounding: "5" becomes
    // "5000", 500 ms, and "1235" rounds to 124. "9996" gives 1000, which is no valid field value
    // and is handled further down.
    frac.resize(4, '0');
    ms = Num(frac.substr(0, 3));
    if (frac[3] >= '5') ++ms;  // nearest millisecond
  }
  // The month is tested before DaysInMonth is asked, so that call gets 1..12. Hour 24 passes just
  // with minutes, seconds and milliseconds at zero.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || minute > 59 || second > 59 ||
      hour > 24 || (hour == 24 && (minute || second || ms)))
    Bad("gild dagsetning og tími", text);
  if (ms == 1000) {
    // A fraction that rounds up to the next second carries through the fields via a date-time.
    TDateTime v = EncodeDateTime(year, month, day, hour == 24 ? 0 : hour, minute, second, 0) + 1.0 / 86400 +
                  (hour == 24 ? 1 : 0);
    // The milliseconds went in as 0 and one second, 1/86400 of a day, was added:
    // 2024-12-31T23:59:59.9996 becomes 2025-01-01T00:00:00.
    SetAsDateTime(v);
  } else {
    Year = year, Month = month, Day = day, Hour = hour, Minute = minute, Second = second, Millisecond = ms;
    // Replaces the fields just set, so Hour never stays 24: 2024-02-28T24:00:00 becomes 2024-02-29
    // at 00:00.
    if (hour == 24) SetAsDateTime(EncodeDate(year, month, day) + 1);
  }
  // Set even when the text has no zone, so that a reused object does not keep an earlier one.
  ReadZone(m, text, 8, HasTimeZone, TimeZoneMinutes);
}

std::string TXSDateTime::NativeToXS() const {
  return ZeroFilled(Year, 4) + "-" + ZeroFilled(Month, 2) + "-" + ZeroFilled(Day, 2) + "T" + ZeroFilled(Hour, 2) +
         ":" + ZeroFilled(Minute, 2) + ":" + ZeroFilled(Second, 2) + "." + ZeroFilled(Millisecond, 3) +
         Zone(HasTimeZone, TimeZoneMinutes);
}

TDateTime TXSDateTime::AsDateTime() const {
  TDateTime d, t;
  if (!TryEncodeDate(Year, Month, Day, d) || !TryEncodeTime(Hour, Minute, Second, Millisecond, t))
    throw EConvertError("Dagsetningin eða tíminn er ekki til");
  return d + t;
}

// The zone fields are left as they were; a caller that sets a new time must see to them itself.
void TXSDateTime::SetAsDateTime(TDateTime value) {
  DateTimeParts p = DecodeDateTime(value);
  Year = p.Year, Month = p.Month, Day = p.Day, Hour = p.Hour, Minute = p.Min, Second = p.Sec, Millisecond = p.MSec;
}

// A zone is accepted but not kept: "2024-05-01+02:00" is written back as "2024-05-01". The fields
// are assigned after the last check, so a refused text leaves them as they were.
void TXSDate::XSToNative(std::string_view text) {
  static const Regex kDate(R"(^\s*(-?\d{4,5})-(\d{2})-(\d{2})(Z|[+-]\d{2}:\d{2})?\s*$)");
  RegexMatch m;
  if (!kDate.Match(text, m)) Bad("gild dagsetning", text);
  std::string_view y = m.Group(text, 1);
  int year = y[0] == '-' ? -Num(y.substr(1)) : Num(y);
  int month = Num(m.Group(text, 2)), day = Num(m.Group(text, 3));
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) Bad("gild dagsetning", text);
  Year = year, Month = month, Day = day;
}

std::string TXSDate::NativeToXS() const {
  return ZeroFilled(Year, 4) + "-" + ZeroFilled(Month, 2) + "-" + ZeroFilled(Day, 2);
}

void TXSDecimal::XSToNative(std::string_view text) {
  // "5.", ".5" and "+5" pass; an empty text, a lone ".", "1,5" and "1e5" do not.
  static const Regex kDecimal(R"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)\s*$)");
  if (!kDecimal.IsMatch(text)) Bad("tala", text);
  DecimalString = _BOff_(text, U' ');
}

// The day is packed as written, without moving it to universal time, and the time of day is lost.
uint32_t XSDateToPervasiveDate(const TXSDateTime& v) { return PackDate(v.Year, v.Month, v.Day); }
uint32_t XSDateToPervasiveDate(const TXSDate& v) { return PackDate(v.Year, v.Month, v.Day); }

std::unique_ptr<TXSDateTime> PervasiveDateToXSDateTime(uint32_t date) {
  // The time fields and the zone keep their defaults, so NativeToXS writes midnight without a
  // zone.
  auto v = std::make_unique<TXSDateTime>();
  v->Day = DateDay(date);
  v->Month = DateMonth(date);
  v->Year = DateYear(date);
  return v;
}

TDateTime XMLTimeToDateTimeEx(std::string_view text) {
  // Tested first because XSToNative throws for an empty text.
  if (_BOff_(text, U' ').empty()) return 0;
  TXSDateTime v;
  v.XSToNative(text);
  return v.AsDateTime();
}

double XSDecimalToDouble(const TXSDecimal& value) {
  FormatSettings point;
  point.DecimalSeparator = '.';
  long double v;
  // DecimalString is public and may have been set without XSToNative, so the text can still fail
  // here.
  if (!TryStrToFloat(value.DecimalString, v, point)) Bad("tala", value.DecimalString);
  return static_cast<double>(v);
}

std::unique_ptr<TXSDecimal> DoubleToXSDecimal(double x) {
  // The decimal is an amount sent to a service: "NAN" or "INF" would travel as one.
  if (!std::isfinite(x)) throw EConvertError("Upphæð sem er engin tala (óendanleg eða ekki tala) verður ekki send.");
  FormatSettings point;
  point.DecimalSeparator = '.';
  auto d = std::make_unique<TXSDecimal>();
  d->DecimalString = FloatToPlain(x, point);
  return d;
}

}  // namespace zv
