// The field units' bridge to the display helpers: patterns, amounts, month names, identity-number
// forms, ISO 8601 texts and the HTML and control-character helpers of the text layer.
#include <cmath>
#include <cstdio>

#include "engine/field_support.h"
#include "engine/zv_field.h"
#include "foundation/amounts.h"
#include "foundation/format.h"
#include "foundation/identity_numbers.h"
#include "foundation/format_settings.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"

namespace zv {

char LocaleDecimalSeparator() { return ProcessFormatSettings().DecimalSeparator; }

std::string FormatFloatPattern(const std::string& pattern, double value) {
  // The pattern language of number displays as far as displays use it: '#' and '0' digits, one
  // '.' before the decimals, ',' anywhere before it for thousands, text in quotes kept.
  size_t dot = pattern.find('.');
  int decimals = 0;
  if (dot != std::string::npos)
    for (size_t i = dot + 1; i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#'); ++i) ++decimals;
  bool thousands = pattern.find(',') != std::string::npos &&
                   (dot == std::string::npos || pattern.find(',') < dot);
  return FloatToFixed(value, decimals, thousands, ProcessFormatSettings());
}

std::string FormatDateTimePattern(const std::string& pattern, double dateTime) {
  uint32_t d = DateTimeToPackedDate(dateTime);
  uint32_t t = DateTimeToPackedTime(dateTime);
  auto two = [](unsigned v) { return ZeroFilled(static_cast<int64_t>(v), 2); };
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    auto run = [&](char c) {
      size_t n = 0;
      while (i + n < pattern.size() && (pattern[i + n] | 0x20) == c) ++n;
      return n;
    };
    char c = static_cast<char>(pattern[i] | 0x20);
    size_t n;
    if (c == 'y' && (n = run('y'))) {
      out += n >= 3 ? ZeroFilled(static_cast<int64_t>(d >> 16), 4) : two((d >> 16) % 100);
    } else if (c == 'm' && (n = run('m'))) {
      out += n >= 3 ? LongMonthName(static_cast<int>((d >> 8) & 0xFF)) : two((d >> 8) & 0xFF);
    } else if (c == 'd' && (n = run('d'))) {
      out += two(d & 0xFF);
    } else if (c == 'h' && (n = run('h'))) {
      out += two(t >> 24);
    } else if (c == 'n' && (n = run('n'))) {
      out += two((t >> 16) & 0xFF);
    } else if (c == 's' && (n = run('s'))) {
      out += two((t >> 8) & 0xFF);
    } else {
      n = 1;
      out += pattern[i] == '/' ? ProcessFormatSettings().DateSeparator : pattern[i];
    }
    i += n;
  }
  return out;
}

std::string AmountSignAfter(double value, int decimals) { return FormattedNumber(value, 30, decimals, true); }

std::string LongMonthName(int month) {
  static const char* const kNames[] = {
      "jan\xC3\xBA" "ar", "febr\xC3\xBA" "ar", "mars", "apr\xC3\xADl", "ma\xC3\xAD", "j\xC3\xBAn\xC3\xAD",
      "j\xC3\xBAl\xC3\xAD", "\xC3\xA1g\xC3\xBAst", "september", "okt\xC3\xB3" "ber", "n\xC3\xB3vember",
      "desember"};
  return month >= 1 && month <= 12 ? kNames[month - 1] : std::string();
}

std::string CustomSendNumberText(const std::string& text) { return FormattedCustomSendNumber(text); }

std::string CreditcardNumberText(const std::string& text) { return FormattedCreditcardNumber(text); }

std::string DateTimeToISO8601UTC(double dateTime) {
  TzvTimeStamp s = DateTimeToStamp(dateTime);
  uint32_t d = DateTimeToPackedDate(dateTime);
  if (dateTime == 0) d = (1899u << 16) | (12u << 8) | 30u;
  int ms = s.Time;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02uT%02d:%02d:%02d.%03dZ", d >> 16, (d >> 8) & 0xFF, d & 0xFF,
                ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  return buf;
}

bool ISO8601ToDateTime(const std::string& text, double& dateTime) {
  unsigned y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
  char sep = 0;
  int n = std::sscanf(text.c_str(), "%4u-%2u-%2u%c%2u:%2u:%2u.%3u", &y, &mo, &d, &sep, &h, &mi, &sec, &ms);
  if (n < 3 || (n >= 4 && sep != 'T' && sep != 't')) return false;
  uint32_t packed = (y << 16) | (mo << 8) | d;
  double day = PackedDateToDateTime(packed);
  if (day == 0 && !(y == 1899 && mo == 12 && d == 30)) return false;
  if (h > 23 || mi > 59 || sec > 59) return false;
  dateTime = day + ((h * 60.0 + mi) * 60.0 + sec + ms / 1000.0) / 86400.0;
  return true;
}

std::string HtmlEncodeText(const std::string& text) { return HTMLEncode(text); }
std::string HtmlDecodeText(const std::string& text) { return HTMLDecode(text); }
std::string StripControlCharacters(const std::string& text) { return StripNonAsciiExceptCRLF(text); }

}  // namespace zv
