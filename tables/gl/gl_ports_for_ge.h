// What the ledger hands the general module at start-up: whether its transactions and balances
// keep an accounting period or a department.
#pragma once

namespace zv {

// Fills the general module's slots of ledger rows. Called once by the module's start-up.
void InstallLedgerPortsForGeneral();

}  // namespace zv
