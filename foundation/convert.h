// Text to number conversions in the platform's manner: optional blanks around the value, an
// optional sign, decimal digits (or, for integers, a hexadecimal form), and for floating values
// the process's decimal separator and an optional exponent. No thousands separators. Locale
// independent: the separator comes from the process format settings, never from the C library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

struct FormatSettings;

// Answer false (value untouched) when the text is not a valid 32-/64-bit integer. Accepted:
// blanks, sign, decimal digits, or "$" / "0x" / "0X" and hexadecimal digits.
bool TryStrToInt(std::string_view s, int32_t& value);
bool TryStrToInt64(std::string_view s, int64_t& value);

// As the Try forms; throw EConvertError "'<s>' er ekki heil tala".
int32_t StrToInt(std::string_view s);
int64_t StrToInt64(std::string_view s);

// A floating value with the settings' decimal separator ("1234,5" under Icelandic settings);
// answer false when the text is not a number, and for one beyond a double's range ("1e400"):
// every number the system keeps is a double, and beyond its range it would become infinity.
bool TryStrToFloat(std::string_view s, long double& value, const FormatSettings& settings);
bool TryStrToFloat(std::string_view s, long double& value);

// As TryStrToFloat with the process settings; throws EConvertError "'<s>' er ekki tala".
long double StrToFloat(std::string_view s);

}  // namespace zv
