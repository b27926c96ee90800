/*
 * Compares single bytes with fixed ASCII ranges; the bytes of multi-byte UTF-8 letters lie above
 * 127, so they pass through case folding unchanged and fail the digit test.
 */
#include "foundation/ascii_text.h"

namespace zv {

bool IsDigitString(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace zv
