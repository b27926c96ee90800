// What the sales hand the receivables, and the payables above them, at start-up: the quality-check
// rows of customers and vendors, the claim numbers of posted invoices, the card payment plans of
// settled invoices and the unlinking of payment authorisations.
#pragma once

namespace zv {

// Fills the receivables' sales ports. Called once by the module's start-up.
void InstallSalesPortsForReceivables();

}  // namespace zv
