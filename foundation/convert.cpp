/*
 * Parses numbers strictly: the whole text must be consumed, apart from blanks at the ends. Both
 * integer widths share ParseInt, which reads an unsigned magnitude and applies sign and range
 * afterwards. Floating texts are first rewritten into the form std::from_chars expects. The Try
 * forms report failure as false, and the throwing forms wrap them.
 */
#include "foundation/convert.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/exception.h"
#include "foundation/format_settings.h"

namespace zv {

namespace {

// The words of a text that reads as no number: the user meets them (a typed value, an option of
// the tool, a field of a received file), so they are the system's own.
constexpr const char* kNoWholeNumber = "' er ekki heil tala";
constexpr const char* kNoNumber = "' er ekki tala";

// Only spaces and tabs are trimmed; a trailing line break makes the text invalid.
std::string_view ConvertTrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view s, int64_t lo, int64_t hi, bool hexWraps, int64_t& out) {
  s = ConvertTrimBlanks(s);
  bool neg = false;
  // The sign comes before any hexadecimal prefix, so "-$10" is -16.
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  uint64_t mag = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), mag, base);
  // Stopping early, as at the "a" of "12a", is a failure like overflow. A second sign fails too,
  // since an unsigned parse accepts none.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  if (base == 16 && hexWraps) {
    // A hexadecimal text names a bit pattern: $FFFFFFFF is -1 as a 32-bit integer.
    uint64_t width = hi == std::numeric_limits<int32_t>::max() ? 0xFFFFFFFFull : ~0ull;
    if (mag > width) return false;
    int64_t v = hi == std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(static_cast<uint32_t>(mag))
                                                          : static_cast<int64_t>(mag);
    out = neg ? -v : v;
    return true;
  }
  if (neg) {
    // The negative side reaches one further than the positive: 2147483648 is allowed here for 32
    // bits, but not without the minus.
    if (mag > static_cast<uint64_t>(hi) + 1) return false;
    // Subtracting in unsigned arithmetic reaches the smallest int64_t without a signed overflow.
    out = static_cast<int64_t>(0 - mag);
  } else {
    if (mag > static_cast<uint64_t>(hi)) return false;
    out = static_cast<int64_t>(mag);
  }
  return out >= lo;
}

}  // namespace

bool TryStrToInt(std::string_view s, int32_t& value) {
  int64_t v;
  if (!ParseInt(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), true, v)) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool TryStrToInt64(std::string_view s, int64_t& value) {
  // The bounds span all of int64_t, so the final range test cannot fail once value has been
  // written.
  return ParseInt(s, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), true, value);
}

int32_t StrToInt(std::string_view s) {
  int32_t v;
  if (!TryStrToInt(s, v)) throw EConvertError("'" + std::string(s) + kNoWholeNumber);
  return v;
}

int64_t StrToInt64(std::string_view s) {
  int64_t v;
  if (!TryStrToInt64(s, v)) throw EConvertError("'" + std::string(s) + kNoWholeNumber);
  return v;
}

bool TryStrToFloat(std::string_view s, long double& value, const FormatSettings& settings) {
  s = ConvertTrimBlanks(s);
  if (s.empty()) return false;
  std::string ascii;
  ascii.reserve(s.size());
  size_t i = 0;
  // A leading "+" is skipped because std::from_chars does not accept one there.
  if (s[0] == '+' || s[0] == '-') {
    if (s[0] == '-') ascii.push_back('-');
    i = 1;
  }
  bool digits = false;
  bool point = false;
  bool exponent = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      ascii.push_back(c);
    } else if (c == settings.DecimalSeparator && !point && !exponent) {
      point = true;
      ascii.push_back('.');
    } else if ((c == 'e' || c == 'E') && digits && !exponent) {
      exponent = true;
      ascii.push_back('e');
      // The exponent's sign is taken along with its letter, as a sign anywhere else in the loop is
      // refused. "1e" and "1e+" then fail for want of exponent digits.
      if (i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) ascii.push_back(s[++i]);
      if (i + 1 >= s.size()) return false;
    } else {
      return false;
    }
  }
  // Refuses a sign or a separator standing alone; ",5" passes when "," is the separator.
  if (!digits) return false;
  long double v;
  auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size()) return false;
  // A long double can hold more than a double, so 1e400 may parse without error and has to be
  // stopped by this comparison.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<double>::max()) return false;
  value = v;
  return true;
}

bool TryStrToFloat(std::string_view s, long double& value) { return TryStrToFloat(s, value, ProcessFormatSettings()); }

long double StrToFloat(std::string_view s) {
  long double v;
  if (!TryStrToFloat(s, v)) throw EConvertError("'" + std::string(s) + kNoNumber);
  return v;
}

}  // namespace zv
