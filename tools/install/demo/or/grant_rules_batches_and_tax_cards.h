// Demo grant rules, a grant payment batch and tax cards: per company rule A (at most 100,000 in
// 365 days over grants G1 and G2 of the sickness fund) and rule B (at most two G1 grants in 365
// days); a batch of three payments to one member, one of them paid; that member's and his
// spouse's tax cards for the year, the allowance he carried into it and a row of the yearly
// statement of grants.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillGrantRulesBatchesAndTaxCardsCompany(TzvDemoContext& context);

inline constexpr const char* kDemoGrantG1 = "G1";
inline constexpr const char* kDemoGrantG2 = "G2";
inline constexpr double kDemoRuleAAmount = 100000;
inline constexpr int kDemoRuleBCount = 2;
// The member paid in the batch, who holds the tax cards.
inline constexpr const char* kDemoGrantMember = "9501";
inline constexpr double kDemoGrantPayments[] = {25000, 15000, 10000};

}  // namespace zv
