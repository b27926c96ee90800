// The company settings that several units of the membership module read, each named once by its
// stored key. Settings read by other modules as well are in vocabulary/setting_keys.h (namespace
// setting); a setting that one unit alone reads is named in that unit.
#pragma once

#include <cstdint>

namespace zv {

// Number settings (GetGeCtrlNumber).
constexpr int32_t kOrUseOrJournalsFromBookingCenter = 24767;   // "OR-USEORJOURNALSFROMBOOKINGCENTER"
constexpr int32_t kOrCheckMembersSidNumberInOrInput = 24878;   // "OR-CHECKMEMBERSSIDNUMBERINORINPUT"
constexpr int32_t kOrOnlyCreateCareerFromFelagsgjald = 24880;  // "OR-ONLYCREATECAREERFROMFELAGSGJALD"
constexpr int32_t kOrUseMembershipCompanyInFunds = 25917;      // "OR-USEMEMBERSHIPCOMPANYINFUNDS"

// String settings (GetGeCtrlString). The fund columns' numbers and headings alternate: fund n's
// number is the (2n-2)-th setting after "OR-FUND1NUMBER", its heading the one after that.
constexpr int32_t kOrFund1Number = 24704;          // "OR-FUND1NUMBER"
constexpr int32_t kOrFund1Heading = 24705;         // "OR-FUND1HEADING"
constexpr int32_t kOrActiveUnactiveGroup = 24734;  // "OR-ACTIVEUNACTIVEGROUP"

}  // namespace zv
