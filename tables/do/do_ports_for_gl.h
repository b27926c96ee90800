// What the donations hand the ledger at start-up: the supporters and appeals its supporter lines
// are checked against.
#pragma once

namespace zv {

// Fills the ledger's donation ports. Called once by the module's start-up.
void FillDonationPortsForLedger();

}  // namespace zv
