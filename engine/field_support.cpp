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
#include "foundation/format_settings.h"
#include "foundation/text_helpers.h"
#include "foundation/win1252.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

// DbError learns the field's label and table from here.
FieldErrorInfo DescribeZvField(const TField* field) {
  FieldErrorInfo info;
  if (!field) return info;
  info.DisplayLabel = field->DisplayLabel();
  if (auto* f = dynamic_cast<const TzvField*>(field))
    if (TzvFieldHost* h = f->Host()) info.TableName = h->HostTableName();
  return info;
}

struct DescriberInstaller {
  DescriberInstaller() { SetFieldErrorDescriber(&DescribeZvField); }
} installDescriber;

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
constexpr double kMSecsPerDay = 86400000.0;

}  // namespace

TzvTimeStamp DateTimeToStamp(double dt) {
  double whole = std::trunc(dt);
  double ms = std::round(std::fabs(dt - whole) * kMSecsPerDay);
  int32_t date = static_cast<int32_t>(whole) + kDateDelta;
  if (ms >= kMSecsPerDay) {
    ms -= kMSecsPerDay;
    date += dt < 0 ? -1 : 1;
  }
  return TzvTimeStamp{static_cast<int32_t>(ms), date};
}

double StampToDateTime(const TzvTimeStamp& s) {
  if (s.Time < 0 || s.Time >= 86400000 || s.Date <= 0)
    throw EConvertError(Format("Invalid date/time value (%d, %d)", {s.Date, s.Time}));
  double days = static_cast<double>(s.Date - kDateDelta);
  double frac = s.Time / kMSecsPerDay;
  return days >= 0 ? days + frac : days - frac;
}

// ---------------------------------------------------------------- packed dates and times

namespace {

// Days from 30 December 1899 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468 + 25569;
}

void CivilFromDays(int64_t days, int& y, unsigned& m, unsigned& d) {
  int64_t z = days - 25569 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(yoe + era * 400) + (m <= 2);
}

bool ValidCivil(int y, unsigned m, unsigned d) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + ((m == 2 && leap) ? 1u : 0u);
}

std::string Two(unsigned v) {
  char b[3] = {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10), 0};
  return b;
}

std::string Four(int v) { return Two(static_cast<unsigned>(v) / 100) + Two(static_cast<unsigned>(v) % 100); }

bool YearFirst() {
  const std::string& f = ProcessFormatSettings().ShortDateFormat;
  return !f.empty() && (f[0] == 'y' || f[0] == 'Y');
}

std::string DateText(int y, unsigned m, unsigned d) {
  std::string sep(1, ProcessFormatSettings().DateSeparator);
  if (YearFirst()) return Four(y) + sep + Two(m) + sep + Two(d);
  return Two(d) + sep + Two(m) + sep + Four(y);
}

}  // namespace

double PackedDateToDateTime(uint32_t p) {
  int y = static_cast<int>(p >> 16);
  unsigned m = (p >> 8) & 0xFF, d = p & 0xFF;
  if (p == 0 || !ValidCivil(y, m, d)) return 0;
  return static_cast<double>(DaysFromCivil(y, m, d));
}

uint32_t DateTimeToPackedDate(double dt) {
  if (dt == 0 || !std::isfinite(dt) || std::fabs(dt) > 3e6) return 0;
  int y;
  unsigned m, d;
  CivilFromDays(static_cast<int64_t>(std::floor(dt + (dt < 0 ? 0 : 0))), y, m, d);
  if (y < 1 || y > 9999) return 0;
  return (static_cast<uint32_t>(y) << 16) | (m << 8) | d;
}

double PackedTimeToDateTime(uint32_t p) {
  unsigned h = p >> 24, mi = (p >> 16) & 0xFF, s = (p >> 8) & 0xFF, hs = p & 0xFF;
  if (h >= 24 || mi >= 60 || s >= 60) return 0;
  return (((h * 60.0 + mi) * 60.0 + s) * 1000.0 + hs) / kMSecsPerDay;
}

uint32_t DateTimeToPackedTime(double dt) {
  if (!std::isfinite(dt)) return 0;
  double frac = std::fabs(dt - std::trunc(dt));
  int64_t ms = static_cast<int64_t>(std::llround(frac * kMSecsPerDay));
  if (ms >= 86400000) ms = 86399999;
  uint32_t h = static_cast<uint32_t>(ms / 3600000), mi = static_cast<uint32_t>(ms / 60000 % 60);
  uint32_t s = static_cast<uint32_t>(ms / 1000 % 60), msec = static_cast<uint32_t>(ms % 1000);
  return (h << 24) | (mi << 16) | (s << 8) | (msec & 0xFF);
}

std::string FormattedPackedDate(uint32_t p) {
  if (p == 0) {
    std::string sep(1, ProcessFormatSettings().DateSeparator);
    return YearFirst() ? "    " + sep + "  " + sep + "  " : "  " + sep + "  " + sep + "    ";
  }
  return DateText(static_cast<int>(p >> 16), (p >> 8) & 0xFF, p & 0xFF);
}

std::string FormattedPackedTime(uint32_t p) {
  if (p == 0) return "  :  :  ";
  return Two(p >> 24) + ":" + Two((p >> 16) & 0xFF) + ":" + Two((p >> 8) & 0xFF);
}

std::string FormattedDateTimeNoSeconds(double dt) {
  int y;
  unsigned m, d;
  CivilFromDays(static_cast<int64_t>(std::floor(dt)), y, m, d);
  uint32_t t = DateTimeToPackedTime(dt);
  return DateText(y, m, d) + " " + Two(t >> 24) + ":" + Two((t >> 16) & 0xFF);
}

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

int32_t TextToInt32(const std::string& text) {
  size_t b = 0;
  while (b < text.size() && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  const char* p = text.data() + b;
  const char* e = text.data() + text.size();
  if (p != e && *p == '+') ++p;
  int64_t v = 0;
  auto [q, ec] = std::from_chars(p, e, v);
  if (p == e || ec != std::errc() || q != e || v < std::numeric_limits<int32_t>::min() ||
      v > std::numeric_limits<int32_t>::max())
    throw EConvertError("'" + text + "' is not a valid integer value");
  return static_cast<int32_t>(v);
}

std::string LocaleFloatToStr(double value) { return FloatToStr(value); }

double LocaleStrToFloat(const std::string& text) {
  const FormatSettings& fs = ProcessFormatSettings();
  std::string t;
  for (char c : text) {
    if (c == fs.DecimalSeparator) t += '.';
    else if (c == '.' && fs.DecimalSeparator != '.') throw EConvertError("'" + text + "' is not a valid floating point value");
    else t += c;
  }
  size_t b = 0, e = t.size();
  while (b < e && t[b] == ' ') ++b;
  while (e > b && t[e - 1] == ' ') --e;
  t = t.substr(b, e - b);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  double v = 0;
  auto [q, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || q != t.data() + t.size())
    throw EConvertError("'" + text + "' is not a valid floating point value");
  return v;
}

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

std::string LocaleDateToStr(double dt) { return FormattedPackedDate(DateTimeToPackedDate(dt)); }

std::string UserText(const char* source, int32_t textNo, std::initializer_list<std::string> args) {
  (void)textNo;
  std::vector<FormatArg> list;
  for (const std::string& a : args) list.emplace_back(a);
  return Format(source, list);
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
