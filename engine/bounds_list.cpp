// Bounds lists.
#include "engine/bounds_list.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/field_data_type.h"
#include "engine/selection_list.h"
#include "foundation/convert.h"
#include "foundation/date_entry.h"
#include "foundation/text_helpers.h"

namespace zv {

// Turns a selection text into a sorted list of bound records and tests values against it.
// MakeItemsBoundsList splits the text at commas and gives each raw item to MakeItem, which takes
// off the exclusion mark and converts both ends to the data type. ItemInsideBounds then makes one
// pass over the list, in which including items turn the answer on and excluding ones turn it off
// again. That pass relies on the sort at the end of the parse, so a list filled in another way
// must be put in the SortItemsList order first.
const char* const kBoundsHighValue =
    "\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF"
    "\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF";

namespace {

constexpr int32_t kText = idtLStringGeneral;
constexpr int32_t kInteger = idtInteger;

bool IsDateType(int32_t t) { return DataGroupOf(t) == TzvDataGroup::PD; }

// A bound with neither "*" nor "?" never matches as a pattern.
bool FilterValid(const std::string& bound, std::string_view value) {
  if (bound.find('*') == std::string::npos && bound.find('?') == std::string::npos) return false;
  return FilterString(bound, value, false);
}

int32_t DateBound(const std::string& s, int32_t empty) {
  return s.empty() ? empty : static_cast<int32_t>(StringDateToLongIntDate(s));
}

int32_t IntegerBound(const std::string& s, int32_t empty) { return s.empty() ? empty : StrToInt(s); }

void MakeItem(TItemBoundsList& list, std::string fromStr, std::string toStr, int32_t typeOf,
              bool wildcard, bool rightJust, uint8_t rjustLength) {
  auto item = std::make_unique<TItemBoundsRec>();
  item->DataType = typeOf;
  item->LastIsWildchar = wildcard;
  fromStr = _BOff_(fromStr);
  toStr = _BOff_(toStr);
  // A single value reaches this point with its mark on both ends, "!170" and "!170", so both are
  // stripped. This comes before justification and conversion, where the mark would count towards
  // the width or make StrToInt throw.
  if (!fromStr.empty() && fromStr[0] == '!') {
    item->SkipItem = true;
    fromStr.erase(0, 1);
    if (!toStr.empty() && toStr[0] == '!') toStr.erase(0, 1);
  }
  if (typeOf == kText) {
    if (rightJust) {
      if (!fromStr.empty()) fromStr = Rjust(fromStr, rjustLength);
      if (!toStr.empty()) toStr = Rjust(toStr, rjustLength);
    }
    // Filled in after the justification, so the open upper end is never padded.
    if (toStr.empty()) toStr = kBoundsHighValue;
    item->StrFrom = ShortText(fromStr);
    item->StrTo = ShortText(toStr);
  } else if (typeOf == kInteger) {
    // A missing end becomes the limit of the type: "..50" is stored as INT32_MIN to 50.
    item->IntFrom = IntegerBound(fromStr, INT32_MIN);
    item->IntTo = IntegerBound(toStr, INT32_MAX);
  } else {
    item->IntFrom = DateBound(fromStr, INT32_MIN);
    item->IntTo = DateBound(toStr, INT32_MAX);
  }
  list.push_back(std::move(item));
}

}  // namespace

void MakeItemsBoundsList(TItemBoundsList& list, std::string_view text, int32_t typeOf,
                         bool rightJust, uint8_t rjustLength) {
  ClearItemsBoundsList(&list);
  const std::string s = ShortText(text);
  std::string fromStr, toStr;
  bool haspp = false;
  bool wildcard = false;
  // A single value, or a prefix when it ends with "*", unless the item was written as a range.
  auto finishTo = [&] {
    // With ".." an empty upper end is left empty, so "100.." stays open instead of becoming 100 to
    // 100.
    if (!toStr.empty() || haspp) return;
    if (!fromStr.empty() && fromStr.back() == '*') {
      wildcard = true;
      fromStr.pop_back();
      // "A*" becomes the range from "A" to "A" followed by the twenty high characters, and
      // MakeItem is told that it was a prefix.
      toStr = fromStr + kBoundsHighValue;
    } else {
      toStr = fromStr;
    }
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ',') {
      finishTo();
      MakeItem(list, fromStr, toStr, typeOf, wildcard, rightJust, rjustLength);
      fromStr.clear();
      toStr.clear();
      haspp = false;
      wildcard = false;
    } else if (c == '.' && i + 1 < s.size() && s[i + 1] == '.') {
      // Two dots switch the collecting to the upper end; a lone dot stays part of the value.
      haspp = true;
      ++i;
    } else {
      (haspp ? toStr : fromStr) += c;
    }
  }
  finishTo();
  // An empty text or a trailing comma adds no item here, so an empty text leaves an empty list,
  // which accepts every value.
  if (!fromStr.empty() || !toStr.empty())
    MakeItem(list, fromStr, toStr, typeOf, wildcard, rightJust, rjustLength);
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return SortItemsList(*a, *b) < 0; });
}

int SortItemsList(const TItemBoundsRec& a, const TItemBoundsRec& b) {
  // Exclusions go last because they can only take away what earlier items have let in.
  if (a.SkipItem != b.SkipItem) return a.SkipItem ? 1 : -1;
  if (a.DataType == kText) return StringMin(a.StrFrom, b.StrFrom);
  return a.IntFrom < b.IntFrom ? -1 : (a.IntFrom > b.IntFrom ? 1 : 0);
}

bool ItemInsideBounds(const void* value, const TItemBoundsList* list) {
  if (list == nullptr || list->empty()) return true;
  const int32_t type = list->front()->DataType;
  std::string text;
  int32_t number = 0;
  if (type == kText) {
    text = static_cast<const char*>(value);
  } else if (type == kInteger) {
    number = StrToInt(static_cast<const char*>(value));
  } else {
    // Copied bytewise, so the caller's pointer needs no alignment, but four bytes must be readable
    // there.
    std::memcpy(&number, value, sizeof number);
  }
  bool answer = false;
  bool firstItem = true;
  for (const auto& p : *list) {
    const TItemBoundsRec& item = *p;
    const bool numeric = item.DataType == kInteger || IsDateType(item.DataType);
    if (!item.SkipItem) {
      // Once an including item has been seen, a later exclusion must not start again from
      // everything.
      firstItem = false;
      if (item.DataType == kText) {
        // One matching inclusion is enough, so the remaining text comparisons and pattern tests
        // are skipped.
        if (answer) continue;
        answer = StringMin(item.StrFrom, text) <= 0 && StringMin(text, item.StrTo) <= 0;
        if (!answer)
          answer = item.LastIsWildchar ? FilterValid(item.StrFrom + "*", text)
                                       : FilterValid(item.StrFrom, text) || FilterValid(item.StrTo, text);
      } else if (numeric) {
        if (item.IntFrom <= number && number <= item.IntTo) answer = true;
      }
    } else {
      // A selection of exclusions only starts from everything.
      if (firstItem) {
        firstItem = false;
        answer = true;
      }
      if (item.DataType == kText) {
        // The text must lie outside the range and also match none of the item's patterns to stay
        // selected.
        answer = answer && (StringMin(text, item.StrFrom) < 0 || StringMin(item.StrTo, text) < 0);
        if (answer)
          answer = item.LastIsWildchar
                       ? !FilterValid(item.StrFrom + "*", text)
                       : !FilterValid(item.StrFrom, text) && !FilterValid(item.StrTo, text);
      } else if (numeric) {
        // With 100..199,!170 the value 170 is let in by the first item and dropped here, while 171
        // stays.
        answer = answer && (number < item.IntFrom || number > item.IntTo);
      }
    }
  }
  return answer;
}

bool ItemInsideBounds(std::string_view value, const TItemBoundsList* list) {
  // The short text in a zero-terminated buffer of its own, as the raw form reads it.
  std::string buffer = ShortText(value);
  // Padded to at least five bytes because the raw form reads four of them for a date list, even
  // when the text is shorter.
  buffer.resize(std::max<size_t>(buffer.size(), sizeof(int32_t)) + 1, '\0');
  return ItemInsideBounds(static_cast<const void*>(buffer.c_str()), list);
}

void ClearItemsBoundsList(TItemBoundsList* list) {
  if (list != nullptr) list->clear();
}

void FreeItemsBoundsList(std::unique_ptr<TItemBoundsList>& list) { list.reset(); }

}  // namespace zv
