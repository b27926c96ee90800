/*
 * Checks the text helpers: Icelandic sorting and upper case, trimming and filling, splitting,
 * counters kept as text, issue numbers, markup and fixed buffers. Text is UTF-8 and lengths count
 * characters, with 255 as the upper limit in several helpers, so many cases use two-byte letters
 * to catch a cut in the middle of one. The checks of quoted items and of number texts rely on the
 * Icelandic separators, the semicolon for lists and the point for thousands.
 */
#include "foundation/text_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/locale_manager.h"
#include "foundation/message_boxes.h"
#include "foundation/win1252.h"

namespace zv {
namespace {

TEST(TextHelpers, StringMinOrder) {
  struct Case {
    const char* a;
    const char* b;
    int want;
  };
  const Case cases[] = {
      {"abc", "ABC", 0}, {"á", "b", -1},   {"z", "þ", -1},  {"ö", "æ", 1},  {"ab", "abc", -1}, {"9", "A", -1},
      {"ä", "ö", 1},     {"Ð", "e", -1},   {"d", "ð", -1},  {"_", "ö", 1},  {"{", "`", 1},     {"", "", 0},
      {"", "a", -1},     {"ÁRNI", "árni", 0}, {"y", "ý", -1}, {"€", "a", 1}, {"Ω", "ÿ", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringMin(c.a, c.b), c.want) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, otherwise a sort using this order could
    // misbehave.
    EXPECT_EQ(StringMin(c.b, c.a), -c.want) << c.b << " vs " << c.a;
    // The sort key orders exactly as StringMin does.
    int keyOrder = UppercaseString(c.a).compare(UppercaseString(c.b));
    // compare may return any positive or negative number, so it is reduced to -1, 0 or 1 first.
    EXPECT_EQ((keyOrder > 0) - (keyOrder < 0), c.want) << c.a << " vs " << c.b;
    // The 8-bit form over the same characters agrees where the code page holds them.
    if (c.a != std::string("Ω") && c.b != std::string("Ω")) {
      EXPECT_EQ(StringMin1252(Utf8ToWin1252(c.a), Utf8ToWin1252(c.b)), c.want) << c.a << " vs " << c.b;
    }
  }
  // This form trims both ends of the texts before comparing.
  EXPECT_EQ(_StringMin_("  abc ", "ABC"), 0);
}

TEST(TextHelpers, AlphabetSortsInIcelandicOrder) {
  // The letters start in exact reverse order, so each pair of neighbours has to be turned round.
  std::vector<std::string> letters = {"ö", "æ", "þ", "z", "ý", "y", "x", "w", "v", "ú", "u", "t", "s", "r",
                                      "q", "p", "ó", "o", "n", "m", "l", "k", "j", "í", "i", "h", "g", "f",
                                      "é", "e", "ð", "d", "c", "b", "á", "a"};
  std::sort(letters.begin(), letters.end(), [](const auto& x, const auto& y) { return StringMin(x, y) < 0; });
  std::string joined;
  for (const auto& l : letters) joined += l;
  EXPECT_EQ(joined, "aábcdðeéfghiíjklmnoópqrstuúvwxyýzþæö");
  // The 36 letters take the weights 65 to 100, from A to ö. The codes 91 to 96, which lie between
  // Z and a, are moved to 101 to 106 to make room.
  EXPECT_EQ(kIcelandicWeights[static_cast<unsigned char>('A')], 65);
  EXPECT_EQ(kIcelandicWeights[0xC1], 66);  // Á
  EXPECT_EQ(kIcelandicWeights[0xF6], 100);  // ö
  EXPECT_EQ(kIcelandicWeights[91], 101);
  EXPECT_EQ(kIcelandicWeights[96], 106);
  EXPECT_EQ(kIcelandicWeights[0xE4], 0xE4);  // ä keeps its code
  // The result is a sort key and not readable upper case: á has weight 66, the code of B, and b
  // has weight 67, the code of C.
  EXPECT_EQ(UppercaseString("áb"), "BC");
}

TEST(TextHelpers, PStringMinStopsAtTerminator) {
  // The bytes after the zero differ, so the result 0 shows that they are not compared.
  char a[8] = "abc\0xyz";
  char b[8] = "ABC\0qrs";
  EXPECT_EQ(PStringMin(a, b, 6), 0);
  EXPECT_EQ(PStringMin("ab", "abc", 5), -1);
  EXPECT_EQ(PStringMin("abd", "abc", 1), 0);  // only positions 0 and 1
}

TEST(TextHelpers, IcelandicUppercase) {
  EXPECT_EQ(ISLUppercaseChar(U'ð'), U'Ð');
  // ü is not an Icelandic letter and stays as it is.
  EXPECT_EQ(ISLUppercaseChar(U'ü'), U'ü');
  EXPECT_EQ(ISLUppercaseString("þórður á ÖLDU ü"), "ÞÓRÐUR Á ÖLDU ü");
}

TEST(TextHelpers, PaddingAndFills) {
  // The underscore marks the side that is stripped: BOff_ strips the end, _BOff the start, _BOff_
  // both, and BOff removes the character everywhere. The second argument replaces the blank as the
  // character to strip.
  EXPECT_EQ(BOff(" a b "), "ab");
  EXPECT_EQ(BOff_(" a b  "), " a b");
  EXPECT_EQ(_BOff("  a b "), "a b ");
  EXPECT_EQ(_BOff_("  a b "), "a b");
  EXPECT_EQ(_BOff_("00120", U'0'), "12");
  EXPECT_EQ(BOff("ðaðbð", U'ð'), "ab");
  EXPECT_EQ(CharString(U'ð', 3), "ððð");
  EXPECT_EQ(BlankFilled("ábc", 5), "ábc  ");
  EXPECT_EQ(BlankFilled("ábcdef", 3), "ábc");
  EXPECT_EQ(CharFilled("1", 3, U'*'), "1**");
  // Rjust drops trailing blanks first and, when the text is too long, keeps its right end.
  // BlankFilled above keeps the left end.
  EXPECT_EQ(Rjust("abc", 5), "  abc");
  EXPECT_EQ(Rjust("abcdef", 3), "def");
  EXPECT_EQ(Rjust("ab   ", 3), " ab");
  // Blanks inside are removed before filling: "1 2" becomes "12" and then "00012". A text longer
  // than the width is kept whole, and a minus sign is treated as an ordinary character, which
  // gives "0-5".
  EXPECT_EQ(ZeroFilled("1 2", 5), "00012");
  EXPECT_EQ(ZeroFilled("123456", 4), "123456");
  EXPECT_EQ(ZeroFilled(-5, 3), "0-5");
  EXPECT_EQ(ZeroFilled_("12", 4), "1200");
  EXPECT_EQ(ReversedString("Þór"), "róÞ");
  EXPECT_EQ(CharCount("a;b;;c", U';'), 3u);
  std::string longText(300, 'x');
  EXPECT_EQ(BlankFilled(longText, 400).size(), 255u);
  EXPECT_EQ(ShortText(std::string(300, 'x')).size(), 255u);
}

TEST(TextHelpers, SubStrings) {
  std::string s = " a ; b;c";
  // Returns the first item trimmed and cuts it, with its separator, from the variable passed in.
  // When no separator is left, the whole text is returned and the variable ends up empty.
  EXPECT_EQ(GetSubString(s, ";"), "a");
  EXPECT_EQ(s, " b;c");
  EXPECT_EQ(GetSubString(s, ";"), "b");
  EXPECT_EQ(GetSubString(s, ";"), "c");
  EXPECT_EQ(s, "");

  // Quoted items need the locale's list separator (";" for Iceland).
  std::string q = "\"a;b\";c";
  EXPECT_EQ(GetSubStringEx(q, ";"), "a;b");
  EXPECT_EQ(q, "c");
  std::string x = "x";
  EXPECT_EQ(GetSubStringEx(x, ";"), "x");
  EXPECT_EQ(x, "");
  // The outer quotes go, a doubled quote inside becomes a single one, and the blanks within the
  // quotes are trimmed.
  std::string dq = "\" say \"\"hi\"\" \";rest";
  EXPECT_EQ(GetSubStringEx(dq, ";"), "say \"hi\"");
  EXPECT_EQ(dq, "rest");
  std::string shortForm = "\"x;y\";ðabc";
  // The 2 limits what is left in the variable, counted in characters: "ðabc" becomes "ða". The
  // returned item has three characters and is not cut.
  EXPECT_EQ(GetSubString(shortForm, ";", 2), "x;y");
  EXPECT_EQ(shortForm, "ða");
  std::string comma = "\"a,b\",c";
  // The comma is not the list separator of this locale, so the quotes carry no meaning and the
  // text is cut at the first comma.
  EXPECT_EQ(GetSubStringEx(comma, ","), "\"a");

  EXPECT_EQ(AddSubString("", "b", ",", false), "b");
  EXPECT_EQ(AddSubString("a", "", ",", true), "a");
  // With false an item already in the list is not added again. The comparison heeds case, so B is
  // added next to a.
  EXPECT_EQ(AddSubString("a,b", "b", ",", false), "a,b");
  EXPECT_EQ(AddSubString("a,b", "b", ",", true), "a,b,b");
  EXPECT_EQ(AddSubString("a", "B", ",", false), "a,B");

  // Finds the text as written and also with its first letter in upper case, but not in capitals
  // throughout, as the next line shows.
  EXPECT_EQ(ReplaceString("Abc abc", "abc", "x"), "x x");
  EXPECT_EQ(ReplaceString("ABC", "abc", "x"), "ABC");
  EXPECT_EQ(ReplaceString("Þór þór", "þór", "Ð"), "Ð Ð");
}

TEST(TextHelpers, CountersAndTails) {
  // Leading zeros are kept, and the text grows only when the carry needs another digit. Counting
  // down stops at 0 and does not go negative.
  EXPECT_EQ(IncCounterString("0099"), "0100");
  EXPECT_EQ(IncCounterString("99"), "100");
  EXPECT_EQ(DecCounterString("0100"), "0099");
  EXPECT_EQ(DecCounterString("0"), "0");
  EXPECT_THROW(IncCounterString("1a"), EConvertError);

  std::string prefix, tail;
  // Leading blanks are skipped, and the tail keeps its zeros. A text without digits at the end
  // gives false.
  EXPECT_TRUE(SplitStringIntoLiteralPrefixNumberTail("  INV0099", prefix, 10, tail, 10));
  EXPECT_EQ(prefix, "INV");
  EXPECT_EQ(tail, "0099");
  EXPECT_FALSE(SplitStringIntoLiteralPrefixNumberTail("ABC", prefix, 10, tail, 10));

  EXPECT_EQ(IncNumberStringTail("INV0099", 7), "INV0100");
  // A100 would need four characters and the width is three, so the number stays unchanged.
  EXPECT_EQ(IncNumberStringTail("A99", 3), "A99");
  EXPECT_EQ(IncNumberStringTail("ABC", 3), "ABC");
  EXPECT_EQ(IncNumberStringTail("Á9", 5), "Á10");
  EXPECT_EQ(DecNumberStringTail("INV0100", 7), "INV0099");
  // The hyphen belongs to the prefix and is no minus sign, or the result would be X-8.
  EXPECT_EQ(IncNumberStringTailEx("X-9", 10), "X-10");
}

// Names for a user: the Icelandic letters in their places, case deciding only between names
// otherwise equal.
TEST(TextHelpers, NamesAreOrderedInTheIcelandicAlphabet) {
  // Lower case comes before upper case when the names are otherwise equal, and a name comes before
  // a longer one that starts with it. The loops below compare each name with every other in both
  // directions and with itself.
  const std::vector<std::string> ordered = {"anna", "Anna", "Árni", "Bára", "Dóra", "Ðórir", "Íris",
                                            "Jón",  "Zoe",  "Þór",  "Ævar", "Örn",  "Örn Þór"};
  for (size_t i = 0; i < ordered.size(); ++i)
    for (size_t j = 0; j < ordered.size(); ++j) {
      const int expected = i < j ? -1 : i > j ? 1 : 0;
      EXPECT_EQ(NameOrder(ordered[i], ordered[j]), expected) << ordered[i] << " / " << ordered[j];
    }
}

// A number of a 12-character field goes on past 2^31 and 2^63; one that no longer fits its width
// stays as it was.
TEST(TextHelpers, CountersGoOnPastAnyIntegerWidth) {
  struct Case {
    std::string Text;
    int Width;
    std::string Up, Down;
  };
  // The starting values lie at the edges of 31, 32 and 63 bits, where an integer would overflow.
  // Twelve nines have no room for a thirteenth digit and stay, and the zeros of the X case stay
  // when counted down.
  const Case cases[] = {
      {"2147483647", 12, "2147483648", "2147483646"},
      {"2147483648", 12, "2147483649", "2147483647"},
      {"M4294967295", 12, "M4294967296", "M4294967294"},
      {"999999999999", 12, "999999999999", "999999999998"},
      {"9223372036854775807", 20, "9223372036854775808", "9223372036854775806"},
      {"X00000000000000000000", 21, "X00000000000000000001", "X00000000000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IncNumberStringTail(c.Text, c.Width), c.Up) << c.Text;
    EXPECT_EQ(DecNumberStringTail(c.Text, c.Width), c.Down) << c.Text;
  }
  EXPECT_EQ(IncCounterString("99999999999999999999"), "100000000000000000000");
  EXPECT_EQ(IncCounterString("-5"), "-4") << "a signed text is read as a number";
  EXPECT_EQ(DecCounterString("100"), "099");
}

TEST(TextHelpers, IssuesAndTypeTests) {
  // Four digits are a two-digit year and an issue: 80 becomes 2080 but 85 becomes 1985, so the
  // century changes somewhere between them. Of a longer text the last six characters are kept, and
  // an empty one gives 999999.
  EXPECT_EQ(IssueAJust("2003"), "202003");
  EXPECT_EQ(IssueAJust("8502"), "198502");
  EXPECT_EQ(IssueAJust("8002"), "208002");
  EXPECT_EQ(IssueAJust(""), "999999");
  EXPECT_EQ(IssueAJust("12345678"), "345678");
  EXPECT_TRUE(IssueValid("", false));
  EXPECT_TRUE(IssueValid("202001", false));
  EXPECT_FALSE(IssueValid("20201", false));
  EXPECT_EQ(IssueErrorString("202001"), "");
  EXPECT_EQ(IssueErrorString("2020x1"),
            "Tölublað þarf að vera 6 tölustafir á forminu ÁÁÁÁTB. T.d. 202001. Formið 2020x1 er rangt!");
  // Set only around the one call here that passes true, and cleared again because the flag is
  // shared by the whole program.
  _zvCreateRunMsgDialogCancelAll = true;
  EXPECT_FALSE(IssueValid("x", true));
  _zvCreateRunMsgDialogCancelAll = false;

  EXPECT_TRUE(IsIntString(" -12"));
  EXPECT_TRUE(IsIntString("$FF"));
  // This is 2^31, one more than a signed 32-bit integer can hold.
  EXPECT_FALSE(IsIntString("2147483648"));
  EXPECT_FALSE(IsIntString("1.5"));
  EXPECT_TRUE(IsFloatString("1.234"));  // Icelandic thousands separator
  EXPECT_FALSE(IsFloatString("1,5"));
  EXPECT_FALSE(IsFloatString("   "));
  EXPECT_TRUE(IsNumberString("1.000.000"));
  EXPECT_TRUE(IsZeroTermStringType(1049));
  EXPECT_FALSE(IsZeroTermStringType(1020));
  EXPECT_TRUE(IsGeneralStringType(1020));
  EXPECT_FALSE(IsGeneralStringType(1019));

  EXPECT_EQ(TVarRecToString(FormatArg("a")), "a");
  EXPECT_EQ(TVarRecToString(FormatArg('c')), "c");
  // A number is refused and not formatted as text.
  EXPECT_THROW(TVarRecToString(FormatArg(5)), Exception);
}

TEST(TextHelpers, Markup) {
  EXPECT_EQ(HTMLEncode("\""), "&quot;");
  EXPECT_EQ(HTMLEncode("a b"), "a&nbsp;b");
  EXPECT_EQ(HTMLEncode("Þór"), "&THORN;&oacute;r");
  // A line break becomes a tag and ÿ, the last Latin-1 letter, a named entity, while € lies beyond
  // that range and passes through unchanged.
  EXPECT_EQ(HTMLEncode("<&>\n¡ÿ€"), "&lt;&amp;&gt;</br>&iexcl;&yuml;€");
  EXPECT_EQ(HTMLDecode("&#225;&amp;"), "á&");
  EXPECT_EQ(HTMLDecode("&amp;lt;"), "<");
  EXPECT_EQ(HTMLDecode(HTMLEncode("Þór & \"Æsa\" <ö>")), "Þór & \"Æsa\" <ö>");
  // The Latin-1 references are decoded, but &#65;, which stands for a plain ASCII letter, is left
  // as written.
  EXPECT_EQ(XMLDecode("&#193;&#254;&#160;&#65;"), "Áþ &#65;");
  // The carriage return, the tab and the code 7F are dropped, while the newline and the letter ð
  // are kept.
  EXPECT_EQ(StripNonAsciiExceptCRLF("a\r\nb\tc\x7f" "ð"), "a\nbcð");
}

TEST(TextHelpers, FontStringAndBuffers) {
  EXPECT_EQ(CreateFontString(" Arial ", fsBold | fsItalic, 10), "Arial; [Bold,Italic]; 10");
  EXPECT_EQ(CreateFontString("Arial", 0, 8), "Arial; [Regular]; 8");
  // Underline and strikeout have no name in the text, so the brackets stay empty. Regular is
  // written only when no style at all is set.
  EXPECT_EQ(CreateFontString("Arial", fsUnderline | fsStrikeOut, 8), "Arial; []; 8");
  EXPECT_EQ(CreateFontString("Arial", fsItalic, 8), "Arial; [Italic]; 8");

  char buf[6];
  // Six bytes hold five letters and the zero, as each letter takes one byte in Windows-1252, so
  // the last r is cut.
  ShortStringToZeroTermString("Þórður", buf, sizeof buf);
  EXPECT_EQ(std::string(buf), "\xDE\xF3r\xF0u");
  EXPECT_EQ(ZeroTermStringToShortString(buf, sizeof buf), "Þórðu");
  char unterminated[3] = {'a', 'b', 'c'};
  // No zero is present, so the given size alone has to stop the reading.
  EXPECT_EQ(ZeroTermStringToShortString(unterminated, 3), "abc");
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Every helper that cuts, fills, turns or splits counts Icelandic letters (two bytes each in
// memory) as one character and never leaves half of one.
TEST(TextHelpers, IcelandicLettersAreCutAsCharacters) {
  struct Case {
    std::string got, want;
  };
  std::string s = "ÞÁÐ,ÖÆÝ";
  std::string rest = s;
  // Called before the table is built because it changes rest: the item is cut off and what remains
  // is limited to two letters.
  const std::string item = GetSubString(rest, ",", 2);
  std::string prefix, tail;
  // Only the prefix is limited here, from "Ðóra" to "Ðó", and the tail still holds the whole
  // number.
  ASSERT_TRUE(SplitStringIntoLiteralPrefixNumberTail("Ðóra12", prefix, 2, tail, 5));
  char buffer[4];
  ShortStringToZeroTermString("Þórður", buffer, sizeof buffer);
  std::string eths;
  // 300 letters take 600 bytes. Cutting to 255 characters must leave 510 bytes, hence the 255 * 2
  // in the table.
  for (int i = 0; i < 300; ++i) eths += "ð";
  const Case cases[] = {
      {BlankFilled("Þórður", 3), "Þór"},
      {BlankFilled("Þó", 4), "Þó  "},
      {CharFilled("á", 3, U'ö'), "áöö"},
      {Rjust("Ásgeirsdóttir  ", 4), "ttir"},
      {Rjust("Æsa", 5), "  Æsa"},
      {ZeroFilled("Á1", 4), "00Á1"},
      {ZeroFilled_("Á1", 4), "Á100"},
      {ReversedString("Þóra"), "aróÞ"},
      {item + "|" + rest, "ÞÁÐ|ÖÆ"},
      {prefix + "|" + tail, "Ðó|12"},
      {IncNumberStringTail("Ýr-099", 6), "Ýr-100"},
      {IncNumberStringTail("Ýr-999", 6), "Ýr-999"},  // the next does not fit the width
      {IssueAJust("ÁÁÁ202401"), "202401"},
      {Win1252ToUtf8(std::string(buffer)), "Þór"},
      {ShortText(eths), eths.substr(0, 255 * 2)},
      {ISLUppercaseString("þórður ærði öðru"), "ÞÓRÐUR ÆRÐI ÖÐRU"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  // The length is given so that the text is a lone C3, the first half of a two-byte letter.
  EXPECT_EQ(StringMin("ö", std::string("\xC3", 1)), -1) << "a stray byte sorts after every letter";
}

}  // namespace
}  // namespace zv
