// The integer list.

#include "foundation/integer_list.h"

#include <algorithm>
#include <string>

#include "foundation/exception.h"

namespace zv {

namespace {
// An empty list refuses every index, 0 included.
void CheckIndex(int index, std::size_t count) {
  if (index < 0 || std::size_t(index) >= count)
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

// Searches the whole list for each new value, so filling a long list this way takes quadratic
// time.
void TIntegerList::AddIfNotInList(std::int32_t value) {
  if (IndexOf(value) < 0) fList.push_back(value);
}

int TIntegerList::IndexOf(std::int32_t value) const {
  const auto it = std::find(fList.begin(), fList.end(), value);
  return it == fList.end() ? -1 : int(it - fList.begin());
}

std::int32_t TIntegerList::GetItem(int index) const {
  CheckIndex(index, fList.size());
  return fList[std::size_t(index)];
}

void TIntegerList::SetItem(int index, std::int32_t value) {
  // Setting replaces an existing element and never grows the list: an index equal to Count()
  // throws.
  CheckIndex(index, fList.size());
  fList[std::size_t(index)] = value;
}

}  // namespace zv
