// What the stock hands the ledger at start-up: the items, warehouses and posting groups that the
// dimensions and VAT codes of document lines are found by.
#pragma once

namespace zv {

// Fills the ledger's stock ports. Called once by the module's start-up.
void InstallStockPortsForLedger();

}  // namespace zv
