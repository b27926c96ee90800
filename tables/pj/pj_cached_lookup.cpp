#include "tables/pj/pj_cached_lookup.h"

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/text_helpers.h"

namespace zv {

void PjSeekCached(TzvTable& table, int index, const char* keyField, const std::string& value) {
  const std::string current = table.FieldByNameZv(keyField)->AsString();
  if (!BOff(current).empty() && _StringMin_(current, value) == 0) return;
  if (BOff(value).empty()) {
    table.ClearActiveAndReadBuffers();
    return;
  }
  table.SetIndexNumber(index);
  // Without blanks: a right-justified number of a wider field must fit the key's own width.
  if (!table.Findkey({Variant(_BOff_(value))})) table.ClearActiveAndReadBuffers();
}

}  // namespace zv
