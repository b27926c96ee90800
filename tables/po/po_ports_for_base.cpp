#include "tables/po/po_ports_for_base.h"

#include "engine/table_ids.h"
#include "tables/base/base_ports.h"

namespace zv {

// A purchase order's delivered variations follow the purchase transfer settings.
void InstallPurchasePortsForBase() {
  gBasePurchaseOrderTableId.Fill([] { return int32_t{IDTABLEPOHEAD}; });
}

}  // namespace zv
