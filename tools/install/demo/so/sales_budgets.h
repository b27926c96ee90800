// The demo's sales budget: one budget of the year broken down by salesperson and item.
#pragma once

namespace zv {

struct TzvDemoContext;

inline constexpr const char* kDemoSalesBudgetCode = "SALA";
inline constexpr int kDemoSalesBudgetYear = 2026;

// Budget "SALA" of 2026 on salesperson and item, a line for each of the two demo salespersons
// selling the demo's first item: a year amount and quantity typed and spread over the months, a
// margin percent for the year.
void FillSalesBudgetsCompany(TzvDemoContext& context);

}  // namespace zv
