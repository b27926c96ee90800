// Amounts and numbers: the tolerance tests that stand in for equality of amounts, the rounding
// rule of money and quantities, number texts for display and for EDI, XML and bank files, text to
// number conversion and the text of a duration.
//
// Amounts are doubles. The tolerance tests compare in long double (80-bit extended on x86-64)
// against bounds held as extended values, which decides the answer at the double nearest a bound
// (GeZero(0.0001) is true because that double lies above the extended 0.0001).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

namespace amount_bounds {
constexpr long double kTenThousandth = 0.0001L;
constexpr long double kPenny = 0.01L;
constexpr long double kPennyAndHalf = 0.015L;
}  // namespace amount_bounds

// 10 multiplied by itself |n| times, each product rounded to double; the reciprocal for n < 0.
double PowerOfTen(int16_t n);

inline bool IsZero(double x) { return std::fabs(static_cast<long double>(x)) < amount_bounds::kTenThousandth; }
inline bool IsZeroEx(double x, int16_t n) { return std::fabs(static_cast<long double>(x)) < PowerOfTen(n); }
inline bool NotZero(double x) { return !IsZero(x); }
inline bool IsEqual(double a, double b) { return IsZero(a - b); }
inline bool IsGreater(double a, double b) { return !IsEqual(a, b) && a > b; }
inline bool GreaterThanZero(double x) { return static_cast<long double>(x) >= amount_bounds::kTenThousandth; }
inline bool GeZero(double x) { return static_cast<long double>(x) > amount_bounds::kTenThousandth; }
inline bool GreaterThanOrEquealZero(double x) { return GreaterThanZero(x) || IsZero(x); }
inline bool LessThanZero(double x) { return static_cast<long double>(x) <= -amount_bounds::kTenThousandth; }
inline bool LeZero(double x) { return x < 0; }
inline bool LessThanOrEquealZero(double x) { return LessThanZero(x) || IsZero(x); }
inline bool PennyOrMore(double x) { return std::fabs(static_cast<long double>(x)) >= amount_bounds::kPenny; }
inline bool MoreThanPenny(double x) { return std::fabs(static_cast<long double>(x)) > amount_bounds::kPennyAndHalf; }
inline bool NumberBetween(double x, double low, double high) { return low <= x && x <= high; }

// Rounds |x| to n decimals half away from zero with the system's bias (+0.500001 before
// truncation, in extended precision) and restores the sign. n < 0 rounds to tens, hundreds ...
double RoundNumber(double x, int16_t n);

inline void IncF(double& x, double y) { x = x + y; }
inline void DecF(double& x, double y) { x = x - y; }
inline bool TheBitIsSet(uint32_t value, int bit) { return (value >> (static_cast<unsigned>(bit) % 32u)) & 1u; }

// ---- Number texts (separators of the locale manager unless said otherwise) ----------------
// Exactly `width` characters: the rounded value with thousands grouping and `decimals` decimals,
// the sign after (a blank for a positive value) or, without `signAfter`, a leading "-". Too many
// decimals for the width give question marks, too many digits asterisks. Never throws.
std::string FormattedNumber(long double x, int width, int decimals, bool signAfter);
// FormattedNumber in width 30 with every blank removed.
std::string FormatNumber(double x, int decimals, bool signAfter);
// Plain text for EDI and SQL: "-" in front, no thousands separators, "." as the point; "0" when
// the text would be longer than 14 characters.
std::string EdiFormattedFloat(double x, int decimals);
// The shortest text (up to 15 significant digits) of the rounded value with "." as the point.
std::string FormatXMLNumber(double x, int decimals);
// The shortest text of x (process settings) zero-filled on the left to `width`.
std::string BankDecimalNumberFormat(double x, int width);
// The trimmed text after its last "," or "."; the whole trimmed text when it has neither.
std::string LastValueFromString(std::string_view s);

// ---- Text to number ------------------------------------------------------------------------
// Locale thousands separators removed, the locale's decimal separator read as the process's, any
// "-" anywhere but after an exponent's "e" negates. Throws EConvertError for a text that is not a
// number, or one beyond a double's range.
long double StringToDouble(std::string_view s);
// Blanks removed; "" gives 0; read with "." as the point. A text that is not a number shows the
// error box "Villa í StrDouble. ..." (which throws in unattended runs) and gives 0.
long double StrToDouble(std::string_view s);

// ---- Durations -----------------------------------------------------------------------------
// "1 degi 2 klst. 3 min. 4 sek. 5 ms." and the like; "0 ms." for 0 and "0 sek" when every shown
// part is 0.
std::string FormattedMilliSeconds(int64_t ms, bool hideMilliSeconds, bool hideSeconds);

}  // namespace zv
