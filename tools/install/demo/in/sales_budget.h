// A sales budget and the general tables beside it: per company two items the budget breaks on
// (with the two customers of budget_customers.h), the budget with two lines, two scheduled tasks,
// a claim form, a data group with three members and a rule with two lines.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillSalesBudgetCompany(TzvDemoContext& context);

// The demo budget's code and year and the claim form's group and slip type.
inline constexpr const char* kDemoBudgetCode = "SALA";
inline constexpr int kDemoBudgetYear = 2025;
inline constexpr int kDemoFormGroup = 14;
inline constexpr int kDemoFormSlipType = 5;

}  // namespace zv
