// The demo records of the out-processing journals, per company: a plating vendor, two items sent
// out for plating with their rows in warehouses BG1 and BG2, and one open journal for the vendor
// with two lines posted through the line table, so that their stock rows and the quantities out
// for processing agree with them.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillOutProcessingCompany(TzvDemoContext& context);

inline constexpr const char* kDemoPlatingVendor = "5190";
inline constexpr const char* kDemoPlatingItems[] = {"HUD-10", "HUD-20"};
// The quantities of the journal's two lines, in the order of the items.
inline constexpr double kDemoPlatingQuantities[] = {40, 12};

}  // namespace zv
