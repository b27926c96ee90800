// What the prices hand the stock at start-up: the item card's price arithmetic, which lives with
// the pricing rules ranked above the card.
#pragma once

namespace zv {

// Fills the stock's price ports. Called once by the module's start-up.
void InstallPricePortsForStock();

}  // namespace zv
