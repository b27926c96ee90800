// The demo of careers, remittance journals and meetings of company VH: the new-members log
// setting with the log head groups, careers of two members at two employers, memberships with a
// gap, two posted remittance journals of one employer, two application groups (one for a job
// title), and a meeting with two applications and two invited persons; written through their
// tables.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillCareersJournalsAndMeetingsCompany(TzvDemoContext& context);

// The two employers (demo customers, each given workplaces "1" and "2"), the new-members log
// group, and the application groups.
inline constexpr const char* kDemoEmployerA = "2012692029";
inline constexpr const char* kDemoEmployerB = "1409652009";
inline constexpr const char* kDemoNewMembersGroup = "NÝIR";
inline constexpr const char* kDemoApplicationGroup = "ALM";
inline constexpr const char* kDemoJobTitleGroup = "RAF";

}  // namespace zv
