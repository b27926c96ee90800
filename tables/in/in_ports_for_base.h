// What the inventory module hands the serial and variation bases at start-up: its tables opened
// with the fields the bases use.
#pragma once

namespace zv {

// Fills the bases' slots of the serial transactions, the serial-number register, the item cards,
// the variation ledger and the stock transactions' table id. Called once by the module's start-up.
void InstallStockPortsForBase();

}  // namespace zv
