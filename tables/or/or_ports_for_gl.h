// What the members hand the ledger at start-up: the funds its lines name as dimension 3 and the
// member-fee transactions that lines are made from.
#pragma once

namespace zv {

// Fills the ledger's member ports. Called once by the module's start-up.
void InstallMemberPortsForLedger();

}  // namespace zv
