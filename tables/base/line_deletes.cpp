/*
 * Deletes a head's lines through a temporary range, leaving the table on the given index.
 */
#include "tables/base/line_deletes.h"

#include <string>

#include "engine/zv_table.h"
#include "foundation/exception.h"

namespace zv {

void DeleteRowsOfHead(TzvTable& lines, int indexNumber, int32_t headId) {
  lines.SetIndexNumber(indexNumber);
  lines.SetRange({Variant(headId)}, {Variant(headId)});
  try {
    // Restarts at First after each delete, until the range is empty.
    for (lines.First(); !lines.Eof(); lines.First()) {
      std::string reason;
      if (!lines.CanDelete(reason)) throw Exception(reason);
      lines.Delete();
    }
  } catch (...) {
    lines.CancelRange();
    throw;
  }
  lines.CancelRange();
}

}  // namespace zv
