// The text formatter of the system: the platform's directive language over a list of typed
// arguments. Locale-independent (separators come from the process format settings), never printf.
//
// A directive is  % [index ":"] ["-"] [width] ["." precision] type  where index, width and
// precision are digits or "*" (taken from the next integer argument) and type is one of
//   s  text or character (precision = at most that many characters)
//   d  integer (precision = at least that many digits, zero-filled: "%.2d" of 5 is "05")
//   u  integer as unsigned     x  integer in upper-case hexadecimal (precision as for d)
//   e  scientific, precision significant digits (15): 1.50000000000000E+003
//   f  fixed, precision decimals (2)     g  shortest, up to precision significant digits (15)
//   n  as f with thousands separators    m  money: as n with the currency text and layout
//   p  pointer as 16 hexadecimal digits
// Type letters may be upper case; "%%" is a percent sign. Width and precision count characters.
// Floating values are rounded half away from zero on their shortest decimal form.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/exception.h"

namespace zv {

struct FormatSettings;

// Raised for a malformed directive, a directive without an argument or one of the wrong kind.
class EFormatError : public EConvertError {
public:
  using EConvertError::EConvertError;
  ~EFormatError() override;
};

// One typed argument of Format. Integers of up to 32 bits are Integer, wider ones Int64 (this
// matters for %u and %x of negative values); bool is refused at compile time since the
// directive language has no Boolean form. Holds its own copy of a text.
class FormatArg {
public:
  enum class Kind { Integer, Int64, UInt64, Float, Char, Text, Pointer };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormatArg(T v) {  // NOLINT(implicit)
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= 8) {
      kind_ = Kind::UInt64;
      u_ = v;
    } else {
      kind_ = sizeof(T) <= 4 ? Kind::Integer : Kind::Int64;
      i_ = static_cast<int64_t>(v);
    }
  }
  FormatArg(bool) = delete;
  FormatArg(char c) : kind_(Kind::Char), text_(1, c) {}
  FormatArg(double v) : kind_(Kind::Float), f_(v), isDouble_(true) {}
  FormatArg(long double v) : kind_(Kind::Float), f_(v), isDouble_(false) {}
  FormatArg(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
  FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
  FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}
  FormatArg(std::string&& s) : kind_(Kind::Text), text_(std::move(s)) {}
  static FormatArg Pointer(const void* p);

  Kind kind() const { return kind_; }
  int64_t AsInt64() const { return i_; }
  uint64_t AsUInt64() const { return u_; }
  long double AsFloat() const { return f_; }
  bool IsDouble() const { return isDouble_; }
  const std::string& AsText() const { return text_; }

private:
  FormatArg() = default;
  Kind kind_ = Kind::Integer;
  int64_t i_ = 0;
  uint64_t u_ = 0;
  long double f_ = 0;
  bool isDouble_ = true;
  std::string text_;
};

// Formats `fmt` with `args` under the process format settings. Throws EFormatError for a malformed
// directive, a missing argument or one of the wrong kind. Reentrant; reads the settings unlocked.
std::string Format(std::string_view fmt, const std::vector<FormatArg>& args);
std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args);
// The core: `count` arguments at `args` under the given settings (the other forms use the process
// settings).
std::string FormatWith(const FormatSettings& settings, std::string_view fmt, const FormatArg* args, size_t count);

// The process settings (a forwarder so that this header need not include format_settings.h).
const FormatSettings& ProcessSettingsForFormat();

// Format with the arguments given directly: Format("%s: %d", name, count).
template <class... A>
std::string Format(std::string_view fmt, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return FormatWith(ProcessSettingsForFormat(), fmt, nullptr, 0);
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return FormatWith(ProcessSettingsForFormat(), fmt, list, sizeof...(A));
  }
}

// The shortest decimal text of a value with up to 15 significant digits and the settings' decimal
// separator, switching to the exponent form ("1E20", "1E-5") as the platform does: the text of a
// floating value when no format is given.
std::string FloatToStr(long double value);
std::string FloatToStr(long double value, const FormatSettings& settings);

// The shortest decimal text (up to 15 significant digits) in plain notation, never with an
// exponent: 1e20 gives "100000000000000000000", 1e-7 gives "0.0000001" (settings' separator).
std::string FloatToPlain(long double value, const FormatSettings& settings);

// A value as fixed text with `decimals` decimals, rounded half away from zero on its shortest
// decimal form, with the settings' decimal separator and, when `thousands` is set, its thousands
// separator. Never throws; infinities and NaN give "INF", "-INF" and "NAN".
std::string FloatToFixed(long double value, int decimals, bool thousands, const FormatSettings& settings);

}  // namespace zv
