// The production demo records, per company: the numbering of fabrication batches (week prefix and
// a three-digit counter), a production journal with one line on the bill of the kit produced ahead
// and its final product, and a production plan for that kit with a final product.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillProductionCompany(TzvDemoContext& context);

// Records the demo's end-to-end test reaches for.
inline constexpr const char* kDemoProductionJournal = "FB-1";
inline constexpr const char* kDemoProductionPlan = "ÁÆTLUN-1";
inline constexpr const char* kDemoProducedItem = "4001";  // the kit produced ahead, bill "U-4001"
inline constexpr double kDemoPlannedQuantity = 20;
inline constexpr double kDemoInProduction = 5;

}  // namespace zv
