// The membership demo of company VH: the member settings, ten members (one dead, two blocked, one
// whose fees another member pays) with memberships, careers and fees, a national-register row for
// a new member, two member head groups (one of single registration) with subgroups and links, and
// customer and item groups with links; all written through their tables.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillMembersAndGroupsCompany(TzvDemoContext& context);

// The demo's member head groups (setting 24728 names the first), the head group of the
// active/inactive log (setting 24734), a member who pays another's fees and the one paid for, and
// the identity number in the national register that no member has yet.
inline constexpr const char* kDemoUnionGroup = "FÉLÖG";
inline constexpr const char* kDemoInterestGroup = "ÁHUGI";
inline constexpr const char* kDemoActiveUnactiveGroup = "VIRKNI";
inline constexpr const char* kDemoPayingMember = "9501";
inline constexpr const char* kDemoPaidForMember = "9502";
inline constexpr const char* kDemoNewMemberIdNumber = "0101902319";

}  // namespace zv
