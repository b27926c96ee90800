#include <gtest/gtest.h>

#include "foundation/utf8.h"
#include "foundation/win1252.h"
#include "foundation/exception.h"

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

TEST(Win1252, FirstCharOutsideAndNearestLetters) {
  EXPECT_EQ(FirstCharOutsideWin1252("þæö€Œ"), "");
  EXPECT_EQ(FirstCharOutsideWin1252("aþŁó"), "Ł");
  EXPECT_EQ(FirstCharOutsideWin1252("x\xC3"), "\\xC3");
  struct Case {
    const char* text;
    const char* nearest;  // null: none
  };
  const Case cases[] = {
      {"Łukasz", "Lukasz"}, {"Żółć", "Zólc"}, {"Ștefan Țuțea", "Stefan Tutea"}, {"Erdős Ő", "Erdös Ö"},
      {"Đorđe", "Ðorde"},   {"Jón", "Jón"},   {"Ωmega", nullptr},             {"文件", nullptr},
      {"x\xC3", nullptr},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(NearestWin1252Letters(c.text, out), c.nearest != nullptr) << c.text;
    if (c.nearest) EXPECT_EQ(out, c.nearest);
  }
}

// Names that key stored data keep every letter through a form the code page holds; texts that
// were stored before keep reading as themselves.
TEST(Win1252, SafeFormsRoundTripAndLeaveOldTextsAlone) {
  const char* texts[] = {"łódź.pdf",  "śódź.pdf",  "文件.pdf", "Ωmega.txt", "😀.png", "þór & co.pdf",
                         "&#x141;.pdf", "&#x26;",    "&#x",      "&#xZZ;",    "a&#x41;b", ""};
  for (const char* t : texts) {
    const std::string safe = Win1252SafeText(t);
    EXPECT_EQ(FirstCharOutsideWin1252(safe), "") << t;
    EXPECT_EQ(Win1252SafeTextBack(safe), t) << safe;
  }
  EXPECT_NE(Win1252SafeText("łódź.pdf"), Win1252SafeText("śódź.pdf"));
  EXPECT_EQ(Win1252SafeText("þór.pdf"), "þór.pdf");
  EXPECT_EQ(Win1252SafeText("łódź.pdf"), "&#x142;ód&#x17A;.pdf");
  // Texts of the code page read back unchanged, an "&#x41;" among them (A fits the code page).
  for (const char* old : {"a&#x41;b", "R&D 100%.doc", "&#x;", "&#x26"}) EXPECT_EQ(Win1252SafeTextBack(old), old);
  EXPECT_THROW(Win1252SafeText("x\xC3"), EConvertError);
}

}  // namespace
}  // namespace zv
