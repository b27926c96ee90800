// The texts every writer of an outside file or message is tried with: letters of the system's own
// code page, letters outside ISO-8859-1 and Windows-1252, line breaks, and the characters that no
// XML document can carry. A writer keeps each text whole or refuses it in words; none is written
// with "?" or cut.
#pragma once

#include <string>
#include <vector>

namespace zv::test {

struct TOutsideLetters {
  const char* Name;
  std::string Text;
  bool XmlCarries;  // false: NUL and control characters, which an XML writer must refuse
};

inline const std::vector<TOutsideLetters>& OutsideLetters() {
  static const std::vector<TOutsideLetters> letters = {
      {"Icelandic letters", "\xc3\x9e\xc3\xb3rður \xc3\x86gisson á Ísafirði", true},
      {"the euro sign", "\xe2\x82\xac 100", true},
      {"an en dash", "1\xe2\x80\x93" "2", true},
      {"Polish letters", "\xc5\x81\xc3\xb3" "d\xc5\xba, Gda\xc5\x84sk", true},
      {"an emoji", "gj\xc3\xb6" "f \xf0\x9f\x98\x80", true},
      {"line breaks and a tab", "a\r\nb\rc\n\td", true},
      {"a markup character", "R&D <1>", true},
      {"a control character", "a\x01" "b", false},
      {"a NUL", std::string("nul\0inside", 10), false},
      {"U+FFFF", "a\xef\xbf\xbf", false},
  };
  return letters;
}

}  // namespace zv::test
