// What the projects hand the ledger at start-up: the jobs its project lines name and the accounts
// of their posting groups.
#pragma once

namespace zv {

// Fills the ledger's project ports. Called once by the module's start-up.
void InstallProjectPortsForLedger();

}  // namespace zv
