// What the member register hands the membership at start-up: making the member a journal line
// names, and unblocking a member a remittance line reactivates.
#pragma once

namespace zv {

// Fills the membership's member-register ports. Called once by the module's start-up.
void InstallMemberRegisterPortsForMembership();

}  // namespace zv
