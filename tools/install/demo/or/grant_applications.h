// Demo grants and grant applications: per company grants G1 (a percentage of the applied amount
// above a minimum, capped, with purposes and an attachment) and G2 of the sickness fund, denial
// codes, application subgroups, and two approved applications of the batch's member: G2 with
// general lines of 60,000 and G1 with one line.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillGrantApplicationsCompany(TzvDemoContext& context);

inline constexpr double kDemoG2Lines[] = {40000, 20000};
inline constexpr double kDemoG1Line = 30000;
inline constexpr double kDemoG1Cap = 150000;

}  // namespace zv
