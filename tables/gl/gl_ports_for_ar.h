// What the ledger hands the receivables at start-up: its bank accounts, municipal categories,
// accounts' currency terms and journal lines, read for them through their ports.
#pragma once

namespace zv {

// Fills the receivables' ledger ports. Called once by the module's start-up.
void InstallLedgerPortsForReceivables();

}  // namespace zv
