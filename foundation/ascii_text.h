// Texts read by their ASCII characters alone: digit strings and case folding of the letters A-Z.
// Every other byte (Icelandic letters in UTF-8 among them) is left as it is; the locale's case
// rules are in text_helpers.h.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// True for a text of one or more of the digits 0-9 and nothing else (no sign, blank or point).
bool IsDigitString(std::string_view text);

// The text with A-Z lowered, or a-z raised; all other bytes unchanged.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

}  // namespace zv
