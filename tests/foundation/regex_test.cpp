/*
 * Checks the regular expression wrapper: matching, groups, UTF-8 text, limits and replacing. A
 * match holds offsets and lengths in bytes, so Group must be given the same text that was matched.
 */
#include "foundation/regex.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Regex, MatchesAndGroups) {
  Regex iso(R"((\d{4}-\d{2}-\d{2}[Tt]\d{2}\:\d{2}))");
  EXPECT_TRUE(iso.IsMatch("x 2024-03-05T13:45:00Z"));
  EXPECT_TRUE(iso.IsMatch("2024-03-05t13:45"));
  EXPECT_FALSE(iso.IsMatch("2024-03-05 13:45"));

  Regex kt(R"(^(\d{6})-?(\d{4})$)");
  RegexMatch m;
  std::string s = "120174-3389";
  ASSERT_TRUE(kt.Match(s, m));
  EXPECT_EQ(kt.GroupCount(), 2u);
  EXPECT_EQ(m.Group(s, 1), "120174");
  EXPECT_EQ(m.Group(s, 2), "3389");
  EXPECT_FALSE(kt.Match("12017-43389", m));

  Regex opt("a(b)?c");
  ASSERT_TRUE(opt.Match("ac", m));
  // Matched tells a group that took no part from one that matched nothing, as both give an empty
  // text.
  EXPECT_FALSE(m.Matched(1));
  EXPECT_EQ(m.Group("ac", 1), "");
}

TEST(Regex, Utf8AndCaseless) {
  Regex word("^þór.ur$", {.Caseless = true});
  EXPECT_TRUE(word.IsMatch("ÞÓRÐUR"));  // . is one character, not one byte
  EXPECT_FALSE(Regex("^þór.ur$").IsMatch("ÞÓRÐUR"));
  EXPECT_FALSE(Regex(R"(^\d+$)").IsMatch("١٢٣"));  // \d is ASCII only
  // The literal is split because b is a hex digit and would be read as part of the escape.
  EXPECT_TRUE(Regex("b").IsMatch("a\xFF" "b"));  // malformed subject does not fail
}

TEST(Regex, BadPatternAndLimits) {
  EXPECT_THROW(Regex("(unclosed"), ERegexError);
  // Nested repeats can divide the 40 letters in exponentially many ways before the final ! fails
  // them, so the limit has to end the search with an exception.
  Regex evil("^(a+)+$", {.MatchLimit = 10000});
  std::string subject(40, 'a');
  subject += '!';
  EXPECT_THROW(evil.IsMatch(subject), ERegexLimitError);
  Regex deep("^(a|b)*$", {.DepthLimit = 5});
  EXPECT_THROW(deep.IsMatch(std::string(200, 'a') + "c"), ERegexLimitError);
}

TEST(Regex, ReplaceAndMatchAll) {
  Regex digits(R"(\d+)");
  EXPECT_EQ(digits.Replace("a1b22c333", "#"), "a#b#c#");
  // With false only the first match is replaced, and $0 stands for the matched text.
  EXPECT_EQ(digits.Replace("a1b22", "<$0>", false), "a<1>b22");
  std::string big(5000, 'x');
  EXPECT_EQ(Regex("x").Replace(big, "yy").size(), 10000u);
  auto all = digits.MatchAll("1 22 333");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].Groups[0], (std::pair<size_t, size_t>{5, 3}));
  // The matches are empty at byte 0, x at byte 2 and empty at byte 3. Stepping by bytes would add
  // one inside ð.
  EXPECT_EQ(Regex("x*").MatchAll("ðx").size(), 3u);  // empty matches advance by a character
  Regex moved = std::move(digits);
  EXPECT_TRUE(moved.IsMatch("7"));
}

}  // namespace
}  // namespace zv
