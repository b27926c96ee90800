/*
 * Gathers pointers to the rows of the modules' lists into one vector sorted by view id, which
 * FindViewIdLookup then searches by halves.
 */
#include "lookups/view_id_registry.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv {

namespace {

std::vector<const TzvViewIdLookup*> BuildIndex() {
  std::vector<const TzvViewIdLookup*> rows;
  for (const TzvViewIdLookupList* list : ViewIdLookupLists())
    for (const TzvViewIdLookup& row : list->Rows) rows.push_back(&row);
  std::sort(rows.begin(), rows.end(),
            [](const TzvViewIdLookup* a, const TzvViewIdLookup* b) { return a->ViewId < b->ViewId; });
  // Sorting puts equal ids side by side, so comparing neighbours is enough: 5, 9, 9 throws at i =
  // 2.
  for (size_t i = 1; i < rows.size(); ++i)
    if (rows[i]->ViewId == rows[i - 1]->ViewId)
      throw std::logic_error("Two lookups of view id " + std::to_string(rows[i]->ViewId));
  return rows;
}

}  // namespace

const TzvViewIdLookup* FindViewIdLookup(int32_t viewId) {
  // When BuildIndex throws, the static stays uninitialised and the next call builds, and throws,
  // again.
  static const std::vector<const TzvViewIdLookup*> rows = BuildIndex();
  auto it = std::lower_bound(rows.begin(), rows.end(), viewId,
                             [](const TzvViewIdLookup* row, int32_t id) { return row->ViewId < id; });
  return it != rows.end() && (*it)->ViewId == viewId ? *it : nullptr;
}

}  // namespace zv
