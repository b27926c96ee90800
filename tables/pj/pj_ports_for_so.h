// What the projects hand the sales, and the purchases above them, at start-up: the release of the
// project rows a sales line billed.
#pragma once

namespace zv {

// Fills the sales' project port. Called once by the module's start-up.
void InstallProjectPortsForSales();

}  // namespace zv
