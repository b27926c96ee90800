// What the start-up hands the receivables: the item receivers' outside link and a customer's
// preferred e-invoice profile, both of layers that rank above every table module.
#pragma once

namespace zv {

// Fills the receivables' start-up ports. Called once by StartDataLayer.
void InstallStartupPortsForReceivables();

}  // namespace zv
