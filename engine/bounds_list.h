// Bounds lists: the procedural twin of TSelectionList. A selection text (100..199,250,!170,A*)
// is parsed into a plain list of bound records for a field data type, and a value is tested
// against it. The syntax and the item order are those of the selection lists; the value kind
// follows the field data type: idtLStringGeneral text, idtInteger integer, the packed dates
// idtDate and idtDateJsonInteger (other types parse as dates and never match).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// One item of a bounds list.
struct TItemBoundsRec {
  std::string StrFrom;   // lower bound of a text item (empty: the lowest text)
  std::string StrTo;     // upper bound of a text item
  int32_t IntFrom = 0;   // lower bound of an integer or date item
  int32_t IntTo = 0;
  int32_t DataType = 0;  // the field data type the list was made for
  bool SkipItem = false;        // the item excludes its range
  bool LastIsWildchar = false;  // the item was a prefix written with a trailing "*"
};

// The caller creates and owns the list; the functions below fill, empty and free it.
using TItemBoundsList = std::vector<std::unique_ptr<TItemBoundsRec>>;

// The open upper bound of a text item: twenty characters U+00FF.
extern const char* const kBoundsHighValue;

// Empties the list and fills it from the text (cut to 255 characters), sorted by SortItemsList.
// With `rightJust` every non-empty text bound is right-justified to `rjustLength`. Throws
// EConvertError for an integer bound that is no number; a date bound that is no date becomes 0.
void MakeItemsBoundsList(TItemBoundsList& list, std::string_view text, int32_t typeOf,
                         bool rightJust, uint8_t rjustLength);

// Whether the value lies inside the selection; true for no list or an empty one. The value's form
// follows the first item's data type: a zero-terminated text for idtLStringGeneral, a
// zero-terminated text of a decimal integer for idtInteger (throws EConvertError when it is no
// number), a 32-bit packed date otherwise. Pattern bounds throw as FilterString.
bool ItemInsideBounds(const void* value, const TItemBoundsList* list);
// The same for a value given as a short text (cut to 255 characters, then tested as above).
bool ItemInsideBounds(std::string_view value, const TItemBoundsList* list);

// Frees the items; the list stays. Nothing happens without a list.
void ClearItemsBoundsList(TItemBoundsList* list);
// Frees the items and the list, and leaves the reference empty. Nothing happens without a list.
void FreeItemsBoundsList(std::unique_ptr<TItemBoundsList>& list);

// The order of a bounds list: -1, 0 or 1. Including items before excluding ones; then by StrFrom
// in the Icelandic order for idtLStringGeneral and by IntFrom for the other types.
int SortItemsList(const TItemBoundsRec& a, const TItemBoundsRec& b);

}  // namespace zv
