// Selection lists and the shared wildcard matching.
#include "engine/selection_list.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "engine/table_state.h"
#include "foundation/convert.h"
#include "foundation/date_entry.h"
#include "foundation/format.h"
#include "foundation/regex.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "foundation/user_texts.h"
#include "vocabulary/field_value_texts.h"

namespace zv {

const char* const kSelectionHighValue = "\xC3\xBF\xC3\xBF";

namespace {

// Only tells whether a text bound deserves compiling. An escaped star as in `A\*` counts too, and
// ValidateFilter then keeps it literal.
bool HasWildcard(std::string_view s) {
  return s.find('*') != std::string_view::npos || s.find('?') != std::string_view::npos;
}

// A user's text that is no pattern is refused in words naming it; the library's own words go no
// further.
std::unique_ptr<Regex> CompileFilter(std::string_view pattern, bool isRegEx) {
  // The group keeps the anchors around the whole pattern: without it the expression a|b would
  // become ^a|b$ and accept any text that merely starts with a. Caseless is set for typed
  // wildcards and for regular expressions alike.
  std::string p(pattern);
  if (!isRegEx) ValidateFilter(p);
  RegexOptions options;
  options.Caseless = true;
  try {
    return std::make_unique<Regex>("^(?:" + p + ")$", options);
  } catch (const ERegexLimitError&) {
    // Caught ahead of ERegexError so that exceeding a limit reaches the caller as it is and is not
    // reworded as a text that is no pattern.
    throw;
  } catch (const ERegexError&) {
    throw Exception(zvFormatString(field_value_texts::kNotAPattern, {std::string(pattern)}, 0));
  }
}

// An empty part is an open end, and the caller passes the value standing for it: INT32_MIN for a
// lower bound, INT32_MAX for an upper one. Dates become packed numbers here, so both kinds are
// compared as integers from then on.
int32_t IntBound(const std::string& part, TSelectionValueType type, int32_t empty) {
  if (part.empty()) return empty;
  if (type == vtDate) return static_cast<int32_t>(DDMMYYYYStrToDate(part));
  return StrToInt(part);
}

}  // namespace

void ValidateFilter(std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // The escaped pair is copied in one step, so its second character never reaches the wildcard
    // branches: `A\*?` becomes `A\*.`. A backslash at the very end has nothing to keep and is
    // copied like any other character.
    if (c == '\\' && i + 1 < text.size()) {
      out += c;
      out += text[++i];
    } else if (c == '*') {
      out += ".*";
    } else if (c == '?') {
      out += '.';
    } else {
      out += c;
    }
  }
  text = std::move(out);
}

// Compiles the pattern anew at every call; TSelectionRange keeps its compiled patterns instead,
// for repeated tests.
bool FilterString(std::string_view pattern, std::string_view value, bool isRegEx) {
  return CompileFilter(pattern, isRegEx)->IsMatch(value);
}

// ---- TSelectionRange ---------------------------------------------------------------------------

TSelectionRange::TSelectionRange() = default;
// Defined here, where Regex is a complete type; the header only declares it, and the unique_ptr
// members need the full type to delete it.
TSelectionRange::~TSelectionRange() = default;

// Both ends are inclusive. The comparison is the one SetSelection sorts text items by.
bool TSelectionRange::InTextRange(std::string_view item) const {
  return StringMin(StrFrom, item) <= 0 && StringMin(item, StrTo) <= 0;
}

bool TSelectionRange::MatchesPattern(std::string_view item) const {
  // Set only after compiling succeeded, so a bad pattern throws again at the next test. Once it is
  // set, later changes to StrFrom, StrTo or LastIsWildchar no longer affect matching.
  if (!fCompiled) {
    if (LastIsWildchar)
      fFromPattern = CompileFilter(StrFrom + "*", false);
    else {
      if (HasWildcard(StrFrom)) fFromPattern = CompileFilter(StrFrom, false);
      if (HasWildcard(StrTo)) fToPattern = CompileFilter(StrTo, false);
    }
    fCompiled = true;
  }
  return (fFromPattern && fFromPattern->IsMatch(item)) || (fToPattern && fToPattern->IsMatch(item));
}

// ---- TSelectionList ----------------------------------------------------------------------------

TSelectionList::TSelectionList() = default;
TSelectionList::~TSelectionList() = default;

void TSelectionList::Clear() {
  fList.clear();
  fValue.clear();
}

void TSelectionList::SetSelection(std::string_view value, TSelectionValueType valueType,
                                  bool rightJust) {
  // All three inputs count, since the same text gives other bounds under another type or
  // justification.
  if (value == fValue && valueType == fValueType && rightJust == fRightjust) return;
  fList.clear();
  // Until the text has parsed, the list answers as an empty selection of the new kind; a failed
  // parse must not leave a half list behind that the same text would then keep.
  fValue.clear();
  fValueType = valueType;
  fRightjust = rightJust;
  {
    TzvTableState failing;
    failing.OnExit([this] { fList.clear(); });
    std::string fromPart, toPart;
    bool ranged = false;
    // Closes the item collected so far and resets the parts for the next one. A plain value
    // becomes a range of itself, 250 giving 250..250, and A* becomes A up to A followed by the
    // high value.
    auto finish = [&](bool last) {
      bool wildcard = false;
      if (!ranged) {
        if (!fromPart.empty() && fromPart.back() == '*') {
          fromPart.pop_back();
          wildcard = true;
          toPart = fromPart + kSelectionHighValue;
        } else {
          toPart = fromPart;
        }
      }
      // Only the last item may be dropped for being empty, so an empty text gives no items and
      // "100," gives one. An empty item before a comma is kept with both ends open: in "100,,200"
      // the middle one covers every number.
      if (!last || !fromPart.empty() || !toPart.empty()) AddItem(fromPart, toPart, wildcard);
      fromPart.clear();
      toPart.clear();
      ranged = false;
    };
    for (size_t i = 0; i < value.size(); ++i) {
      char c = value[i];
      if (c == ',') {
        finish(false);
      } else if (c == '.' && i + 1 < value.size() && value[i + 1] == '.') {
        ranged = true;
        ++i;
      } else {
        (ranged ? toPart : fromPart) += c;
      }
    }
    finish(true);
    failing.KeepChanges();
  }
  // Valid depends on this order: exclusions must follow all inclusions to take away from them.
  // Typed as "!150,100..199", the list becomes 100..199, then the exclusion of 150.
  std::stable_sort(fList.begin(), fList.end(), [this](const auto& a, const auto& b) {
    if (a->SkipItem != b->SkipItem) return !a->SkipItem;
    if (fValueType == vtString) return StringMin(a->StrFrom, b->StrFrom) < 0;
    return a->IntFrom < b->IntFrom;
  });
  // Stored last, so a non-empty text that failed to parse is parsed again, and throws again, when
  // it is set once more.
  fValue = std::string(value);
}

void TSelectionList::AddItem(std::string fromPart, std::string toPart, bool wildcard) {
  auto r = std::make_unique<TSelectionRange>();
  r->ValueType = fValueType;
  r->LastIsWildchar = wildcard;
  fromPart = BlanksAndControlsTrimmed(fromPart);
  toPart = BlanksAndControlsTrimmed(toPart);
  if (!fromPart.empty() && fromPart[0] == '!') {
    r->SkipItem = true;
    fromPart.erase(0, 1);
    // For a single value the upper part was copied from the lower one and carries the mark too:
    // "!150" arrives as "!150" twice. In "!100..199" only the lower part has it.
    if (!toPart.empty() && toPart[0] == '!') toPart.erase(0, 1);
  }
  fromPart = ShortText(fromPart);
  toPart = ShortText(toPart);
  switch (fValueType) {
    case vtDate:
    case vtInteger:
      r->IntFrom = IntBound(fromPart, fValueType, INT32_MIN);
      r->IntTo = IntBound(toPart, fValueType, INT32_MAX);
      break;
    case vtString:
      // Pads on the left and cuts at 12, so "150" gets nine leading blanks. Empty bounds are left
      // empty, as padding would turn an open end into a text of blanks.
      if (fRightjust) {
        if (!fromPart.empty()) fromPart = Format("%12.12s", {fromPart});
        if (!toPart.empty()) toPart = Format("%12.12s", {toPart});
      }
      if (toPart.empty()) toPart = kSelectionHighValue;
      r->StrFrom = std::move(fromPart);
      r->StrTo = std::move(toPart);
      break;
  }
  fList.push_back(std::move(r));
}

// Excluded items are passed over: "100..199,250,!300" gives 100 here and 250 from LastValue.
// Without any included item the answer is the open lower bound, INT32_MIN as text or the empty
// text. Dates come out as their packed number.
std::string TSelectionList::FirstValue() const {
  if (fValueType != vtString) {
    int32_t v = INT32_MIN;
    bool any = false;
    for (const auto& r : fList)
      if (!r->SkipItem && (!any || r->IntFrom < v)) v = r->IntFrom, any = true;
    return std::to_string(any ? v : INT32_MIN);
  }
  std::string v;
  bool any = false;
  for (const auto& r : fList)
    if (!r->SkipItem && (!any || r->StrFrom < v)) v = r->StrFrom, any = true;
  return v;
}

std::string TSelectionList::LastValue() const {
  if (fValueType != vtString) {
    int32_t v = INT32_MAX;
    // Needed because the starting value is already the highest possible: the first included item
    // has to replace it whatever its bound is.
    bool any = false;
    for (const auto& r : fList)
      if (!r->SkipItem && (!any || r->IntTo > v)) v = r->IntTo, any = true;
    return std::to_string(any ? v : INT32_MAX);
  }
  std::string v = kSelectionHighValue;
  bool any = false;
  for (const auto& r : fList)
    if (!r->SkipItem && (!any || r->StrTo > v)) v = r->StrTo, any = true;
  return v;
}

// One exclusion anywhere settles the answer as false, even beside an unbounded item. A lone "*" in
// a text list counts as unbounded, since it is stored as the empty text up to the high value.
bool TSelectionList::AllValues() const {
  if (fList.empty()) return true;
  bool unbounded = false;
  for (const auto& r : fList) {
    if (r->SkipItem) return false;
    if (fValueType == vtString)
      unbounded = unbounded || (r->StrFrom.empty() && r->StrTo == kSelectionHighValue);
    else
      unbounded = unbounded || (r->IntFrom == INT32_MIN && r->IntTo == INT32_MAX);
  }
  return unbounded;
}

bool TSelectionList::Valid(std::string_view item) const {
  if (fList.empty()) return true;
  if (fValueType != vtString) return false;
  bool result = false;
  for (size_t i = 0; i < fList.size(); ++i) {
    const TSelectionRange& r = *fList[i];
    if (!r.SkipItem) {
      // The pattern is tried only when the plain range misses, and neither once an earlier item
      // has matched, which spares regex runs.
      if (!result) result = r.InTextRange(item) || r.MatchesPattern(item);
    } else {
      // A selection of exclusions only starts from everything.
      if (i == 0) result = true;
      // Everything after the first exclusion is an exclusion as well, so a false result can no
      // longer change.
      if (!result) break;
      if (r.InTextRange(item) || r.MatchesPattern(item)) result = false;
    }
  }
  return result;
}

// With "100..199,!150" the number 150 is first accepted by the range and then removed, while 151
// stays. With "!150" alone the first item is an exclusion, so the result starts as true and only
// 150 is refused.
bool TSelectionList::Valid(int32_t item) const {
  if (fList.empty()) return true;
  if (fValueType == vtString) return false;
  bool result = false;
  for (size_t i = 0; i < fList.size(); ++i) {
    const TSelectionRange& r = *fList[i];
    const bool inside = r.IntFrom <= item && item <= r.IntTo;
    if (!r.SkipItem) {
      if (inside) result = true;
    } else {
      if (i == 0) result = true;
      if (!result) break;
      if (inside) result = false;
    }
  }
  return result;
}

bool TSelectionList::OnRangeAndValid(std::string_view item) const {
  if (fList.size() == 1) return true;
  return Valid(item);
}

const TSelectionRange& TSelectionList::GetSelectionRange(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= fList.size())
    throw std::out_of_range("selection range index");
  return *fList[static_cast<size_t>(index)];
}

}  // namespace zv
