/*
 * Checks the UTF-8 helpers that count, copy, search and cut by character, and the coding of single
 * code points. Positions start at 1, and 0 means not found. The samples mix letters of one, two
 * and three bytes, so a mix-up of bytes and characters shows.
 */
#include <gtest/gtest.h>

#include "foundation/utf8.h"

namespace zv {
namespace {

TEST(Utf8, CountsCharactersNotBytes) {
  std::string s = "Þórður á €";
  EXPECT_EQ(Utf8Length(s), 10u);
  EXPECT_EQ(Utf8Length(""), 0u);
  EXPECT_EQ(Utf8Length("a\xFF" "b"), 3u);  // a stray byte is one character
  EXPECT_EQ(Utf8Copy(s, 2, 3), "órð");
  // Position 0 is taken as 1 and still gives two full characters.
  EXPECT_EQ(Utf8Copy(s, 0, 2), "Þó");
  EXPECT_EQ(Utf8Copy(s, 10, 5), "€");
  EXPECT_EQ(Utf8Copy(s, 11, 5), "");
  EXPECT_EQ(Utf8Copy(s, 3, 0), "");
  EXPECT_EQ(Utf8Copy(s, 3, -1), "");
  EXPECT_EQ(Utf8Pos("ð", s), 4u);
  EXPECT_EQ(Utf8Pos("€", s), 10u);
  EXPECT_EQ(Utf8Pos("x", s), 0u);
  EXPECT_EQ(Utf8Pos("", s), 0u);
  // Skips two characters of two bytes each.
  EXPECT_EQ(Utf8ByteOffset(s, 2), 4u);
}

TEST(Utf8, CutNeverSplitsACharacter) {
  std::string s;
  for (int i = 0; i < 300; ++i) s += "ð";
  std::string cut = Utf8Cut(s, 255);
  EXPECT_EQ(Utf8Length(cut), 255u);
  EXPECT_EQ(cut.size(), 510u);
  EXPECT_TRUE(IsValidUtf8(cut));
  EXPECT_EQ(Utf8Cut("ab", 5), "ab");
  EXPECT_EQ(Utf8Cut("a€", 1), "a");
}

TEST(Utf8, EncodeDecode) {
  for (char32_t cp : {U'\0', U'a', U'\u00F0', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) {
    std::string s;
    AppendUtf8(s, cp);
    char32_t back = 0xFFFFFFFF;
    EXPECT_EQ(DecodeUtf8(s, 0, back), s.size());
    EXPECT_EQ(back, cp);
  }
  std::string bad;
  // A surrogate is no character, so the replacement character is written.
  AppendUtf8(bad, 0xD800);
  EXPECT_EQ(bad, "\uFFFD");
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

}  // namespace
}  // namespace zv
