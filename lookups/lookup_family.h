// The shapes every entity lookup shares: an existence seek that leaves the shared table on the
// record found and raises the not-exists sentence only when asked, a name read from the record
// found, a range test that leaves no range behind, and a lookup run on a facade of another
// company that is freed however the lookup ends. Module lookups are written with these, so each
// states only its table, index, key and caption.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/variant.h"

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// The caption of a missing key: its Icelandic text and its text number.
struct TzvLookupCaption {
  const char* Text;
  int32_t TextNumber;
};

// Raises zv::Exception '<caption> "<key>" er ekki til.', the caption formatted under its number.
[[noreturn]] void RaiseNotExists(const TzvLookupCaption& caption, std::string_view key);

// The answer for a key not searched for (an empty key that counts as a miss): false, or the
// not-exists exception for that key when raiseIfNot is set.
bool MissingKey(const TzvLookupCaption& caption, std::string_view key, bool raiseIfNot);

// Selects the index on the table and seeks the key values (in the index's order; fields not given
// are their minimum). A hit answers true and leaves the table on the record; a miss answers false,
// or raises the not-exists sentence of the caption and messageKey when raiseIfNot is set. Engine
// errors of the seek pass unchanged.
bool LookupExists(TzvTable& table, int indexNumber, const std::vector<Variant>& key,
                  bool raiseIfNot, const TzvLookupCaption& caption, std::string_view messageKey);
// The same for one text key, shown as itself; an integer key is shown in decimal.
bool LookupExists(TzvTable& table, int indexNumber, const std::string& key, bool raiseIfNot,
                  const TzvLookupCaption& caption);
bool LookupExists(TzvTable& table, int indexNumber, int32_t key, bool raiseIfNot,
                  const TzvLookupCaption& caption);

// The record number a field's text names: the whole text as a 32-bit integer, 0 when it is none
// (letters after the digits, a number beyond 32 bits), so that such a text names no record.
int32_t LookupNumberOf(std::string_view text);

// The text of the field of that name on the table's current record when found, '' otherwise.
// Raises the field list's error when the table has no such field.
std::string LookupText(bool found, TzvTable& table, std::string_view fieldName);

// Whether the range from start to end on the index holds a record. The range is cancelled when
// the test ends, also when it raises, unless keepRange is set (then it stays, on a hit or a miss,
// until the next range or key search on the table).
bool LookupRangeExists(TzvTable& table, int indexNumber, const std::vector<Variant>& start,
                       const std::vector<Variant>& end, bool keepRange);

// Runs the lookup on a facade of the company made for this call (Factory, connected) and frees
// it when the lookup ends, also when it or the connecting raises. Errors pass to the caller.
void RunInCompany(TzvDefaultDatabase& db, std::string_view company,
                  const std::function<void(TzvDefaultDatabase& companyDb)>& lookup);

}  // namespace zv
