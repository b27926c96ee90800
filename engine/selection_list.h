// Value selections typed by a user (100..199,250,!150,A*) and the wildcard matching that the
// selections and the filter texts of tables share.
//
// A selection is a comma-separated list of items; an item is a value or a from..to range, a
// leading "!" excludes it and a trailing "*" makes it a prefix. Patterns with "*" and "?" become
// regular expressions that run under the regex wrapper's match and depth limits, so no typed text
// can make a read run away.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class Regex;

// The top of the text order used as an open upper bound: two characters U+00FF.
extern const char* const kSelectionHighValue;

// The wildcard text as a regular expression: "*" becomes ".*", "?" becomes ".", and a backslash
// keeps the character after it as it is (backslash included). Every other character passes
// unchanged.
void ValidateFilter(std::string& text);

// Whether the whole of `value` matches `pattern` without regard to letter case. Unless `isRegEx`
// is set the pattern goes through ValidateFilter first. Throws ERegexError for a pattern that is
// no regular expression and ERegexLimitError when the match exceeds the wrapper's limits.
bool FilterString(std::string_view pattern, std::string_view value, bool isRegEx);

enum TSelectionValueType : int { vtString = 0, vtDate = 1, vtInteger = 2 };

// One item of a selection. Text bounds for vtString; 32-bit bounds for vtInteger and for vtDate
// (packed dates). An empty text from-part is the lowest text, an open to-part the high value.
class TSelectionRange {
public:
  TSelectionRange();
  ~TSelectionRange();
  TSelectionRange(const TSelectionRange&) = delete;
  TSelectionRange& operator=(const TSelectionRange&) = delete;

  TSelectionValueType ValueType = vtString;
  std::string StrFrom;
  std::string StrTo;
  int32_t IntFrom = 0;
  int32_t IntTo = 0;
  bool SkipItem = false;        // the item excludes what it covers
  bool LastIsWildchar = false;  // the item was a prefix written with a trailing "*"

  // Whether `item` lies in StrFrom..StrTo by the Icelandic text order.
  bool InTextRange(std::string_view item) const;
  // Whether `item` matches the item's wildcard pattern: StrFrom followed by "*" for a prefix,
  // otherwise StrFrom or StrTo (a bound without "*" or "?" matches nothing). Throws as FilterString.
  bool MatchesPattern(std::string_view item) const;

private:
  // Compiled once per range: a selection is tested against every record of a read.
  mutable std::unique_ptr<Regex> fFromPattern, fToPattern;
  mutable bool fCompiled = false;
};

// A parsed selection, sorted: included items first, then excluded ones, each group by its lower
// bound. Owns its ranges. Parsing throws EConvertError for an integer item that is no whole number
// and for a date item with a part that is no number. Not thread-safe; used by one owner.
class TSelectionList {
public:
  TSelectionList();
  ~TSelectionList();
  TSelectionList(const TSelectionList&) = delete;
  TSelectionList& operator=(const TSelectionList&) = delete;

  void Clear();
  // Parses the text; the same text, type and switch again keep the parsed ranges. With
  // `rightJust` (vtString) every non-empty bound is right-justified in 12 characters.
  void SetSelection(std::string_view value, TSelectionValueType valueType, bool rightJust);

  const std::string& Value() const { return fValue; }
  TSelectionValueType ValueType() const { return fValueType; }

  // The lowest and highest bound of the included items as text (see the .cpp for the defaults).
  std::string FirstValue() const;
  std::string LastValue() const;
  // True for an empty selection, or one without excluded items that has an unbounded item.
  bool AllValues() const;

  // Whether a text (or an integer, for vtInteger and vtDate) is selected. An empty selection
  // selects everything; a text is never selected by a number list, nor a number by a text list.
  // Throws as FilterString for the patterns of text items.
  bool Valid(std::string_view item) const;
  bool Valid(int32_t item) const;
  // True when the selection is a single range (the caller has limited its read to it already),
  // else Valid.
  bool OnRangeAndValid(std::string_view item) const;

  int GetSelectionCount() const { return static_cast<int>(fList.size()); }
  // The range at `index` (0-based, sorted order); throws std::out_of_range outside.
  const TSelectionRange& GetSelectionRange(int index) const;

private:
  void AddItem(std::string fromPart, std::string toPart, bool wildcard);

  std::vector<std::unique_ptr<TSelectionRange>> fList;
  std::string fValue;
  TSelectionValueType fValueType = vtString;
  bool fRightjust = false;
};

}  // namespace zv
