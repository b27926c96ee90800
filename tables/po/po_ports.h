// The ports of lower modules that the purchases fill at start-up, one function per lower module;
// the module's set-up calls them all.
#pragma once

namespace zv {

// The stock's ports: the purchase order or goods receipt line a variation move belongs to, the
// kinds of serial moves' links, the purchase order lines of an item.
void FillPurchasePortsForStock();

}  // namespace zv
