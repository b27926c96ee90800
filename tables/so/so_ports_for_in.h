// What the sales hand the stock at start-up: the sales document line a variation move belongs to,
// the posted invoices the stock rows' check reads, the kinds of serial moves' links, the invoices
// of serial moves, the open and recurring sales lines of an item and the item group of its lines.
#pragma once

namespace zv {

// Fills the stock's sales ports. Called once by the module's start-up.
void InstallSalesPortsForStock();

}  // namespace zv
