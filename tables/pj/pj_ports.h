// The ports of lower modules that the projects fill at start-up, one function per lower module;
// the module's set-up calls them all.
#pragma once

namespace zv {

// The stock's ports: the project journals the stock rows' check reads.
void FillProjectPortsForStock();

// The payables' ports: the terms of a job a purchase line is charged to.
void FillProjectPortsForPayables();

// The sales' ports, which the purchases use too: the project jobs, the release of the project rows
// a sales line billed.
void FillProjectPortsForSales();

}  // namespace zv
