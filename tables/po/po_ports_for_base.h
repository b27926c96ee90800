// What purchasing hands the table bases at start-up.
#pragma once

namespace zv {

// Fills the variation base's slot of the purchase orders' table id. Called once by the module's
// start-up.
void InstallPurchasePortsForBase();

}  // namespace zv
