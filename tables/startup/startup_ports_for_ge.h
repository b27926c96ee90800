// What the start-up hands the general module: the received e-documents' answer of the document a
// received message became, as the e-documents rank above every module.
#pragma once

namespace zv {

// Fills the general module's slot of a received message's document. Called once by the start-up.
void InstallStartupPortsForGeneral();

}  // namespace zv
