// What receivables hand the table bases at start-up.
#pragma once

namespace zv {

// Adds the receivables' settlement table to the settlement base's list. Called once by the
// module's start-up.
void InstallReceivablesPortsForBase();

}  // namespace zv
