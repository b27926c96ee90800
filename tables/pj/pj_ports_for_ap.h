// What the projects hand the payables at start-up: the terms of a job a purchase line is charged
// to.
#pragma once

namespace zv {

// Fills the payables' project port. Called once by the module's start-up.
void InstallProjectPortsForPayables();

}  // namespace zv
