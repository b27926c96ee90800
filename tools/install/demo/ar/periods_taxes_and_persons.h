// The general tables' demo records, per company: last year's and this year's accounting periods,
// departments and projects, VAT codes with their rounding rules, groups of three kinds, calendar
// types, and a person known both as a prospect and as a customer, with a subscriber paid by the
// customer.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillPeriodsTaxesAndPersonsCompany(TzvDemoContext& context);

// The identity number of the demo's prospect and customer, and the subscription code.
inline constexpr const char* kDemoPersonNumber = "0103852379";
inline constexpr const char* kDemoSubscription = "BLAD";
inline constexpr const char* kDemoProspectNumber = "6001";

}  // namespace zv
