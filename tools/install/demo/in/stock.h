// The demo records of the stock tables, per company: warehouses BG1 and BG2 (BG2 left out of the
// company's totals), a workstation's warehouse, item-in-warehouse rows of every stock item, two
// batch items with batches, two bins of BG1 holding the first plain stock item, and a few hundred
// stock transactions of several origins over recent months, posted through the table so that on
// hand, batch stock and period totals agree with them.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillStockCompany(TzvDemoContext& context);

// The demo's bins of BG1 and how much of the first plain stock item each holds.
struct DemoBin {
  const char* Code;
  const char* Barcode;
  double Quantity;
};
inline constexpr DemoBin kDemoBins[] = {{"A-01", "2900000000011", 12}, {"A-02", "", 8}};

// The workstation the demo ties to BG2.
inline constexpr const char* kDemoStockWorkstation = "AFGREIDSLA1";

}  // namespace zv
