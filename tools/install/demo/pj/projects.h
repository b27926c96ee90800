// The demo's projects, per company: rate items, phases and tasks, a project group, a posting
// group and rate codes, rates and costs on two employees, three jobs (one in-house), a time and a
// cost journal with lines, and transactions of the first job.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillProjectsCompany(TzvDemoContext& context);

inline constexpr const char* kDemoJob = "V-100";        // billed to the first demo customer
inline constexpr const char* kDemoJob2 = "V-101";
inline constexpr const char* kDemoInHouseJob = "INN-1";  // in-house: not billed
inline constexpr const char* kDemoJobEmployee = "1";     // the time journal's employee

}  // namespace zv
