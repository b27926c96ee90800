/*
 * Turns amounts into text and text back into amounts, using the locale manager's separators read
 * afresh on each call. FormattedNumber does the layout: it rounds through RoundNumber, takes plain
 * digits with "." from FloatToFixed, then groups, signs and pads them itself. FormatNumber and
 * EdiFormattedFloat strip that result down, while the XML and bank texts start from FloatToStr and
 * skip the layout. In the other direction StringToDouble follows the locale and throws, whereas
 * StrToDouble expects "." and reports through an error box.
 */
#include "foundation/amounts.h"

#include <cmath>

#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/format_settings.h"
#include "foundation/locale_manager.h"
#include "foundation/message_boxes.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

double PowerOfTen(int16_t n) {
  double p = 1;
  // Negated as int, so -32768 gives 32768 instead of overflowing 16 bits.
  int k = n < 0 ? -n : n;
  for (int i = 0; i < k; ++i) p = p * 10;
  return n < 0 ? 1 / p : p;
}

double RoundNumber(double x, int16_t n) {
  // Past the powers of ten a double holds (a currency stored with hundreds of decimals): a double
  // has no decimals that far to round, and every double rounds to 0 at such a power. Computed on,
  // an infinite power times 0 would make every amount not a number.
  if (std::isinf(PowerOfTen(n))) return x;
  if (std::isinf(PowerOfTen(static_cast<int16_t>(-n)))) return 0;
  // Works on the magnitude so that both signs round alike. The extra 0.000001 lifts values stored
  // just below a half: 1.005 is held as 1.00499..., scales to 100.49999..., becomes 101.000000...
  // with the bias, truncates to 101 and gives 1.01.
  long double scaled = static_cast<long double>(PowerOfTen(n)) * std::fabs(static_cast<long double>(x));
  long double r = std::trunc(scaled + 0.500001L);
  double result = static_cast<double>(r * static_cast<long double>(PowerOfTen(static_cast<int16_t>(-n))));
  return x < 0 ? -result : result;
}

namespace {

std::string ReplaceChar(std::string s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
  return s;
}

// A text another system reads never carries "NAN", "INF" or a made-up zero for such a value.
void RefuseNonFinite(double x, const char* text) {
  if (!std::isfinite(x))
    throw EConvertError(std::string(text) + ": the value is not a finite number (" + FloatToStr(x) + ")");
}

std::string RemoveChar(std::string_view s, char c) {
  std::string out;
  for (char ch : s)
    if (ch != c) out.push_back(ch);
  return out;
}

}  // namespace

std::string FormattedNumber(long double x, int width, int decimals, bool signAfter) {
  if (width - 3 < decimals) return std::string(width > 0 ? static_cast<size_t>(width) : 0, '?');
  const auto& lm = ThezvLocaleManager();
  char dec = lm.zvDecimalSeparator();
  char thou = lm.zvThousandSeparator();
  size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  std::string zero = decimals > 0 ? "0" + std::string(1, dec) + std::string(static_cast<size_t>(decimals), '0') : "0";

  FormatSettings plain;
  plain.ThousandSeparator = '\0';
  plain.DecimalSeparator = '.';
  double rounded = RoundNumber(static_cast<double>(x), static_cast<int16_t>(decimals));
  // No digits can show such a value: it does not fit, as too many digits do not.
  if (!std::isfinite(rounded)) return std::string(w, '*');
  std::string fixed = FloatToFixed(rounded, decimals, false, plain);
  if (std::signbit(rounded) && fixed[0] != '-') fixed.insert(0, "-");  // -0 keeps its sign here
  char sign = fixed[0] == '-' ? '-' : ' ';
  std::string digits = fixed[0] == '-' ? fixed.substr(1) : fixed;
  std::string intPart = decimals > 0 ? digits.substr(0, digits.find('.')) : digits;
  std::string tail = decimals > 0 ? std::string(1, dec) + digits.substr(digits.size() - static_cast<size_t>(decimals)) : "";
  tail.push_back(sign);

  std::string grouped;
  // The leading group takes what is left over by threes, or a full three when nothing is: 7 digits
  // split as 1+3+3, 6 digits as 3+3. This keeps a separator from ever standing first.
  size_t first = intPart.size() % 3 == 0 ? 3 : intPart.size() % 3;
  grouped.append(intPart, 0, first);
  for (size_t i = first; i < intPart.size(); i += 3) {
    grouped.push_back(thou);
    grouped.append(intPart, i, 3);
  }
  std::string text = grouped + tail;

  // A text that is too long keeps its rightmost characters, and only digits turn into asterisks.
  // With "." and "," as separators, 1234567.89 in width 8 gives ".***,** ".
  if (text.size() > w) {
    text = text.substr(text.size() - w);
    for (char& c : text)
      if (c >= '0' && c <= '9') c = '*';
  } else {
    // A value that rounds to zero loses its minus here: -0.001 with 2 decimals arrives as "0,00-"
    // and leaves as "0,00 ".
    if (text.substr(0, text.size() - 1) == zero) text = zero + " ";
    if (text.size() < w) text.insert(0, w - text.size(), ' ');
  }
  // Moves the minus from the end to just before the first character that is not a blank, then pads
  // again to the width: "    12,50-" becomes "    -12,50". A positive value keeps its trailing
  // blank.
  if (!signAfter && !text.empty() && text.back() == '-') {
    text.pop_back();
    size_t lead = text.find_first_not_of(' ');
    text = "-" + (lead == std::string::npos ? std::string() : text.substr(lead));
    if (text.size() < w) text.insert(0, w - text.size(), ' ');
  }
  return text;
}

std::string FormatNumber(double x, int decimals, bool signAfter) {
  return RemoveChar(FormattedNumber(x, 30, decimals, signAfter), ' ');
}

std::string EdiFormattedFloat(double x, int decimals) {
  RefuseNonFinite(x, "EdiFormattedFloat");
  const auto& lm = ThezvLocaleManager();
  std::string t = RemoveChar(FormattedNumber(std::fabs(x), 30, decimals, true), ' ');
  if (x < 0) t.insert(0, "-");
  // Thousands separators must go before the decimal separator becomes ".", or a locale grouping
  // with "." would lose its decimal point: "1.234,50" becomes "1234,50" and then "1234.50".
  t = ReplaceChar(RemoveChar(t, lm.zvThousandSeparator()), lm.zvDecimalSeparator(), '.');
  // The length counts the point and the sign: "12345678901.23" has exactly 14 characters and
  // passes.
  return t.size() > 14 ? "0" : t;
}

std::string FormatXMLNumber(double x, int decimals) {
  RefuseNonFinite(x, "FormatXMLNumber");
  return ReplaceChar(FloatToStr(RoundNumber(x, static_cast<int16_t>(decimals))), ',', '.');
}

std::string BankDecimalNumberFormat(double x, int width) {
  RefuseNonFinite(x, "BankDecimalNumberFormat");
  return ZeroFilled(FloatToStr(x), width);
}

std::string LastValueFromString(std::string_view s) {
  // "1.234,56" gives "56", and a text ending in a separator gives the empty text.
  std::string t = _BOff_(s, U' ');
  size_t pos = t.find_last_of(",.");
  return pos == std::string::npos ? t : t.substr(pos + 1);
}

long double StringToDouble(std::string_view s) {
  const auto& lm = ThezvLocaleManager();
  char platformDec = ProcessFormatSettings().DecimalSeparator;
  // Thousands separators are removed first, so a "." used for grouping is gone before "." may come
  // in as the process's decimal separator. "1.234,56-" thus becomes "1234.56-" and ends as
  // -1234.56.
  std::string t = RemoveChar(s, lm.zvThousandSeparator());
  if (lm.zvDecimalSeparator() != platformDec) t = ReplaceChar(t, lm.zvDecimalSeparator(), platformDec);
  // A "-" anywhere negates (amounts carry their sign after them), except the one of an exponent:
  // "1e-4" is a small number, not a large negative one.
  bool negative = false;
  std::string kept;
  for (size_t i = 0; i < t.size(); ++i) {
    const bool exponentSign = i > 0 && (t[i - 1] == 'e' || t[i - 1] == 'E');
    // Signs are dropped from the text and only remembered, so several of them still negate once.
    if (t[i] == '-' && !exponentSign) negative = true;
    else kept += t[i];
  }
  // An empty text throws here, unlike in StrToDouble, which answers 0 for it.
  long double v = StrToFloat(kept);
  return negative ? -v : v;
}

long double StrToDouble(std::string_view s) {
  // Blanks inside the number go too, so "1 234.5" reads as 1234.5.
  std::string t = RemoveChar(s, ' ');
  if (t.empty()) return 0;
  FormatSettings point;
  point.DecimalSeparator = '.';
  long double v;
  if (TryStrToFloat(t, v, point)) return v;
  ErrorBox(zvFormatString("Villa í StrDouble. Reynt var að breyta %s í tölu.", {std::string(s)}, 3013065));
  return 0;
}

std::string FormattedMilliSeconds(int64_t ms, bool hideMilliSeconds, bool hideSeconds) {
  if (ms == 0) return zvFormatString("0 ms.", {}, 3030609);
  // Splits by successive remainders: 90061001 ms leaves 1 ms, 1 second, 1 minute, 1 hour and 1
  // day. Hidden parts are dropped, not rounded into the next: 1999 ms without milliseconds shows 1
  // second.
  int64_t msPart = ms % 1000;
  int64_t rest = ms / 1000;
  int64_t sec = rest % 60;
  rest /= 60;
  int64_t min = rest % 60;
  rest /= 60;
  int64_t hours = rest % 24;
  int64_t days = rest / 24;
  std::string out;
  if (days > 0) {
    std::string word = days == 1 ? zvFormatString("degi", {}, 3030610) : zvFormatString("dögum", {}, 3030611);
    out += zvFormatString("%s %s ", {std::to_string(days), word}, 3030612);
  }
  if (hours > 0) out += zvFormatString("%s klst. ", {std::to_string(hours)}, 3030613);
  if (min > 0) out += zvFormatString("%s min. ", {std::to_string(min)}, 3030614);
  if (sec > 0 && !hideSeconds) out += zvFormatString("%s sek. ", {std::to_string(sec)}, 3030615);
  if (msPart > 0 && !hideMilliSeconds) out += Format("%s ms. ", std::to_string(msPart));
  // Each part ends with a blank, so the last one is trimmed off.
  out = _BOff_(out, U' ');
  return out.empty() ? "0 sek" : out;
}

}  // namespace zv
