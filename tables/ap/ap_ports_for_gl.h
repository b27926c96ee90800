// What payables hand the ledger at start-up: the vendors its lines read and the vendor
// transactions a deleted posted line takes with it.
#pragma once

namespace zv {

// Fills the ledger's payables ports. Called once by the module's start-up.
void InstallPayablesPortsForLedger();

}  // namespace zv
