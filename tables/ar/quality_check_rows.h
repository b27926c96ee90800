// The port through which customers, and the vendors above them, keep their quality-check row: the
// sales, ranked above both, keep it among their extra values and fill the port at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "tables/base/higher_modules.h"

namespace zv {

class TzvDatabase;
class TzvTable;

// The quality-check row of one owner, found by the owner's table id and record id; its columns
// are named as the owner's quality fields. One thread; the writes take part in the caller's
// transaction.
class TQualityCheckRows {
public:
  virtual ~TQualityCheckRows() = default;
  // Sets the owner's fields of the columns' names from the stored row, as text, and marks them
  // unchanged; false, nothing set, when the owner has no row.
  virtual bool Read(TzvTable& owner, int32_t tableId, int32_t recordId, std::span<const char* const> columns) = 0;
  // Writes the owner's fields of the columns' names to its row, making the row when it has none.
  virtual void Write(TzvTable& owner, int32_t tableId, int32_t recordId, std::span<const char* const> columns) = 0;
  // Deletes the owner's rows.
  virtual void Delete(int32_t tableId, int32_t recordId) = 0;
};

// A new keeper of quality-check rows on the database, made by the sales; the caller owns it.
extern THookSlot<std::unique_ptr<TQualityCheckRows>(TzvDatabase*)> gQualityCheckRows;

}  // namespace zv
