/*
 * Defines the hook slot that yields keepers of quality-check rows.
 */
#include "tables/ar/quality_check_rows.h"

namespace zv {

ZV_PORT_SLOT THookSlot<std::unique_ptr<TQualityCheckRows>(TzvDatabase*)> gQualityCheckRows("the quality-check rows of a customer or vendor");

}  // namespace zv
