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
#include "foundation/date_time.h"
#include "foundation/format_settings.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "foundation/text_helpers.h"
#include "foundation/win1252.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

// DbError learns the table of a field's dataset from here.
std::optional<std::string> TableNameOfDataSet(const TDataSet* dataSet) {
  if (auto* h = dynamic_cast<const TzvFieldHost*>(dataSet)) return h->HostTableName();
  return std::nullopt;
}

struct TableNameHookInstaller {
  TableNameHookInstaller() { SetFieldTableNameOf(&TableNameOfDataSet); }
} installTableNameHook;

}  // namespace

void RaiseFieldError(int code, const std::string& message, TField* field) {
  DbError("%s", {message}, code, field);
}

void RaiseFieldAccess(const std::string& fieldName, const char* word) {
  FieldAccessError(fieldName, word);
}

void RaiseFieldValueSetGet(const char* function, TzvField& field, const std::string& message) {
  std::optional<std::string> table;
  if (TzvFieldHost* h = field.Host()) table = h->HostTableName();
  FieldValueSetGetError(function, &field, field.FieldName(), table, message);
}

std::string StoredToText(std::string_view bytes) { return Win1252ToUtf8(bytes); }
std::string TextToStored(std::string_view text) { return Utf8ToWin1252(text); }

int CompareIcelandic(const std::string& a, const std::string& b) { return StringMin(a, b); }

// ---------------------------------------------------------------- time stamps

namespace {

constexpr int32_t kDateDelta = 693594;  // days from 1 January of year 1 to 30 December 1899
constexpr double kMSecsPerDayF = 86400000.0;

}  // namespace

TzvTimeStamp DateTimeToStamp(double dt) {
  double whole = std::trunc(dt);
  double ms = std::round(std::fabs(dt - whole) * kMSecsPerDayF);
  int32_t date = static_cast<int32_t>(whole) + kDateDelta;
  if (ms >= kMSecsPerDayF) {
    ms -= kMSecsPerDayF;
    date += dt < 0 ? -1 : 1;
  }
  return TzvTimeStamp{static_cast<int32_t>(ms), date};
}

double StampToDateTime(const TzvTimeStamp& s) {
  if (s.Time < 0 || s.Time >= 86400000 || s.Date <= 0)
    throw EConvertError(Format("Invalid date/time value (%d, %d)", {s.Date, s.Time}));
  double days = static_cast<double>(s.Date - kDateDelta);
  double frac = s.Time / kMSecsPerDayF;
  return days >= 0 ? days + frac : days - frac;
}

// ---------------------------------------------------------------- packed dates and times

double PackedDateToDateTime(uint32_t p) {
  TDateTime d = 0;
  if (p == 0 || !TryEncodeDate(DateYear(p), DateMonth(p), DateDay(p), d)) return 0;
  return d;
}

uint32_t DateTimeToPackedDate(double dt) { return DateToPervasiveDate(dt); }

double PackedTimeToDateTime(uint32_t p) {
  TDateTime t = 0;
  if (!TryEncodeTime(static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF),
                     static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF), t))
    return 0;
  return t;
}

uint32_t DateTimeToPackedTime(double dt) {
  DateTimeParts parts;
  if (!TryDecodeDateTime(dt, parts)) return 0;
  return PackTime(parts.Hour, parts.Min, parts.Sec, parts.MSec & 0xFF);
}

std::string FormattedPackedDate(uint32_t p) { return FormattedDate(p); }

std::string FormattedPackedTime(uint32_t p) { return FormattedTime(p, ':'); }

std::string FormattedDateTimeNoSeconds(double dt) {
  DateTimeParts parts;
  if (!TryDecodeDateTime(dt, parts)) return {};
  return FormattedDate(PackDate(parts.Year, parts.Month, parts.Day)) + " " + ZeroFilled(parts.Hour, 2) + ":" +
         ZeroFilled(parts.Min, 2);
}

namespace {

bool YearFirst() {
  const std::string& f = ProcessFormatSettings().ShortDateFormat;
  return !f.empty() && (f[0] == 'y' || f[0] == 'Y');
}

}  // namespace

namespace {

// Leading digits of `s` from `pos`, at most `max` of them; -1 when none.
int TakeNumber(const std::string& s, size_t& pos, size_t max) {
  size_t start = pos;
  int v = 0;
  while (pos < s.size() && pos - start < max && s[pos] >= '0' && s[pos] <= '9') v = v * 10 + (s[pos++] - '0');
  return pos == start ? -1 : v;
}

void SkipSeparators(const std::string& s, size_t& pos) {
  while (pos < s.size() && !(s[pos] >= '0' && s[pos] <= '9')) ++pos;
}

int FullYear(int y, size_t digits) {
  if (digits <= 2) return y < 90 ? 2000 + y : 1900 + y;
  return y;
}

}  // namespace

uint32_t EntryTextToPackedDate(const std::string& text) {
  // Day, month and year in the locale's order, separated by anything but digits; a run of digits
  // alone is read two by two.
  size_t pos = 0;
  int a, b, c;
  size_t yearDigits;
  if (YearFirst()) {
    size_t s = pos;
    c = TakeNumber(text, pos, 4);
    yearDigits = pos - s;
    SkipSeparators(text, pos);
    b = TakeNumber(text, pos, 2);
    SkipSeparators(text, pos);
    a = TakeNumber(text, pos, 2);
  } else {
    a = TakeNumber(text, pos, 2);
    SkipSeparators(text, pos);
    b = TakeNumber(text, pos, 2);
    SkipSeparators(text, pos);
    size_t s = pos;
    c = TakeNumber(text, pos, 4);
    yearDigits = pos - s;
  }
  if (a < 0 || b < 0 || c < 0) throw EConvertError("'" + text + "' is not a valid date");
  int y = FullYear(c, yearDigits);
  return (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(b) << 8) | static_cast<uint32_t>(a);
}

uint32_t EntryTextToPackedTime(const std::string& text) {
  size_t pos = 0;
  SkipSeparators(text, pos);
  int parts[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4 && pos < text.size(); ++i) {
    int v = TakeNumber(text, pos, 2);
    if (v < 0) break;
    parts[i] = v;
    SkipSeparators(text, pos);
  }
  return (static_cast<uint32_t>(parts[0]) << 24) | (static_cast<uint32_t>(parts[1]) << 16) |
         (static_cast<uint32_t>(parts[2]) << 8) | static_cast<uint32_t>(parts[3]);
}

// ---------------------------------------------------------------- numbers

int32_t TextToInt32(const std::string& text) { return StrToInt(text); }

std::string LocaleFloatToStr(double value) { return FloatToStr(value); }

double LocaleStrToFloat(const std::string& text) { return static_cast<double>(StrToFloat(text)); }

double LocaleStrToDate(const std::string& text) {
  uint32_t p = EntryTextToPackedDate(text);
  double d = PackedDateToDateTime(p);
  if (d == 0) throw EConvertError("'" + text + "' is not a valid date");
  return d;
}

double LocaleStrToDateTime(const std::string& text) {
  size_t blank = text.find(' ');
  double d = LocaleStrToDate(text.substr(0, blank));
  if (blank == std::string::npos) return d;
  return d + PackedTimeToDateTime(EntryTextToPackedTime(text.substr(blank + 1)));
}

std::string LocaleDateToStr(double dt) { return FormattedDate(DateToPervasiveDate(dt)); }

std::string UserText(const char* source, int32_t textNo, std::initializer_list<std::string> args) {
  std::vector<FormatArg> list;
  for (const std::string& a : args) list.emplace_back(a);
  return zvFormatString(source, list, textNo);
}

std::string ViewCaption(const std::string& caption, int32_t textNo) {
  (void)textNo;
  return caption;
}

std::string ComboLongText(int comboKey, int value) {
  return GetComboValuesByKey(comboKey, value, false, true);
}

int ComboValueOfText(int comboKey, const std::string& text) { return GetComboValue(comboKey, text); }

}  // namespace zv
