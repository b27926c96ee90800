// The field units' bridge to the engine errors, the codec, the locale's formats, packed dates and
// the enumerated values. Every call the field code makes outside the engine goes through here.
#include "engine/field_support.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/db_error.h"
#include "engine/field_host.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/convert.h"
#include "foundation/date_entry.h"
#include "foundation/date_time.h"
#include "foundation/format_settings.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "foundation/text_helpers.h"
#include "foundation/win1252.h"
#include "vocabulary/combo_values.h"
#include "vocabulary/field_value_texts.h"

namespace zv {

void RaiseFieldError(int code, const std::string& message, TField* field) {
  RaiseEngineError(message, code, field);
}

void RaiseFieldAccess(const std::string& fieldName, const char* word) {
  FieldAccessError(fieldName, word);
}

// The table stays unset for a field without a host, which selects the wording without a table. The
// reason is filled only when the cause is one of the system's own exceptions; for any other
// std::exception it is empty, and the cause's text travels only through RawTextOf.
void RaiseFieldValueSetGet(const char* function, TzvField& field, const std::exception& cause) {
  std::optional<std::string> table;
  if (TzvFieldHost* h = field.Host()) table = h->HostTableName();
  const std::string reason = dynamic_cast<const Exception*>(&cause) != nullptr ? cause.what() : std::string();
  FieldValueSetGetError(function, &field, field.FieldName(), table, RawTextOf(cause), reason);
}

// Defined out of line so that the class's vtable and type information have one home.
EFieldValueRefusal::~EFieldValueRefusal() = default;

// Puts the field in front of the words. A label "Nafn" on a field "Name" gives "Nafn (Name)",
// while an empty label or one equal to the name gives the name alone. A host with an empty table
// name is treated like no host.
void RaiseFieldValueRefused(TzvField& field, const std::string& words) {
  std::string name = field.FieldName();
  const std::string label = field.DisplayLabel();
  if (!label.empty() && label != name) name = label + " (" + name + ")";
  std::optional<std::string> table;
  if (TzvFieldHost* h = field.Host()) table = h->HostTableName();
  const std::string head = table && !table->empty()
                               ? zvFormatString(field_value_texts::kFieldNamedInTable, {name, *table}, 0)
                               : zvFormatString(field_value_texts::kFieldNamed, {name}, 0);
  throw EzvFieldValueRefused(head + ": " + words, dberr::FieldError, &field);
}

std::string StoredToText(std::string_view bytes) { return Win1252ToUtf8(bytes); }
std::string TextToStored(std::string_view text) { return Utf8ToWin1252(text); }

int CompareIcelandic(const std::string& a, const std::string& b) { return StringMin(a, b); }

// ---------------------------------------------------------------- time stamps

namespace {

constexpr int32_t kDateDelta = 693594;  // days from 1 January of year 1 to 30 December 1899
constexpr double kMSecsPerDayF = 86400000.0;
constexpr double kFirstDayAfterYear9999 = 2958466.0;  // 1 January 10000
constexpr int32_t kLastStampDay = 2958465 + kDateDelta;  // 31 December 9999

}  // namespace

// Splits the value into a day number and milliseconds, the fraction counting as time of day
// whatever the sign. 2.5 gives day 693596 and 43200000 ms; -1.25 gives day 693593 and 21600000 ms.
// StampToDateTime reverses this.
TzvTimeStamp DateTimeToStamp(double dt) {
  // A stamp outside the years 1 to 9999 (or of no number at all) is one that no read decodes
  // again, so it is refused here rather than left in the record to fail every later read.
  const bool finite = std::isfinite(dt) && dt > -static_cast<double>(kDateDelta) - 1 && dt < kFirstDayAfterYear9999;
  // Converting NaN or an oversized double to int32_t is undefined, so such a value becomes 0 here
  // and is refused below.
  double whole = finite ? std::trunc(dt) : 0;
  double ms = std::round(std::fabs(dt - whole) * kMSecsPerDayF);
  int32_t date = static_cast<int32_t>(whole) + kDateDelta;
  // Rounding can fill the whole day: 1.9999999999 rounds to 86400000 ms, which becomes 0 ms of the
  // next day. Negative values move one day back instead, since their whole part counts away from
  // zero.
  if (ms >= kMSecsPerDayF) {
    ms -= kMSecsPerDayF;
    date += dt < 0 ? -1 : 1;
  }
  // Tested after the carry, because rounding up the last instant of year 9999 would give a day
  // past kLastStampDay.
  if (!finite || date < 1 || date > kLastStampDay)
    throw EFieldValueRefusal(zvFormatString(field_value_texts::kDateOutOfRange, {}, 0));
  return TzvTimeStamp{static_cast<int32_t>(ms), date};
}

double DateTimeInCalendar(double dt) {
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(dt > -static_cast<double>(kDateDelta) && dt < kFirstDayAfterYear9999))
    throw EFieldValueRefusal(zvFormatString(field_value_texts::kDateOutOfRange, {}, 0));
  return dt;
}

// Day 0 passes here but StampToDateTime raises for it, so a true answer does not mean the stamp
// converts to a date.
bool StampInRange(const TzvTimeStamp& s) { return s.Time >= 0 && s.Time < 86400000 && s.Date >= 0; }

double StampToDateTime(const TzvTimeStamp& s) {
  if (s.Time < 0 || s.Time >= 86400000 || s.Date <= 0)
    throw EConvertError(Format("Invalid date/time value (%d, %d)", {s.Date, s.Time}));
  double days = static_cast<double>(s.Date - kDateDelta);
  double frac = s.Time / kMSecsPerDayF;
  // Before day 0 the time is subtracted: day 693593 with 21600000 ms is -1 - 0.25 = -1.25.
  return days >= 0 ? days + frac : days - frac;
}

// ---------------------------------------------------------------- packed dates and times

double PackedDateToDateTime(uint32_t p) { return PervasiveDateToDate(p); }
uint32_t DateTimeToPackedDate(double dt) { return DateToPervasiveDate(dt); }
double PackedTimeToDateTime(uint32_t p) { return PervasiveTimeToTime(p); }
uint32_t DateTimeToPackedTime(double dt) { return TimeToPervasiveTime(dt); }
std::string FormattedPackedDate(uint32_t p) { return FormattedDate(p); }
std::string FormattedPackedTime(uint32_t p) { return FormattedTime(p, ':'); }
std::string FormattedDateTimeNoSeconds(double dt) { return FormattedDateTime(dt, true); }
uint32_t EntryTextToPackedDate(const std::string& text) { return DDMMYYYYStrToDate(text); }
uint32_t EntryTextToPackedTime(const std::string& text) { return HHMMSSHSECStrToTime(text); }

// ---------------------------------------------------------------- numbers

int32_t TextToInt32(const std::string& text) { return StrToInt(text); }

std::string LocaleFloatToStr(double value) { return FloatToStr(value); }

double LocaleStrToFloat(const std::string& text) { return static_cast<double>(StrToFloat(text)); }

namespace {

// The numbers of a text separated by anything but digits; false for any other character run
// than blanks and the given separators.
bool SplitNumbers(const std::string& text, const std::string& separators, std::vector<int>& parts) {
  parts.clear();
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      int v = 0;
      // A number stops after nine digits so that it fits an int; a tenth digit starts a new part,
      // so "1234567890" gives 123456789 and 0.
      size_t start = i;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 9) v = v * 10 + (text[i++] - '0');
      parts.push_back(v);
    } else if (c == ' ' || separators.find(c) != std::string::npos) {
      ++i;
    } else {
      return false;
    }
  }
  // An empty or all-blank text also answers true, with no parts, so callers have to check the
  // count.
  return true;
}

// Raises EConvertError, which ReadOrRefuse replaces with a refusal in the field's own words.
[[noreturn]] void NotADate(const std::string& text) {
  throw EConvertError("'" + text + "' er ekki dagsetning");
}

}  // namespace

double LocaleStrToDate(const std::string& text) {
  // Day, month and year in the order of the locale's short date format, two-digit years pivoting
  // at 50; day and month alone take the current year.
  const FormatSettings& fs = ProcessFormatSettings();
  std::vector<int> parts;
  // The locale's separator is accepted along with ".", "/" and "-", so "31.12.2024" and
  // "31/12/2024" both split into 31, 12 and 2024.
  if (!SplitNumbers(text, std::string(1, fs.DateSeparator) + "./-", parts) || parts.size() < 2 || parts.size() > 3)
    NotADate(text);
  // Takes the first appearance of each letter, in either case: "dd.MM.yyyy" gives "dmy" and
  // "M/d/yyyy" gives "mdy". A format lacking one of the three falls back to "dmy".
  std::string order;
  for (char c : fs.ShortDateFormat) {
    char l = static_cast<char>(c | 0x20);
    if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos) order += l;
  }
  if (order.size() != 3) order = "dmy";
  int day = 0, month = 0, year = 0;
  if (parts.size() == 2) {
    // Dropping the year leaves two letters for two parts, so "mdy" reads as "md". The loop below
    // relies on order and parts having equal length.
    order.erase(order.find('y'), 1);
    DateTimeParts now;
    TryDecodeDateTime(LocalNow(), now);
    year = now.Year;
  }
  for (size_t i = 0; i < order.size(); ++i) {
    // In the year place 49 becomes 2049, 50 becomes 1950, and 100 or more is taken as written.
    if (order[i] == 'd') day = parts[i];
    else if (order[i] == 'm') month = parts[i];
    else year = parts[i] < 100 ? (parts[i] < 50 ? 2000 + parts[i] : 1900 + parts[i]) : parts[i];
  }
  TDateTime d = 0;
  // The numbers have not been range-checked until here; 30 February, for one, is turned away by
  // the encoding.
  if (!TryEncodeDate(year, month, day, d)) NotADate(text);
  return d;
}

// Leading blanks are dropped and the first blank after them divides date from time. Without one
// the date alone is the result; with one, one to three numbers must follow.
double LocaleStrToDateTime(const std::string& text) {
  std::string t = text;
  size_t b = t.find_first_not_of(' ');
  t = b == std::string::npos ? std::string() : t.substr(b);
  size_t blank = t.find(' ');
  double d = LocaleStrToDate(t.substr(0, blank));
  if (blank == std::string::npos) return d;
  std::vector<int> parts;
  std::string time = t.substr(blank + 1);
  if (!SplitNumbers(time, std::string(1, ProcessFormatSettings().TimeSeparator) + ":", parts) || parts.empty() ||
      parts.size() > 3)
    throw EConvertError("'" + text + "' er ekki dagsetning og tími");
  // Missing minutes and seconds count as zero: "14:30" becomes 14, 30, 0 and "8" becomes 8, 0, 0.
  parts.resize(3, 0);
  TDateTime tm = 0;
  if (!TryEncodeTime(parts[0], parts[1], parts[2], 0, tm))
    throw EConvertError("'" + text + "' er ekki dagsetning og tími");
  return d + tm;
}

std::string LocaleDateToStr(double dt) { return FormattedDate(DateToPervasiveDate(dt)); }

// The arguments are wrapped as FormatArg in the order given, which is the order the placeholders
// of the source text take them.
std::string UserText(const char* source, int32_t textNo, std::initializer_list<std::string> args) {
  std::vector<FormatArg> list;
  for (const std::string& a : args) list.emplace_back(a);
  return zvFormatString(source, list, textNo);
}

std::string ViewCaption(const std::string& language, const std::string& caption, int32_t textNo) {
  return LNG_GetViewCaption(language, textNo, caption);
}

std::string ComboLongText(int comboKey, int value) {
  return GetComboValuesByKey(comboKey, value, false, true);
}

int ComboValueOfText(int comboKey, const std::string& text) { return GetComboValue(comboKey, text); }

}  // namespace zv
