// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the rest maps byte to code point.
#include "foundation/win1252.h"

#include "foundation/exception.h"
#include "foundation/utf8.h"

namespace zv {

namespace {

// Code points of 0x80..0x9F; the undefined bytes map to the C1 control of the same value.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

// The table covers just the 32 bytes from 0x80, so 0x80 reads kHigh[0], U+20AC, while 0xE9 falls
// through and is its own code point. Both range tests are needed to keep the index within 0..31.
char32_t Win1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

// The inverse of Win1252ToCodePoint: bytes equal to their code point are answered directly, the
// rest by searching the table. U+2026 sits at index 5 and gives 0x85, whereas U+0085 itself is not
// in the table and is refused. On false, `byte` is left unset.
bool CodePointToWin1252(char32_t cp, unsigned char& byte) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    byte = static_cast<unsigned char>(cp);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == cp) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

std::string Win1252ToUtf8(std::string_view bytes) {
  std::string out;
  // A first guess at the size: a byte from 0x80 up takes two or three bytes in UTF-8, and the
  // string grows by itself if there are many.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out.push_back(c);
    else
      AppendUtf8(out, Win1252ToCodePoint(b));
  }
  return out;
}

std::string Utf8ToWin1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    char32_t cp;
    size_t len = DecodeUtf8(utf8, i, cp);
    unsigned char w;
    // The length is tested first, because cp means nothing after a failed decode.
    if (len > 0 && CodePointToWin1252(cp, w))
      out.push_back(static_cast<char>(w));
    else
      out.push_back('?');
    // A failed decode still moves on one byte; without that the loop would never end.
    i += len > 0 ? len : 1;
  }
  return out;
}

namespace {

// The nearest letter of the code page for each character U+0100..U+017F (Latin Extended-A).
constexpr const char* kNearestLatinA[128] = {
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",  // U+0100
    "Ð", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",  // U+0110
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",  // U+0120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",  // U+0130
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",  // U+0140
    "Ö", "ö", "Œ", "œ", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",  // U+0150
    "Š", "š", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",  // U+0160
    "Ü", "ü", "U", "u", "W", "w", "Y", "y", "Ÿ", "Z", "z", "Z", "z", "Ž", "ž", "s",  // U+0170
};

// The nearest letter of a character outside the code page, or null.
const char* NearestLetter(char32_t cp) {
  // U+0141 gives index 0x41, the "L" entry. An entry may hold two letters, as "IJ" for U+0132, so
  // a name can grow.
  if (cp >= 0x100 && cp < 0x180) return kNearestLatinA[cp - 0x100];
  switch (cp) {
    case 0x0218: return "S";  // comma below
    case 0x0219: return "s";
    case 0x021A: return "T";
    case 0x021B: return "t";
    default: return nullptr;
  }
}

bool FitsWin1252(char32_t cp) {
  unsigned char b;
  return CodePointToWin1252(cp, b);
}

// The code point of a safe form "&#xHHHH;" at `pos`, with its length; 0 when none is there. Only
// the forms Win1252SafeText writes count: a character outside the code page, or the "&" itself.
size_t SafeFormAt(std::string_view s, size_t pos, char32_t& cp) {
  // `pos` must not lie past the end, or compare throws; near the end it compares the shorter rest,
  // which then differs.
  if (s.compare(pos, 3, "&#x") != 0) return 0;
  char32_t v = 0;
  size_t i = pos + 3;
  // Six digits at most keep v within 24 bits; a seventh digit stands where the ";" must be, and
  // the form is refused.
  while (i < s.size() && i - pos - 3 < 6) {
    char c = s[i];
    // Lower-case digits are refused, as AppendSafeForm writes upper case.
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) break;
    v = v * 16 + static_cast<char32_t>(d);
    ++i;
  }
  if (i == pos + 3 || i >= s.size() || s[i] != ';') return 0;
  // "&#x141;" is accepted with length 7, but "&#x41;" is refused because "A" fits the code page,
  // so it stays ordinary text. Loosening this test would change stored texts when they are read
  // back.
  if (v != U'&' && (FitsWin1252(v) || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))) return 0;
  cp = v;
  return i + 1 - pos;
}

void AppendSafeForm(std::string& out, char32_t cp) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string digits;
  // Digits come out lowest first and are put in front: 0x141 gives 1, 4, 1. The empty test lets
  // zero yield one "0".
  for (char32_t v = cp; v != 0 || digits.empty(); v /= 16) digits.insert(digits.begin(), kHex[v % 16]);
  out += "&#x" + digits + ";";
}

}  // namespace

std::string FirstCharOutsideWin1252(std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    size_t len = DecodeUtf8(utf8, i, cp);
    if (len == 0) {
      static const char kHex[] = "0123456789ABCDEF";
      const auto b = static_cast<unsigned char>(utf8[i]);
      return std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    }
    if (!FitsWin1252(cp)) return std::string(utf8.substr(i, len));
    i += len;
  }
  return {};
}

// Letters that fit are copied as they are, so `out` is UTF-8, not code page bytes. It is cleared
// before the text is read, so `utf8` must not be a view of `out`.
bool NearestWin1252Letters(std::string_view utf8, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp;
    size_t len = DecodeUtf8(utf8, i, cp);
    if (len == 0) return false;
    if (FitsWin1252(cp)) {
      out.append(utf8.substr(i, len));
    } else if (const char* nearest = NearestLetter(cp)) {
      out += nearest;
    } else {
      return false;
    }
    i += len;
  }
  return true;
}

std::string Win1252SafeText(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp;
    size_t len = DecodeUtf8(utf8, i, cp);
    if (len == 0) throw EConvertError("Textinn er ekki gildur UTF-8-texti");
    char32_t formed;
    // An "&" is escaped just where the reader would take it for a form: "a & b" stays, while the
    // literal text "&#x141;" becomes "&#x26;#x141;".
    if (!FitsWin1252(cp) || (cp == U'&' && SafeFormAt(utf8, i, formed) > 0))
      AppendSafeForm(out, cp);
    else
      out.append(utf8.substr(i, len));
    i += len;
  }
  return out;
}

std::string Win1252SafeTextBack(std::string_view safe) {
  std::string out;
  size_t i = 0;
  while (i < safe.size()) {
    char32_t cp;
    // What a form yields is not scanned again: "&#x26;#x141;" gives "&", then "#x141;" is copied
    // plainly, restoring the literal "&#x141;". Copying the rest byte by byte is enough, since no
    // byte inside a multi-byte UTF-8 character equals "&".
    if (size_t len = SafeFormAt(safe, i, cp)) {
      AppendUtf8(out, cp);
      i += len;
    } else {
      out.push_back(safe[i++]);
    }
  }
  return out;
}

}  // namespace zv
