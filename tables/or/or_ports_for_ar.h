// What the member module hands the receivables at start-up: the member registers a customer's post
// and delete keep in step, and what claims and sample lines read of members.
#pragma once

namespace zv {

// Fills the receivables' membership ports. Called once by the module's start-up.
void InstallMemberPortsForReceivables();

}  // namespace zv
