// The education and meal-subscription demo of company VH: courses, graduations and institutions
// (with their comment and activity texts), the weights of one course, three members' education, a
// point rule giving initial points to the golf subgroup, movements of both movement kinds, a report
// sample, and a meal subscription (group type, group, a weekday line paid by a customer, a day
// without service, an allergy) with an open and a posted payment journal; written through their
// tables.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillEducationAndMealsCompany(TzvDemoContext& context);

// The meal line's member, paid for by the demo's first customer on weekdays.
inline constexpr const char* kDemoMealMember = "9503";
inline constexpr const char* kDemoMealGroupType = "MAT";

}  // namespace zv
