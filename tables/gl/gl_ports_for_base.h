// What the ledger hands the bases at start-up: its answers of the company's currency, a currency's
// decimals and the accounting period of a date, which the bases and the receivables use.
#pragma once

namespace zv {

// Fills the bases' slots of the ledger's answers. Called once by the module's start-up.
void InstallLedgerPortsForBase();

}  // namespace zv
