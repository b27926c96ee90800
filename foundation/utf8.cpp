/*
 * Reads and writes single UTF-8 characters and builds counting, cutting and searching on them.
 * DecodeUtf8 decides what is valid, and Utf8CharBytes turns its refusal into a step of one byte,
 * so loops over malformed text still advance. Positions are found by walking from the start of the
 * text, so their cost grows with the distance.
 */
#include "foundation/utf8.h"

namespace zv {

size_t DecodeUtf8(std::string_view s, size_t pos, char32_t& cp) {
  if (pos >= s.size()) return 0;
  auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t len;
  char32_t v;
  // The smallest value that needs this length. It rejects overlong forms: C0 80 decodes to 0,
  // which is below 0x80.
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, v = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, v = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, v = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (pos + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(s[pos + k]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 = 0xE9.
    v = (v << 6) | (b & 0x3F);
  }
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  cp = v;
  return len;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

size_t Utf8CharBytes(std::string_view s, size_t pos) {
  if (pos >= s.size()) return 0;
  if (static_cast<unsigned char>(s[pos]) < 0x80) return 1;
  char32_t cp;
  size_t n = DecodeUtf8(s, pos, cp);
  return n ? n : 1;
}

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += Utf8CharBytes(s, i)) ++n;
  return n;
}

size_t Utf8ByteOffset(std::string_view s, size_t chars) {
  size_t i = 0;
  while (chars > 0 && i < s.size()) {
    i += Utf8CharBytes(s, i);
    --chars;
  }
  return i;
}

std::string Utf8Copy(std::string_view s, long index, long count) {
  if (count <= 0) return {};
  if (index < 1) index = 1;
  size_t start = Utf8ByteOffset(s, static_cast<size_t>(index - 1));
  std::string_view rest = s.substr(start);
  // The second offset is counted within rest, so index and count are never added together. For
  // "aéb", index 2 and count 1, start is 1 and two bytes are copied, giving "é".
  return std::string(rest.substr(0, Utf8ByteOffset(rest, static_cast<size_t>(count))));
}

std::string Utf8Cut(std::string_view s, size_t n) { return std::string(s.substr(0, Utf8ByteOffset(s, n))); }

size_t Utf8Pos(std::string_view sub, std::string_view s) {
  if (sub.empty()) return 0;
  // Searching by character start keeps a match from beginning inside a stray or split sequence.
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); i += Utf8CharBytes(s, i)) {
    ++chars;
    // Near the end compare sees fewer bytes than sub has, which is simply unequal.
    if (s.compare(i, sub.size(), sub) == 0) return chars;
  }
  return 0;
}

bool IsValidUtf8(std::string_view s) {
  char32_t cp;
  for (size_t i = 0; i < s.size();) {
    size_t n = DecodeUtf8(s, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace zv
