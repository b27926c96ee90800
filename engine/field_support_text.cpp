// The field units' bridge to the display helpers: patterns, amounts, month names, identity-number
// forms, ISO 8601 texts and the HTML and control-character helpers of the text layer.
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/field_support.h"
#include "engine/zv_field.h"
#include "foundation/amounts.h"
#include "foundation/format.h"
#include "foundation/identity_numbers.h"
#include "foundation/packed_dates.h"
#include "foundation/format_settings.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "foundation/xml_schema.h"

namespace zv {

// The settings are asked at each call, so a changed separator takes effect at once; SetAsXSDecimal
// and AsXSDecimal rely on both directions seeing the same one.
char LocaleDecimalSeparator() { return ProcessFormatSettings().DecimalSeparator; }

std::string FormatFloatPattern(const std::string& pattern, double value) {
  // The pattern language of number displays as far as displays use it: '#' and '0' digits, one
  // '.' before the decimals, ',' anywhere before it for thousands, text in quotes kept.
  size_t dot = pattern.find('.');
  // Decimals are the unbroken run of 0 and # right after the first dot: "#,##0.00" gives 2, and
  // "0" without a dot gives none.
  int decimals = 0;
  if (dot != std::string::npos)
    for (size_t i = dot + 1; i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#'); ++i) ++decimals;
  // A comma after the dot does not count, so "0.00," switches no thousands on.
  bool thousands = pattern.find(',') != std::string::npos &&
                   (dot == std::string::npos || pattern.find(',') < dot);
  return FloatToFixed(value, decimals, thousands, ProcessFormatSettings());
}

std::string FormatDateTimePattern(const std::string& pattern, double dateTime) {
  // The packed date holds the year above bit 16, the month in the next byte and the day in the
  // lowest; the packed time holds hour, minute and second in its top three bytes.
  uint32_t d = DateTimeToPackedDate(dateTime);
  uint32_t t = DateTimeToPackedTime(dateTime);
  auto two = [](unsigned v) { return ZeroFilled(static_cast<int64_t>(v), 2); };
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    // Counts the repeats of one letter from position i, either case; c must be given in lower case
    // because 0x20 folds the pattern's letters down.
    auto run = [&](char c) {
      size_t n = 0;
      while (i + n < pattern.size() && (pattern[i + n] | 0x20) == c) ++n;
      return n;
    };
    char c = static_cast<char>(pattern[i] | 0x20);
    size_t n;
    if (c == 'y' && (n = run('y'))) {
      // Three or more y give the four-digit year, fewer its last two digits: 2024 becomes "2024"
      // for yyyy and "24" for yy.
      out += n >= 3 ? ZeroFilled(static_cast<int64_t>(d >> 16), 4) : two((d >> 16) % 100);
    } else if (c == 'm' && (n = run('m'))) {
      // The letter m stands for the month wherever it appears; minutes are spelt with n.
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
      // Other bytes go over one at a time, so multi-byte UTF-8 passes unchanged and the loop still
      // advances. A slash becomes the configured date separator.
      n = 1;
      out += pattern[i] == '/' ? ProcessFormatSettings().DateSeparator : pattern[i];
    }
    i += n;
  }
  return out;
}

std::string AmountSignAfter(double value, int decimals) { return FormattedNumber(value, 30, decimals, true); }

// A month outside 1 to 12 gives an empty text and never reaches GetMonthName.
std::string LongMonthName(int month) { return month >= 1 && month <= 12 ? GetMonthName(month, false) : std::string(); }

std::string CustomSendNumberText(const std::string& text) { return FormattedCustomSendNumber(text); }

std::string CreditcardNumberText(const std::string& text) { return FormattedCreditcardNumber(text); }

std::string DateTimeToISO8601UTC(double dateTime) {
  // The value is taken as universal time: no zone shift, "Z" appended.
  TXSDateTime x;
  x.SetAsDateTime(dateTime);
  x.HasTimeZone = true;
  x.TimeZoneMinutes = 0;
  return x.NativeToXS();
}

bool ISO8601ToDateTime(const std::string& text, double& dateTime) {
  // Text of another shape is refused here without an exception; the try block covers values that
  // fail later in the conversion. The caller's dateTime is assigned only on success.
  if (!isISO8601DateTimeFormat(text)) return false;
  try {
    TXSDateTime x;
    x.XSToNative(text);
    dateTime = x.AsDateTime();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string HtmlEncodeText(const std::string& text) { return HTMLEncode(text); }
std::string HtmlDecodeText(const std::string& text) { return HTMLDecode(text); }
std::string StripControlCharacters(const std::string& text) { return StripNonAsciiExceptCRLF(text); }

}  // namespace zv
