/*
 * Checks how a typed selection such as "100..199,!150" is parsed into ranges and how values are
 * then tested against them. SetSelection reads the text for one value type and replaces what the
 * list held before; Valid, FirstValue, LastValue and AllValues answer from the result.
 * ValidateFilter and FilterString, which turn wildcards into a pattern and match whole values, are
 * tested separately first. Date selections are tested with packed dates passed as integers.
 */
#include "engine/selection_list.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/regex.h"

namespace zv {
namespace {

// Two letters U+00FF in UTF-8, the upper end of open text ranges: "a*" runs from "a" to "a"
// followed by these.
const std::string kHigh = "\xC3\xBF\xC3\xBF";

TEST(SelectionList, WildcardsAndMatching) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // A star becomes ".*" and a question mark "."; an escaped star and a plain dot stay as typed.
  for (const Case& c : {Case{"AB*", "AB.*"}, Case{"A?C", "A.C"}, Case{"\\*x", "\\*x"},
                        Case{"a.b", "a.b"}, Case{"", ""}}) {
    std::string s = c.text;
    ValidateFilter(s);
    EXPECT_EQ(s, c.expected) << c.text;
  }
  EXPECT_TRUE(FilterString("AB*", "abx", false));
  EXPECT_TRUE(FilterString("AB*", "AB", false));
  EXPECT_FALSE(FilterString("AB*", "xAB", false));
  EXPECT_TRUE(FilterString("þ?r*", "ÞÓRÐUR", false));  // case folding beyond ASCII
  EXPECT_TRUE(FilterString("a|b", "b", true));
  EXPECT_FALSE(FilterString("a|b", "ab", true));  // the whole value must match
  // A text that is no pattern is refused in words naming it, never in the library's words.
  for (const char* text : {"A(*", "A[*", "("}) {
    try {
      // Only the bare parenthesis is passed with the flag true, so both ways of reading the text
      // must give the same message.
      FilterString(text, "A(B", std::string(text) == "(");
      ADD_FAILURE() << text;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Valið \"") + text +
                                           "\" er ekki gilt mynstur (svigi án maka eða endurtekning á engu). "
                                           "Settu \\ framan við slík tákn.");
    }
  }
  // Follows the advice in the message: with a backslash in front, the parenthesis is an ordinary
  // character and the star still works as a wildcard.
  EXPECT_TRUE(FilterString("A\\(*", "A(B", false));
}

TEST(SelectionList, PathologicalPatternStopsAtTheLimit) {
  // Nested stars typed by a user must not hang a read.
  std::string pattern = "(a*)*(a*)*(a*)*b";
  // The value has no "b", so the match must fail, but the nested stars can split 5000 letters in a
  // huge number of ways before that is known.
  EXPECT_THROW(FilterString(pattern, std::string(5000, 'a'), true), ERegexLimitError);
}

TEST(SelectionList, IntegerSelections) {
  TSelectionList s;
  // 150 lies inside the range and is still refused: an exclusion wins over a range that holds the
  // value.
  s.SetSelection("100..199,!150", vtInteger, false);
  struct Case {
    int32_t value;
    bool valid;
  };
  for (const Case& c : {Case{150, false}, Case{151, true}, Case{99, false}, Case{100, true},
                        Case{199, true}, Case{200, false}})
    EXPECT_EQ(s.Valid(c.value), c.valid) << c.value;
  EXPECT_FALSE(s.Valid("150"));  // a number list never selects a text
  EXPECT_EQ(s.FirstValue(), "100");
  EXPECT_EQ(s.LastValue(), "199");
  EXPECT_FALSE(s.AllValues());

  s.SetSelection("!5..7", vtInteger, false);  // exclusions only: everything else is selected
  EXPECT_TRUE(s.Valid(3));
  EXPECT_FALSE(s.Valid(6));
  // With exclusions alone nothing limits the read, so the bounds are those of a 32-bit integer.
  EXPECT_EQ(s.FirstValue(), "-2147483648");
  EXPECT_EQ(s.LastValue(), "2147483647");

  s.SetSelection("..5", vtInteger, false);
  EXPECT_TRUE(s.Valid(INT32_MIN));
  EXPECT_FALSE(s.Valid(6));

  s.SetSelection("1,,2", vtInteger, false);  // the empty middle item is an open range
  EXPECT_TRUE(s.Valid(77));
  EXPECT_TRUE(s.AllValues());

  // The 1 is a good number, but the bad end of the range fails the whole text. The ranges of the
  // earlier selection are gone as well.
  EXPECT_THROW(s.SetSelection("1..x", vtInteger, false), EConvertError);
  EXPECT_EQ(s.GetSelectionCount(), 0);
  EXPECT_TRUE(s.Valid(5));  // a failed parse leaves an empty selection, not a partial one
}

TEST(SelectionList, TextSelections) {
  TSelectionList s;
  struct Case {
    const char* selection;
    const char* value;
    bool valid;
  };
  // Text is compared without regard to case, also for accented letters, and an open end such as
  // "B.." has no upper limit. "A..C,!B" shows an exclusion cutting a hole in a range.
  const Case cases[] = {
      {"!A*", "ABC", false}, {"!A*", "B", true},  {"!5..7", "3", true},   {"!5..7", "6", false},
      {"B..D", "c", true},   {"B..D", "E", false}, {"B..", "zz", true},   {"AB*", "ab", true},
      {"AB*", "AC", false},  {"A?C", "ABC", true}, {"A..C,!B", "B", false}, {"A..C,!B", "C", true},
      {"Á", "á", true},      {"a,b", "c", false},  {"", "anything", true}, {"!X", "x", false},
  };
  for (const Case& c : cases) {
    s.SetSelection(c.selection, vtString, false);
    EXPECT_EQ(s.Valid(c.value), c.valid) << c.selection << " / " << c.value;
  }
  s.SetSelection("B..D", vtString, false);
  EXPECT_FALSE(s.Valid(5));  // a text list never selects a number
}

TEST(SelectionList, ParsedRangesAndOrder) {
  TSelectionList s;
  // Spaces around items are dropped. The items are stored as a*, c..d, !b, so an index does not
  // follow the typed order.
  s.SetSelection(" !b , c..d, a*", vtString, false);
  ASSERT_EQ(s.GetSelectionCount(), 3);
  const TSelectionRange& first = s.GetSelectionRange(0);
  EXPECT_EQ(first.StrFrom, "a");
  EXPECT_EQ(first.StrTo, "a" + kHigh);
  EXPECT_TRUE(first.LastIsWildchar);
  EXPECT_EQ(s.GetSelectionRange(1).StrFrom, "c");
  EXPECT_EQ(s.GetSelectionRange(1).StrTo, "d");
  EXPECT_TRUE(s.GetSelectionRange(2).SkipItem);  // exclusions sort last
  EXPECT_EQ(s.GetSelectionRange(2).StrFrom, "b");
  EXPECT_THROW(s.GetSelectionRange(3), std::out_of_range);
  EXPECT_EQ(s.FirstValue(), "a");
  EXPECT_EQ(s.LastValue(), "d");

  // The flag true sets the text to the right in 12 places. "12*" begins at ten spaces and "12";
  // the upper end has eight spaces, since its two high letters count towards the 12.
  s.SetSelection("12*", vtString, true);
  ASSERT_EQ(s.GetSelectionCount(), 1);
  EXPECT_EQ(s.GetSelectionRange(0).StrFrom, "          12");
  EXPECT_EQ(s.GetSelectionRange(0).StrTo, "        12" + kHigh);
  EXPECT_TRUE(s.Valid("          12"));
  EXPECT_TRUE(s.OnRangeAndValid("anything"));  // one range: the read is already limited to it

  s.SetSelection("", vtString, false);
  EXPECT_EQ(s.FirstValue(), "");
  EXPECT_EQ(s.LastValue(), kHigh);
  EXPECT_TRUE(s.AllValues());
  s.SetSelection("..", vtString, false);
  EXPECT_TRUE(s.AllValues());
}

TEST(SelectionList, SameTextKeepsTheParsedRanges) {
  TSelectionList s;
  s.SetSelection("A?C", vtString, false);
  // The address shows whether the ranges were built again: an equal text with equal settings must
  // leave this element in place. A changed flag, as in the third call, must parse anew although
  // the text is the same.
  const TSelectionRange* before = &s.GetSelectionRange(0);
  s.SetSelection("A?C", vtString, false);
  EXPECT_EQ(&s.GetSelectionRange(0), before);
  s.SetSelection("A?C", vtString, true);
  EXPECT_EQ(s.GetSelectionRange(0).StrFrom, "         A?C");
}

TEST(SelectionList, DateSelections) {
  TSelectionList s;
  // Dates are typed as day, month, year. 29.2.2024 is a good date because 2024 is a leap year.
  s.SetSelection("1.2.2024..29.2.2024,!15.2.2024", vtDate, false);
  EXPECT_TRUE(s.Valid(static_cast<int32_t>(PackDate(2024, 2, 1))));
  EXPECT_TRUE(s.Valid(static_cast<int32_t>(PackDate(2024, 2, 29))));
  EXPECT_FALSE(s.Valid(static_cast<int32_t>(PackDate(2024, 2, 15))));
  EXPECT_FALSE(s.Valid(static_cast<int32_t>(PackDate(2024, 3, 1))));
  // The bound is the packed number written as text, not the date as typed.
  EXPECT_EQ(s.FirstValue(), std::to_string(PackDate(2024, 2, 1)));
}

}  // namespace
}  // namespace zv
