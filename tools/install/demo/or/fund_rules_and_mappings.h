// Demo membership rules, calculation rules and remittance-code mappings: per company the sickness
// fund's months-paid rules, the demo union's own percent of that fund for one employer, and the
// employer's mappings of remittance-file codes.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillFundRulesAndMappingsCompany(TzvDemoContext& context);

// The sickness fund's rules: months in sequence, in total, missing months allowed, the least
// amount a month counts with.
inline constexpr int kDemoSicknessMonthsInSequence = 3;
inline constexpr int kDemoSicknessMonthsInTotal = 6;
inline constexpr int kDemoSicknessVariation = 1;
inline constexpr double kDemoSicknessMonthlyMinimum = 2000;

}  // namespace zv
