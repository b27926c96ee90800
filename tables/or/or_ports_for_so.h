// What the member module hands the sales and purchase documents at start-up.
#pragma once

namespace zv {

// Fills the documents' slot of the closed funds of the third dimension. Called once by the
// module's start-up.
void InstallMemberPortsForSales();

}  // namespace zv
