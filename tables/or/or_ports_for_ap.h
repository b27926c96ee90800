// What the member module hands the payables at start-up: whether a fund is closed.
#pragma once

namespace zv {

// Fills the payables' membership ports. Called once by the module's start-up.
void InstallMemberPortsForPayables();

}  // namespace zv
