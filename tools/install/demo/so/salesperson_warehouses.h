// The warehouses the demo's salespersons sell from.
#pragma once

namespace zv {

struct TzvDemoContext;

// Salesperson S1 sells from BG1 and BG2, S2 from BG1; each row is checked as its screen checks it.
void FillSalesPersonWarehousesCompany(TzvDemoContext& context);

}  // namespace zv
