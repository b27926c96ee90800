// What the donations hand the ledger at start-up: the supporters and appeals its supporter lines
// are checked against, and whether an appeal collects for a fund.
#pragma once

namespace zv {

// Fills the ledger's donation ports. Called once by the module's start-up.
void InstallDonationPortsForLedger();

}  // namespace zv
