// What the start-up hands the sales: the release of the booking sale lines of a deleted invoice.
#pragma once

namespace zv {

// Fills the sales' start-up port. Called once by StartDataLayer.
void InstallStartupPortsForSales();

}  // namespace zv
