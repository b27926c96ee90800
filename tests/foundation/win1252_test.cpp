#include <gtest/gtest.h>

#include "foundation/utf8.h"
#include "foundation/win1252.h"

namespace zv {
namespace {

TEST(Win1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string utf8 = Win1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8Length(utf8), 256u);
  EXPECT_EQ(Utf8ToWin1252(utf8), all);
}

TEST(Win1252, KnownCharacters) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {"\x80", "€"},   {"\x8A", "Š"},     {"\x9F", "Ÿ"},     {"\xD0\xF0\xDE\xFE", "ÐðÞþ"},
      {"\xC6\xE6", "Ææ"}, {"\xD6\xF6", "Öö"}, {"\x81", "\xC2\x81"}, {"\x9D", "\xC2\x9D"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Win1252ToUtf8(c.bytes), c.utf8);
    EXPECT_EQ(Utf8ToWin1252(c.utf8), c.bytes);
  }
}

TEST(Win1252, UnmappableBecomesQuestionMark) {
  EXPECT_EQ(Utf8ToWin1252("a\u0394b"), "a?b");            // Greek Delta, not in the code page
  EXPECT_EQ(Utf8ToWin1252("\xF0\x9F\x98\x80!"), "?!");    // one '?' per character
  EXPECT_EQ(Utf8ToWin1252("x\xC3"), "x?");                // truncated sequence
  EXPECT_EQ(Utf8ToWin1252("\xC0\xAF"), "??");             // overlong: two stray bytes
  EXPECT_EQ(Utf8ToWin1252("\xED\xA0\x80"), "???");        // surrogate
}

}  // namespace
}  // namespace zv
