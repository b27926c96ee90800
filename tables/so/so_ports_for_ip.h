// What the sales hand the prices at start-up: a salesperson's minimum-margin rule still valid on a
// date.
#pragma once

namespace zv {

// Fills the prices' sales port. Called once by the module's start-up.
void InstallSalesPortsForPrices();

}  // namespace zv
