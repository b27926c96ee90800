// What the stock journals hand the stock at start-up: the stock journal line a variation move
// belongs to, the posted journals the stock rows' check reads, the kinds of serial moves' links.
#pragma once

namespace zv {

// Fills the stock's stock-journal ports. Called once by the module's start-up.
void InstallStockJournalPortsForStock();

}  // namespace zv
