// What the projects hand the stock at start-up: the project journals the stock rows' check reads.
#pragma once

namespace zv {

// Fills the stock's project port. Called once by the module's start-up.
void InstallProjectPortsForStock();

}  // namespace zv
