// What the inventory module hands the serial and variation bases at start-up: its tables opened
// with the fields the bases use, the write of serial transactions and the stock per variation.
#pragma once

namespace zv {

// Fills the bases' slots of the serial transactions (and their write), the serial-number register,
// the item cards, the variation ledger (and whether its rows belong to a posted document), the
// stock per variation and the stock transactions' table id. Called once by the module's start-up.
void InstallStockPortsForBase();

}  // namespace zv
