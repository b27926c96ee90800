// The general tables' demo records: the shared currencies with their rates; per company two
// customers and two items a budget breaks on, the budget with two lines, two scheduled tasks, a
// claim form, a data group with three members and a rule with two lines.
#pragma once

namespace zv {

struct TzvDemoContext;

// The shared currencies ISK, USD and EUR with three dated rates each.
void FillGeneralTablesInstallation(TzvDemoContext& context);
void FillGeneralTablesCompany(TzvDemoContext& context);

// The demo budget's code and year and the claim form's group and slip type.
inline constexpr const char* kDemoBudgetCode = "SALA";
inline constexpr int kDemoBudgetYear = 2025;
inline constexpr int kDemoFormGroup = 14;
inline constexpr int kDemoFormSlipType = 5;

}  // namespace zv
