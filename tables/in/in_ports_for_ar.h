// What the inventory module hands the receivables at start-up: its payer-share rules, the groups of
// an item and the bin lists of an item receiver.
#pragma once

namespace zv {

// Fills the receivables' stock ports. Called once by the module's start-up.
void InstallStockPortsForReceivables();

}  // namespace zv
