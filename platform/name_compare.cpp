// Case folding is kept to the letters an installation's names actually use; a full Unicode
// folding would need tables this layer does not carry.
#include "platform/name_compare.h"

namespace zv {

std::string FoldNameCase(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      unsigned char d = static_cast<unsigned char>(out[i + 1]);
      // U+00C0..U+00DE are the Latin-1 capitals, U+00D7 (multiplication sign) excepted.
      if (d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = static_cast<char>(d + 0x20);
      ++i;
    }
  }
  return out;
}

std::string UpperNameCase(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      unsigned char d = static_cast<unsigned char>(out[i + 1]);
      // U+00E0..U+00FE are the Latin-1 small letters, U+00F7 (division sign) excepted.
      if (d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 0x20);
      ++i;
    }
  }
  return out;
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FoldNameCase(a) == FoldNameCase(b);
}

}  // namespace zv
