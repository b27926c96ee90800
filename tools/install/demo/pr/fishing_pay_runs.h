// The demo's fishing settlements: in the first company the two trips checked and a third one still
// open, the first trip's crew deductions, the trip pay run of the first ship's month, and a
// prepayment period of the second ship with its crew and its pay run, written through the tables
// and the fishing-trip controller.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillFishingPayRunsCompany(TzvDemoContext& context);

// The numbers of the demo's fishing pay runs.
constexpr int kDemoFishingTripPayRun = 10;
constexpr int kDemoFishingPrepayPayRun = 11;

}  // namespace zv
