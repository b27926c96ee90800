#include "tables/so/so_ports_for_base.h"

#include "engine/table_ids.h"
#include "tables/base/base_ports.h"

namespace zv {

// A serial number on a line of an unposted sales invoice is "on an open invoice".
void InstallSalesPortsForBase() {
  gBaseOpenSalesLineTableId.Fill([] { return int32_t{IDTABLESOLINE}; });
}

}  // namespace zv
