// The directive engine, and the decimal digit work the floating forms share. Floating values are
// turned into their shortest round-trip digits first and rounded on those, so that 0.125 and 2.675
// round up to 0.13 and 2.68 as a reader of the number expects.
#include "foundation/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "foundation/format_settings.h"
#include "foundation/utf8.h"

namespace zv {

EFormatError::~EFormatError() = default;

// A named function rather than a constructor, so that a pointer is an argument by request. The
// address goes into the unsigned field, which the 'p' directive reads back through AsUInt64.
FormatArg FormatArg::Pointer(const void* p) {
  FormatArg a;
  a.kind_ = Kind::Pointer;
  a.u_ = reinterpret_cast<uintptr_t>(p);
  return a;
}

const FormatSettings& ProcessSettingsForFormat() { return ProcessFormatSettings(); }

namespace {

// value = 0.d1d2d3... * 10^exp; digits empty means zero.
struct Decimal {
  // Taken from the sign bit, so it is set for negative zero too. Writers of text test `digits` as
  // well before they put a minus.
  bool neg = false;
  // Kept free of trailing zeros, because General and FloatToPlain take digits.size() - exp as the
  // number of decimals needed.
  std::string digits;
  // The place of the decimal point counted from the first digit: 1234.5 is "12345" with exp 4, and
  // 0.05 is "5" with exp -1.
  int exp = 0;
};

// Needs a finite value: the text of an infinity or NaN has no exponent part to find, so callers go
// through NonFinite first.
Decimal ToDecimal(long double v) {
  Decimal d;
  d.neg = std::signbit(v);
  if (v == 0) return d;
  char buf[64];
  std::to_chars_result r;
  double asDouble = static_cast<double>(v);
  // A value that came from a double is printed as a double. Printed as a long double, 2.675 would
  // show the digits of its binary approximation and could round down instead of up.
  if (static_cast<long double>(asDouble) == v)
    r = std::to_chars(buf, buf + sizeof buf, std::fabs(asDouble), std::chars_format::scientific);
  else
    r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
  size_t e = s.find('e');
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits.push_back(s[i]);
  int x = 0;
  // from_chars reads a minus but refuses a plus, so a plus is stepped over and a minus is left in.
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), x);
  // Scientific text has one digit before the point and this form has none, hence the one more:
  // 1.25e+03 becomes "125" with exp 4.
  d.exp = x + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps `keep` significant digits, rounding half away from zero; keep <= 0 may round to zero or
// to a single 1 at the next power of ten.
void RoundTo(Decimal& d, int keep) {
  if (d.digits.empty() || keep >= static_cast<int>(d.digits.size())) return;
  // Here the first digit lies at least one place beyond the one that decides the rounding. 0.0009
  // to two decimals has exp -3 and keep -1, and becomes zero.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  // The first dropped digit decides alone. With keep 0 it is the leading digit: 0.006 to two
  // decimals rounds up to 0.01, 0.004 to zero.
  bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    // The carry runs left over nines, which are dropped because missing digits on the right read
    // as zeros. If nothing but nines was kept, the value becomes a 1 one place higher: 9.996 to
    // two decimals goes from "999" to "1" with exp 2, which is 10.00.
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
      d.digits.pop_back();
      --i;
    }
    if (i < 0) {
      d.digits = "1";
      ++d.exp;
    } else {
      ++d.digits[static_cast<size_t>(i)];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

std::string GroupThousands(const std::string& intPart, char sep) {
  if (sep == '\0' || intPart.size() <= 3) return intPart;
  std::string out;
  // The leading group takes what is left over from groups of three, or a full three when nothing
  // is: "1234567" starts with "1" and "123456" with "123".
  size_t first = intPart.size() % 3;
  if (first == 0) first = 3;
  out.append(intPart, 0, first);
  for (size_t i = first; i < intPart.size(); i += 3) {
    out.push_back(sep);
    out.append(intPart, i, 3);
  }
  return out;
}

// Answers null for a finite value, so callers can test and return in one step.
const char* NonFinite(long double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  return nullptr;
}

// Unsigned fixed text (no sign) of a rounded decimal.
std::string FixedDigits(const Decimal& d, int decimals, char thousands, char decimalSep) {
  std::string intPart;
  if (d.exp <= 0 || d.digits.empty()) {
    intPart = "0";
  } else {
    // Places past the stored digits are zeros: 1e20 is "1" with exp 21 and gives a 1 and twenty
    // zeros.
    for (int i = 0; i < d.exp; ++i)
      intPart.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0');
  }
  std::string out = GroupThousands(intPart, thousands);
  if (decimals > 0) {
    out.push_back(decimalSep);
    for (int i = 0; i < decimals; ++i) {
      // Index of the digit for this decimal. It is negative for the zeros between the separator
      // and the first digit: 0.05 has exp -1, so the first decimal is '0' and the second is digit
      // 0, '5'.
      int j = (d.digits.empty() ? 0 : d.exp) + i;
      out.push_back(!d.digits.empty() && j >= 0 && j < static_cast<int>(d.digits.size())
                        ? d.digits[static_cast<size_t>(j)]
                        : '0');
    }
  }
  return out;
}

// Fixed text with sign; a value that rounds to zero carries no minus.
std::string Fixed(long double v, int decimals, char thousands, char decimalSep, bool* negative = nullptr) {
  Decimal d = ToDecimal(v);
  // The digits to keep are those before the point plus the decimals: 2.675 to two decimals keeps 1
  // + 2 of "2675", and the 5 that follows makes it 2.68.
  RoundTo(d, d.exp + decimals);
  bool neg = d.neg && !d.digits.empty();
  // With `negative` given, the sign is handed back and the text has none, so that Money can place
  // it by the chosen layout.
  if (negative) {
    *negative = neg;
    return FixedDigits(d, decimals, thousands, decimalSep);
  }
  return (neg ? "-" : "") + FixedDigits(d, decimals, thousands, decimalSep);
}

// Writes the size of the exponent without its sign, which the caller has already put. A minimum of
// 3 turns 5 into "005"; 0 adds no zeros.
std::string ExponentDigits(int x, int minDigits) {
  std::string s = std::to_string(x < 0 ? -x : x);
  if (static_cast<int>(s.size()) < minDigits) s.insert(0, static_cast<size_t>(minDigits) - s.size(), '0');
  return s;
}

std::string Scientific(long double v, int precision, char decimalSep) {
  // An out-of-range precision is moved to the nearest limit here, whereas General replaces it with
  // 15.
  if (precision < 1) precision = 1;
  if (precision > 18) precision = 18;
  Decimal d = ToDecimal(v);
  RoundTo(d, precision);
  std::string out = d.neg && !d.digits.empty() ? "-" : "";
  std::string digits = d.digits.empty() ? "0" : d.digits;
  // Puts back the trailing zeros that Decimal drops, since this form shows exactly `precision`
  // digits.
  digits.resize(static_cast<size_t>(precision), '0');
  out.push_back(digits[0]);
  if (precision > 1) {
    out.push_back(decimalSep);
    out.append(digits, 1);
  }
  // The printed form has one digit before the point, so the exponent is one less than exp. Zero
  // has no meaningful exp and is shown with exponent 0.
  int x = d.digits.empty() ? 0 : d.exp - 1;
  out += x < 0 ? "E-" : "E+";
  out += ExponentDigits(x, 3);
  return out;
}

std::string General(long double v, int precision, char decimalSep) {
  if (precision < 1 || precision > 18) precision = 15;
  Decimal d = ToDecimal(v);
  RoundTo(d, precision);
  if (d.digits.empty()) return "0";
  std::string out = d.neg ? "-" : "";
  // Plain notation holds while the integer part fits the precision and at most three zeros follow
  // the point. 0.0001 has exp -3 and stays plain, 0.00001 has exp -4 and becomes 1E-5; with
  // precision 15, 1e15 has exp 16 and becomes 1E15.
  if (d.exp > precision || d.exp < -3) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back(decimalSep);
      out.append(d.digits, 1);
    }
    int x = d.exp - 1;
    out += x < 0 ? "E-" : "E";
    out += ExponentDigits(x, 0);
    return out;
  }
  // Just enough decimals to show the remaining digits: 12.5 needs 3 - 2 = 1, while 1200 gives 2 -
  // 4 and so none.
  int decimals = static_cast<int>(d.digits.size()) - d.exp;
  out += FixedDigits(d, decimals > 0 ? decimals : 0, '\0', decimalSep);
  return out;
}

std::string Money(long double v, int decimals, const FormatSettings& fs) {
  bool neg = false;
  // The sign is judged after rounding, so -0.004 at two decimals takes the positive layout.
  std::string num = Fixed(v, decimals, fs.ThousandSeparator, fs.DecimalSeparator, &neg);
  const std::string& c = fs.CurrencyString;
  if (!neg) {
    switch (fs.CurrencyFormat) {
      case 1: return num + c;
      case 2: return c + " " + num;
      case 3: return num + " " + c;
      default: return c + num;
    }
  }
  // Layout 1, and a number outside the table, falls to the default.
  switch (fs.NegCurrFormat) {
    case 0: return "(" + c + num + ")";
    case 2: return c + "-" + num;
    case 3: return c + num + "-";
    case 4: return "(" + num + c + ")";
    case 5: return "-" + num + c;
    case 6: return num + "-" + c;
    case 7: return num + c + "-";
    case 8: return "-" + num + " " + c;
    case 9: return "-" + c + " " + num;
    case 10: return num + " " + c + "-";
    case 11: return c + " " + num + "-";
    case 12: return c + " -" + num;
    case 13: return num + "- " + c;
    case 14: return "(" + c + " " + num + ")";
    case 15: return "(" + num + " " + c + ")";
    default: return "-" + c + num;
  }
}

std::string Hex(uint64_t v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
  std::string s(buf, r.ptr);
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'f') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

[[noreturn]] void Invalid(std::string_view fmt) {
  throw EFormatError("Sniðið '" + std::string(fmt) + "' er ógilt eða passar ekki við gildi sitt");
}

[[noreturn]] void Missing(std::string_view fmt) {
  throw EFormatError("Ekkert gildi fylgir sniðinu '" + std::string(fmt) + "'");
}

// Works through one format text with one argument list. It keeps views and references, so these
// must outlive it, and `next_` moves on during Run, so each formatting needs a fresh object.
class Engine {
public:
  Engine(std::string_view fmt, const FormatArg* args, size_t count, const FormatSettings& fs)
      : fmt_(fmt), args_(args), count_(count), fs_(fs) {}

  std::string Run() {
    std::string out;
    out.reserve(fmt_.size() + 16);
    size_t i = 0;
    while (i < fmt_.size()) {
      size_t pct = fmt_.find('%', i);
      if (pct == std::string_view::npos) {
        out.append(fmt_, i);
        break;
      }
      out.append(fmt_, i, pct - i);
      // Directive answers the position after the directive, where the search for the next percent
      // sign goes on.
      i = Directive(pct, out);
    }
    return out;
  }

private:
  const FormatArg& Next() {
    // Arguments left over at the end are ignored; asking for one too many is the error.
    if (next_ >= count_) Missing(fmt_);
    return args_[next_++];
  }

  // Reads digits or "*" at i; answers nullopt when there is neither.
  std::optional<long> Number(size_t& i) {
    if (i < fmt_.size() && fmt_[i] == '*') {
      ++i;
      const FormatArg& a = Next();
      if (a.kind() != FormatArg::Kind::Integer && a.kind() != FormatArg::Kind::Int64) Invalid(fmt_);
      if (a.AsInt64() > 100000 || a.AsInt64() < -100000) Invalid(fmt_);
      return static_cast<long>(a.AsInt64());
    }
    if (i >= fmt_.size() || fmt_[i] < '0' || fmt_[i] > '9') return std::nullopt;
    long n = 0;
    while (i < fmt_.size() && fmt_[i] >= '0' && fmt_[i] <= '9') {
      n = n * 10 + (fmt_[i] - '0');
      // Tested at each digit, so a long run of digits is refused before `n` can overflow.
      if (n > 100000) Invalid(fmt_);  // widths like this are a broken text, not a layout
      ++i;
    }
    return n;
  }

  // Takes the position of the percent sign, appends the converted text and returns the position
  // after the type letter. The first number read may be an index or a width; only a following
  // colon tells which.
  size_t Directive(size_t pct, std::string& out) {
    size_t i = pct + 1;
    if (i < fmt_.size() && fmt_[i] == '%') {
      out.push_back('%');
      return i + 1;
    }
    std::optional<long> n = Number(i);
    if (i < fmt_.size() && fmt_[i] == ':') {
      if (!n || *n < 0) Invalid(fmt_);
      // The index counts from 0 and also moves the place from which later directives go on: with
      // the arguments a, b, c, "%1:s %s" gives "b c".
      next_ = static_cast<size_t>(*n);
      ++i;
      // Cleared so that a minus sign and a width can still be read after the colon.
      n.reset();
    }
    bool left = false;
    if (!n && i < fmt_.size() && fmt_[i] == '-') {
      left = true;
      ++i;
    }
    if (!n) n = Number(i);
    long width = n ? *n : 0;
    long precision = -1;
    if (i < fmt_.size() && fmt_[i] == '.') {
      ++i;
      // A point with no number after it means precision 0. A negative one taken from "*" counts as
      // not given.
      precision = Number(i).value_or(0);
      if (precision < 0) precision = -1;
    }
    if (i >= fmt_.size()) Invalid(fmt_);
    char type = fmt_[i];
    if (type >= 'A' && type <= 'Z') type = static_cast<char>(type - 'A' + 'a');
    // The value is taken after any "*" width and precision, so those arguments come before it in
    // the list: "%*.*f" takes the width, the precision, then the number.
    std::string text = Convert(type, precision);
    // Padding is counted in characters; by bytes, a text with accented letters would come out too
    // short.
    size_t chars = Utf8Length(text);
    if (width > 0 && chars < static_cast<size_t>(width)) {
      std::string pad(static_cast<size_t>(width) - chars, ' ');
      text = left ? text + pad : pad + text;
    }
    out += text;
    return i + 1;
  }

  // The sign is added by the caller and not counted: "%.3d" of -5 is "-005".
  static std::string ZeroFill(std::string digits, long precision) {
    if (precision > 0 && digits.size() < static_cast<size_t>(precision))
      digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    return digits;
  }

  std::string Convert(char type, long precision) {
    using K = FormatArg::Kind;
    switch (type) {
      case 'd':
      case 'u':
      case 'x': {
        const FormatArg& a = Next();
        uint64_t mag;
        bool neg = false;
        if (a.kind() == K::UInt64) {
          mag = a.AsUInt64();
        } else if (a.kind() == K::Integer || a.kind() == K::Int64) {
          int64_t v = a.AsInt64();
          if (type == 'd') {
            neg = v < 0;
            // Negating as unsigned gives the right size for the smallest 64-bit integer too, whose
            // positive counterpart does not fit int64_t.
            mag = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
          } else {
            // A narrow argument is cut to 32 bits, so -1 as an int shows as FFFFFFFF in
            // hexadecimal and as a 64-bit integer as sixteen F's.
            mag = a.kind() == K::Integer ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
          }
        } else {
          Invalid(fmt_);
        }
        std::string digits = type == 'x' ? Hex(mag) : std::to_string(mag);
        return (neg ? "-" : "") + ZeroFill(std::move(digits), precision);
      }
      case 's': {
        const FormatArg& a = Next();
        if (a.kind() != K::Text && a.kind() != K::Char) Invalid(fmt_);
        if (precision >= 0) return Utf8Cut(a.AsText(), static_cast<size_t>(precision));
        return a.AsText();
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': {
        const FormatArg& a = Next();
        // Integers are not converted: "%f" with the argument 5 throws, with 5.0 it works.
        if (a.kind() != K::Float) Invalid(fmt_);
        long double v = a.AsFloat();
        // Must come before the digit work, which needs a finite value. Width still applies to the
        // result, precision does not.
        if (const char* nf = NonFinite(v)) return nf;
        switch (type) {
          case 'e': return Scientific(v, precision < 0 ? 15 : static_cast<int>(precision), fs_.DecimalSeparator);
          case 'g': return General(v, precision < 0 ? 15 : static_cast<int>(precision), fs_.DecimalSeparator);
          case 'f':
            return Fixed(v, precision < 0 ? 2 : static_cast<int>(std::min(precision, 18L)), '\0', fs_.DecimalSeparator);
          case 'n':
            return Fixed(v, precision < 0 ? 2 : static_cast<int>(std::min(precision, 18L)), fs_.ThousandSeparator,
                         fs_.DecimalSeparator);
          default:
            return Money(v, precision < 0 ? fs_.CurrencyDecimals : static_cast<int>(std::min(precision, 18L)), fs_);
        }
      }
      case 'p': {
        const FormatArg& a = Next();
        if (a.kind() != K::Pointer) Invalid(fmt_);
        return ZeroFill(Hex(a.AsUInt64()), 16);
      }
      default:
        Invalid(fmt_);
    }
  }

  std::string_view fmt_;
  const FormatArg* args_;
  size_t count_;
  const FormatSettings& fs_;
  // Index of the next argument to use, from 0. Next moves it on and an index prefix sets it.
  size_t next_ = 0;
};

}  // namespace

std::string FormatWith(const FormatSettings& settings, std::string_view fmt, const FormatArg* args, size_t count) {
  return Engine(fmt, args, count, settings).Run();
}

std::string Format(std::string_view fmt, const std::vector<FormatArg>& args) {
  return FormatWith(ProcessFormatSettings(), fmt, args.data(), args.size());
}

std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args) {
  return FormatWith(ProcessFormatSettings(), fmt, args.begin(), args.size());
}

std::string FloatToStr(long double value) { return FloatToStr(value, ProcessFormatSettings()); }

std::string FloatToStr(long double value, const FormatSettings& settings) {
  if (const char* nf = NonFinite(value)) return nf;
  // Fifteen digits hide the noise of binary arithmetic: 0.1 + 0.2 has the shortest form
  // 0.30000000000000004 and is shown as 0.3.
  return General(value, 15, settings.DecimalSeparator);
}

std::string FloatToPlain(long double value, const FormatSettings& settings) {
  if (const char* nf = NonFinite(value)) return nf;
  Decimal d = ToDecimal(value);
  RoundTo(d, 15);
  if (d.digits.empty()) return "0";
  // The same count of decimals as in General, but without the switch to an exponent, so very large
  // or small values give long texts.
  int decimals = static_cast<int>(d.digits.size()) - d.exp;
  return (d.neg ? "-" : "") + FixedDigits(d, decimals > 0 ? decimals : 0, '\0', settings.DecimalSeparator);
}

std::string FloatToFixed(long double value, int decimals, bool thousands, const FormatSettings& settings) {
  if (const char* nf = NonFinite(value)) return nf;
  // A negative count is taken as none. There is no upper limit here, unlike the 18 decimals of the
  // "f" directive.
  if (decimals < 0) decimals = 0;
  return Fixed(value, decimals, thousands ? settings.ThousandSeparator : '\0', settings.DecimalSeparator);
}

}  // namespace zv
