// What the purchases hand the stock at start-up: the purchase order or goods receipt line a
// variation move belongs to, the posted receipt lines the stock rows' check reads, the kinds of
// serial moves' links, the purchase order and receipt lines of an item.
#pragma once

namespace zv {

// Fills the stock's purchase ports. Called once by the module's start-up.
void InstallPurchasePortsForStock();

}  // namespace zv
