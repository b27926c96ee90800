// What the sales module hands the table bases at start-up.
#pragma once

namespace zv {

// Fills the serial base's slot of the open sales lines' table id. Called once by the module's
// start-up.
void InstallSalesPortsForBase();

}  // namespace zv
