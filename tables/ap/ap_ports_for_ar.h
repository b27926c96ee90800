// What payables hand the receivables at start-up: a vendor made of a CRM prospect.
#pragma once

namespace zv {

// Fills the receivables' payables ports. Called once by the module's start-up.
void InstallPayablesPortsForReceivables();

}  // namespace zv
