// The two customers the demo's sales budget breaks on (in/sales_budget.h).
#pragma once

namespace zv {

struct TzvDemoContext;

inline constexpr const char* kDemoBudgetCustomers[] = {"1001", "1002"};

void FillBudgetCustomersCompany(TzvDemoContext& context);

}  // namespace zv
