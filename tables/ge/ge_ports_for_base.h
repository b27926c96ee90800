// What the general module hands the table bases at start-up.
#pragma once

namespace zv {

// Fills the bases' slot of the company's own record. Called once by the module's start-up.
void InstallGePortsForBase();

}  // namespace zv
