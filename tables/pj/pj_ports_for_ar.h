// What the projects hand the receivables at start-up: making a job for a customer.
#pragma once

namespace zv {

// Fills the receivables' project port. Called once by the module's start-up.
void InstallProjectPortsForReceivables();

}  // namespace zv
