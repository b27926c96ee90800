// The ports of lower modules that the projects fill at start-up, one function per lower module;
// the module's set-up calls them all.
#pragma once

namespace zv {

// The ledger's ports: the jobs its project lines name and the accounts of their posting groups.
void FillProjectPortsForLedger();

}  // namespace zv
